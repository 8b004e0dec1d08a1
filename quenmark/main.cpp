// The console program. Until its screens and start-up sequence exist, it only reports its build
// identity on the console stream, so the run command has something real to start.
#include "Tools/Diagnostics.h"
#include "VoRev/SuiteVersions.h"

#include <iostream>

int main()
{
    Diagnostics::vInitStreams();
    std::ostream& log = Diagnostics::console();
    log << Diagnostics::INF << "quenmark,build," << SuiteVersions::strGetBuildDate() << std::endl;
    if (SuiteVersions::bHasVersionTag())
        log << Diagnostics::INF << "quenmark,version,v" << SuiteVersions::strGetVersionTag() << std::endl;
    else
        log << Diagnostics::INF << "quenmark,version,Development version," << SuiteVersions::vGetRepositoryPath()
            << std::endl;
    log << Diagnostics::INF << "Bye bye!" << std::endl;
    return 0;
}
