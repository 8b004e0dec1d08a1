/*
 * Runs the report program: the command line is parsed into options, a ReportDriver is made from
 * them, and the Qt event loop runs until its status becomes the exit code.
 */
#include "DravelCommandLine.h"
#include "DravelReports.h"
#include "Reports/ReportDriver.h"
#include "Tools/ServiceRoot.h"

#include <QGuiApplication>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

int main(int argc, char** argv)
{
    Services::Root services; // outlives everything the program makes
    DravelCommandLine::vStripWindowServerOptions(argc, argv);
    // The program never shows a window: without a platform named, it needs no display.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);

    std::vector<QString> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(QString::fromLocal8Bit(argv[i]));
    const DravelCommandLine::SParsed parsed = DravelCommandLine::parse(argv[0], args, std::cout, std::cerr);
    // The stream keeps its fail state, so one test after parse covers all the text written there;
    // the test after exec does the same for the run.
    if (!std::cout)
    {
        std::cerr << argv[0] << ": cannot write to standard output" << std::endl;
        return 1;
    }
    if (!parsed.run)
        return parsed.status;

    const DravelCommandLine::SOptions& o = parsed.options;
    // Declared after app and services, so it is destroyed before both when main returns.
    const auto driver = std::make_unique<TalvikReports::ReportDriver>(
        o.jobDir, o.outputDir, o.paper, o.metric, o.pdf, o.kml, o.shp, nullptr, DravelReports::reportSteps(o.jobDir));
    const int status = QGuiApplication::exec();
    if (!std::cout)
    {
        std::cerr << argv[0] << ": cannot write to standard output" << std::endl;
        return 1;
    }
    return status;
}
