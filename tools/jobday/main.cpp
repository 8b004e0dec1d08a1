// A day's spraying on the synthetic field, recorded the way the console records a job (the model
// feeding the data controller): every fifth handled fix appends the applied changes to
// the job's files. The time is a fake clock, so it runs as fast as the machine allows.
//
//   svjobday --folder <job folder> [--hectares N] [--from K]
//
// It loads the job's files first (a new job when there are none), then feeds the fixes from index K
// on. Standard output, one line each, flushed at once:
//   loaded <m2> <n>    after the load: the applied area the files gave back, the day's fixes
//   fix <n> <m2>       after every fifth fix (n fixes handled in all): the append is on disk
//   done <m2>          after the job was saved at the end of the field
//   error <text>       and exit status 1
#include "FieldJob.h"
#include "FieldJobModel.h"

#include "Guidance/CGuidance.h"
#include "MVC/FieldApplicationModel.h"
#include "MVC/QMDataController.h"
#include "Tools/SvClock.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <string>

namespace
{
struct SArgs
{
    std::string folder;
    double hectares = 100.0;
    long from = 0;
};

int iFail(const std::string& text)
{
    std::cout << "error " << text << std::endl;
    return 1;
}

bool bNumber(const char* text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}
} // namespace

int main(int argc, char** argv)
{
    SArgs args;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (i + 1 >= argc)
            return iFail("option " + a + " needs a value");
        const char* v = argv[++i];
        double number = 0.0;
        if (a == "--folder")
            args.folder = v;
        else if (a == "--hectares" && bNumber(v, number) && number >= 1.0 && number <= 1000.0)
            args.hectares = number;
        else if (a == "--from" && bNumber(v, number) && number >= 0.0 && number < 1e9)
            args.from = static_cast<long>(number);
        else
            return iFail("bad option " + a + " " + v);
    }
    if (args.folder.empty())
        return iFail("--folder is required");
    std::error_code e;
    std::filesystem::create_directories(args.folder, e);
    if (e)
        return iFail("cannot create " + args.folder + ": " + e.message());

    ::setenv("SVFAM_STDOUT_CONSOLE", "yes", 0);
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);

    const FieldJob::Job job = FieldJob::make(args.hectares);
    const std::vector<CGPSPosition> fixes = FieldJob::receiverFixes(job);
    using FieldApplicationModel::Model;
    Model& m = FieldApplicationModel::model();
    SvClock::ScopedFakeClock clock;
    FieldJob::vSetUpModel(job, true);

    auto* controller = QuenmarkDataController::dataController();
    controller->setDataDirectory(QString::fromStdString(args.folder));
    controller->clearAllData();
    if (!controller->loadDataFiles())
        return iFail("the job's files did not load");
    std::cout << std::fixed << std::setprecision(3);
    std::cout << "loaded " << m.totalAppliedArea() << ' ' << fixes.size() << std::endl;

    for (std::size_t i = static_cast<std::size_t>(args.from); i < fixes.size(); ++i)
    {
        clock.advance(std::chrono::milliseconds(100));
        m.updatePosition(fixes[i], 2, 138, 100, false);
        m.setReportedSectionStatus(m.desiredSectionStatus());
        if ((i + 1) % 5 == 0)
            std::cout << "fix " << i + 1 << ' ' << m.totalAppliedArea() << std::endl;
    }
    m.resetSections();
    if (!controller->closeAppliedRegions())
        return iFail("the job was not saved");
    std::cout << "done " << m.totalAppliedArea() << std::endl;
    return 0;
}
