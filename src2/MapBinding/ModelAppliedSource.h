// The applied-region layer's view of the model's applied-region store, for every map scene.
#pragma once

#include "AgData/AppliedRegions.h"
#include "Model/FieldModelCoverage.h"
#include "MapView/IMVAppliedSource.h"

namespace MapView
{
class ModelAppliedSource : public IMVAppliedSource
{
public:
    unsigned LevelCount() const override { return store().count(); }
    const CompGeom::PolygonSetOps::UnionCollector& Level(unsigned index) const override
    {
        return store().applied(index);
    }
    const CompGeom::PMQT::Forest* Deferred() const override
    {
        return store().delayPolicy() ? &store().delayedEpochs() : nullptr;
    }

private:
    static const AppliedRegions::AppliedRegions& store()
    {
        return FieldApplicationModel::coveragePart().appliedRegions();
    }
};
} // namespace MapView
