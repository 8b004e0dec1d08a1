// Measures an interval. It reads the monotonic clock: the console sets the wall clock from GPS, so
// a wall-clock interval could jump by years.
#pragma once

#include <sys/time.h>

class CStopwatch
{
public:
    CStopwatch();

    void vStart();
    void vStop();
    // Seconds until now while running, else until the stop.
    double dElapsed() const;
    int iElapsedMs() const;

private:
    bool m_bRunning = false;
    timeval m_stStart{};
    timeval m_stStop{};
};
