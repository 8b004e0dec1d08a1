/*
 * Turns the outlines of region 0 into polygon records. The contour hierarchy is flattened, and
 * each closed outline is written as a ring followed by its usable holes, then completed with a row
 * that is the same for every record.
 */
#include "Convert/CAppliedRegionsExporter.h"

#include "AgData/AppliedRegions.h"
#include "AgData/AppliedRegionsContours.h"

namespace VaxmorShape
{

namespace
{
const char* const kWorking = "Working";

// Requiring at least one point also lets vAddRing take points.front() without a check of its own.
bool usable(const AppliedRegions::Contours::Contour* contour)
{
    return contour != nullptr && !contour->points().empty() && contour->state() == AppliedRegions::Contours::Closed;
}

// First point, then the rest from the last back: the ring closes and runs against the outline.
void vAddRing(CPositionShapeFile& file, const AppliedRegions::Contours::Contour& contour, EPartType part)
{
    const std::list<xy>& points = contour.points();
    file.vStartPart(part);
    file.vAddPoint(points.front());
    // Points A B C D come out as A, D, C, B, A.
    for (auto it = points.rbegin(); it != points.rend(); ++it)
        file.vAddPoint(*it);
}
} // namespace

CAppliedRegionsExporter::CAppliedRegionsExporter(std::string basePath) : m_strBasePath(std::move(basePath)) {}

CAppliedRegionsExporter::~CAppliedRegionsExporter() = default;

bool CAppliedRegionsExporter::bExport(const AppliedRegions::AppliedRegions& regions)
{
    const std::vector<SFieldDef> fields{{kWorking, 13, 8, eDouble}};
    // Made before the test for empty input, so a shapefile object exists even when no record
    // follows.
    m_pclFile = std::make_unique<CPositionShapeFile>(m_strBasePath + "_appliedregions", eOverwrite, ePolygonM, fields);
    if (regions.count() == 0 || regions.empty(0))
        return true;
    const std::unique_ptr<AppliedRegions::Contours::ContourList> list = regions.contours(0, regions.region(0));
    list->flattenHierarchy();
    CRecord row(fields);
    row.attribute(kWorking).vSetInteger(1);
    for (const AppliedRegions::Contours::Contour* contour : list->flattened())
    {
        if (!usable(contour))
            continue;
        vAddRing(*m_pclFile, *contour, eRing);
        // Direct children are added as holes of this record; deeper levels are not followed here.
        for (const AppliedRegions::Contours::Contour* hole : contour->children())
            if (usable(hole))
                vAddRing(*m_pclFile, *hole, eInnerRing);
        vWriteShapeAndRow(*m_pclFile, row);
    }
    return true;
}

} // namespace VaxmorShape
