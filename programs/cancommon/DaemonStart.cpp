#include "DaemonStart.h"

#include <cstdio>
#include <unistd.h>

bool DaemonStart::bDetach(bool bAnnounce)
{
    if (bAnnounce)
    {
        std::printf("Detaching\n");
        std::fflush(stdout);
    }
    if (daemon(1, 0) != 0)
    {
        std::perror("detaching from ctty");
        return false;
    }
    return true;
}
