#include "TsCal.h"

int main(int argc, char** argv)
{
    return TsCal::iRun(argc, argv);
}
