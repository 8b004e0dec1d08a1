/*
 * Turns the command line into SOptions and puts the process in the background through daemon().
 * Parsing comes first, since the caller decides from the options whether to detach and whether to
 * announce it.
 */
#include "DaemonStart.h"

#include <cstdio>
#include <unistd.h>

std::optional<int> DaemonStart::oiParseOptions(int argc, char** argv, const char* pcUsage, SOptions& options)
{
    // The daemons report unknown options through their own usage text, not getopt's.
    opterr = 0;
    int c;
    while ((c = getopt(argc, argv, "qnh")) != -1)
    {
        switch (c)
        {
        case 'q':
            options.bQuiet = true;
            break;
        case 'n':
            options.bDetach = false;
            break;
        case 'h':
            std::fprintf(stderr, "Usage: %s %s", argv[0], pcUsage);
            return 0;
        default:
            std::fprintf(stderr, "Usage: %s %s", argv[0], pcUsage);
            return 1;
        }
    }
    return std::nullopt;
}

bool DaemonStart::bDetach(bool bAnnounce)
{
    if (bAnnounce)
    {
        std::printf("Detaching\n");
        // Flushed while standard output still leads to the caller; daemon() then points it to
        // /dev/null.
        std::fflush(stdout);
    }
    if (daemon(1, 0) != 0)
    {
        std::perror("detaching from ctty");
        return false;
    }
    return true;
}
