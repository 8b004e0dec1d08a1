/*
 * Runs the tool with its output on standard output and exits with the tool's result.
 */
#include "SetTool.h"

#include <iostream>

int main(int argc, char** argv)
{
    return SetTool::iRun(argc, argv, std::cout);
}
