// The boundaries part of the field application model.
#include "Model/FieldModelBoundaries.h"

#include "AgData/CGeoObjectSet.h"
#include "Model/BoundaryCollector.h"
#include "Model/BoundedRegion.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelPosition.h"

#include <algorithm>
#include <cmath>

namespace
{

// Turns a drive around a field or a hole into a stored boundary and answers whether a point lies
// inside the result. startBoundary() fixes which part of the boom is traced, addPoint() feeds the
// collector at each fix, and finishBoundary() hands the closed path to the regions;
// cancelBoundary() drops it instead. Two regions are kept, the bounded one and a virtual one
// holding an offset copy of the field boundary, and the inside test consults both. Changes to the
// regions or the marking state end in refreshBoundaryState(), which drops cached answers and
// signals what differs.
constexpr double kMinimumBoundaryArea = 50.0;
constexpr double kBoundaryTolerance = 0.2;
// The edge points lie this far inside the ends of the marking width.
constexpr double kEdgeInset = 0.025;

// The limit itself does not count: a region of exactly 50.0 is not valid, nor is a missing one.
bool validRegion(const BoundedRegion* region)
{
    return region != nullptr && region->fieldArea() > kMinimumBoundaryArea;
}

} // namespace

// Both parts are kept by reference, so they must outlive this object.
FieldModelBoundaries::FieldModelBoundaries(const FieldModelPosition& position, const FieldModelBoom& boom)
    : QObject(nullptr), Guidance::CBoundaryTest(100), m_position(position), m_boom(boom)
{
    m_boundedRegion = std::make_unique<BoundedRegion>(kMinimumBoundaryArea);
    m_virtualBoundedRegion = std::make_unique<BoundedRegion>(kMinimumBoundaryArea);
    m_boundaryCollector = std::make_unique<BoundaryCollector>(kBoundaryTolerance);
}

// Defined here because the header only forward-declares the three owned classes, and unique_ptr
// needs the complete type to delete them.
FieldModelBoundaries::~FieldModelBoundaries()
{
    m_boundaryCollector.reset();
    m_virtualBoundedRegion.reset();
    m_boundedRegion.reset();
}

void FieldModelBoundaries::addPoint()
{
    if (!m_boundaryCollectionActive)
        return;
    const CPosition g = m_position.position(2);
    const xy centre(g.dGetEasting(), g.dGetNorthing());
    xy edge1 = centre;
    xy edge2 = centre;
    if (!m_boom.sectionLines().empty())
    {
        // The span runs from the start of the first section to the end of the last and is not
        // normalised, so the fractions from startBoundary() scale it directly. Without section
        // lines both edges stay on the centre point.
        const xy first = m_boom.sectionLines().front().stP1;
        const xy along = m_boom.sectionLines().back().stP2 - first;
        edge1 = first + along * m_markFractionLeft;
        edge2 = first + along * m_markFractionRight;
    }
    m_boundaryCollector->addPoints(centre, edge1, edge2);
    // Closed by itself: the vehicle is back at the start.
    if (m_boundaryCollector->state() == BoundaryCollector::Closed)
        finishBoundary();
}

bool FieldModelBoundaries::bTestInside(const xy& point)
{
    // Without a valid region nothing restricts the work, so every point counts as inside.
    if (!validRegion(m_boundedRegion.get()))
        return true;
    // A valid virtual region only narrows the answer: the point must lie in both.
    if (validRegion(m_virtualBoundedRegion.get()) && !m_virtualBoundedRegion->contains(point))
        return false;
    return m_boundedRegion->contains(point);
}

void FieldModelBoundaries::refreshInside()
{
    const CPosition antenna = m_position.antennaPosition();
    // Without a usable fix the answer is outside, even when no region is valid.
    const bool inside = m_position.haveUsableGps() && bIsInside(xy(antenna.dGetEasting(), antenna.dGetNorthing()));
    if (m_insideBoundedRegion.bUpdate(inside))
        emit insideBoundedRegionChanged(inside);
}

std::optional<xy> FieldModelBoundaries::boundedRegionCentre() const
{
    // The result is the middle of the bounding box, so it may lie outside a field with a concave
    // outline.
    if (!haveValidBoundedRegion() || !m_boundedRegion->haveFieldBoundary())
        return std::nullopt;
    const CompGeom::Primitives::SBoundingBox box = m_boundedRegion->extent();
    return xy((box.minX + box.maxX) / 2.0, (box.minY + box.maxY) / 2.0);
}

