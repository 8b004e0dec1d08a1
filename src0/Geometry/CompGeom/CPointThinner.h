// A streaming reducer of boundary vertices: for each new vertex it tells whether the previous one is
// a real corner or only lies on the straight run.
#pragma once

#include "Geometry/CompGeom/CompGeom_Primitives.h"

class CPointThinner
{
public:
    explicit CPointThinner(double dTolerance);

    void vSetTolerance(double dTolerance) { m_dTol2 = dTolerance * dTolerance; }
    void vReset() { m_iState = 0; }
    // 0: p starts a new vertex (the previous end is a corner and stays); 1: p only extends the
    // straight run (the previous end is superseded); 2: p repeats the current end or anchor.
    int iAddPoint(double x, double y);

private:
    double m_dTol2;
    xy m_stA;   // the last confirmed vertex
    xy m_stB;   // the current end of the run
    xy m_stDir; // along the run, from B back towards A
    double m_dDir2 = 0.0;
    int m_iState = 0;
};
