// The clean-up after an addition: straight runs of union lines merged, thin notches filled, and
// thin holes and holes the recent inputs covered filled, on the lines the addition touched.
#pragma once

#include "Geometry/PSO/CompGeom_PSO_AdditionStep.h"

#include <vector>

namespace CompGeom::PolygonSetOps
{

class BorderCleaner : public AdditionStep
{
public:
    explicit BorderCleaner(UnionCollector& owner) : AdditionStep(owner) {}

    void simplifyStraightLines(int maxMerges);
    void removeSlivers();
    void fillThinHoles();

private:
    bool simplifyStraightLine(PMQT::LineInfo*& lic, PMQT::LineInfoSet& work, bool forward);
    void removeSliver(PMQT::LineInfo* lic, PMQT::LineInfoSet& work);
    bool removeSliver(PMQT::LineInfo* lic1, PMQT::LineInfo* lic2, PMQT::LineInfoSet& work);
    // A hole (its lines clockwise) that the recent inputs as given cover everywhere, with no union
    // ground inside it: what snapping their edges onto the union's vertices took out of them.
    bool holeCovered(const std::vector<PMQT::LineInfo*>& ring) const;
};

} // namespace CompGeom::PolygonSetOps