void FieldModelBoundaries::refreshBoundaryState()
{
    // The regions may have changed under answers already given.
    vClearCache();
    const bool valid = haveValidBoundedRegion();
    if (m_validBoundedRegion.bUpdate(valid))
        emit validBoundedRegionChanged(valid);
    if (m_emittedCollectionActive.bUpdate(m_boundaryCollectionActive))
        emit boundaryCollectionChanged(m_boundaryCollectionActive);
    const double area = boundedArea();
    if (m_boundedArea.bUpdate(area))
        emit boundedAreaChanged(area);
}

bool FieldModelBoundaries::boundaryCollectionActive(FieldApplicationModel::BoundaryTypes type) const
{
    // The type of the last marking stays stored after it ends, so the active flag has to be tested
    // too.
    return m_boundaryCollectionActive && m_boundaryType == type;
}

bool FieldModelBoundaries::haveValidBoundedRegion() const
{
    return validRegion(m_boundedRegion.get());
}

bool FieldModelBoundaries::haveValidVirtualBoundedRegion() const
{
    return validRegion(m_virtualBoundedRegion.get());
}

double FieldModelBoundaries::boundedArea() const
{
    return m_boundedRegion ? m_boundedRegion->netArea() : 0.0;
}

bool FieldModelBoundaries::deleteBoundary(int number)
{
    // The check for a positive number comes first because a negative one would turn into a huge
    // unsigned value in the cast.
    const bool removed = number > 0 && m_boundedRegion->removeBoundary(static_cast<unsigned>(number));
    // Number 0 is no boundary: it must not take a loaded virtual boundary (partner 0) with it.
    if (number > 0 && number == m_virtualPartnerBoundary)
    {
        m_virtualBoundedRegion->clear();
        m_virtualPartnerBoundary = 0;
    }
    emit boundaryDataChanged();
    refreshBoundaryState();
    return removed;
}

bool FieldModelBoundaries::deleteLastBoundary()
{
    // With no last boundary this passes 0, which removes nothing and returns false, though
    // boundaryDataChanged still goes out.
    return deleteBoundary(m_lastAddedBoundary);
}

void FieldModelBoundaries::switchBoundedRegionData(std::unique_ptr<CGeoObjectSet> regionSet,
                                                   std::unique_ptr<CGeoObjectSet> virtualRegionSet)
{
    // Clearing first also zeroes the partner number, so a loaded virtual boundary is not tied to a
    // number from the previous set. Listeners therefore hear of the empty state before the loaded
    // one.
    clearBoundedRegionData();
    m_boundedRegion->loadFromSet(std::move(regionSet));
    m_virtualBoundedRegion->loadFromSet(std::move(virtualRegionSet));
    refreshBoundaryState();
    emit boundaryDataChanged();
    emit dataChanged();
}

void FieldModelBoundaries::clearBoundedRegionData()
{
    m_boundedRegion->clear();
    m_lastAddedBoundary = 0;
    m_virtualPartnerBoundary = 0;
    m_virtualBoundedRegion->clear();
    refreshBoundaryState();
    emit boundaryDataCleared();
    emit dataChanged();
}

void FieldModelBoundaries::setBoundaryTolerance(double tolerance)
{
    // A change during marking is dropped, not kept for later, so one drive is thinned with a
    // single tolerance.
    if (m_boundaryCollectionActive)
        return;
    m_boundaryCollector->setThinningTolerance(tolerance);
}

