/*
 * Passes the command line to GpsConf::iRun and returns its exit code.
 */
#include "GpsConf.h"

int main(int argc, char** argv)
{
    return GpsConf::iRun(argc, argv);
}
