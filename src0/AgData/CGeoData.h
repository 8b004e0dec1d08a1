// The base of every geo data object of a job; the class id tells the kind of object.
#pragma once

class CGeoData
{
public:
    // The applied-record polylines.
    static constexpr int CLASS_POLYLINE_RECORD = 22;

    virtual ~CGeoData() = default;
    // 0 for the empty object.
    virtual int iGetClassId() const { return 0; }
};
