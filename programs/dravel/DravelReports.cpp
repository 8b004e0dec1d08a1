/*
 * Supplies the report driver with its KML and shape file steps and explains on standard error why
 * one failed. reportSteps wraps both writers in bGuarded, which turns their exceptions into a
 * false result. When the shape writer finds nothing to write, strAppliedFileProblem examines the
 * job's applied-regions file again, on its own, to name the likely cause.
 */
#include "DravelReports.h"

#include "AgData/AppliedRegions.h"
#include "AgData/AppliedRegionsFile.h"
#include "Convert/VaxmorKML.h"
#include "Geometry/CompGeom/DoubleComparer.h"
#include "KmlReport.h"
#include "ShapeReport.h"
#include "Tools/SerializationErrors.h"
#include "Tools/VaxmorShape.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sys/stat.h>
#include <vector>

namespace DravelReports
{

namespace
{
// The writers' exceptions carry no text: the class names what failed. The run then ends with a
// failed status instead of an abort.
template <class Step> bool bGuarded(const char* what, Step step)
{
    // Only these two exception types become a message and false; others pass through to the
    // caller.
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
// What a reader exception says about the bytes; the exceptions carry no text of their own.
const char* pcReaderProblem(const std::exception_ptr& error)
{
    // Rethrowing lets the handlers sort the error by type. They are tried in order, so
    // std::exception must stay last, or it would take bad_alloc as well.
    try
    {
        std::rethrow_exception(error);
    }
    catch (const SerializationErrors::UnexpectedEOF&)
    {
        return "it ends inside a record";
    }
    catch (const SerializationErrors::BadZone&)
    {
        return "its UTM zone is outside 1..60";
    }
    catch (const SerializationErrors::BadHemisphere&)
    {
        return "its hemisphere is neither south nor north";
    }
    catch (const SerializationErrors::UnsupportedVersion&)
    {
        return "its format version is not 01_00";
    }
    catch (const SerializationErrors::BadData&)
    {
        return "a record holds a value that cannot be read";
    }
    catch (const std::bad_alloc&)
    {
        return "it needs more memory than there is";
    }
    catch (const std::exception&)
    {
        return "it cannot be read";
    }
}
} // namespace

std::string strAppliedFileProblem(const std::string& jobDir)
{
    // The checks run from the outside in, and the first that fails gives the answer: presence,
    // kind, size, opening, then content.
    const std::string path = AppliedRegions::AppliedRegionsFile::fileName(jobDir, 0);
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) != 0)
        return path + (errno == ENOENT ? " is missing" : " cannot be read: " + std::string(std::strerror(errno)));
    // Comes before the open, which could block on a pipe.
    if (!S_ISREG(st.st_mode))
        return path + " is not a file";
    if (st.st_size == 0)
        return path + " is empty";
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return path + " cannot be read: " + std::strerror(errno);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return path + " cannot be read";

    // Read as the report driver reads it (a torn tail cut back), into a store of its own.
    static const epsilonDoubleComparer comparer(0.1);
    AppliedRegions::AppliedRegions store(&comparer, 1, false);
    try
    {
        store.unserialize(0, bytes.begin(), bytes.end(), true, false);
    }
    catch (...)
    {
        return path + " is damaged: " + pcReaderProblem(std::current_exception());
    }
    // Reached when the file reads without error. The store is not inspected, so this answer relies
    // on the caller having already found nothing to write.
    return path + " holds no applied area";
}

TalvikReports::SReportSteps reportSteps(const QString& jobDir)
{
    // Steps not replaced below keep their defaults.
    TalvikReports::SReportSteps steps = TalvikReports::defaultReportSteps();
    steps.kml = [](const QString& outputDir, bool metric, const SavedJob& job)
    { return bGuarded("KML report", [&] { return makeKmlReport(outputDir, metric, job); }); };
    // jobDir is captured by value because the step runs after this function has returned; the
    // inner lambda may use references, as bGuarded calls it at once.
    steps.shp = [jobDir](const QString& outputDir, const SavedJob& job)
    {
        return bGuarded("shape files",
                        [&]
                        {
                            // False without an exception means there was nothing to write, so the
                            // reason is added here; a thrown error gets bGuarded's message
                            // instead.
                            const bool written = writeShapeFiles(outputDir, job);
                            if (!written)
                                std::cerr << "dravel: the job holds nothing for shape files: "
                                          << strAppliedFileProblem(jobDir.toLocal8Bit().toStdString()) << std::endl;
                            return written;
                        });
    };
    return steps;
}

} // namespace DravelReports
