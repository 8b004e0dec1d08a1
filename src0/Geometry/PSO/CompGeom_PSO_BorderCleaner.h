// The clean-up after an addition: straight runs of union lines merged and thin notches filled, on
// the lines the addition touched.
#pragma once

#include "Geometry/PSO/CompGeom_PSO_AdditionStep.h"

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
};

} // namespace CompGeom::PolygonSetOps
