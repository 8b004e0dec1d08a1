// The base of the steps of one addition to a UnionCollector: each step works on the collector's
// trees and reports its failures through it. The steps live only while an addition (or a test of
// one step) runs; CompGeom_PSO_AdditionSteps.h wires them together.
#pragma once

#include "Geometry/CompGeom/CompGeom_Intersections.h"
#include "Geometry/CompGeom/DoubleComparer.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"
#include "Geometry/PSO/CompGeom_PSO_Rings.h"

#include <functional>
#include <vector>

namespace CompGeom::PolygonSetOps
{

class Debug;
class UnionCollector;

// What every step shares: the union, the addition's input, the union's rings and the union lines the
// addition changed so far, and the collector's failure reports.
class AdditionStep
{
protected:
    explicit AdditionStep(UnionCollector& owner);

    PMQT::Tree* treeFor(bool input) const { return input ? m_input : m_tree; }
    PMQT::LineInfo* checkLineInfo(int number, PMQT::LineInfo* lic) const;
    CompGeom::Intersections::EIntersectionLocation locate(const line& s, const xy& p) const;
    // The input's lines as the collector read them, while the input is unchanged; null otherwise.
    const std::vector<const PMQT::LineInfo*>* inputLinesAsRead() const;
    bool gatherNearInput() const;
    bool findSuitableFirst(const PMQT::LineInfo* lic, const PMQT::LineInfoSet& excluded, RingsInfo* rings) const;
    bool findSuitableFirst(const PMQT::LineInfo* lic, const PMQT::LineInfoSet& excluded) const
    {
        return findSuitableFirst(lic, excluded, m_rings);
    }
    [[noreturn]] void fail(const char* file, int line, const char* plotTitle,
                           const std::function<void(Debug&)>& body) const;
    void report(const char* file, int line, const std::function<void(Debug&)>& body) const;

    UnionCollector& m_owner;
    const doubleComparer& m_comparer;
    const int m_id;
    PMQT::Tree* const m_tree;
    PMQT::Tree* const m_input;
    RingsInfo* const m_rings;
    PMQT::LineInfoSet* const m_changed;
};

} // namespace CompGeom::PolygonSetOps
