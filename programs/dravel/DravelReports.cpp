#include "DravelReports.h"

#include "Convert/VaxmorKML.h"
#include "KmlReport.h"
#include "ShapeReport.h"
#include "Tools/VaxmorShape.h"

#include <iostream>

namespace DravelReports
{

namespace
{
// The writers' exceptions carry no text: the class names what failed. The run then ends with a
// failed status instead of an abort.
template <class Step> bool bGuarded(const char* what, Step step)
{
    try
    {
        return step();
    }
    catch (const VaxmorShape::CShapeException& error)
    {
        std::cerr << "dravel: " << what << " failed: " << error.pcName() << std::endl;
    }
    catch (const VaxmorKML::KMLError&)
    {
        std::cerr << "dravel: " << what << " failed" << std::endl;
    }
    return false;
}
} // namespace

TalvikReports::SReportSteps reportSteps()
{
    TalvikReports::SReportSteps steps = TalvikReports::defaultReportSteps();
    steps.kml = [](const QString& outputDir, bool metric, const JobInfo* job)
    { return bGuarded("KML report", [&] { return makeKmlReport(outputDir, metric, job); }); };
    steps.shp = [](const QString& outputDir)
    {
        return bGuarded("shape files",
                        [&]
                        {
                            const bool written = writeShapeFiles(outputDir);
                            if (!written)
                                std::cerr << "dravel: the job holds nothing for shape files" << std::endl;
                            return written;
                        });
    };
    return steps;
}

} // namespace DravelReports
