// A drive as a chain of straight and circular pieces in grid metres, each with the speed the driver
// holds on it. Speeds change between pieces at a bounded acceleration, so the profile is continuous.
#pragma once

#include "UtmProjection.h"

#include <string>
#include <vector>

namespace DriveGen
{
struct SPose
{
    SGrid stPos;
    double dBearing = 0.0;   // grid bearing of travel, radians clockwise from grid north
    double dCurvature = 0.0; // 1/m, positive when turning right
    int iPiece = 0;
};

struct SPiece
{
    SGrid stStart;
    double dStartBearing = 0.0;
    double dLength = 0.0;
    double dCurvature = 0.0;
    double dStartS = 0.0; // path distance at the start of the piece
    double dSpeed = 0.0;  // m/s held on the piece
    double dWobble = 0.0; // the speed dips by up to this much, gently, along the piece
    int iPass = 0;        // 1.. on a working pass, 0 elsewhere
    std::string strLabel; // for the summary

    double dEndS() const { return dStartS + dLength; }
};

class CDrivePath
{
public:
    CDrivePath(const SGrid& stStart, double dBearingRad, double dAccel);

    void vAddLine(double dLength, double dSpeed, double dWobble, int iPass, const std::string& strLabel);
    // dTurnRad positive turns right (clockwise), negative left.
    void vAddArc(double dRadius, double dTurnRad, double dSpeed, double dWobble, const std::string& strLabel);

    double dLength() const;
    SPose stPoseAt(double dS) const;
    double dSpeedAt(double dS) const;
    int iPieceAt(double dS) const;
    const std::vector<SPiece>& pieces() const { return m_pieces; }

    // Path distance reached after dDt seconds from dS (fourth-order Runge-Kutta on the speed profile).
    double dAdvance(double dS, double dDt) const;

private:
    void vAdd(SPiece stPiece);
    double dOwnSpeed(const SPiece& stPiece, double dS) const;

    SGrid m_stCursor;
    double m_dBearing;
    double m_dAccel;
    std::vector<SPiece> m_pieces;
};

// End point and bearing of a piece at distance dAlong into it.
SPose stPieceGeometry(const SPiece& stPiece, double dAlong);
} // namespace DriveGen
