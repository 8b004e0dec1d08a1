// The report program's command line: options in any order around the one job folder, the usage
// text and the exit statuses of a command line that cannot run.
#pragma once

#include "ConfigSettings/ReportPaperSize.h"

#include <QString>

#include <ostream>
#include <string>
#include <vector>

namespace DravelCommandLine
{

struct SOptions
{
    TalvikReports::EPaperSize paper = TalvikReports::Letter;
    bool metric = false;
    bool pdf = true;
    bool kml = true;
    bool shp = true;
    // Empty: the working folder.
    QString outputDir;
    QString jobDir;
};

struct SParsed
{
    bool run = false; // false: end at once with status
    int status = 0;
    SOptions options;
};

// Options of the old embedded window server that callers still pass and Qt 6 no longer takes
// out; left in, they would read as the letters -q -w -s. Removed in place.
void vStripWindowServerOptions(int& argc, char** argv);

// Nine lines, each padded with blanks to 74 characters.
std::string strUsage(const std::string& programName);

// The arguments after the program name, decoded from the local 8-bit encoding. Writes the usage
// text to out and the diagnostics to err.
SParsed parse(const std::string& argv0, const std::vector<QString>& args, std::ostream& out, std::ostream& err);

} // namespace DravelCommandLine
