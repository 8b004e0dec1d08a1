// Global constants of the core: yes/no values, zone and hemisphere markers, coordinate systems,
// the general small tolerance and the flag actions.
#pragma once

class CDefine
{
public:
    static constexpr int I_YES = 1;
    static constexpr int I_NO = 0;
    static constexpr int NOZONE = -1;

    enum EEarthQuadrants
    {
        NOQUADRANT = 0,
        SOUTH = 1,
        NORTH = 2
    };

    enum CoordinateSystem
    {
        LATLONG = 0, // x = longitude, y = latitude, degrees
        UTM = 1      // x = easting, y = northing, metres
    };

    static constexpr double SMALL = 0.01;

    // Implement spans of a rate controller, and the size of their per-section arrays.
    static constexpr int I_MAX_SPANS = 8;
    static constexpr int I_MAX_SEGMENTS = 32;

    // Longest text line of the keyword data files, terminator excluded; a keyword with terminator;
    // longest path.
    static constexpr int I_MAXLENGTH = 350;
    static constexpr int I_KEY_SIZE = 7;
    static constexpr int I_MAX_PATH_LENGTH = 260;

    static constexpr int I_BIT_NO_CHANGE = 0;
    static constexpr int I_BIT_SET_ON = 1;
    static constexpr int I_BIT_SET_OFF = 2;
    static constexpr int I_BIT_TOGGLE = 3;
};
