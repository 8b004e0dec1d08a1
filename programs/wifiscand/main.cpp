/*
 * Passes the command line on and exits with the daemon's code.
 */
#include "WifiScan.h"

int main(int argc, char** argv)
{
    return WifiScan::iMain(argc, argv);
}
