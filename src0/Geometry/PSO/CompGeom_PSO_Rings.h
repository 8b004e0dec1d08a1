// The register of the closed rings of a union: each union line carries the number of its ring, and
// the register maps each number to one line of the ring. Also the puncture handles, which decide
// whether two consecutive ring points are close enough to draw as one.
#pragma once

#include "Geometry/PMQT/CompGeom_PMQT_LineInfo.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>

namespace Plotter
{
class PlotterBase;
}

namespace CompGeom::PolygonSetOps
{

class Debug;

// 0: not numbered yet; numbers handed out start at 1.
using RingId = uint32_t;

// Ring numbers and marks are the values of LineInfoWithData<unsigned int> and <bool> lines.
bool hasRingId(const PMQT::LineInfo* ln);
RingId ringIdOf(const PMQT::LineInfo* ln); // 0 when the line carries none
void setRingId(PMQT::LineInfo* ln, RingId id);
bool hasMark(const PMQT::LineInfo* ln);
bool markOf(const PMQT::LineInfo* ln);
void setMark(PMQT::LineInfo* ln, bool mark);

class Ring
{
public:
    Ring(RingId id, PMQT::LineInfo* first);
    RingId id() const { return m_id; }
    PMQT::LineInfo* first() const { return m_first; }
    void setFirst(PMQT::LineInfo* lic);
    bool operator<(const Ring& o) const { return m_id < o.m_id; }

private:
    RingId m_id;
    PMQT::LineInfo* m_first;
};

class RingsInfo
{
public:
    using Map = std::map<RingId, std::unique_ptr<Ring>>;
    using const_iterator = Map::const_iterator;

    explicit RingsInfo(PMQT::Tree* tree);
    ~RingsInfo() = default;
    RingsInfo(const RingsInfo&) = delete;
    RingsInfo& operator=(const RingsInfo&) = delete;

    PMQT::Tree* tree() const { return m_tree; }
    RingId maxId() const { return m_maxId; }
    const_iterator begin() const { return m_rings.begin(); }
    const_iterator end() const { return m_rings.end(); }
    std::size_t size() const { return m_rings.size(); }

    PMQT::LineInfo* first(RingId id) const;
    bool hasRing(RingId id) const { return m_rings.count(id) != 0; }
    bool setFirst(RingId id, PMQT::LineInfo* lic);
    const_iterator addRing(RingId id, PMQT::LineInfo* first);
    bool removeRing(RingId id);
    void clear(bool resetMaxId);

    bool updateRing(const PMQT::LineInfo* line, RingId compId, RingId curId);
    void updateRings(const PMQT::LineInfoSet& changed, const std::set<RingId>& removed);
    void updateRings(const PMQT::LineInfoSet& changed);
    void rebuild();

    void plot(Plotter::PlotterBase* plotter, bool firsts, bool points) const;

private:
    [[noreturn]] void ringError(const PMQT::LineInfo* line, RingId compId, RingId curId, const PMQT::LineInfo* next,
                                bool foreignId) const;

    PMQT::Tree* m_tree;
    RingId m_maxId = 0;
    Map m_rings;
};

// Accepts the lines of one ring.
class RingIdMatcher : public PMQT::LineInfoMatcher
{
public:
    explicit RingIdMatcher(RingId id) : m_id(id) {}
    bool isMatch(const PMQT::LineInfo* ln) const override;

private:
    RingId m_id;
};

class PunctureHandle
{
public:
    virtual ~PunctureHandle() = default;
    virtual bool isNear(const xy& a, const xy& b) const = 0;
    virtual void print(Debug& debug) const = 0;
};

class NoPunctureHandle : public PunctureHandle
{
public:
    bool isNear(const xy&, const xy&) const override { return false; }
    void print(Debug& debug) const override;
};

class ConstantPunctureHandle : public PunctureHandle
{
public:
    explicit ConstantPunctureHandle(double puncture) : m_puncture(puncture) {}
    bool isNear(const xy& a, const xy& b) const override;
    void print(Debug& debug) const override;

private:
    double m_puncture;
};

// The tolerance grows linearly with the squared distance from the centre, up to the far value.
class RadialPunctureHandle : public PunctureHandle
{
public:
    RadialPunctureHandle(const xy& centre, double centrePuncture, double farDistanceSquared, double farPuncture)
        : m_centre(centre), m_centrePuncture(centrePuncture), m_farDistanceSquared(farDistanceSquared),
          m_farPuncture(farPuncture)
    {
    }
    bool isNear(const xy& a, const xy& b) const override;
    void print(Debug& debug) const override;
    double toleranceAt(const xy& a) const;

private:
    xy m_centre;
    double m_centrePuncture;
    double m_farDistanceSquared;
    double m_farPuncture;
};

} // namespace CompGeom::PolygonSetOps
