// The edit journal in its byte form, the body of every applied-region file: read as far as it
// goes, written out again (it must give back the very bytes it read), printed, moved and turned,
// replayed into a quadtree and loaded into a union collector as a stored level is.
#include "FuzzSupport.h"

#include "Geometry/CompGeom/CompGeom_Deltas.h"
#include "Geometry/CompGeom/DoubleComparer.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"
#include "Tools/SerializationErrors.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>
#include <vector>

namespace CD = CompGeom::Deltas;

namespace
{
const epsilonDoubleComparer kJournalCmp(0.1);

void vCopy(const CD::Deltas& from, CD::Deltas& to)
{
    to.clear();
    to.append(from);
}
} // namespace

int SvFuzz::editJournal(const std::uint8_t* data, std::size_t size)
{
    vSetUp();
    CD::Deltas journal;
    const std::uint8_t* first = data;
    try
    {
        journal.unserialize(first, data + size);
    }
    catch (const SerializationErrors::Error&)
    {
        // What was read before the fault stays.
    }

    std::vector<std::uint8_t> written;
    journal.serialize(std::back_inserter(written));
    if (written.size() > size || (!written.empty() && std::memcmp(written.data(), data, written.size()) != 0))
    {
        std::fprintf(stderr, "the journal wrote %zu bytes that differ from the %zu it read\n", written.size(), size);
        std::abort();
    }
    if (journal.serializedSize() != written.size())
    {
        std::fprintf(stderr, "serializedSize %zu, written %zu\n", journal.serializedSize(), written.size());
        std::abort();
    }

    std::ostringstream text;
    journal.print(text, "\n");
    text << journal;

    // Replayed into a plain quadtree and into a collector, as a loaded level is.
    {
        CD::Deltas copy;
        vCopy(journal, copy);
        CompGeom::PMQT::Tree tree;
        tree.processDeltas(kJournalCmp, &copy);
    }
    {
        CD::Deltas copy;
        vCopy(journal, copy);
        // Without ring tracking, as the applied-region store loads its levels.
        CompGeom::PolygonSetOps::UnionCollector collector(kJournalCmp, 0, false);
        collector.loadWithDeltas(&copy);
        collector.totalArea();
    }

    CD::Deltas moved;
    vCopy(journal, moved);
    moved.translate(12.5, -7.25, 0.0);
    moved.rotate(0.3, 1.0, 2.0);
    const double m[16] = {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 5, 5, 0, 1};
    moved.transform(m);
    const auto check = moved.findLast(CD::Check);
    if (check != moved.end())
        moved.erase(check, moved.end());
    moved.append(journal);
    moved.setMaxEntries(16);
    moved.setLimitCheck(true);
    try
    {
        moved.recordCheck();
    }
    catch (const std::range_error&)
    {
    }
    return 0;
}
