/*
 * Gives the steps of an addition their shared view of one collector: pointers to its trees, rings
 * and changed lines are copied once at construction, while checks, ring lookups and failure
 * reports are forwarded to the collector on each call.
 */
#include "Geometry/PSO/CompGeom_PSO_AdditionStep.h"

#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"

namespace CompGeom::PolygonSetOps
{

namespace CGI = CompGeom::Intersections;
using PMQT::LineInfo;
using PMQT::LineInfoSet;

// The raw pointers are not refreshed, so the collector must hold its trees before a step is built
// and keep them in place while the step lives. m_rings is null for a collector without rings.
AdditionStep::AdditionStep(UnionCollector& owner)
    : m_owner(owner), m_comparer(owner.m_comparer), m_id(owner.m_id), m_tree(owner.m_tree.get()),
      m_input(owner.m_input), m_rings(owner.m_rings.get()), m_changed(owner.m_changed.get())
{
}

LineInfo* AdditionStep::checkLineInfo(int number, LineInfo* lic) const
{
    return m_owner.checkLineInfo(number, lic);
}

const std::vector<const LineInfo*>* AdditionStep::inputLinesAsRead() const
{
    return m_owner.inputLinesAsRead();
}

bool AdditionStep::gatherNearInput() const
{
    return m_owner.m_gatherNearInput;
}

CGI::EIntersectionLocation AdditionStep::locate(const line& s, const xy& p) const
{
    CGI::EIntersectionLocation loc = CGI::NoLocation;
    if (!CGI::bPointOnSegment(m_comparer, s, p, &loc, nullptr))
        return CGI::NoLocation;
    // The ends are tested by tolerance before loc is used, so a point merely near an end counts as
    // that end; when both ends match, the start wins.
    if (m_comparer.equal(p, s.stP1))
        return CGI::AtStart;
    if (m_comparer.equal(p, s.stP2))
        return CGI::AtEnd;
    return loc;
}

bool AdditionStep::findSuitableFirst(const LineInfo* lic, const LineInfoSet& excluded, RingsInfo* rings) const
{
    return m_owner.findSuitableFirst(lic, excluded, rings);
}

void AdditionStep::fail(const char* file, int line, const char* plotTitle,
                        const std::function<void(Debug&)>& body) const
{
    m_owner.fail(file, line, plotTitle, body);
}

void AdditionStep::report(const char* file, int line, const std::function<void(Debug&)>& body) const
{
    m_owner.report(file, line, body);
}

} // namespace CompGeom::PolygonSetOps
