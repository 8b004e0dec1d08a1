// What keeps a UnionCollector's union whole across an addition: the checks of its edits, the
// undoing of a refused (or taken back) one from its own edit log, and one more try of a refused
// small input with its thin corners dropped and its corners snapped onto the union.
#pragma once

#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace CompGeom::PolygonSetOps
{

class Debug;
class UnionCollector;

class AdditionGuard
{
public:
    explicit AdditionGuard(UnionCollector& owner) : m_owner(owner) {}

    // True when two of the lines (or two sides of the ring) cross at a point inside both: the
    // collector tells covered from uncovered ground by the side of a line, which only holds for
    // rings that do not cross themselves.
    static bool bCrossesItself(const std::vector<line>& lines);
    static bool bCrossesItself(const std::vector<xy>& ring);

    // Throws through the collector's fail() when the edits of the running addition leave a vertex
    // with more lines going out than in (or the reverse), two rings through one vertex taking the
    // same way on, or change the enclosed area by other than checkArea less the overlap, within a
    // band of the tolerance along the lines touched and the input's. The area is that of the first
    // areaEdits edits of the log.
    void check(double checkArea, double overlap, std::size_t areaEdits) const;
    // Undoes the logged edits, newest first, with the journal and the log off; then takes the
    // journal back to journalStart entries.
    void undo(const std::vector<PMQT::Tree::Edit>& log, std::uint32_t journalStart);
    // After a refused addition of these input lines: the input's rings with their thin corners
    // dropped and their corners snapped onto the union within twice the tolerance, added again.
    // True when that went in.
    bool retryCleaned(const std::vector<line>& lines, double inputArea);

private:
    // Stops the addition through the collector's fail(): the error, the collector's id and its
    // comparer (after comparerLabel, padded as the lines that follow), then what the check saw.
    [[noreturn]] void refuse(int line, const char* plotTitle, const char* error, const char* comparerLabel,
                             const std::function<void(Debug&)>& details) const;

    UnionCollector& m_owner;
};

} // namespace CompGeom::PolygonSetOps
