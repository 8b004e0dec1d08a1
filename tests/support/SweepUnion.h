// The ground a boom's open runs swept between fixes, as GEOS polygons, for tests that hold an
// applied area against GEOS's union of the same sweeps.
#pragma once

#include "Geometry/CompGeom/CompGeom_Primitives.h"

#include <geos_c.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace SweepUnion
{

inline double dCross(const xy& o, const xy& a, const xy& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The polygon of one simple ring, either way round, in metres from (e0, n0); null where it has no
// area (a standing boom sweeps nothing). area, where given, receives its area.
inline GEOSGeometry* pRingPolygon(GEOSContextHandle_t ctx, const std::vector<xy>& pts, double e0, double n0,
                                  double* area = nullptr)
{
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, static_cast<unsigned>(pts.size() + 1), 2);
    unsigned i = 0;
    for (const xy& p : pts)
        GEOSCoordSeq_setXY_r(ctx, seq, i++, p.x - e0, p.y - n0);
    GEOSCoordSeq_setXY_r(ctx, seq, i, pts.front().x - e0, pts.front().y - n0);
    GEOSGeometry* poly = GEOSGeom_createPolygon_r(ctx, GEOSGeom_createLinearRing_r(ctx, seq), nullptr, 0);
    double a = 0.0;
    GEOSArea_r(ctx, poly, &a);
    if (a < 1e-9)
    {
        GEOSGeom_destroy_r(ctx, poly);
        return nullptr;
    }
    if (area != nullptr)
        *area = a;
    return poly;
}

// Polygons are kept in metres from (e0, n0), so that GEOS works on small numbers.
class Sweeps
{
public:
    Sweeps(double e0, double n0) : m_ctx(GEOS_init_r()), m_e0(e0), m_n0(n0) {}
    ~Sweeps()
    {
        for (GEOSGeometry* g : m_polys)
            GEOSGeom_destroy_r(m_ctx, g);
        GEOS_finish_r(m_ctx);
    }
    Sweeps(const Sweeps&) = delete;
    Sweeps& operator=(const Sweeps&) = delete;

    // The ground the edge swept from (a1, a2) at the last fix to (b1, b2) now: a quadrilateral,
    // or the two triangles of a bow-tie when the edge turned about a point between its ends.
    void vAdd(const xy& a1, const xy& a2, const xy& b1, const xy& b2)
    {
        const double d1 = dCross(a1, a2, b1);
        const double d2 = dCross(a1, a2, b2);
        const double d3 = dCross(b1, b2, a1);
        const double d4 = dCross(b1, b2, a2);
        if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        {
            const double t = d3 / (d3 - d4);
            const xy m(a1.x + t * (a2.x - a1.x), a1.y + t * (a2.y - a1.y));
            vAddRing({a1, m, b1});
            vAddRing({a2, m, b2});
            return;
        }
        vAddRing({a1, a2, b2, b1});
    }

    // Every run of open sections (bit i of open for section i), from its edge on the boom lines
    // prev to its edge on now.
    void vAddOpenRuns(const std::vector<line>& prev, const std::vector<line>& now, std::uint32_t open, int sections)
    {
        for (int s = 0; s < sections;)
        {
            if (((open >> s) & 1U) == 0)
            {
                ++s;
                continue;
            }
            int e = s;
            while (e < sections && ((open >> e) & 1U) != 0)
                ++e;
            vAdd(prev[s].stP1, prev[e - 1].stP2, now[s].stP1, now[e - 1].stP2);
            s = e;
        }
    }

    // One simple ring, either way round.
    void vAddRing(const std::vector<xy>& pts)
    {
        double area = 0.0;
        if (GEOSGeometry* poly = pRingPolygon(m_ctx, pts, m_e0, m_n0, &area))
        {
            m_sum += area;
            m_polys.push_back(poly);
        }
    }

    // The sum of the sweeps' own areas.
    double dSum() const { return m_sum; }

    // The area of the ground that two or more sweeps cover: the union of their pairwise
    // intersections; -1 when GEOS fails. The sweeps stay.
    double dCoveredTwiceArea()
    {
        std::vector<GEOSGeometry*> parts;
        vKeepPairwiseIntersections(m_polys, parts);
        return dAreaOfUnion(parts);
    }

    // The same area, faster on long drives of many short sweeps: runs of consecutive sweeps are
    // united first, and only sweeps of one run are intersected with each other.
    double dCoveredTwiceAreaByRuns(std::size_t run)
    {
        std::vector<GEOSGeometry*> parts;
        std::vector<GEOSGeometry*> runs;
        for (std::size_t first = 0; first < m_polys.size(); first += run)
        {
            const std::size_t end = std::min(first + run, m_polys.size());
            std::vector<GEOSGeometry*> members;
            for (std::size_t i = first; i < end; ++i)
            {
                for (std::size_t j = i + 1; j < end; ++j)
                    vKeepIntersection(m_polys[i], m_polys[j], parts);
                members.push_back(GEOSGeom_clone_r(m_ctx, m_polys[i]));
            }
            GEOSGeometry* all = GEOSGeom_createCollection_r(m_ctx, GEOS_GEOMETRYCOLLECTION, members.data(),
                                                           static_cast<unsigned>(members.size()));
            GEOSGeometry* u = GEOSUnaryUnion_r(m_ctx, all);
            if (u == nullptr)
                u = GEOSUnaryUnionPrec_r(m_ctx, all, 1e-6);
            GEOSGeom_destroy_r(m_ctx, all);
            if (u == nullptr)
                return -1.0;
            runs.push_back(u);
        }
        vKeepPairwiseIntersections(runs, parts);
        for (GEOSGeometry* g : runs)
            GEOSGeom_destroy_r(m_ctx, g);
        return dAreaOfUnion(parts);
    }

    // The ground recorded but never swept and the ground swept but never recorded, against a
    // recorded area given as its outer rings and its holes (absolute coordinates). The sweeps stay.
    bool bCompare(const std::vector<std::vector<xy>>& outer, const std::vector<std::vector<xy>>& holes,
                  double& onlyRecorded, double& onlySwept)
    {
        GEOSGeometry* recorded = pUnionOfRings(outer);
        GEOSGeometry* cut = pUnionOfRings(holes);
        if (recorded == nullptr || cut == nullptr)
            return false;
        GEOSGeometry* r = GEOSDifference_r(m_ctx, recorded, cut);
        GEOSGeom_destroy_r(m_ctx, recorded);
        GEOSGeom_destroy_r(m_ctx, cut);
        std::vector<GEOSGeometry*> clones;
        for (GEOSGeometry* g : m_polys)
            clones.push_back(GEOSGeom_clone_r(m_ctx, g));
        GEOSGeometry* all =
            GEOSGeom_createCollection_r(m_ctx, GEOS_GEOMETRYCOLLECTION, clones.data(), static_cast<unsigned>(clones.size()));
        GEOSGeometry* swept = GEOSUnaryUnion_r(m_ctx, all);
        GEOSGeom_destroy_r(m_ctx, all);
        if (r == nullptr || swept == nullptr)
            return false;
        GEOSGeometry* a = GEOSDifference_r(m_ctx, r, swept);
        GEOSGeometry* b = GEOSDifference_r(m_ctx, swept, r);
        const bool ok = a != nullptr && b != nullptr && GEOSArea_r(m_ctx, a, &onlyRecorded) != 0 &&
                        GEOSArea_r(m_ctx, b, &onlySwept) != 0;
        GEOSGeom_destroy_r(m_ctx, a);
        GEOSGeom_destroy_r(m_ctx, b);
        GEOSGeom_destroy_r(m_ctx, r);
        GEOSGeom_destroy_r(m_ctx, swept);
        return ok;
    }

    // The area of their union; the sweeps are used up.
    double dUnionArea()
    {
        GEOSGeometry* all =
            GEOSGeom_createCollection_r(m_ctx, GEOS_GEOMETRYCOLLECTION, m_polys.data(), static_cast<unsigned>(m_polys.size()));
        m_polys.clear();
        GEOSGeometry* u = GEOSUnaryUnion_r(m_ctx, all);
        double area = -1.0;
        if (u != nullptr)
            GEOSArea_r(m_ctx, u, &area);
        GEOSGeom_destroy_r(m_ctx, u);
        GEOSGeom_destroy_r(m_ctx, all);
        return area;
    }

private:
    void vKeepIntersection(const GEOSGeometry* a, const GEOSGeometry* b, std::vector<GEOSGeometry*>& out)
    {
        GEOSGeometry* both = GEOSIntersection_r(m_ctx, a, b);
        if (both == nullptr)
            return;
        double area = 0.0;
        GEOSArea_r(m_ctx, both, &area);
        if (area > 1e-9)
            out.push_back(both);
        else
            GEOSGeom_destroy_r(m_ctx, both);
    }

    // Every overlap of two of the geometries that has an area.
    void vKeepPairwiseIntersections(const std::vector<GEOSGeometry*>& geoms, std::vector<GEOSGeometry*>& out)
    {
        GEOSSTRtree* tree = GEOSSTRtree_create_r(m_ctx, 10);
        for (std::size_t i = 0; i < geoms.size(); ++i)
            GEOSSTRtree_insert_r(m_ctx, tree, geoms[i], reinterpret_cast<void*>(i));
        struct SQuery
        {
            Sweeps* self;
            std::size_t index;
            const std::vector<GEOSGeometry*>* geoms;
            std::vector<GEOSGeometry*>* out;
        };
        for (std::size_t i = 0; i < geoms.size(); ++i)
        {
            SQuery q{this, i, &geoms, &out};
            GEOSSTRtree_query_r(
                m_ctx, tree, geoms[i],
                [](void* item, void* data)
                {
                    auto* q = static_cast<SQuery*>(data);
                    const auto j = reinterpret_cast<std::size_t>(item);
                    if (j > q->index)
                        q->self->vKeepIntersection((*q->geoms)[q->index], (*q->geoms)[j], *q->out);
                },
                &q);
        }
        GEOSSTRtree_destroy_r(m_ctx, tree);
    }

    // The area of the parts' union (0 without parts, -1 when GEOS fails); the parts are used up.
    double dAreaOfUnion(std::vector<GEOSGeometry*>& parts)
    {
        if (parts.empty())
            return 0.0;
        GEOSGeometry* all =
            GEOSGeom_createCollection_r(m_ctx, GEOS_GEOMETRYCOLLECTION, parts.data(), static_cast<unsigned>(parts.size()));
        parts.clear();
        GEOSGeometry* u = GEOSUnaryUnion_r(m_ctx, all);
        // Slivers of touching sweeps can defeat the exact overlay; a micrometre grid does not.
        if (u == nullptr)
            u = GEOSUnaryUnionPrec_r(m_ctx, all, 1e-6);
        double area = -1.0;
        if (u != nullptr)
            GEOSArea_r(m_ctx, u, &area);
        GEOSGeom_destroy_r(m_ctx, u);
        GEOSGeom_destroy_r(m_ctx, all);
        return area;
    }

    // The union of closed rings, each made valid first; null when GEOS fails.
    GEOSGeometry* pUnionOfRings(const std::vector<std::vector<xy>>& rings)
    {
        std::vector<GEOSGeometry*> parts;
        for (const std::vector<xy>& r : rings)
        {
            if (r.size() < 3)
                continue;
            GEOSCoordSequence* seq = GEOSCoordSeq_create_r(m_ctx, static_cast<unsigned>(r.size() + 1), 2);
            for (std::size_t i = 0; i <= r.size(); ++i)
                GEOSCoordSeq_setXY_r(m_ctx, seq, static_cast<unsigned>(i), r[i % r.size()].x - m_e0,
                                     r[i % r.size()].y - m_n0);
            GEOSGeometry* poly = GEOSGeom_createPolygon_r(m_ctx, GEOSGeom_createLinearRing_r(m_ctx, seq), nullptr, 0);
            parts.push_back(GEOSMakeValid_r(m_ctx, poly));
            GEOSGeom_destroy_r(m_ctx, poly);
        }
        GEOSGeometry* all =
            GEOSGeom_createCollection_r(m_ctx, GEOS_GEOMETRYCOLLECTION, parts.data(), static_cast<unsigned>(parts.size()));
        GEOSGeometry* u = GEOSUnaryUnion_r(m_ctx, all);
        GEOSGeom_destroy_r(m_ctx, all);
        return u;
    }

    GEOSContextHandle_t m_ctx;
    double m_e0;
    double m_n0;
    std::vector<GEOSGeometry*> m_polys;
    double m_sum = 0.0;
};

} // namespace SweepUnion
