// A settings file as the console finds it at start (copied in, or cut short by a power loss):
// the completeness check and the choice between the file and its backup, then the whole catalogue
// read from it (every key checked against its range or series), printed, and written back, after
// which the file must still pass the completeness check.
#include "FuzzSupport.h"

#include "ConfigSettings/ConfigSettings.h"
#include "QtConfig/SettingsFile.h"
#include "QtConfig/SettingsManager.h"
#include "QtConfig/SettingsValueBase.h"
#include "Tools/AppPaths.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

namespace
{
// Settings stores notice a new file by its size and time: every input gets a time of its own.
void vStamp(const std::string& path)
{
    static time_t s_time = 1600000000;
    ++s_time;
    const timespec times[2] = {{s_time, 0}, {s_time, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}
} // namespace

int SvFuzz::settingsFile(const std::uint8_t* data, std::size_t size)
{
    vSetUp();
    const std::vector<std::string_view> input = parts(view(data, size), 2);

    // The trust check and the reconciliation of a file and its backup, in a folder of their own.
    const std::string folder = path("store");
    vFreshFolder(folder);
    const std::string file = folder + "/settings.conf";
    bWriteFile(file, input[0]);
    if (input.size() > 1)
        bWriteFile(file + ".bak", input[1]);
    // A file that fails the check is kept aside at start and never read into the catalogue.
    const bool trusted = SettingsFile::bParsesCompletely(QString::fromStdString(file));
    {
        SettingsManager store(QString::fromStdString(file));
        store.updateAll();
    }

    if (!trusted)
        return 0;

    // The catalogue: back to its defaults, then read from the input.
    static const bool created = [] {
        ConfigSettings::initAll();
        return true;
    }();
    (void)created;
    for (SettingsValueBase* s : ConfigSettings::settings())
        s->setDefault();
    ConfigSettings::commitAll();
    const std::string catalogueFile = ConfigSettings::manager()->fileName().toStdString();
    bWriteFile(catalogueFile, input[0]);
    vStamp(catalogueFile);
    ConfigSettings::updateAll();
    for (SettingsValueBase* s : ConfigSettings::settings())
        ConfigSettings::toString(s->name(), QStringLiteral("="));

    const bool written = ConfigSettings::commitAll();
    if (written && !SettingsFile::bParsesCompletely(QString::fromStdString(catalogueFile)))
    {
        std::fprintf(stderr, "the settings written back do not pass the completeness check\n");
        std::abort();
    }
    return 0;
}
