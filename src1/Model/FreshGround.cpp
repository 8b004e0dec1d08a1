#include "Model/FreshGround.h"

#include <algorithm>
#include <chrono>

namespace
{

double dCross(const xy& o, const xy& a, const xy& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool bInTriangle(const xy& p, const xy& a, const xy& b, const xy& c)
{
    const double d1 = dCross(a, b, p);
    const double d2 = dCross(b, c, p);
    const double d3 = dCross(c, a, p);
    const bool anyNegative = d1 < 0.0 || d2 < 0.0 || d3 < 0.0;
    const bool anyPositive = d1 > 0.0 || d2 > 0.0 || d3 > 0.0;
    return !(anyNegative && anyPositive);
}

// The ground an edge swept from (a1, a2) to (b1, b2): a quadrilateral, or the two triangles of a
// bow-tie when it turned about a point between its ends.
bool bInSweep(const xy& p, const xy& a1, const xy& a2, const xy& b1, const xy& b2)
{
    const double d1 = dCross(a1, a2, b1);
    const double d2 = dCross(a1, a2, b2);
    const double d3 = dCross(b1, b2, a1);
    const double d4 = dCross(b1, b2, a2);
    if (d1 * d2 < 0.0 && d3 * d4 < 0.0)
    {
        const double t = d3 / (d3 - d4);
        const xy m(a1.x + t * (a2.x - a1.x), a1.y + t * (a2.y - a1.y));
        return bInTriangle(p, a1, m, b1) || bInTriangle(p, a2, m, b2);
    }
    return bInTriangle(p, a1, a2, b2) || bInTriangle(p, a1, b2, b1);
}

} // namespace

FreshGround::FreshGround(Guidance::CAppliedAreaTest& store) : Guidance::CAppliedAreaTest(0), m_store(store) {}

void FreshGround::vAdd(const std::vector<line>& lines, std::uint32_t open, int sense, double travelled,
                       SvClock::MonoTime now)
{
    m_travelled += travelled;
    // The store releases held ground as a fix is recorded, after this decision: what it has
    // released is reckoned from the last fix, which may lie long ago after a stop.
    const std::chrono::duration<double> keep(kKeepSeconds);
    while (!m_sweeps.empty() && m_lastTime - m_sweeps.front().time > keep &&
           m_travelled - m_sweeps.front().at > m_keepDistance)
        m_sweeps.pop_front();
    m_lastTime = now;
    if (m_last.size() == lines.size())
    {
        // One sweep for each run of open sections.
        const auto n = static_cast<int>(std::min<std::size_t>(lines.size(), 32));
        for (int s = 0; s < n;)
        {
            if (((open >> s) & 1U) == 0)
            {
                ++s;
                continue;
            }
            int e = s;
            while (e < n && ((open >> e) & 1U) != 0)
                ++e;
            SSweep w{m_last[s].stP1, m_last[e - 1].stP2, lines[s].stP1, lines[e - 1].stP2, xy(), xy(), sense, now,
                     m_travelled};
            w.lo = xy(std::min({w.a1.x, w.a2.x, w.b1.x, w.b2.x}), std::min({w.a1.y, w.a2.y, w.b1.y, w.b2.y}));
            w.hi = xy(std::max({w.a1.x, w.a2.x, w.b1.x, w.b2.x}), std::max({w.a1.y, w.a2.y, w.b1.y, w.b2.y}));
            m_sweeps.push_back(w);
            s = e;
        }
    }
    m_last = lines;
}

void FreshGround::vBreak()
{
    m_last.clear();
}

void FreshGround::vClear()
{
    m_sweeps.clear();
    m_lastTime = {};
    m_last.clear();
}

bool FreshGround::iAppliedQuery(double dRadius, const xy& stPoint)
{
    return m_store.bIsApplied(dRadius, stPoint) || bSweptAgainst(stPoint, m_sense);
}

bool FreshGround::bSweptAgainst(const xy& p, int sense) const
{
    for (const SSweep& w : m_sweeps)
        if (w.sense != sense && p.x >= w.lo.x && p.x <= w.hi.x && p.y >= w.lo.y && p.y <= w.hi.y &&
            bInSweep(p, w.a1, w.a2, w.b1, w.b2))
            return true;
    return false;
}
