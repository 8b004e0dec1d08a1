// Adaptive-precision orientation, in-circle and in-sphere predicates (Shewchuk's published method): a plain
// floating-point evaluation, and exact expansion arithmetic only when the result lies within the
// proven error bound. The result's sign is exact for finite input; its magnitude approximates the
// determinant. Points are passed as pointers to two (2-D) or three (3-D) consecutive coordinates (an
// xy by its address).
#pragma once

#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"

namespace CompGeom::RobustPredicates
{

int exactinit();

// Positive when pa, pb, pc run counterclockwise (pc left of pa to pb), 0 when collinear.
double orient2d(const double* pa, const double* pb, const double* pc);
double orient2dadapt(const double* pa, const double* pb, const double* pc, double detsum);
double orient2dexact(const double* pa, const double* pb, const double* pc);

// Positive when pd lies inside the circle through the counterclockwise pa, pb, pc; 0 on it.
double incircle(const double* pa, const double* pb, const double* pc, const double* pd);
double incircleadapt(const double* pa, const double* pb, const double* pc, const double* pd, double permanent);
double incircleexact(const double* pa, const double* pb, const double* pc, const double* pd);

// Positive when pd lies below the plane through pa, pb, pc, those seen counterclockwise from above;
// 0 when the four are coplanar.
double orient3d(const double* pa, const double* pb, const double* pc, const double* pd);
double orient3dadapt(const double* pa, const double* pb, const double* pc, const double* pd, double permanent);
double orient3dexact(const double* pa, const double* pb, const double* pc, const double* pd);

// Positive when pe lies inside the sphere through pa, pb, pc, pd, those positively oriented
// (orient3d(pa, pb, pc, pd) > 0); 0 when the five are cospherical.
double insphere(const double* pa, const double* pb, const double* pc, const double* pd, const double* pe);
double insphereadapt(const double* pa, const double* pb, const double* pc, const double* pd, const double* pe,
                     double permanent);
double insphereexact(const double* pa, const double* pb, const double* pc, const double* pd, const double* pe);

// Expansion arithmetic (components in increasing magnitude, zeros removed).
int fast_expansion_sum_zeroelim(int elen, const double* e, int flen, const double* f, double* h);
int scale_expansion_zeroelim(int elen, const double* e, double b, double* h);
double estimate(int elen, const double* e);

inline double orient2d(const xy& a, const xy& b, const xy& c)
{
    return orient2d(&a.x, &b.x, &c.x);
}

inline double incircle(const xy& a, const xy& b, const xy& c, const xy& d)
{
    return incircle(&a.x, &b.x, &c.x, &d.x);
}

// Exact side of p relative to the directed line l.
CompGeom::Primitives::ESide eSide(const xy& p, const line& l);
// The two ends of s lie on different sides of l (on the line counts as a side of its own).
bool bStraddles(const line& s, const line& l);
CompGeom::Primitives::ELocation eInCircle(const CompGeom::Primitives::SCircle& c, const xy& p);

struct OrderByDistanceToPoint
{
    [[noreturn]] bool operator()(const line& a, const line& b) const;
};

} // namespace CompGeom::RobustPredicates
