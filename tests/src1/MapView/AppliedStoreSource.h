// The applied-region layer's view of a real applied-region store, as the map's owner gives it.
#pragma once

#include "AgData/AppliedRegions.h"
#include "MapView/IMVAppliedSource.h"

namespace MapTest
{
class CAppliedStoreSource : public MapView::IMVAppliedSource
{
public:
    explicit CAppliedStoreSource(const AppliedRegions::AppliedRegions& store) : m_store(store) {}
    unsigned LevelCount() const override { return m_store.count(); }
    const CompGeom::PolygonSetOps::UnionCollector& Level(unsigned index) const override
    {
        return m_store.applied(index);
    }
    const CompGeom::PMQT::Forest* Deferred() const override
    {
        return m_store.delayPolicy() ? &m_store.delayedEpochs() : nullptr;
    }

private:
    const AppliedRegions::AppliedRegions& m_store;
};
} // namespace MapTest
