// What the applied-region layer reads of the job's applied-region store at every frame. The store
// lives in a library above the map view, so its owner hands the layer this view of it.
#pragma once

namespace CompGeom::PMQT
{
class Forest;
}
namespace CompGeom::PolygonSetOps
{
class UnionCollector;
}

namespace MapView
{
class IMVAppliedSource
{
public:
    virtual ~IMVAppliedSource() = default;
    // Coverage levels: 0 covered at least once, 1 at least twice, ...
    virtual unsigned LevelCount() const = 0;
    // index < LevelCount().
    virtual const CompGeom::PolygonSetOps::UnionCollector& Level(unsigned index) const = 0;
    // Epochs the delay policy still holds back, front to back; null without a delay policy.
    virtual const CompGeom::PMQT::Forest* Deferred() const = 0;
};
} // namespace MapView
