// The transfer daemon's configuration file, as text and read from a file.
#include "FuzzSupport.h"

#include "JobXferConfig.h"

#include <sstream>

namespace
{
void vCheck(const JobXfer::SConfig& c)
{
    if (c.usTriggerPort == 0 || c.usOfficePort == 0 || c.timeout.count() < 1 || c.timeout.count() > 3600 * 1000)
        __builtin_trap();
    if (!c.bHasOfficeList && !c.officeAddresses.empty())
        __builtin_trap();
}
} // namespace

int SvFuzz::jobxferConf(const std::uint8_t* data, std::size_t size)
{
    std::ostringstream errors;
    const JobXfer::SConfig text = JobXfer::parseConfig(std::string(view(data, size)), errors);
    vCheck(text);
    const std::string file = path("jobxfer.conf");
    if (bWriteFile(file, view(data, size)))
    {
        const JobXfer::SConfig read = JobXfer::readConfig(file, errors);
        vCheck(read);
        if (read.officeAddresses != text.officeAddresses || read.usTriggerPort != text.usTriggerPort ||
            read.usOfficePort != text.usOfficePort || read.timeout != text.timeout)
            __builtin_trap(); // the file and its text must read the same
    }
    return 0;
}
