/*
 * Hands the command line to Corvane::iRun, whose result becomes the exit status.
 */
#include "Corvane.h"

int main(int argc, char** argv)
{
    return Corvane::iRun(argc, argv);
}
