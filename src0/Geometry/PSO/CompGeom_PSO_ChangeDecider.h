// The change decision of an addition: the union lines inside the input go, the input lines outside
// the union come, and whatever goes or is shared is recorded as the overlap.
#pragma once

#include "Geometry/PSO/CompGeom_PSO_AdditionStep.h"

namespace CompGeom::PolygonSetOps
{

class ChangeDecider : public AdditionStep
{
public:
    explicit ChangeDecider(UnionCollector& owner) : AdditionStep(owner) {}

    // The input lines to add and the union lines to remove; the lines dropped go to the overlap.
    void decideChangeSets(CompGeom::Primitives::CLineSet& add, PMQT::LineInfoSet& remove);

private:
    bool insideInput(const PMQT::LineInfo* u) const;
    void removeInsideChain(PMQT::LineInfo* u, PMQT::LineInfoSet& remove, bool forward);
    void followRing(PMQT::LineInfo* u, PMQT::LineInfoSet& remove, PMQT::LineInfoSet* candidates);
};

} // namespace CompGeom::PolygonSetOps
