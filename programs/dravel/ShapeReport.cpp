/*
 * Hands a job's applied area, boundaries and guidelines to shapefile exporters that all start from
 * the same base path. Each part is tested on its own, so a job may have any mix of them, and a job
 * with none gives false.
 */
#include "ShapeReport.h"

#include "AgData/AppliedRegions.h"
#include "AgData/CGeoObjectSet.h"
#include "Convert/CAppliedRegionsExporter.h"
#include "Convert/CGeoDataExporter.h"
#include "Jobs/SavedJob.h"
#include "Reports/ReportDriver.h"

#include <unistd.h>

namespace DravelReports
{

bool writeShapeFiles(const QString& outputDir, const SavedJob& job)
{
    const std::string base = TalvikReports::reportBasePath(outputDir).toUtf8().toStdString();
    bool result = false;

    const AppliedRegions::AppliedRegions& applied = job.appliedRegions();
    if (applied.count() > 0 && !applied.empty(0))
    {
        VaxmorShape::CAppliedRegionsExporter exporter(base);
        exporter.bExport(applied);
        result = true;
    }

    if (job.haveValidBoundedRegion())
    {
        VaxmorShape::GeoData::CGeoDataExporter exporter(base);
        CGeoObjectSet field(0, 0);
        job.addBoundaryPolygonsTo(true, &field);
        exporter.bExportBoundedRegion(field);
        // The virtual boundary is exported only beside a valid field boundary, the same rule the
        // KML report follows.
        if (job.haveValidVirtualBoundedRegion())
        {
            CGeoObjectSet offset(0, 0);
            job.addBoundaryPolygonsTo(false, &offset);
            exporter.bExportBoundedRegion(offset);
        }
        result = true;
    }

    const CGeoObjectSet* lines = job.guidelines();
    const CGeoObjectSet* circles = job.guideCircles();
    // One filled set is enough, so the other pointer may still be null when both go to
    // bExportGuidelines.
    const bool guides = (lines != nullptr && (lines->uiGetObjCount(CGeoData::I_CLASS_GUIDELINE) > 0 ||
                                              lines->uiGetObjCount(CGeoData::I_CLASS_GUIDETURN) > 0)) ||
                        (circles != nullptr && circles->uiGetObjCount(CGeoData::I_CLASS_GUIDECIRCLE) > 0);
    if (guides)
    {
        VaxmorShape::GeoData::CGeoDataExporter exporter(base);
        exporter.bExportGuidelines(lines, circles);
        result = true;
    }

    ::sync();
    return result;
}

} // namespace DravelReports
