/*
 * Keeps closed polygons in a map under their numbers, with the sign of the area as the only mark
 * of field or hole. Adding, removing, counting, summing and the inside test all rest on that sign,
 * so a polygon must be stored with the right orientation. New boundaries come from a
 * BoundaryCollector, and stored ones are replayed through such a collector when loaded. Saving
 * writes the sign out as the polygon's side, from which loading restores it.
 */
#include "Model/BoundedRegion.h"

#include "AgData/CGeoObjectSet.h"
#include "AgData/CPolygon.h"
#include "AgFile/CGMFile.h"
#include "Define/CKeyword.h"
#include "Geodetic/CPosition.h"
#include "Geometry/CompGeom/DoubleComparer.h"
#include "Geometry/PSO/CompGeom_PSO_Polygon.h"
#include "Model/BoundaryCollector.h"

#include <cmath>

using CompGeom::PolygonSetOps::TreePolygon;

BoundedRegion::BoundedRegion(double minimumArea) : m_minimumArea(minimumArea) {}

// Needs the complete TreePolygon to destroy the map's entries, so it can't be defaulted in the
// header.
BoundedRegion::~BoundedRegion() = default;

unsigned BoundedRegion::addFieldBoundary(const BoundaryCollector* collector, int path, double offset)
{
    return addBoundary(collector, path, offset, true);
}

unsigned BoundedRegion::addInternalBoundary(const BoundaryCollector* collector, int path, double offset)
{
    return addBoundary(collector, path, offset, false);
}

unsigned BoundedRegion::addBoundary(const BoundaryCollector* collector, int path, double offset, bool field)
{
    if (collector == nullptr)
        return 0;
    // An offset that the collector's comparer takes as equal to 0 uses the path as driven and
    // skips the sideways move.
    std::unique_ptr<TreePolygon> polygon =
        BoundaryCollector::comparer().equal(offset, 0.0)
            ? collector->pathPolygon(path, m_minimumArea, true, field)
            : collector->offsetPathPolygon(path, offset, m_minimumArea, true, field);
    if (!polygon)
        return 0;
    // Done only once the new polygon exists, so a refused one leaves the old field boundary in
    // place. Holes are not touched.
    if (field)
        removeFieldBoundaries();
    // Incremented first, so numbering starts at 1 and 0 stays free to mean refused.
    const unsigned number = ++m_lastNumber;
    m_boundaries[number] = std::move(polygon);
    return number;
}

bool BoundedRegion::removeBoundary(unsigned number)
{
    return m_boundaries.erase(number) > 0;
}

void BoundedRegion::clear()
{
    m_boundaries.clear();
}

void BoundedRegion::removeFieldBoundaries()
{
    // An area of exactly 0 counts as field here and in the counts, so each polygon belongs to
    // exactly one of the two kinds.
    std::erase_if(m_boundaries, [](const auto& entry) { return entry.second->area >= 0.0; });
}

void BoundedRegion::removeInternalBoundaries()
{
    std::erase_if(m_boundaries, [](const auto& entry) { return entry.second->area < 0.0; });
}

double BoundedRegion::boundaryArea(unsigned number) const
{
    const auto it = m_boundaries.find(number);
    // An unknown number also gives 0; holes report their size without the sign.
    return it == m_boundaries.end() ? 0.0 : std::fabs(it->second->area);
}

unsigned BoundedRegion::fieldBoundaryCount() const
{
    unsigned n = 0;
    for (const auto& [number, polygon] : m_boundaries)
        n += polygon->area >= 0.0 ? 1 : 0;
    return n;
}

unsigned BoundedRegion::internalBoundaryCount() const
{
    return static_cast<unsigned>(m_boundaries.size()) - fieldBoundaryCount();
}

double BoundedRegion::fieldArea() const
{
    double sum = 0.0;
    for (const auto& [number, polygon] : m_boundaries)
        if (polygon->area >= 0.0)
            sum += polygon->area;
    return sum;
}

double BoundedRegion::internalArea() const
{
    double sum = 0.0;
    for (const auto& [number, polygon] : m_boundaries)
        if (polygon->area < 0.0)
            sum -= polygon->area;
    return sum;
}

double BoundedRegion::netArea() const
{
    // Holes carry negative areas, so a plain sum subtracts them: 10000 and -1500 give 8500. Holes
    // without a field would go negative and are reported as 0.
    double sum = 0.0;
    for (const auto& [number, polygon] : m_boundaries)
        sum += polygon->area;
    return sum < 0.0 ? 0.0 : sum;
}

bool BoundedRegion::contains(const xy& p) const
{
    if (m_boundaries.empty())
        return false;
    // A field must contain the point and a hole must not, so the two flags have to agree for each
    // polygon. With holes alone, a point outside all of them counts as contained.
    for (const auto& [number, polygon] : m_boundaries)
        if (polygon->containsPoint(p) != (polygon->area >= 0.0))
            return false;
    return true;
}

