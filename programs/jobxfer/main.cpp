/*
 * Hands the command line to JobXfer::iRun() and returns its exit status.
 */
#include "JobXfer.h"

int main(int argc, char** argv)
{
    return JobXfer::iRun(argc, argv);
}
