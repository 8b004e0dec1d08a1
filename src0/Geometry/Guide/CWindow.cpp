#include "Geometry/Guide/CWindow.h"

#include "Geometry/CompGeom/CompGeom_DebugOutput.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Geometry/Guide/GuideSegments.h"
#include "Tools/SvAssert.h"

#include <cmath>
#include <numbers>

namespace Guidance
{

CWindow::CWindow(const line& l, double dWidth, bool bCentred) : A(l.stP1), B(l.stP2)
{
    const double x1 = l.stP1.x, y1 = l.stP1.y, x2 = l.stP2.x, y2 = l.stP2.y;
    const double w = dWidth;
    const double h = bCentred ? w / 2.0 : 0.0;
    if (std::fabs(x1 - x2) < 1e-30)
    {
        const double s = y1 < y2 ? 1.0 : -1.0; // the right side is east going north
        A.x = x1 - s * h;
        B.x = x2 - s * h;
        C = xy(B.x + s * w, y2);
        D = xy(A.x + s * w, y1);
    }
    else if (std::fabs(y1 - y2) < 1e-30)
    {
        const double s = x1 < x2 ? 1.0 : -1.0; // the right side is south going east
        A.y = y1 + s * h;
        B.y = y2 + s * h;
        C = xy(x2, B.y - s * w);
        D = xy(x1, A.y - s * w);
    }
    else
    {
        // Along the normal, whose slope is k, to the right of the direction.
        const double k = -1.0 / ((y1 - y2) / (x1 - x2));
        const double dReach = bCentred ? w / 2.0 : w;
        double e = std::sqrt(dReach * dReach / (1.0 + k * k));
        if (y1 > y2)
            e = -e;
        C = xy(x2 + e, y2 + e * k);
        D = xy(x1 + e, y1 + e * k);
        if (bCentred)
        {
            A = xy(x1 - e, y1 - e * k);
            B = xy(x2 - e, y2 - e * k);
        }
    }
}

bool CWindow::bContains(const xy& p) const
{
    using namespace CompGeom::Primitives;
    const ESide s = eSideOf(p, line(A, B));
    if (s == Same)
        return false;
    return eSideOf(p, line(B, C)) == s && eSideOf(p, line(C, D)) == s && eSideOf(p, line(D, A)) == s;
}

const xy& CWindow::stCorner(int i) const
{
    SV_ASSERT(i >= 0 && i < 4);
    switch (i)
    {
    case 0:
        return A;
    case 1:
        return B;
    case 2:
        return C;
    default:
        return D;
    }
}

double CWindow::dLength() const
{
    return CompGeom::Primitives::dDistance(A, B);
}

double CWindow::dDepth() const
{
    return CompGeom::Primitives::dDistance(B, C);
}

double CWindow::dDiagonal() const
{
    return std::hypot(dLength(), dDepth());
}

double CWindow::dHeading() const
{
    return std::atan2(B.y - A.y, B.x - A.x);
}

CompGeom::Primitives::SBoundingBox CWindow::stBoundingBox() const
{
    CompGeom::Primitives::SBoundingBox box;
    for (const xy* p : {&A, &B, &C, &D})
        box.vExpand(*p);
    return box;
}

void CWindow::vClipAndAppend(const line& l, bool bInfinite, CPointList& list) const
{
    // One clipping for both forms. A piece that enters through the far end is taken as found, also
    // when rounding gives it no or two crossings: a guide line near a corner must not stop the
    // console.
    CSegmentList pieces;
    vGetGuideSegments(*this, l, bInfinite, pieces);
    for (const line& p : pieces)
    {
        vAppendPoint(p.stP1, list);
        vAppendPoint(p.stP2, list);
    }
}

int iInsideWindow(const CWindow& w, const xy& p)
{
    return w.bContains(p) ? 1 : 0;
}

void vAppendPoint(const xy& p, CPointList& list)
{
    if (!list.empty() && list.back() == p)
        return;
    list.push_back(p);
}

namespace
{
struct SRotation
{
    double dSin = 0.0;
    double dCos = 1.0;

    explicit SRotation(double a) : dSin(std::sin(a)), dCos(std::cos(a)) {}
    xy stRotate(const xy& p) const { return xy(p.x * dCos - p.y * dSin, p.x * dSin + p.y * dCos); }
};

// One mapping from a window's frame into another's: the rotations are worked out once per call and
// belong to it, so a result never depends on an earlier call's angles.
class CWindowMapping
{
public:
    CWindowMapping(const CWindow& from, const CWindow& to)
        : m_from(from), m_to(to), m_into(std::numbers::pi / 2.0 - from.dHeading()),
          m_outOf(to.dHeading() - std::numbers::pi / 2.0)
    {
    }

    // False when the source window has no frame to express points in.
    bool bUsable()
    {
        const double dWidth = m_from.dDepth();
        const double dLength = m_from.dLength();
        if (dWidth == 0.0 || dLength == 0.0)
            return false;
        m_dScaleX = m_to.dDepth() / dWidth;
        m_dScaleY = m_to.dLength() / dLength;
        return true;
    }

    xy stMap(const xy& p) const
    {
        xy q = m_into.stRotate(p - m_from.A);
        q = xy(q.x * m_dScaleX, q.y * m_dScaleY);
        return m_to.A + m_outOf.stRotate(q);
    }

private:
    const CWindow& m_from;
    const CWindow& m_to;
    SRotation m_into;
    SRotation m_outOf;
    double m_dScaleX = 1.0;
    double m_dScaleY = 1.0;
};
} // namespace

void vMapBetweenWindows(CPointList& points, const CWindow& from, const CWindow& to)
{
    CWindowMapping mapping(from, to);
    if (!mapping.bUsable())
        return;
    for (xy& p : points)
        p = mapping.stMap(p);
}

void vMapBetweenWindows(std::vector<line>& segments, const CWindow& from, const CWindow& to)
{
    CPointList points;
    points.reserve(segments.size() * 2);
    for (const line& l : segments)
    {
        points.push_back(l.stP1);
        points.push_back(l.stP2);
    }
    vMapBetweenWindows(points, from, to);
    for (std::size_t i = 0; i < segments.size(); ++i)
        segments[i] = line(points[2 * i], points[2 * i + 1]);
}

std::ostream& operator<<(std::ostream& os, const CWindow& w)
{
    return os << "CWindow(A=" << w.A << ","
              << "B=" << w.B << ","
              << "C=" << w.C << ","
              << "D=" << w.D << ")";
}

} // namespace Guidance
