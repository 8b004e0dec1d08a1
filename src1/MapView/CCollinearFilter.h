// A streaming filter that folds positions along one straight run into the run, so a recorded
// outline gains a vertex only where the track turns. It keeps no points, only the run it is on.
#pragma once

class CCollinearFilter
{
public:
    // What iAddPoint found.
    enum EResult
    {
        NewRun = 0,  // the point starts a new straight run
        Extends = 1, // the point lies along the current run
        Repeated = 2 // the point equals the last one
    };

    // dTolerance: how far (metres) a point may leave the run's line and still extend it.
    explicit CCollinearFilter(double dTolerance);

    void vReset();
    int iAddPoint(double x, double y);

private:
    double m_dTolerance2;
    int m_iRunPoints = 0; // 0 empty, 1 anchor only, 2 anchor and direction
    double m_adAnchor[2] = {0, 0};
    double m_adDirection[2] = {0, 0}; // from the anchor to the point that set it
    double m_adLast[2] = {0, 0};
    bool m_bFirstRun = true;
};
