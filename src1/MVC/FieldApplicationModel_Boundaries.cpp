// Boundaries and the bounded region of the field application model.
#include "MVC/FieldApplicationModel.h"

#include "Tools/SvAssert.h"

namespace FieldApplicationModel
{

void Model::BoundaryPartsDeleter::operator()(BoundaryCollector*) const
{
    SV_FAIL("Not Implemented Yet");
}

void Model::BoundaryPartsDeleter::operator()(BoundedRegion*) const
{
    SV_FAIL("Not Implemented Yet");
}

void Model::boundaryInit() {}

void Model::boundaryAddPoint() {}

// Accepts every point, so a caller that asks before applying is not restricted by a boundary.
bool Model::boundaryTestInside(const xy&)
{
    return true;
}

// The empty optional means there is no centre; callers must test it before use. It agrees with
// haveValidBoundedRegion giving false and boundedArea giving 0.0.
std::optional<xy> Model::boundedRegionCentre() const
{
    return std::nullopt;
}

void Model::refreshBoundaryState() {}

// Both conditions must hold: a running collection of another type answers false.
bool Model::boundaryCollectionActive(BoundaryTypes type) const
{
    return m_boundaryCollectionActive && m_boundaryType == type;
}

bool Model::haveValidBoundedRegion() const
{
    return false;
}

bool Model::haveValidVirtualBoundedRegion() const
{
    return false;
}

double Model::boundedArea() const
{
    return 0.0;
}

bool Model::deleteBoundary(int)
{
    return false;
}

// Passes on the answer of deleteBoundary, so false means that nothing was deleted.
bool Model::deleteLastBoundary()
{
    return deleteBoundary(m_lastAddedBoundary);
}

void Model::switchBoundedRegionData(std::unique_ptr<CGeoObjectSet>, std::unique_ptr<CGeoObjectSet>) {}

void Model::clearBoundedRegionData() {}

void Model::setBoundaryTolerance(double) {}

// The shorter forms all lead to the one with four arguments. Left-out values become
// MarkAtGuidanceWidth, no automatic close and 0.0.
void Model::startBoundary(BoundaryTypes type)
{
    startBoundary(type, MarkAtGuidanceWidth, false, 0.0);
}

void Model::startBoundary(BoundaryTypes type, MarkBoundaryOptions markOption)
{
    startBoundary(type, markOption, false, 0.0);
}

void Model::startBoundary(BoundaryTypes type, MarkBoundaryOptions markOption, bool autoClose)
{
    startBoundary(type, markOption, autoClose, 0.0);
}

void Model::startBoundary(BoundaryTypes, MarkBoundaryOptions, bool, double) {}

void Model::cancelBoundary() {}

void Model::finishBoundary() {}

} // namespace FieldApplicationModel
