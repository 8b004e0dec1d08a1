// This file is compiled with floating-point contraction off (see src0/CMakeLists.txt): the error
// terms of the two-sum and two-product steps hold only when every operation is rounded on its own.
#include "Geometry/CompGeom/CompGeom_RobustPredicates.h"

#include "Tools/SvAssert.h"

#include <array>
#include <cmath>

static_assert(sizeof(xy) == 2 * sizeof(double), "the predicates read an xy as two consecutive doubles");

namespace CompGeom::RobustPredicates
{

namespace
{

// Relative error bounds for the predicates, written by exactinit and only read afterwards. They
// are multiplied by the sum of the magnitudes of a determinant's terms. The A bounds judge the
// plain rounded result and the B bounds the exact determinant of the rounded coordinate
// differences. In orient2dadapt, incircleadapt and orient3dadapt a C bound judges that value after
// its first-order correction.
struct SBounds
{
    double epsilon;
    double splitter;
    double resulterrbound;
    double ccwerrboundA, ccwerrboundB, ccwerrboundC;
    double o3derrboundA, o3derrboundB, o3derrboundC;
    double iccerrboundA, iccerrboundB, iccerrboundC;
    double isperrboundA, isperrboundB, isperrboundC;
};

SBounds s_b;

// Error-free transformations: x is the rounded result, y the exact rounding error.
inline void vTwoSum(double a, double b, double& x, double& y)
{
    // bv is the part of b that reached x and av the part of a, so y gathers what both lost;
    // neither operand has to be the larger. For a = 1e16 and b = 1, x stays 1e16 and y becomes 1.
    x = a + b;
    const double bv = x - a;
    const double av = x - bv;
    y = (a - av) + (b - bv);
}

// x has to be the rounded a - b itself. Taking it as input lets the adapt functions work out the
// lost part only after the cheaper tests have failed.
inline void vTwoDiffTail(double a, double b, double x, double& y)
{
    const double bv = a - x;
    const double av = x + bv;
    y = (a - av) + (bv - b);
}

inline void vTwoDiff(double a, double b, double& x, double& y)
{
    x = a - b;
    vTwoDiffTail(a, b, x, y);
}

// Cuts a into two halves short enough that products of halves fit a double without rounding. With
// the splitter 2^27 + 1, a = 2^30 + 1 gives hi = 2^30 and lo = 1. The first product overflows when
// a is within a factor of about 2^27 of the largest double, so coordinates must stay far below
// that.
inline void vSplit(double a, double& hi, double& lo)
{
    const double c = s_b.splitter * a;
    const double big = c - a;
    hi = c - big;
    lo = a - hi;
}

// Takes the partial products off the rounded x, largest first, which leaves exactly a * b - x in y
// as long as nothing underflows. The halves of b come from the caller, so scale_expansion_zeroelim
// splits its factor once for a whole expansion.
inline void vTwoProductPresplit(double a, double b, double bhi, double blo, double& x, double& y)
{
    x = a * b;
    double ahi, alo;
    vSplit(a, ahi, alo);
    const double e1 = x - ahi * bhi;
    const double e2 = e1 - alo * bhi;
    const double e3 = e2 - ahi * blo;
    y = alo * blo - e3;
}

inline void vTwoProduct(double a, double b, double& x, double& y)
{
    double bhi, blo;
    vSplit(b, bhi, blo);
    vTwoProductPresplit(a, b, bhi, blo, x, y);
}

// (a1 + a0) - (b1 + b0) as a four-component expansion x[0..3], smallest first.
inline void vTwoTwoDiff(double a1, double a0, double b1, double b0, double* x)
{
    double i, j, k, m;
    vTwoDiff(a0, b0, i, x[0]);
    vTwoSum(a1, i, j, k);
    vTwoDiff(k, b1, i, x[1]);
    vTwoSum(j, i, m, x[2]);
    x[3] = m;
}

// Fixed-capacity expansion on the stack.
template <int N> struct SExp
{
    // Components run from smallest to largest magnitude without overlapping, and the value is
    // their exact sum, so the last nonzero one carries the sign. N is the worst case for the
    // operation that fills it; n counts the slots in use.
    std::array<double, N> c{};
    int n = 0;
};

template <int A, int B> SExp<A + B> stSum(const SExp<A>& e, const SExp<B>& f)
{
    SExp<A + B> r;
    r.n = fast_expansion_sum_zeroelim(e.n, e.c.data(), f.n, f.c.data(), r.c.data());
    return r;
}

template <int A> SExp<A> stNeg(const SExp<A>& e)
{
    SExp<A> r = e;
    for (int i = 0; i < r.n; ++i)
        r.c[i] = -r.c[i];
    return r;
}

template <int A, int B> SExp<2 * A * B> stProduct(const SExp<A>& e, const SExp<B>& f)
{
    // Scales e by one component of f at a time and adds up the partial results. Scaling makes at
    // most two components out of one, so part holds 2 * A and the total 2 * A * B. next is
    // separate because the merge still reads acc while it writes.
    SExp<2 * A * B> acc;
    SExp<2 * A * B> next;
    std::array<double, 2 * A> part;
    acc.n = scale_expansion_zeroelim(e.n, e.c.data(), f.c[0], acc.c.data());
    for (int i = 1; i < f.n; ++i)
    {
        const int pn = scale_expansion_zeroelim(e.n, e.c.data(), f.c[i], part.data());
        next.n = fast_expansion_sum_zeroelim(acc.n, acc.c.data(), pn, part.data(), next.c.data());
        acc = next;
    }
    return acc;
}

// a - b exactly.
SExp<2> stDiff(double a, double b)
{
    // A zero rounding error is not stored, but one component always is, because scaling reads the
    // first without checking the count: 3 - 1 gives the single component 2, and 1 - 1 a single 0.
    SExp<2> r;
    double x, y;
    vTwoDiff(a, b, x, y);
    if (y != 0.0)
        r.c[r.n++] = y;
    if (x != 0.0 || r.n == 0)
        r.c[r.n++] = x;
    return r;
}

// a * b exactly.
SExp<2> stTwoProd(double a, double b)
{
    SExp<2> r;
    double x, y;
    vTwoProduct(a, b, x, y);
    if (y != 0.0)
        r.c[r.n++] = y;
    if (x != 0.0 || r.n == 0)
        r.c[r.n++] = x;
    return r;
}

template <int A> SExp<2 * A> stScale(const SExp<A>& e, double b)
{
    SExp<2 * A> r;
    r.n = scale_expansion_zeroelim(e.n, e.c.data(), b, r.c.data());
    return r;
}

// p*q - r*s exactly, from rounded factors; zero components are left in.
SExp<4> stCross(double p, double q, double r, double s)
{
    double x1, x0, y1, y0;
    vTwoProduct(p, q, x1, x0);
    vTwoProduct(r, s, y1, y0);
    SExp<4> out;
    vTwoTwoDiff(x1, x0, y1, y0, out.c.data());
    out.n = 4;
    return out;
}

// p*q - r*s exactly, from exact differences.
SExp<16> stCross(const SExp<2>& p, const SExp<2>& q, const SExp<2>& r, const SExp<2>& s)
{
    return stSum(stProduct(p, q), stNeg(stProduct(r, s)));
}

// The coordinates of p minus those of o, each difference exact.
struct SExactDelta
{
    SExp<2> x, y, z;
    SExactDelta(const double* p, const double* o) : x(stDiff(p[0], o[0])), y(stDiff(p[1], o[1])), z(stDiff(p[2], o[2])) {}
};

// The 3x3 determinant of three exact differences: rows a, b, c.
SExp<192> stDet3(const SExactDelta& a, const SExactDelta& b, const SExactDelta& c)
{
    // Expands along z: a 16-slot minor times a 2-slot z difference takes 64 slots, and three of
    // those 192. The middle minor is written c.x * a.y - a.x * c.y, so that all three terms are
    // added.
    const SExp<16> bc = stCross(b.x, c.y, c.x, b.y);
    const SExp<16> ca = stCross(c.x, a.y, a.x, c.y);
    const SExp<16> ab = stCross(a.x, b.y, b.x, a.y);
    return stSum(stSum(stProduct(bc, a.z), stProduct(ca, b.z)), stProduct(ab, c.z));
}

SExp<24> stLift(const SExactDelta& d)
{
    return stSum(stSum(stProduct(d.x, d.x), stProduct(d.y, d.y)), stProduct(d.z, d.z));
}

} // namespace

// Fills s_b; the return value exists so that a static initialiser can make the call. Before it the
// bounds and the splitter are zero, and vSplit does not split.
int exactinit()
{
    // Probe the machine epsilon and the splitter as the method prescribes: the console's processor
    // needs no floating-point control set-up.
    double half = 0.5;
    double check = 1.0;
    double lastcheck;
    bool everyOther = true;
    s_b.epsilon = 1.0;
    s_b.splitter = 1.0;
    // Halves epsilon until adding it to 1 changes nothing. With 53-bit doubles the loop runs 53
    // times and ends at 2^-53. The splitter doubles on the odd passes, 27 times in all, and
    // becomes 2^27 + 1 after the loop.
    do
    {
        lastcheck = check;
        s_b.epsilon *= half;
        if (everyOther)
            s_b.splitter *= 2.0;
        everyOther = !everyOther;
        check = 1.0 + s_b.epsilon;
    } while (check != 1.0 && check != lastcheck);
    s_b.splitter += 1.0;
    const double e = s_b.epsilon;
    s_b.resulterrbound = (3.0 + 8.0 * e) * e;
    // The leading coefficient covers first-order rounding and the term with e the higher orders;
    // here the sum is about 3.33e-16. The C bounds carry e * e because they cover just the
    // products of small errors that the corrections leave out.
    s_b.ccwerrboundA = (3.0 + 16.0 * e) * e;
    s_b.ccwerrboundB = (2.0 + 12.0 * e) * e;
    s_b.ccwerrboundC = (9.0 + 64.0 * e) * e * e;
    s_b.o3derrboundA = (7.0 + 56.0 * e) * e;
    s_b.o3derrboundB = (3.0 + 28.0 * e) * e;
    s_b.o3derrboundC = (26.0 + 288.0 * e) * e * e;
    s_b.iccerrboundA = (10.0 + 96.0 * e) * e;
    s_b.iccerrboundB = (4.0 + 48.0 * e) * e;
    s_b.iccerrboundC = (44.0 + 576.0 * e) * e * e;
    s_b.isperrboundA = (16.0 + 224.0 * e) * e;
    s_b.isperrboundB = (5.0 + 72.0 * e) * e;
    s_b.isperrboundC = (71.0 + 1408.0 * e) * e * e;
    return 1;
}

// Runs before main, so the bounds are set before any predicate call.
bool bInitialised = exactinit() != 0;

// Both inputs must be ordered by magnitude and hold at least one component between them. h needs
// room for elen + flen values and must not overlap the inputs. The output keeps that order and has
// at least one component, which is 0 only when the whole sum is.
int fast_expansion_sum_zeroelim(int elen, const double* e, int flen, const double* f, double* h)
{
    // Merge the two expansions by magnitude and carry the running sum along, dropping zero errors.
    int ei = 0;
    int fi = 0;
    auto next = [&]() -> double
    {
        if (fi >= flen)
            return e[ei++];
        if (ei >= elen)
            return f[fi++];
        const double en = e[ei];
        const double fn = f[fi];
        // Equal answers mean that |fn| is at least |en|, so e goes first. With en = 1 and fn = -4
        // both tests are false and e is taken; with en = -3 and fn = 2 they differ and f is taken.
        if ((fn > en) == (fn > -en))
            return e[ei++];
        return f[fi++];
    };
    int hi = 0;
    double q = next();
    while (ei < elen || fi < flen)
    {
        double qn, hh;
        vTwoSum(q, next(), qn, hh);
        q = qn;
        if (hh != 0.0)
            h[hi++] = hh;
    }
    if (q != 0.0 || hi == 0)
        h[hi++] = q;
    return hi;
}

// Multiplies the components by b exactly and carries a running sum upwards, while the rounding
// errors go to h. One input makes at most two outputs, so h needs 2 * elen slots, and elen must be
// at least 1.
int scale_expansion_zeroelim(int elen, const double* e, double b, double* h)
{
    double bhi, blo;
    vSplit(b, bhi, blo);
    double q, hh;
    vTwoProductPresplit(e[0], b, bhi, blo, q, hh);
    int hi = 0;
    if (hh != 0.0)
        h[hi++] = hh;
    for (int i = 1; i < elen; ++i)
    {
        double p1, p0, sum;
        vTwoProductPresplit(e[i], b, bhi, blo, p1, p0);
        vTwoSum(q, p0, sum, hh);
        if (hh != 0.0)
            h[hi++] = hh;
        // |p1| >= |sum| here, so the fast form of the two-sum is exact.
        q = p1 + sum;
        hh = sum - (q - p1);
        if (hh != 0.0)
            h[hi++] = hh;
    }
    if (q != 0.0 || hi == 0)
        h[hi++] = q;
    return hi;
}

double estimate(int elen, const double* e)
{
    double q = e[0];
    for (int i = 1; i < elen; ++i)
        q += e[i];
    return q;
}

double orient2dexact(const double* pa, const double* pb, const double* pc)
{
    const SExp<2> acx = stDiff(pa[0], pc[0]);
    const SExp<2> acy = stDiff(pa[1], pc[1]);
    const SExp<2> bcx = stDiff(pb[0], pc[0]);
    const SExp<2> bcy = stDiff(pb[1], pc[1]);
    const SExp<16> det = stSum(stProduct(acx, bcy), stNeg(stProduct(acy, bcx)));
    // The largest component has the sign of the whole determinant, though as a value it is only
    // approximate. No error bound is needed, since the steps before it were exact.
    return det.c[det.n - 1];
}

// Called when rounding could have changed the sign of the plain determinant. It gains precision in
// steps and stops at the first that settles the sign: the exact determinant of the rounded
// differences, a first-order correction for their tails, and finally the complete sum. detsum is
// the sum of both products' magnitudes from orient2d.
double orient2dadapt(const double* pa, const double* pb, const double* pc, double detsum)
{
    const double acx = pa[0] - pc[0];
    const double bcx = pb[0] - pc[0];
    const double acy = pa[1] - pc[1];
    const double bcy = pb[1] - pc[1];

    double detleft, detlefttail, detright, detrighttail;
    vTwoProduct(acx, bcy, detleft, detlefttail);
    vTwoProduct(acy, bcx, detright, detrighttail);
    double B[4];
    vTwoTwoDiff(detleft, detlefttail, detright, detrighttail, B);

    double det = estimate(4, B);
    double errbound = s_b.ccwerrboundB * detsum;
    if (det >= errbound || -det >= errbound)
        return det;

    double acxtail, bcxtail, acytail, bcytail;
    vTwoDiffTail(pa[0], pc[0], acx, acxtail);
    vTwoDiffTail(pb[0], pc[0], bcx, bcxtail);
    vTwoDiffTail(pa[1], pc[1], acy, acytail);
    vTwoDiffTail(pb[1], pc[1], bcy, bcytail);
    // If no difference was rounded, B already is the determinant of the original points, and even
    // a result of 0 is final.
    if (acxtail == 0.0 && acytail == 0.0 && bcxtail == 0.0 && bcytail == 0.0)
        return det;

    errbound = s_b.ccwerrboundC * detsum + s_b.resulterrbound * std::fabs(det);
    // Adds the products of one tail and one difference. Products of two tails are left out here
    // and allowed for in the bound.
    det += (acx * bcytail + bcy * acxtail) - (acy * bcxtail + bcx * acytail);
    if (det >= errbound || -det >= errbound)
        return det;

    double s1, s0, t1, t0, u[4];
    // Adds the remaining products to B without rounding: tail times difference in two groups, then
    // tail times tail. A group has 4 components, so the arrays grow from 8 to 12 to 16.
    double C1[8], C2[12], D[16];
    vTwoProduct(acxtail, bcy, s1, s0);
    vTwoProduct(acytail, bcx, t1, t0);
    vTwoTwoDiff(s1, s0, t1, t0, u);
    const int c1len = fast_expansion_sum_zeroelim(4, B, 4, u, C1);

    vTwoProduct(acx, bcytail, s1, s0);
    vTwoProduct(acy, bcxtail, t1, t0);
    vTwoTwoDiff(s1, s0, t1, t0, u);
    const int c2len = fast_expansion_sum_zeroelim(c1len, C1, 4, u, C2);

    vTwoProduct(acxtail, bcytail, s1, s0);
    vTwoProduct(acytail, bcxtail, t1, t0);
    vTwoTwoDiff(s1, s0, t1, t0, u);
    const int dlen = fast_expansion_sum_zeroelim(c2len, C2, 4, u, D);
    return D[dlen - 1];
}

// Positive when pa, pb and pc turn counterclockwise, negative when clockwise and 0 when collinear:
// (0,0), (1,0), (0,1) gives 1. The magnitude is about twice the triangle's area.
double orient2d(const double* pa, const double* pb, const double* pc)
{
    const double detleft = (pa[0] - pc[0]) * (pb[1] - pc[1]);
    const double detright = (pa[1] - pc[1]) * (pb[0] - pc[0]);
    const double det = detleft - detright;
    double detsum;
    if (detleft > 0.0)
    {
        // When the products differ in sign, or the right one is 0, the subtraction cannot cancel,
        // so the sign holds without a bound.
        if (detright <= 0.0)
            return det;
        detsum = detleft + detright;
    }
    else if (detleft < 0.0)
    {
        if (detright >= 0.0)
            return det;
        detsum = -detleft - detright;
    }
    else
    {
        return det;
    }
    const double errbound = s_b.ccwerrboundA * detsum;
    if (det >= errbound || -det >= errbound)
        return det;
    return orient2dadapt(pa, pb, pc, detsum);
}

double incircleexact(const double* pa, const double* pb, const double* pc, const double* pd)
{
    const SExp<2> adx = stDiff(pa[0], pd[0]), ady = stDiff(pa[1], pd[1]);
    const SExp<2> bdx = stDiff(pb[0], pd[0]), bdy = stDiff(pb[1], pd[1]);
    const SExp<2> cdx = stDiff(pc[0], pd[0]), cdy = stDiff(pc[1], pd[1]);

    const SExp<16> alift = stSum(stProduct(adx, adx), stProduct(ady, ady));
    const SExp<16> blift = stSum(stProduct(bdx, bdx), stProduct(bdy, bdy));
    const SExp<16> clift = stSum(stProduct(cdx, cdx), stProduct(cdy, cdy));
    const SExp<16> bc = stSum(stProduct(bdx, cdy), stNeg(stProduct(cdx, bdy)));
    const SExp<16> ca = stSum(stProduct(cdx, ady), stNeg(stProduct(adx, cdy)));
    const SExp<16> ab = stSum(stProduct(adx, bdy), stNeg(stProduct(bdx, ady)));

    const SExp<1536> det = stSum(stSum(stProduct(alift, bc), stProduct(blift, ca)), stProduct(clift, ab));
    return det.c[det.n - 1];
}

// Follows the steps of orient2dadapt up to the correction, then hands over to incircleexact, which
// starts again from the original coordinates. permanent is the magnitude sum computed by incircle.
double incircleadapt(const double* pa, const double* pb, const double* pc, const double* pd, double permanent)
{
    const double adx = pa[0] - pd[0], bdx = pb[0] - pd[0], cdx = pc[0] - pd[0];
    const double ady = pa[1] - pd[1], bdy = pb[1] - pd[1], cdy = pc[1] - pd[1];

    // Exact determinant of the rounded differences.
    auto cross = [](double p, double q, double r, double s, double* out)
    {
        double x1, x0, y1, y0;
        vTwoProduct(p, q, x1, x0);
        vTwoProduct(r, s, y1, y0);
        vTwoTwoDiff(x1, x0, y1, y0, out);
    };
    // Computes m * (dx * dx + dy * dy) by scaling twice with each difference. Four components grow
    // to 8 and then 16 per axis, so out needs 32 slots for the sum.
    auto term = [](const double* m, double dx, double dy, double* out) -> int
    {
        double t1[8], t2[16], t3[8], t4[16];
        const int n1 = scale_expansion_zeroelim(4, m, dx, t1);
        const int n2 = scale_expansion_zeroelim(n1, t1, dx, t2);
        const int n3 = scale_expansion_zeroelim(4, m, dy, t3);
        const int n4 = scale_expansion_zeroelim(n3, t3, dy, t4);
        return fast_expansion_sum_zeroelim(n2, t2, n4, t4, out);
    };
    double bc[4], ca[4], ab[4];
    cross(bdx, cdy, cdx, bdy, bc);
    cross(cdx, ady, adx, cdy, ca);
    cross(adx, bdy, bdx, ady, ab);
    double adet[32], bdet[32], cdet[32], abdet[64], fin[96];
    const int alen = term(bc, adx, ady, adet);
    const int blen = term(ca, bdx, bdy, bdet);
    const int clen = term(ab, cdx, cdy, cdet);
    const int ablen = fast_expansion_sum_zeroelim(alen, adet, blen, bdet, abdet);
    const int finlen = fast_expansion_sum_zeroelim(ablen, abdet, clen, cdet, fin);

    double det = estimate(finlen, fin);
    double errbound = s_b.iccerrboundB * permanent;
    if (det >= errbound || -det >= errbound)
        return det;

    double adxtail, bdxtail, cdxtail, adytail, bdytail, cdytail;
    vTwoDiffTail(pa[0], pd[0], adx, adxtail);
    vTwoDiffTail(pa[1], pd[1], ady, adytail);
    vTwoDiffTail(pb[0], pd[0], bdx, bdxtail);
    vTwoDiffTail(pb[1], pd[1], bdy, bdytail);
    vTwoDiffTail(pc[0], pd[0], cdx, cdxtail);
    vTwoDiffTail(pc[1], pd[1], cdy, cdytail);
    if (adxtail == 0.0 && bdxtail == 0.0 && cdxtail == 0.0 && adytail == 0.0 && bdytail == 0.0 && cdytail == 0.0)
        return det;

    // First-order correction for the rounding of the differences.
    errbound = s_b.iccerrboundC * permanent + s_b.resulterrbound * std::fabs(det);
    // For each point this adds the lift times the change of its minor and the change of the lift
    // times the minor. The factor 2 comes from the squares: (adx + adxtail)^2 grows by 2 * adx *
    // adxtail to first order.
    det += ((adx * adx + ady * ady) * ((bdx * cdytail + cdy * bdxtail) - (bdy * cdxtail + cdx * bdytail)) +
            2.0 * (adx * adxtail + ady * adytail) * (bdx * cdy - bdy * cdx)) +
           ((bdx * bdx + bdy * bdy) * ((cdx * adytail + ady * cdxtail) - (cdy * adxtail + adx * cdytail)) +
            2.0 * (bdx * bdxtail + bdy * bdytail) * (cdx * ady - cdy * adx)) +
           ((cdx * cdx + cdy * cdy) * ((adx * bdytail + bdy * adxtail) - (ady * bdxtail + bdx * adytail)) +
            2.0 * (cdx * cdxtail + cdy * cdytail) * (adx * bdy - ady * bdx));
    if (det >= errbound || -det >= errbound)
        return det;

    // Truly near-cocircular: settle it exactly.
    return incircleexact(pa, pb, pc, pd);
}

// Positive when pd lies inside the circle through pa, pb and pc given counterclockwise; clockwise
// order flips the sign. The points (0,-1), (1,0), (0,1) with pd = (0,0) give 2.
double incircle(const double* pa, const double* pb, const double* pc, const double* pd)
{
    const double adx = pa[0] - pd[0], bdx = pb[0] - pd[0], cdx = pc[0] - pd[0];
    const double ady = pa[1] - pd[1], bdy = pb[1] - pd[1], cdy = pc[1] - pd[1];

    const double bdxcdy = bdx * cdy;
    const double cdxbdy = cdx * bdy;
    const double alift = adx * adx + ady * ady;
    const double cdxady = cdx * ady;
    const double adxcdy = adx * cdy;
    const double blift = bdx * bdx + bdy * bdy;
    const double adxbdy = adx * bdy;
    const double bdxady = bdx * ady;
    const double clift = cdx * cdx + cdy * cdy;

    const double det = alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
    // The same expression with its products taken absolute, so large terms that cancel in det
    // still widen the bound.
    const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                             (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                             (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
    const double errbound = s_b.iccerrboundA * permanent;
    if (det > errbound || -det > errbound)
        return det;
    return incircleadapt(pa, pb, pc, pd, permanent);
}

double orient3dexact(const double* pa, const double* pb, const double* pc, const double* pd)
{
    const SExp<192> det = stDet3(SExactDelta(pa, pd), SExactDelta(pb, pd), SExactDelta(pc, pd));
    return det.c[det.n - 1];
}

// The first stage needs 24 components: three minors of 4, each scaled by a z difference to 8. If
// the bound and the tails leave the sign open, a first-order correction follows and then
// orient3dexact.
double orient3dadapt(const double* pa, const double* pb, const double* pc, const double* pd, double permanent)
{
    const double adx = pa[0] - pd[0], bdx = pb[0] - pd[0], cdx = pc[0] - pd[0];
    const double ady = pa[1] - pd[1], bdy = pb[1] - pd[1], cdy = pc[1] - pd[1];
    const double adz = pa[2] - pd[2], bdz = pb[2] - pd[2], cdz = pc[2] - pd[2];

    // Exact determinant of the rounded differences.
    const SExp<24> fin = stSum(stSum(stScale(stCross(bdx, cdy, cdx, bdy), adz), stScale(stCross(cdx, ady, adx, cdy), bdz)),
                               stScale(stCross(adx, bdy, bdx, ady), cdz));
    double det = estimate(fin.n, fin.c.data());
    double errbound = s_b.o3derrboundB * permanent;
    if (det >= errbound || -det >= errbound)
        return det;

    double adxtail, bdxtail, cdxtail, adytail, bdytail, cdytail, adztail, bdztail, cdztail;
    vTwoDiffTail(pa[0], pd[0], adx, adxtail);
    vTwoDiffTail(pb[0], pd[0], bdx, bdxtail);
    vTwoDiffTail(pc[0], pd[0], cdx, cdxtail);
    vTwoDiffTail(pa[1], pd[1], ady, adytail);
    vTwoDiffTail(pb[1], pd[1], bdy, bdytail);
    vTwoDiffTail(pc[1], pd[1], cdy, cdytail);
    vTwoDiffTail(pa[2], pd[2], adz, adztail);
    vTwoDiffTail(pb[2], pd[2], bdz, bdztail);
    vTwoDiffTail(pc[2], pd[2], cdz, cdztail);
    if (adxtail == 0.0 && bdxtail == 0.0 && cdxtail == 0.0 && adytail == 0.0 && bdytail == 0.0 && cdytail == 0.0 &&
        adztail == 0.0 && bdztail == 0.0 && cdztail == 0.0)
        return det;

    // First-order correction for the rounding of the differences.
    errbound = s_b.o3derrboundC * permanent + s_b.resulterrbound * std::fabs(det);
    det += (adz * ((bdx * cdytail + cdy * bdxtail) - (bdy * cdxtail + cdx * bdytail)) +
            adztail * (bdx * cdy - bdy * cdx)) +
           (bdz * ((cdx * adytail + ady * cdxtail) - (cdy * adxtail + adx * cdytail)) +
            bdztail * (cdx * ady - cdy * adx)) +
           (cdz * ((adx * bdytail + bdy * adxtail) - (ady * bdxtail + bdx * adytail)) +
            cdztail * (adx * bdy - ady * bdx));
    if (det >= errbound || -det >= errbound)
        return det;

    return orient3dexact(pa, pb, pc, pd);
}

// Positive when pd lies below the plane through pa, pb and pc, with these counterclockwise seen
// from above: (0,0,1), (1,0,1), (0,1,1) and pd = (0,0,0) give 1.
double orient3d(const double* pa, const double* pb, const double* pc, const double* pd)
{
    const double adx = pa[0] - pd[0], bdx = pb[0] - pd[0], cdx = pc[0] - pd[0];
    const double ady = pa[1] - pd[1], bdy = pb[1] - pd[1], cdy = pc[1] - pd[1];
    const double adz = pa[2] - pd[2], bdz = pb[2] - pd[2], cdz = pc[2] - pd[2];

    const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
    const double cdxady = cdx * ady, adxcdy = adx * cdy;
    const double adxbdy = adx * bdy, bdxady = bdx * ady;

    const double det = adz * (bdxcdy - cdxbdy) + bdz * (cdxady - adxcdy) + cdz * (adxbdy - bdxady);
    const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * std::fabs(adz) +
                             (std::fabs(cdxady) + std::fabs(adxcdy)) * std::fabs(bdz) +
                             (std::fabs(adxbdy) + std::fabs(bdxady)) * std::fabs(cdz);
    const double errbound = s_b.o3derrboundA * permanent;
    if (det > errbound || -det > errbound)
        return det;
    return orient3dadapt(pa, pb, pc, pd, permanent);
}

double insphereexact(const double* pa, const double* pb, const double* pc, const double* pd, const double* pe)
{
    const SExactDelta a(pa, pe), b(pb, pe), c(pc, pe), d(pd, pe);
    // Along the lifted column: det = dlift*|a b c| - clift*|a b d| + blift*|a c d| - alift*|b c d|,
    // the 3x3 determinants over x, y, z.
    const SExp<18432> abcd = stSum(stProduct(stDet3(a, b, c), stLift(d)), stNeg(stProduct(stDet3(a, b, d), stLift(c))));
    const SExp<18432> cdab = stSum(stProduct(stDet3(a, c, d), stLift(b)), stNeg(stProduct(stDet3(b, c, d), stLift(a))));
    // A 192-slot determinant times a 24-slot lift takes 9216 slots, and four of those 36864. That
    // is 294912 bytes for det alone, and the two halves above take as much again, so a thread that
    // can get here needs a generous stack.
    const SExp<36864> det = stSum(abcd, cdab);
    return det.c[det.n - 1];
}

// Has no first-order correction: if the exact determinant of the rounded differences stays within
// its bound and some difference lost digits, the work goes straight to insphereexact.
double insphereadapt(const double* pa, const double* pb, const double* pc, const double* pd, const double* pe,
                     double permanent)
{
    const double aex = pa[0] - pe[0], bex = pb[0] - pe[0], cex = pc[0] - pe[0], dex = pd[0] - pe[0];
    const double aey = pa[1] - pe[1], bey = pb[1] - pe[1], cey = pc[1] - pe[1], dey = pd[1] - pe[1];
    const double aez = pa[2] - pe[2], bez = pb[2] - pe[2], cez = pc[2] - pe[2], dez = pd[2] - pe[2];

    // Exact determinant of the rounded differences.
    const SExp<4> ab = stCross(aex, bey, bex, aey), bc = stCross(bex, cey, cex, bey);
    const SExp<4> cd = stCross(cex, dey, dex, cey), da = stCross(dex, aey, aex, dey);
    const SExp<4> ac = stCross(aex, cey, cex, aey), bd = stCross(bex, dey, dex, bey);
    const SExp<24> abc = stSum(stSum(stScale(bc, aez), stScale(ac, -bez)), stScale(ab, cez));
    const SExp<24> bcd = stSum(stSum(stScale(cd, bez), stScale(bd, -cez)), stScale(bc, dez));
    const SExp<24> cda = stSum(stSum(stScale(da, cez), stScale(ac, dez)), stScale(cd, aez));
    const SExp<24> dab = stSum(stSum(stScale(ab, dez), stScale(bd, aez)), stScale(da, bez));
    auto lift = [](double x, double y, double z) { return stSum(stSum(stTwoProd(x, x), stTwoProd(y, y)), stTwoProd(z, z)); };
    const SExp<576> left = stSum(stProduct(abc, lift(dex, dey, dez)), stNeg(stProduct(dab, lift(cex, cey, cez))));
    const SExp<576> right = stSum(stProduct(cda, lift(bex, bey, bez)), stNeg(stProduct(bcd, lift(aex, aey, aez))));
    const SExp<1152> fin = stSum(left, right);

    const double det = estimate(fin.n, fin.c.data());
    const double errbound = s_b.isperrboundB * permanent;
    if (det >= errbound || -det >= errbound)
        return det;

    double tail[12];
    for (int k = 0; k < 3; ++k)
    {
        vTwoDiffTail(pa[k], pe[k], pa[k] - pe[k], tail[4 * k]);
        vTwoDiffTail(pb[k], pe[k], pb[k] - pe[k], tail[4 * k + 1]);
        vTwoDiffTail(pc[k], pe[k], pc[k] - pe[k], tail[4 * k + 2]);
        vTwoDiffTail(pd[k], pe[k], pd[k] - pe[k], tail[4 * k + 3]);
    }
    bool exactDifferences = true;
    for (const double t : tail)
        exactDifferences = exactDifferences && t == 0.0;
    if (exactDifferences)
        return det;

    // Nearly cospherical with inexact differences: settle it exactly.
    return insphereexact(pa, pb, pc, pd, pe);
}

// Positive when pe lies inside the sphere through the other four, provided orient3d of those is
// positive; a negative orientation flips the sign. The unit cube's corners (0,0,1), (1,0,1),
// (0,1,1), (0,0,0) with pe at its centre give 0.75.
double insphere(const double* pa, const double* pb, const double* pc, const double* pd, const double* pe)
{
    const double aex = pa[0] - pe[0], bex = pb[0] - pe[0], cex = pc[0] - pe[0], dex = pd[0] - pe[0];
    const double aey = pa[1] - pe[1], bey = pb[1] - pe[1], cey = pc[1] - pe[1], dey = pd[1] - pe[1];
    const double aez = pa[2] - pe[2], bez = pb[2] - pe[2], cez = pc[2] - pe[2], dez = pd[2] - pe[2];

    const double aexbey = aex * bey, bexaey = bex * aey;
    const double bexcey = bex * cey, cexbey = cex * bey;
    const double cexdey = cex * dey, dexcey = dex * cey;
    const double dexaey = dex * aey, aexdey = aex * dey;
    const double aexcey = aex * cey, cexaey = cex * aey;
    const double bexdey = bex * dey, dexbey = dex * bey;
    const double ab = aexbey - bexaey, bc = bexcey - cexbey, cd = cexdey - dexcey;
    const double da = dexaey - aexdey, ac = aexcey - cexaey, bd = bexdey - dexbey;

    // The six minors are shared by these four determinants. Each is later weighted by the lift of
    // the point it leaves out: abc by dlift, bcd by alift.
    const double abc = aez * bc - bez * ac + cez * ab;
    const double bcd = bez * cd - cez * bd + dez * bc;
    const double cda = cez * da + dez * ac + aez * cd;
    const double dab = dez * ab + aez * bd + bez * da;

    const double alift = aex * aex + aey * aey + aez * aez;
    const double blift = bex * bex + bey * bey + bez * bez;
    const double clift = cex * cex + cey * cey + cez * cez;
    const double dlift = dex * dex + dey * dey + dez * dez;

    const double det = (dlift * abc - clift * dab) + (blift * cda - alift * bcd);

    const double az = std::fabs(aez), bz = std::fabs(bez), cz = std::fabs(cez), dz = std::fabs(dez);
    const double abp = std::fabs(aexbey) + std::fabs(bexaey), bcp = std::fabs(bexcey) + std::fabs(cexbey);
    const double cdp = std::fabs(cexdey) + std::fabs(dexcey), dap = std::fabs(dexaey) + std::fabs(aexdey);
    const double acp = std::fabs(aexcey) + std::fabs(cexaey), bdp = std::fabs(bexdey) + std::fabs(dexbey);
    const double permanent = (cdp * bz + bdp * cz + bcp * dz) * alift + (dap * cz + acp * dz + cdp * az) * blift +
                             (abp * dz + bdp * az + dap * bz) * clift + (bcp * az + acp * bz + abp * cz) * dlift;
    const double errbound = s_b.isperrboundA * permanent;
    if (det > errbound || -det > errbound)
        return det;
    return insphereadapt(pa, pb, pc, pd, pe, permanent);
}

// l counts as an infinite line. Same means exactly collinear, without a tolerance, and is also the
// answer when l has no length. For l = (0,0)-(1,0), the point (0,1) is Left.
CompGeom::Primitives::ESide eSide(const xy& p, const line& l)
{
    const double d = orient2d(l.stP1, l.stP2, p);
    if (d > 0)
        return CompGeom::Primitives::Left;
    if (d < 0)
        return CompGeom::Primitives::Right;
    return CompGeom::Primitives::Same;
}

bool bStraddles(const line& s, const line& l)
{
    // One end on the line and the other beside it counts as straddling, since Same differs from
    // Left and Right; both ends on the line do not.
    return eSide(s.stP1, l) != eSide(s.stP2, l);
}

CompGeom::Primitives::ELocation eInCircle(const CompGeom::Primitives::SCircle& c, const xy& p)
{
    const double cx = c.centre.x, cy = c.centre.y, r = c.radius;
    // Bottom, right and top of the circle run counterclockwise, so incircle is positive inside.
    // They are rounded sums of centre and radius, and the answer holds for the circle through
    // these rounded points. With radius 0 they coincide and the result is OnBoundary wherever p
    // lies.
    const xy a(cx, cy - r), b(cx + r, cy), d(cx, cy + r);
    const double v = incircle(a, b, d, p);
    if (v > 0)
        return CompGeom::Primitives::Inside;
    if (v < 0)
        return CompGeom::Primitives::Outside;
    return CompGeom::Primitives::OnBoundary;
}

bool OrderByDistanceToPoint::operator()(const line&, const line&) const
{
    SV_FAIL("Not Implemented Yet");
}

} // namespace CompGeom::RobustPredicates
