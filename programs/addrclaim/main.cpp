/*
 * Hands the command line to AddrClaim::iRun, whose result becomes the exit status.
 */
#include "AddrClaim.h"

int main(int argc, char** argv)
{
    return AddrClaim::iRun(argc, argv);
}