void FieldModelBoundaries::startBoundary(FieldApplicationModel::BoundaryTypes type,
                                         FieldApplicationModel::MarkBoundaryOptions markOption, bool autoClose,
                                         double virtualOffset)
{
    m_virtualOffset = virtualOffset;

    // Fractions of the boom from the left end of section 0 to the right end of the last section.
    const double boom = m_boom.boomLength();
    const auto centredOn = [&](double centre, double width)
    {
        // A boom without length has no fractions: both edges go to its middle.
        if (!(boom > 0.0))
        {
            m_markFractionLeft = 0.5;
            m_markFractionRight = 0.5;
            return;
        }
        // With a boom of 20 m and a width of 20 m, half is (10 - 0.025) / 20 = 0.49875, giving
        // fractions 0.00125 and 0.99875. A width beyond the boom gives fractions below 0 and above
        // 1, which addPoint() extends along the same line.
        const double half = (width / 2.0 - kEdgeInset) / boom;
        m_markFractionLeft = centre - half;
        m_markFractionRight = centre + half;
    };
    double width = 10.0;
    switch (markOption)
    {
    case FieldApplicationModel::MarkAtGuidanceWidth:
        width = m_boom.guidanceWidth();
        centredOn(0.5, width);
        break;
    case FieldApplicationModel::MarkAtActiveSections:
        width = m_boom.sprayWidth();
        // The offset counts from the boom's middle, hence the 0.5. A 10 m span offset by 5 m on a
        // 20 m boom is centred on 0.75 and marks from 0.50125 to 0.99875. With no active span the
        // spray width is used.
        if (m_boom.activeSpanWidth() > 0.0)
            centredOn(boom > 0.0 ? m_boom.activeSpanOffset() / boom + 0.5 : 0.5, m_boom.activeSpanWidth());
        else
            centredOn(0.5, width);
        break;
    case FieldApplicationModel::MarkAtSprayWidth:
        width = m_boom.sprayWidth();
        centredOn(0.5, width);
        break;
    }

    m_boundaryCollectionActive = true;
    m_boundaryType = type;
    m_boundaryCollector->reset();
    // Both distances grow with the width but have a floor: 6 m gives 50 and 10, 24 m gives 120 and
    // 24. For active sections the width is still the full spray width.
    m_boundaryCollector->setAutoClose(autoClose, std::max(5.0 * width, 50.0), std::max(width, 10.0));
    refreshBoundaryState();
}

void FieldModelBoundaries::cancelBoundary()
{
    // Boundaries already stored, and the number of the last one, are left as they were.
    m_boundaryCollectionActive = false;
    m_boundaryCollector->reset();
    refreshBoundaryState();
}

void FieldModelBoundaries::finishBoundary()
{
    if (!m_boundaryCollectionActive)
        return;
    // Already closed when the vehicle came back to the start.
    m_boundaryCollector->close();

    // Cleared before any signal goes out, so a slot that calls back into finishBoundary() returns
    // at once.
    m_boundaryCollectionActive = false;
    // If the new boundary is refused this stays 0, so deleteLastBoundary() cannot remove an older
    // one by mistake.
    m_lastAddedBoundary = 0;
    const int orientation = m_boundaryCollector->orientation();
    unsigned number = 0;
    if (m_boundaryType == FieldApplicationModel::External)
    {
        // The outer edge: the left one on a clockwise drive, the right one counter-clockwise.
        const int path = orientation != 0 ? BoundaryCollector::Edge1Path : BoundaryCollector::Edge2Path;
        number = m_boundedRegion->addFieldBoundary(m_boundaryCollector.get(), path, 0.0);
        if (number != 0)
        {
            m_lastAddedBoundary = static_cast<int>(number);
            // Remembered so that deleteBoundary() on this number also clears the virtual copy.
            m_virtualPartnerBoundary = static_cast<int>(number);
            // The old virtual copy belonged to the field boundary just replaced.
            m_virtualBoundedRegion->removeFieldBoundaries();
            // Offsets move to the right of travel: inward on the clockwise drive (left edge),
            // outward on the counter-clockwise one, where the sign turns.
            if (m_virtualOffset != 0.0)
                m_virtualBoundedRegion->addFieldBoundary(m_boundaryCollector.get(), path,
                                                         path == BoundaryCollector::Edge1Path ? m_virtualOffset
                                                                                              : -m_virtualOffset);
        }
    }
    else
    {
        // The inner edge, the one toward the inside of the hole.
        const int path = orientation != 0 ? BoundaryCollector::Edge2Path : BoundaryCollector::Edge1Path;
        number = m_boundedRegion->addInternalBoundary(m_boundaryCollector.get(), path, 0.0);
        m_lastAddedBoundary = static_cast<int>(number);
    }

    if (number != 0)
    {
        emit boundaryDataChanged();
        emit dataChanged();
        emit boundaryAdded();
    }
    else
        emit invalidBoundaryIgnored();
    // Runs for a refused boundary as well, since the end of the marking still has to be announced.
    refreshBoundaryState();
}
