#include "Geometry/CompGeom/CompGeom_RobustPredicates.h"

#include <boost/multiprecision/cpp_int.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace CompGeom::RobustPredicates;
using CompGeom::Primitives::ESide;
using Rational = boost::multiprecision::cpp_rational;

namespace
{

int iSign(double v)
{
    return (v > 0) - (v < 0);
}

int iSign(const Rational& v)
{
    return v.sign();
}

Rational rOrient(const xy& a, const xy& b, const xy& c)
{
    const Rational ax(a.x), ay(a.y), bx(b.x), by(b.y), cx(c.x), cy(c.y);
    return (ax - cx) * (by - cy) - (ay - cy) * (bx - cx);
}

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
    EXPECT_TRUE(bStraddles(line(0, -1, 0, 1), h));
    EXPECT_TRUE(bStraddles(line(0, 0, 0, 1), h)); // on the line against left
    EXPECT_FALSE(bStraddles(line(0, 1, 1, 1), h));

    const CompGeom::Primitives::SCircle unit(xy(0, 0), 1);
    EXPECT_EQ(eInCircle(unit, xy(0, 0)), CompGeom::Primitives::Inside);
    EXPECT_EQ(eInCircle(unit, xy(2, 0)), CompGeom::Primitives::Outside);
    EXPECT_EQ(eInCircle(unit, xy(1, 0)), CompGeom::Primitives::OnBoundary);
}

TEST(RobustPredicates, SignsMatchExactArithmeticNearDegenerateAtUtmMagnitudes)
{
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
        if (coin(rng))
        {
            // On a grid of 1/64 m: exactly collinear, or one ulp off it.
            a = xy(std::round(a.x * 64) / 64, std::round(a.y * 64) / 64);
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
            c = stNearLine(a, b, param(rng), rng);
        }
        const int exact = iSign(rOrient(a, b, c));
        zeros += exact == 0;
        // Every argument order, since the adaptive stages differ per pivot.
        mismatches += iSign(orient2d(a, b, c)) != exact;
        mismatches += iSign(orient2d(b, c, a)) != exact;
        mismatches += iSign(orient2d(c, b, a)) != -exact;
        const ESide s = eSide(c, line(a, b));
        mismatches += s != (exact > 0 ? CompGeom::Primitives::Left
                                      : (exact < 0 ? CompGeom::Primitives::Right : CompGeom::Primitives::Same));
    }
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
        const double r = 10.0 + 1000.0 * std::fabs(std::sin(i * 0.37));
        xy p[4];
        for (xy& q : p)
        {
            const double t = angle(rng);
            q = xy(o.x + r * std::cos(t), o.y + r * std::sin(t));
            for (int k = ulps(rng); k != 0; k += k > 0 ? -1 : 1)
                q.x = std::nextafter(q.x, k > 0 ? INFINITY : -INFINITY);
        }
        mismatches += iSign(incircle(p[0], p[1], p[2], p[3])) != iSign(rInCircle(p[0], p[1], p[2], p[3]));
        mismatches += iSign(incircle(p[3], p[1], p[0], p[2])) != iSign(rInCircle(p[3], p[1], p[0], p[2]));
        // Exactly cocircular: the four corners of an axis-aligned rectangle.
        const xy c0(o.x, o.y), c1(o.x + r, o.y), c2(o.x + r, o.y + 3.0), c3(o.x, o.y + 3.0);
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
        const double t = tiny(rng), u = big(rng), v = -big(rng);
        xy c(v, v);
        c.x = nudge(rng) == 0 ? c.x : std::nextafter(c.x, nudge(rng) > 0 ? INFINITY : -INFINITY);
        const xy a(t, t), b(u, u);
        mismatches += iSign(orient2d(a, b, c)) != iSign(rOrient(a, b, c));
        mismatches += iSign(orient2d(c, a, b)) != iSign(rOrient(c, a, b));

        const double p = tiny(rng), q = big(rng) / 1000.0;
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
    const double a[2] = {0.5, 0.5}, b[2] = {12, 12}, c[2] = {24, 24.000000000000004};
    EXPECT_EQ(iSign(orient2dexact(a, b, c)), iSign(orient2d(a, b, c)));
    const double d[2] = {1, 0}, e[2] = {0, 1}, f[2] = {-1, 0}, g[2] = {0, -1};
    EXPECT_EQ(incircleexact(d, e, f, g), 0.0);
    EXPECT_EQ(incircle(d, e, f, g), 0.0);
}

TEST(RobustPredicatesDeath, OrderByDistanceIsNotSupported)
{
    EXPECT_DEATH(OrderByDistanceToPoint()(line(), line()), "Not Implemented Yet");
}