std::vector<xy> BoundedRegion::outline(const TreePolygon& polygon)
{
    std::vector<xy> points;
    const CompGeom::PMQT::BorderLine first = polygon.firstBorderLine();
    if (first.lineInfo() == nullptr || polygon.tree == nullptr)
        return points;
    // The ring has as many lines as vertices; the bound only guards against a broken ring.
    const std::size_t bound = polygon.tree->lineCount();
    CompGeom::PMQT::BorderLine border = first;
    // The body runs before the test because the walk starts on first itself. Each line gives its
    // start point, so a square yields four points and the first is not repeated at the end.
    do
    {
        points.push_back(border.getLine().stP1);
        ++border;
    } while (border.lineInfo() != nullptr && border != first && points.size() < bound);
    return points;
}

CompGeom::Primitives::SBoundingBox BoundedRegion::extent() const
{
    CompGeom::Primitives::SBoundingBox box;
    for (const auto& [number, polygon] : m_boundaries)
        for (const xy& p : outline(*polygon))
            box.vExpand(p);
    // An inverted box means that no vertex was added to it.
    if (box.minX > box.maxX)
        return CompGeom::Primitives::SBoundingBox(0.0, 0.0, 0.0, 0.0);
    return box;
}

bool BoundedRegion::loadFromSet(std::unique_ptr<CGeoObjectSet> set)
{
    if (!set)
        return false;
    // Filled separately and moved in at the end, so the current boundaries stay until the whole
    // set has been read. A set without usable polygons still succeeds and leaves the region empty.
    Polygons loaded;
    unsigned highest = 0;
    for (auto it = set->begin(CGeoData::I_CLASS_POLYGON); it != set->end(); ++it)
    {
        const auto* stored = dynamic_cast<const CPolygon*>(it.pclGet());
        if (stored == nullptr || stored->eGetState() != CGeoData::I_DATA_CLOSED ||
            stored->eClass() != CGeoData::I_CLASS_POLYGON)
            continue;
        // Tolerance 0 is passed for thinning, and auto-close is off by default, so a stored point
        // near the start can't end the ring early; close() does it after the last one.
        BoundaryCollector collector(0.0);
        for (const CPosition& pos : *stored)
            collector.addPoint(pos.stGetXY());
        collector.close();
        // The region's minimum area applies to stored polygons as well, so one below it is
        // dropped.
        std::unique_ptr<TreePolygon> polygon = collector.pathPolygon(
            BoundaryCollector::CentrePath, m_minimumArea, true, stored->iGetSide() == CPolygon::I_SIDE_EXTERIOR);
        if (!polygon)
            continue;
        const unsigned id = stored->uiGetID();
        // 0 is the refusal value of the add methods and can't serve as a number.
        if (id == 0)
            continue;
        // A repeated ID replaces the polygon loaded before it.
        loaded[id] = std::move(polygon);
        if (id > highest)
            highest = id;
    }
    // New numbers continue after the highest loaded one: IDs 3 and 7 make the next boundary 8.
    // With nothing loaded, numbering starts again at 1.
    m_lastNumber = highest;
    m_boundaries = std::move(loaded);
    return true;
}

bool BoundedRegion::bAddPolygonsTo(CGeoObjectSet* set) const
{
    // Positions live in the working zone; without one no region can have been recorded.
    if (set == nullptr || !CPosition::bUTMValid())
        return false;
    set->vSetFileType(CKeyword::I_FT_BND);
    const auto hemisphere = static_cast<CDefine::EEarthQuadrants>(CPosition::iGetUTMHemisphere());
    for (const auto& [number, polygon] : m_boundaries)
    {
        auto stored = std::make_unique<CPolygon>(0, 0);
        stored->vSetSide(polygon->area >= 0.0 ? CPolygon::I_SIDE_EXTERIOR : CPolygon::I_SIDE_INTERIOR);
        // Storing the number as ID lets a boundary keep it across saving and loading.
        stored->vSetID(number);
        // The region holds only plane coordinates, so height and time are written as zero.
        for (const xy& p : outline(*polygon))
            stored->vAddElement(
                CPosition(CDefine::UTM, xyz(p.x, p.y, 0.0), timeval{}, CPosition::iGetUTMZone(), hemisphere));
        // Needed for reading back, since loadFromSet passes over polygons that are not in the
        // closed state.
        stored->vClose();
        set->vAppendElement(std::move(stored));
    }
    return true;
}

bool BoundedRegion::writeToFile(CGMFile* file) const
{
    if (file == nullptr)
        return false;
    CGeoObjectSet set(0, 0);
    if (!bAddPolygonsTo(&set))
        return false;
    // The write reports success as 0, which becomes true here. The set is local, so the polygons
    // made for writing go with it.
    return set.iWriteToFile(file, true) == 0;
}
