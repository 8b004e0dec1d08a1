// Measures the processor time the process used over an interval.
#pragma once

#include <sys/resource.h>

class CCpuStopwatch
{
public:
    enum EKind
    {
        USER = 0,
        SYSTEM = 1,
        TOTAL = 2,
    };

    CCpuStopwatch();

    void vStart();
    void vStop();
    // Seconds of the kind (USER, SYSTEM or TOTAL); -1.0 for any other kind.
    double dElapsed(int iKind) const;
    int iElapsedMs(int iKind) const;

private:
    bool m_bRunning = false;
    rusage m_stStart{};
    rusage m_stStop{};
};
