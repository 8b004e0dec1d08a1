// An applied-region file of a job folder (a job copied from another console, or one left torn by a
// power loss): loaded into a level of the store, asked what a fix asks, one more sweep united into
// it, its increment appended to the file, and the file loaded once more.
#include "FuzzSupport.h"

#include "AgData/AppliedRegionsContours.h"
#include "AgData/AppliedRegionsFile.h"
#include "Geodetic/CPosition.h"
#include "Geometry/CompGeom/DoubleComparer.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <cmath>
#include <memory>

namespace
{
const epsilonDoubleComparer kCmp(0.1);

std::unique_ptr<CompGeom::PMQT::Tree> rectangle(double x0, double y0, double x1, double y1)
{
    auto tree = std::make_unique<CompGeom::PMQT::Tree>();
    const xy p[4] = {xy(x0, y0), xy(x1, y0), xy(x1, y1), xy(x0, y1)};
    for (int i = 0; i < 4; ++i)
        tree->tryInsertLine(defaultDoubleComparer(), line(p[i], p[(i + 1) % 4]));
    return tree;
}

void vQuery(const AppliedRegions::AppliedRegions& store, std::size_t level, const xy& at)
{
    store.appliedArea(level);
    store.appliedAreaTotal(level);
    store.empty(level);
    store.containsPoint(level, at);
    store.sideOfFirstLeftLine(level, at);
    store.firstLineLeftOf(level, at);
    store.nearestLineTo(level, at);
    for (auto it = store.appliedLinesBegin(level); it != store.appliedLinesEnd(level); ++it)
    {
    }
    std::unique_ptr<AppliedRegions::Contours::ContourList> contours(store.contours(level));
    store.byteSize(level);
}
} // namespace

int SvFuzz::appliedRegionFile(const std::uint8_t* data, std::size_t size)
{
    vSetUp();
    // The working zone is process-wide: every input starts from the same first fix.
    CPosition::iUTMZONE = 0;
    CPosition::iUTMHEMISPHERE = 0;
    const CPosition first(CDefine::LATLONG, xyz(15.0, 50.0, 0.0), timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT);
    (void)first;

    const std::string folder = path("job");
    vFreshFolder(folder);
    const std::string file = AppliedRegions::AppliedRegionsFile::fileName(folder, 0);
    if (!bWriteFile(file, view(data, size)))
        return 0;

    AppliedRegions::AppliedRegions store(&kCmp, 2, false);
    AppliedRegions::AppliedRegionsFile level0(store, 0, file);
    if (level0.eLoad() == AppliedRegions::AppliedRegionsFile::Blocked)
        return 0;

    // Where the loaded ground is, or the origin when there is none.
    const CompGeom::Primitives::SBoundingBox box = store.region(0);
    xy centre(0.0, 0.0);
    if (!store.empty(0) && std::isfinite(box.minX) && std::isfinite(box.maxX) && std::isfinite(box.minY) &&
        std::isfinite(box.maxY))
        centre = xy((box.minX + box.maxX) / 2.0, (box.minY + box.maxY) / 2.0);
    vQuery(store, 0, centre);
    vQuery(store, 1, centre);

    store.addEpoch(rectangle(centre.x - 6.0, centre.y - 3.0, centre.x + 6.0, centre.y + 3.0));
    level0.bAppendPendingDeltas();

    AppliedRegions::AppliedRegions again(&kCmp, 2, false);
    AppliedRegions::AppliedRegionsFile reread(again, 0, file);
    reread.eLoad();
    vQuery(again, 0, centre);
    return 0;
}
