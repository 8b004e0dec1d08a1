/*
 * Compares the signs of the orientation and in-circle predicates, and of their 3D counterparts,
 * with the same determinants computed in exact rational arithmetic. Random samples are built close
 * to collinear, cocircular, coplanar or cospherical, where rounding would flip a plain floating
 * point sign. The loops count mismatches and check the total at the end, and they also count exact
 * zeros to show that degenerate cases were reached. The engines have fixed seeds. Small hand-made
 * cases pin down which orientation is positive.
 */
#include "Geometry/CompGeom/CompGeom_RobustPredicates.h"

#include <boost/multiprecision/cpp_int.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace RobustPredicatesTestFile {

using namespace CompGeom::RobustPredicates;
using CompGeom::Primitives::ESide;
using Rational = boost::multiprecision::cpp_rational;

namespace
{

// Reduces a value to -1, 0 or 1. Together with the rational overload it lets both results be
// compared directly, since magnitudes may differ and only the sign matters. NaN would give 0.
int iSign(double v)
{
    return (v > 0) - (v < 0);
}

int iSign(const Rational& v)
{
    return v.sign();
}

// Twice the signed area of the triangle, positive for counter-clockwise points. For (0, 0), (1,
// 0), (0, 1) it is 0 * -1 - (-1) * 1 = 1.
Rational rOrient(const xy& a, const xy& b, const xy& c)
{
    // A finite double converts to a rational without loss. Converting before subtracting keeps the
    // differences exact as well.
    const Rational ax(a.x), ay(a.y), bx(b.x), by(b.y), cx(c.x), cy(c.y);
    return (ax - cx) * (by - cy) - (ay - cy) * (bx - cx);
}

// The in-circle determinant with d as origin. It is positive when d is inside the circle through
// counter-clockwise a, b, c, and the sign turns when those three run clockwise.
Rational rInCircle(const xy& a, const xy& b, const xy& c, const xy& d)
{
    const Rational adx = Rational(a.x) - d.x, ady = Rational(a.y) - d.y;
    const Rational bdx = Rational(b.x) - d.x, bdy = Rational(b.y) - d.y;
    const Rational cdx = Rational(c.x) - d.x, cdy = Rational(c.y) - d.y;
    return (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) + (bdx * bdx + bdy * bdy) * (cdx * ady - adx * cdy) +
           (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
}

// A point within a few units in the last place of the line through a and b, at parameter t.
xy stNearLine(const xy& a, const xy& b, double t, std::mt19937_64& rng)
{
    std::uniform_int_distribution<int> ulps(-4, 4);
    xy p(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
    // The counter runs to zero from either side and its sign gives the direction: -3 makes three
    // steps down, 0 leaves the value alone.
    for (int i = ulps(rng); i != 0; i += i > 0 ? -1 : 1)
        p.x = std::nextafter(p.x, i > 0 ? INFINITY : -INFINITY);
    for (int i = ulps(rng); i != 0; i += i > 0 ? -1 : 1)
        p.y = std::nextafter(p.y, i > 0 ? INFINITY : -INFINITY);
    return p;
}

} // namespace

TEST(RobustPredicates, CollinearPointsGiveExactlyZero)
{
    const xy a(0.5, 0.5), b(12, 12), c(24, 24);
    // Compared with 0.0 exactly, because callers can only tell collinear points by a true zero.
    EXPECT_EQ(orient2d(a, b, c), 0.0);
    EXPECT_GT(orient2d(xy(0, 0), xy(1, 0), xy(0, 1)), 0);
    EXPECT_LT(orient2d(xy(0, 0), xy(0, 1), xy(1, 0)), 0);
}

TEST(RobustPredicates, SideWrappers)
{
    const line l(0, 0, 1, 0);
    EXPECT_EQ(eSide(xy(0, 1), l), CompGeom::Primitives::Left);
    EXPECT_EQ(eSide(xy(0, -1), l), CompGeom::Primitives::Right);
    EXPECT_EQ(eSide(xy(0.5, 0), l), CompGeom::Primitives::Same);

    const line h(-1, 0, 1, 0);
    // The ends lie on different sides of h, one right and one left.
    EXPECT_TRUE(bStraddles(line(0, -1, 0, 1), h));
    EXPECT_TRUE(bStraddles(line(0, 0, 0, 1), h)); // on the line against left
    EXPECT_FALSE(bStraddles(line(0, 1, 1, 1), h));

    // A circle given by centre and radius, so no orientation enters and Inside does not depend on
    // a point order.
    const CompGeom::Primitives::SCircle unit(xy(0, 0), 1);
    EXPECT_EQ(eInCircle(unit, xy(0, 0)), CompGeom::Primitives::Inside);
    EXPECT_EQ(eInCircle(unit, xy(2, 0)), CompGeom::Primitives::Outside);
    EXPECT_EQ(eInCircle(unit, xy(1, 0)), CompGeom::Primitives::OnBoundary);
}

TEST(RobustPredicates, SignsMatchExactArithmeticNearDegenerateAtUtmMagnitudes)
{
    // The fixed seed makes the engine produce the same stream on each run, so a failure can be
    // repeated.
    std::mt19937_64 rng(20240511);
    std::uniform_real_distribution<double> east(499000.0, 501000.0);
    std::uniform_real_distribution<double> north(4999000.0, 5001000.0);
    std::uniform_real_distribution<double> param(-2.0, 3.0);
    std::uniform_int_distribution<int> step(-1000, 1000);
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_real_distribution<double> small(-1.0, 1.0);
    int zeros = 0;
    int mismatches = 0;
    for (int i = 0; i < 20000; ++i)
    {
        xy a(east(rng), north(rng));
        xy b(east(rng), north(rng));
        xy c = stNearLine(a, b, param(rng), rng);
        // About half the samples go onto the grid, a quarter get mixed magnitudes, and the rest
        // keep the point close to the line.
        if (coin(rng))
        {
            // On a grid of 1/64 m: exactly collinear, or one ulp off it.
            a = xy(std::round(a.x * 64) / 64, std::round(a.y * 64) / 64);
            // All values are multiples of 1/64. Even 5001000 * 64 plus a million grid steps is far
            // below 2^53, so the sums are exact and the three points are truly collinear. A step
            // of 0 makes points coincide, which also gives an exact zero.
            const xy d(step(rng) / 64.0, step(rng) / 64.0);
            b = a + d * step(rng);
            c = a + d * step(rng);
            if (coin(rng))
                c.y = std::nextafter(c.y, INFINITY);
        }
        else if (coin(rng))
        {
            // Mixed magnitudes make the coordinate differences inexact, which the later stages handle.
            a = xy(small(rng), small(rng));
            // Moving a changes the line, so c has to be placed again.
            c = stNearLine(a, b, param(rng), rng);
        }
        const int exact = iSign(rOrient(a, b, c));
        zeros += exact == 0;
        // Every argument order, since the adaptive stages differ per pivot.
        mismatches += iSign(orient2d(a, b, c)) != exact;
        // Rotating the arguments keeps the sign, while swapping the first and last turns it.
        mismatches += iSign(orient2d(b, c, a)) != exact;
        mismatches += iSign(orient2d(c, b, a)) != -exact;
        // The wrapper must report the same answer as a side: positive is left, negative is right.
        const ESide s = eSide(c, line(a, b));
        mismatches += s != (exact > 0 ? CompGeom::Primitives::Left
                                      : (exact < 0 ? CompGeom::Primitives::Right : CompGeom::Primitives::Same));
    }
    // One check on the total keeps a broken predicate from flooding the output with thousands of
    // failures.
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(zeros, 0); // the sample does reach truly collinear triples
}

TEST(RobustPredicates, InCircleSignsMatchExactArithmeticNearCocircular)
{
    std::mt19937_64 rng(77);
    std::uniform_real_distribution<double> east(499000.0, 501000.0);
    std::uniform_real_distribution<double> north(4999000.0, 5001000.0);
    std::uniform_real_distribution<double> angle(0.0, 6.283185307179586);
    std::uniform_int_distribution<int> ulps(-3, 3);
    int mismatches = 0;
    int zeros = 0;
    for (int i = 0; i < 4000; ++i)
    {
        // Points rounded onto a circle: nearly cocircular, within a few ulps.
        const xy o(east(rng), north(rng));
        // The radius varies between 10 and 1010 without drawing from the engine.
        const double r = 10.0 + 1000.0 * std::fabs(std::sin(i * 0.37));
        xy p[4];
        for (xy& q : p)
        {
            const double t = angle(rng);
            q = xy(o.x + r * std::cos(t), o.y + r * std::sin(t));
            // Only x is nudged, by up to three units in the last place, on top of the rounding
            // from the circle formula.
            for (int k = ulps(rng); k != 0; k += k > 0 ? -1 : 1)
                q.x = std::nextafter(q.x, k > 0 ? INFINITY : -INFINITY);
        }
        mismatches += iSign(incircle(p[0], p[1], p[2], p[3])) != iSign(rInCircle(p[0], p[1], p[2], p[3]));
        // The exact determinant gets the same argument order, so the parity of the permutation
        // need not be worked out.
        mismatches += iSign(incircle(p[3], p[1], p[0], p[2])) != iSign(rInCircle(p[3], p[1], p[0], p[2]));
        // Exactly cocircular: the four corners of an axis-aligned rectangle.
        const xy c0(o.x, o.y), c1(o.x + r, o.y), c2(o.x + r, o.y + 3.0), c3(o.x, o.y + 3.0);
        // The corners share their coordinates pairwise, so they form a true rectangle even though
        // o.x + r and o.y + 3 were rounded.
        const int e = iSign(rInCircle(c0, c1, c2, c3));
        zeros += e == 0;
        mismatches += iSign(incircle(c0, c1, c2, c3)) != e;
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(zeros, 0);
}

TEST(RobustPredicates, DegenerateInputWithInexactDifferencesReachesTheLastStage)
{
    // Exactly collinear or cocircular points whose coordinate differences round: only the full
    // expansion can tell these from their one-ulp neighbours.
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> tiny(1e-6, 1e-3);
    std::uniform_real_distribution<double> big(1e5, 5e6);
    std::uniform_int_distribution<int> nudge(-1, 1);
    int mismatches = 0;
    for (int i = 0; i < 3000; ++i)
    {
        // The three values put points on the line x = y, two of them far out in opposite
        // directions and one close to the origin.
        const double t = tiny(rng), u = big(rng), v = -big(rng);
        xy c(v, v);
        // Two separate draws: the first decides whether to move at all, the second picks the
        // direction, where 1 goes up and 0 or -1 goes down.
        c.x = nudge(rng) == 0 ? c.x : std::nextafter(c.x, nudge(rng) > 0 ? INFINITY : -INFINITY);
        const xy a(t, t), b(u, u);
        mismatches += iSign(orient2d(a, b, c)) != iSign(rOrient(a, b, c));
        mismatches += iSign(orient2d(c, a, b)) != iSign(rOrient(c, a, b));

        const double p = tiny(rng), q = big(rng) / 1000.0;
        // The points d, e, f and g are one point turned by quarter turns about the origin, so they
        // are exactly cocircular until d is nudged. Swapping coordinates and changing signs does
        // not round.
        xy d(q, -p);
        const int k = nudge(rng);
        if (k != 0)
            d.y = std::nextafter(d.y, k > 0 ? INFINITY : -INFINITY);
        const xy e(p, q), f(-q, p), g(-p, -q);
        mismatches += iSign(incircle(e, f, g, d)) != iSign(rInCircle(e, f, g, d));
        mismatches += iSign(incircle(d, e, f, g)) != iSign(rInCircle(d, e, f, g));
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(RobustPredicates, ExactStagesAgreeWithTheFilteredOnes)
{
    // The last coordinate is the next double above 24, so c lies just to the left of the line
    // through a and b.
    const double a[2] = {0.5, 0.5}, b[2] = {12, 12}, c[2] = {24, 24.000000000000004};
    // The signs are compared, not the values, since a stage that stops early may return an
    // approximation.
    EXPECT_EQ(iSign(orient2dexact(a, b, c)), iSign(orient2d(a, b, c)));
    const double d[2] = {1, 0}, e[2] = {0, 1}, f[2] = {-1, 0}, g[2] = {0, -1};
    // Four points of the unit circle with whole coordinates, so the exact result must be 0 and not
    // merely small.
    EXPECT_EQ(incircleexact(d, e, f, g), 0.0);
    EXPECT_EQ(incircle(d, e, f, g), 0.0);
}

TEST(RobustPredicatesDeath, OrderByDistanceIsNotSupported)
{
    // Calling the ordering must abort with this message, so it cannot be used as a comparator.
    EXPECT_DEATH(OrderByDistanceToPoint()(line(), line()), "Not Implemented Yet");
}

namespace
{
// Wraps the coordinate array so that points can be copied, assigned and stored, while v can still
// be handed to the predicates as a plain array.
struct SPoint3
{
    double v[3];
};

// Determinant of the rows a - d, b - d, c - d. It is positive when d lies below the plane in which
// a, b, c look counter-clockwise from above. For (0, 0, 0), (1, 0, 0), (0, 1, 0) and d = (0.2,
// 0.2, -1) the three terms are 0.2 + 0.2 + 0.6 = 1.
Rational rOrient3(const SPoint3& a, const SPoint3& b, const SPoint3& c, const SPoint3& d)
{
    Rational m[3][3];
    const SPoint3* rows[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            m[i][k] = Rational(rows[i]->v[k]) - d.v[k];
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// The lifted 4x4 determinant by Gaussian elimination over the rationals.
Rational rInSphere(const SPoint3& a, const SPoint3& b, const SPoint3& c, const SPoint3& d, const SPoint3& e)
{
    // Each row is the difference to e, followed by the squared length of that difference.
    Rational m[4][4];
    const SPoint3* rows[4] = {&a, &b, &c, &d};
    for (int i = 0; i < 4; ++i)
    {
        m[i][3] = 0;
        for (int k = 0; k < 3; ++k)
        {
            m[i][k] = Rational(rows[i]->v[k]) - e.v[k];
            m[i][3] += m[i][k] * m[i][k];
        }
    }
    Rational det = 1;
    for (int col = 0; col < 4; ++col)
    {
        // Any nonzero entry will do as pivot. The arithmetic is exact, so there is no need to look
        // for the largest, and the comparison with 0 can be taken literally.
        int pivot = col;
        while (pivot < 4 && m[pivot][col] == 0)
            ++pivot;
        // No pivot means that the column depends on the earlier ones, so the determinant is zero.
        // Returning here also avoids a division by zero below.
        if (pivot == 4)
            return 0;
        if (pivot != col)
        {
            // Swapping two rows turns the sign of the determinant.
            std::swap(m[pivot], m[col]);
            det = -det;
        }
        // After elimination the matrix is triangular, so the determinant is the product of the
        // pivots, gathered along the way.
        det *= m[col][col];
        for (int r = col + 1; r < 4; ++r)
        {
            const Rational f = m[r][col] / m[col][col];
            for (int k = col; k < 4; ++k)
                m[r][k] -= f * m[col][k];
        }
    }
    return det;
}

double dOrient3(const SPoint3& a, const SPoint3& b, const SPoint3& c, const SPoint3& d)
{
    return orient3d(a.v, b.v, c.v, d.v);
}

double dInSphere(const SPoint3& a, const SPoint3& b, const SPoint3& c, const SPoint3& d, const SPoint3& e)
{
    return insphere(a.v, b.v, c.v, d.v, e.v);
}

// The same determinant in plain floating point, to show the samples do defeat it.
int iNaiveOrient3Sign(const SPoint3& a, const SPoint3& b, const SPoint3& c, const SPoint3& d)
{
    // The subtraction rounds already here, before the products do, which the rational version
    // avoids.
    double m[3][3];
    const SPoint3* rows[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            m[i][k] = rows[i]->v[k] - d.v[k];
    return iSign(m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                 m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]));
}

int iNaiveInSphereSign(const SPoint3& a, const SPoint3& b, const SPoint3& c, const SPoint3& d, const SPoint3& e)
{
    double m[4][4];
    const SPoint3* rows[4] = {&a, &b, &c, &d};
    for (int i = 0; i < 4; ++i)
    {
        m[i][3] = 0;
        for (int k = 0; k < 3; ++k)
        {
            m[i][k] = rows[i]->v[k] - e.v[k];
            m[i][3] += m[i][k] * m[i][k];
        }
    }
    auto det3 = [&m](int r0, int r1, int r2)
    {
        return m[r0][0] * (m[r1][1] * m[r2][2] - m[r1][2] * m[r2][1]) -
               m[r0][1] * (m[r1][0] * m[r2][2] - m[r1][2] * m[r2][0]) +
               m[r0][2] * (m[r1][0] * m[r2][1] - m[r1][1] * m[r2][0]);
    };
    // Expansion along the last column, the squared lengths. The signs alternate from plus at row 3
    // to minus at row 0, matching the order of the rational determinant.
    return iSign(m[3][3] * det3(0, 1, 2) - m[2][3] * det3(0, 1, 3) + m[1][3] * det3(0, 2, 3) - m[0][3] * det3(1, 2, 3));
}

// Moves x by that many neighbouring doubles, down for a negative count and not at all for 0.
void vNudge(double& x, int ulps)
{
    for (int i = ulps; i != 0; i += i > 0 ? -1 : 1)
        x = std::nextafter(x, i > 0 ? INFINITY : -INFINITY);
}
} // namespace

TEST(RobustPredicates3d, SignConventions)
{
    // o, x, y run counter-clockwise seen from above, so a point below their plane gives a positive
    // value.
    const SPoint3 o{{0, 0, 0}}, x{{1, 0, 0}}, y{{0, 1, 0}}, below{{0.2, 0.2, -1}}, above{{0.2, 0.2, 1}}, on{{5, -3, 0}};
    EXPECT_GT(dOrient3(o, x, y, below), 0);
    EXPECT_LT(dOrient3(o, x, y, above), 0);
    EXPECT_EQ(dOrient3(o, x, y, on), 0.0);
    EXPECT_LT(dOrient3(x, o, y, below), 0) << "two points swapped turn the sign";

    // The unit sphere through four of its points, positively oriented.
    const SPoint3 a{{1, 0, 0}}, b{{0, 1, 0}}, c{{-1, 0, 0}}, d{{0, 0, -1}};
    // The in-sphere sign means inside only for positively oriented points, so the checks below
    // would be meaningless if this failed.
    ASSERT_GT(dOrient3(a, b, c, d), 0);
    EXPECT_GT(dInSphere(a, b, c, d, SPoint3{{0, 0, 0}}), 0);
    EXPECT_GT(dInSphere(a, b, c, d, SPoint3{{0.5, -0.5, 0.5}}), 0);
    EXPECT_LT(dInSphere(a, b, c, d, SPoint3{{0, 0, 1.5}}), 0);
    EXPECT_LT(dInSphere(a, b, c, d, SPoint3{{2, 2, 2}}), 0);
    // (0, -1, 0) and (0, 0, 1) are on the unit sphere but not among the four defining points, so
    // the zero does not come from a repeated point.
    EXPECT_EQ(dInSphere(a, b, c, d, SPoint3{{0, -1, 0}}), 0.0);
    EXPECT_EQ(dInSphere(a, b, c, d, SPoint3{{0, 0, 1}}), 0.0);
    EXPECT_LT(dInSphere(b, a, c, d, SPoint3{{0, 0, 0}}), 0) << "negatively oriented: the sign turns";
}

TEST(RobustPredicates3d, OrientSignsMatchExactArithmeticNearCoplanar)
{
    std::mt19937_64 rng(31337);
    std::uniform_real_distribution<double> east(499000.0, 501000.0);
    std::uniform_real_distribution<double> north(4999000.0, 5001000.0);
    std::uniform_real_distribution<double> height(100.0, 400.0);
    std::uniform_int_distribution<int> step(-500, 500);
    std::uniform_int_distribution<int> ulps(-3, 3);
    // 0 picks the grid, 1 large coordinates throughout, and 2 large coordinates with one point
    // near the origin.
    std::uniform_int_distribution<int> kind(0, 2);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    int mismatches = 0;
    int zeros = 0;
    int naiveWrong = 0;
    for (int i = 0; i < 6000; ++i)
    {
        SPoint3 p[4];
        const int k = kind(rng);
        if (k == 0)
        {
            // On a grid of 1/64 m, spanned by two grid steps: exactly coplanar, then a nudge or not.
            const SPoint3 a{{std::round(east(rng) * 64) / 64, std::round(north(rng) * 64) / 64,
                             std::round(height(rng) * 64) / 64}};
            // The points are a plus whole multiples of u and v, in units of 1/64 that a double
            // holds exactly, so the fourth lies in the plane without rounding.
            const double u[3] = {step(rng) / 64.0, step(rng) / 64.0, step(rng) / 64.0};
            const double v[3] = {step(rng) / 64.0, step(rng) / 64.0, step(rng) / 64.0};
            p[0] = a;
            for (int j = 1; j < 4; ++j)
            {
                const int s = step(rng), t = step(rng);
                for (int c = 0; c < 3; ++c)
                    p[j].v[c] = a.v[c] + s * u[c] + t * v[c];
            }
            // The first draw picks the axis, z when odd and x when even. The second is the size of
            // the nudge, and a 0 there leaves the points exactly coplanar.
            vNudge(p[3].v[ulps(rng) & 1 ? 2 : 0], ulps(rng));
        }
        else
        {
            // Rounded onto a plane through three random points, then a few ulps off.
            for (int j = 0; j < 3; ++j)
                p[j] = SPoint3{{east(rng), north(rng), height(rng)}};
            if (k == 2)
                p[0] = SPoint3{{unit(rng), unit(rng), unit(rng)}}; // inexact differences
            // The weights lie between -2 and 2, so the fourth point may fall outside the triangle
            // of the first three.
            const double s = unit(rng) * 2, t = unit(rng) * 2;
            for (int c = 0; c < 3; ++c)
                p[3].v[c] = p[0].v[c] + s * (p[1].v[c] - p[0].v[c]) + t * (p[2].v[c] - p[0].v[c]);
            for (double& c : p[3].v)
                vNudge(c, ulps(rng));
        }
        const int exact = iSign(rOrient3(p[0], p[1], p[2], p[3]));
        zeros += exact == 0;
        naiveWrong += iNaiveOrient3Sign(p[0], p[1], p[2], p[3]) != exact;
        // Every pivot, since the adaptive stages differ per point subtracted.
        mismatches += iSign(dOrient3(p[0], p[1], p[2], p[3])) != exact;
        // Moving one point from the last place to the first, or the other way, takes three swaps
        // and turns the sign. Exchanging the two pairs takes two swaps and keeps it.
        mismatches += iSign(dOrient3(p[3], p[0], p[1], p[2])) != -exact;
        mismatches += iSign(dOrient3(p[1], p[2], p[3], p[0])) != -exact;
        mismatches += iSign(dOrient3(p[2], p[3], p[0], p[1])) != exact;
        // The exact stage is called directly too, since the filtered function may answer before
        // reaching it.
        mismatches += iSign(orient3dexact(p[0].v, p[1].v, p[2].v, p[3].v)) != exact;
    }
    EXPECT_EQ(mismatches, 0);
    // About 2000 samples are on the grid and one in seven of those gets no nudge, so well over 100
    // zeros are expected.
    EXPECT_GT(zeros, 100);
    EXPECT_GT(naiveWrong, 100) << "the sample must reach cases plain floating point gets wrong";
}

TEST(RobustPredicates3d, InSphereSignsMatchExactArithmeticNearCospherical)
{
    std::mt19937_64 rng(4242);
    std::uniform_real_distribution<double> east(499000.0, 501000.0);
    std::uniform_real_distribution<double> north(4999000.0, 5001000.0);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> ulps(-2, 2);
    std::uniform_int_distribution<int> side(1, 400);
    std::uniform_int_distribution<int> kind(0, 2);
    int mismatches = 0;
    int zeros = 0;
    int naiveWrong = 0;
    for (int i = 0; i < 1500; ++i)
    {
        SPoint3 p[5];
        const int k = kind(rng);
        if (k == 0)
        {
            // Corners of a box on a 1/8 m grid are exactly cospherical; one may be nudged off.
            const double o[3] = {std::round(east(rng) * 8) / 8, std::round(north(rng) * 8) / 8, 250.0};
            const double s[3] = {side(rng) / 8.0, side(rng) / 8.0, side(rng) / 8.0};
            // Bit c of a corner number chooses the far side on axis c: 3 is binary 011, far in x
            // and y and near in z. Corners 0, 3, 5 and 6 are not in one plane, so they fix the
            // sphere on which 7 lies too.
            const int corners[5] = {0, 3, 5, 6, 7};
            for (int j = 0; j < 5; ++j)
                for (int c = 0; c < 3; ++c)
                    p[j].v[c] = o[c] + ((corners[j] >> c) & 1 ? s[c] : 0.0);
            // The axis cycles with the sample number. A nudge of 0 leaves the five points exactly
            // cospherical.
            vNudge(p[4].v[i % 3], ulps(rng));
        }
        else
        {
            // Rounded onto a sphere; with mixed magnitudes the differences themselves round.
            const double centre[3] = {k == 2 ? 0.0 : east(rng), k == 2 ? 0.0 : north(rng), 250.0};
            const double r = k == 2 ? 1e4 : 1.0 + 500.0 * std::fabs(unit(rng));
            for (SPoint3& q : p)
            {
                double dir[3] = {unit(rng), unit(rng), unit(rng)};
                // The small addend keeps the division defined if the three draws are all zero. It
                // shifts the point by next to nothing otherwise.
                const double n = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]) + 1e-12;
                for (int c = 0; c < 3; ++c)
                    q.v[c] = centre[c] + r * dir[c] / n;
                vNudge(q.v[0], ulps(rng));
            }
            if (k == 2)
                p[4] = SPoint3{{unit(rng) * 1e-3, unit(rng) * 1e-3, 1e4 + unit(rng) * 1e-9}};
        }
        const int exact = iSign(rInSphere(p[0], p[1], p[2], p[3], p[4]));
        zeros += exact == 0;
        naiveWrong += iNaiveInSphereSign(p[0], p[1], p[2], p[3], p[4]) != exact;
        mismatches += iSign(dInSphere(p[0], p[1], p[2], p[3], p[4])) != exact;
        // An even permutation keeps the sign, an odd one turns it.
        mismatches += iSign(dInSphere(p[4], p[0], p[1], p[2], p[3])) != exact;
        // The two swaps, 0 with 1 and 3 with 4, cancel out. The next call swaps only 0 and 2, so
        // the sign turns.
        mismatches += iSign(dInSphere(p[1], p[0], p[2], p[4], p[3])) != exact;
        mismatches += iSign(dInSphere(p[2], p[1], p[0], p[3], p[4])) != -exact;
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(zeros, 50);
    EXPECT_GT(naiveWrong, 4) << "the sample must reach cases plain floating point gets wrong";
}

TEST(RobustPredicates3d, ExactStagesSettleWhatTheFiltersCannot)
{
    // Cospherical points whose differences round: only the full expansion shows the zero.
    const SPoint3 a{{1e-7, 0, 1}}, b{{1e-7, 1, 0}}, c{{1e-7, -1, 0}}, d{{1e-7, 0, -1}};
    const double off = 1e-7;
    // The sum rounds, but that does not affect the expected zero: with a to d on one circle the
    // determinant vanishes for any fifth point.
    const SPoint3 p{{off + 1, 0, 0}};
    EXPECT_EQ(iSign(rInSphere(a, b, c, d, p)), 0) << "a to d lie on one circle: every sphere through it holds p too";
    EXPECT_EQ(insphereexact(a.v, b.v, c.v, d.v, p.v), 0.0);
    EXPECT_EQ(dInSphere(a, b, c, d, p), 0.0);

    // Neighbouring doubles near 1e17 are 16 apart, so 0.1 - 1e17 loses the 0.1 completely, and s
    // is a single step off the mirror image of r. The plain differences no longer hold what
    // decides the sign.
    const SPoint3 q{{0.1, 0.1, 0.1}}, r{{1e17, 1e17, 1e17}}, s{{-1e17, -1e17, -1e17 + 16}};
    const SPoint3 t{{3, 1, -2}};
    // The rational determinant supplies the expected sign, first for the exact stage on its own
    // and then for the filtered entry point, which has to reach the same answer.
    EXPECT_EQ(iSign(orient3dexact(q.v, r.v, s.v, t.v)), iSign(rOrient3(q, r, s, t)));
    EXPECT_EQ(iSign(dOrient3(q, r, s, t)), iSign(rOrient3(q, r, s, t)));
}

}  // namespace RobustPredicatesTestFile
