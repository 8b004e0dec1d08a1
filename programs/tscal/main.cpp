#include "TsCal.h"

#include "Tools/ServiceRoot.h"

int main(int argc, char** argv)
{
    Services::Root services; // outlives everything the program makes
    return TsCal::iRun(argc, argv);
}
