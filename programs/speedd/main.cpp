/*
 * Hands the command line to the daemon and returns its exit code.
 */
#include "Speedd.h"

int main(int argc, char** argv)
{
    return Speedd::iRun(argc, argv);
}
