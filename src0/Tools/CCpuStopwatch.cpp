/*
 * Takes getrusage snapshots of the process and subtracts them; construction already starts an
 * interval. Reading while running takes a fresh end snapshot without stopping, and after vStop()
 * the stored one is used.
 */
#include "Tools/CCpuStopwatch.h"

#include "Tools/TimeUtil.h"

#include <cmath>

CCpuStopwatch::CCpuStopwatch()
{
    vStart();
}

void CCpuStopwatch::vStart()
{
    m_bRunning = true;
    getrusage(RUSAGE_SELF, &m_stStart);
}

void CCpuStopwatch::vStop()
{
    getrusage(RUSAGE_SELF, &m_stStop);
    m_bRunning = false;
}

double CCpuStopwatch::dElapsed(int iKind) const
{
    rusage end{};
    if (m_bRunning)
        getrusage(RUSAGE_SELF, &end);
    else
        end = m_stStop;
    const double user = end.ru_utime - m_stStart.ru_utime;
    const double sys = end.ru_stime - m_stStart.ru_stime;
    switch (iKind)
    {
    case USER:
        return user;
    case SYSTEM:
        return sys;
    case TOTAL:
        return user + sys;
    default:
        return -1.0;
    }
}

int CCpuStopwatch::iElapsedMs(int iKind) const
{
    // An unknown kind gives -1000, since its -1.0 is scaled too.
    return static_cast<int>(std::trunc(dElapsed(iKind) * 1000.0));
}
