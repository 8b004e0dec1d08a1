// Tolerance comparers: every tolerant geometric test takes one by const reference, so one algorithm
// serves exact and tolerant callers. All tolerances are absolute.
#pragma once

#include "Geometry/CompGeom/CompGeom_Primitives.h"

class doubleComparer
{
public:
    virtual ~doubleComparer() = default;

    virtual bool equal(double a, double b) const = 0;
    virtual int compare(double a, double b) const;
    virtual bool greater(double a, double b) const { return compare(a, b) > 0; }
    virtual bool less(double a, double b) const { return compare(a, b) < 0; }
    virtual bool greaterOrEqual(double a, double b) const { return compare(a, b) >= 0; }
    virtual bool lessOrEqual(double a, double b) const { return compare(a, b) <= 0; }

    virtual bool equal(const xy& a, const xy& b) const = 0;
    virtual int compare(const xy& a, const xy& b) const;
    virtual bool greater(const xy& a, const xy& b) const { return compare(a, b) > 0; }
    virtual bool less(const xy& a, const xy& b) const { return compare(a, b) < 0; }
    virtual bool greaterOrEqual(const xy& a, const xy& b) const { return compare(a, b) >= 0; }
    virtual bool lessOrEqual(const xy& a, const xy& b) const { return compare(a, b) <= 0; }

    // For a plain epsilon comparer twice its tolerance, 0 for any other: geometry farther apart
    // than this along an axis is apart for every tolerant test, which lets searches skip it
    // without asking them.
    double clearMargin() const { return m_clearMargin; }

protected:
    doubleComparer() = default;
    explicit doubleComparer(double clearMargin) : m_clearMargin(clearMargin) {}
    doubleComparer(const doubleComparer&) = default;
    doubleComparer& operator=(const doubleComparer&) = delete;

private:
    double m_clearMargin = 0.0;
};

// Final: the tree's clear-margin shortcuts recognise it by its exact type, and its own calls to
// equal need no dispatch. Defined here so that calls the compiler can bind to this class inline:
// the tolerant tests ask these in their innermost loops.
class epsilonDoubleComparer final : public doubleComparer
{
public:
    explicit epsilonDoubleComparer(double dEpsilon) : doubleComparer(2.0 * dEpsilon), epsilon(dEpsilon) {}

    bool equal(double a, double b) const override
    {
        // Written so that a NaN operand fails both branches.
        const double d = a - b;
        if (d >= 0)
            return d <= epsilon;
        if (d < 0)
            return -d <= epsilon;
        return false;
    }
    int compare(double a, double b) const override
    {
        if (equal(a, b))
            return 0;
        return a < b ? -1 : 1;
    }
    bool greater(double a, double b) const override { return compare(a, b) > 0; }
    bool less(double a, double b) const override { return compare(a, b) < 0; }
    bool greaterOrEqual(double a, double b) const override { return compare(a, b) >= 0; }
    bool lessOrEqual(double a, double b) const override { return compare(a, b) <= 0; }
    bool equal(const xy& a, const xy& b) const override { return equal(a.x, b.x) && equal(a.y, b.y); }
    int compare(const xy& a, const xy& b) const override
    {
        if (!equal(a.x, b.x))
            return a.x < b.x ? -1 : 1;
        if (equal(a.y, b.y))
            return 0;
        return a.y < b.y ? -1 : 1;
    }
    bool greater(const xy& a, const xy& b) const override { return compare(a, b) > 0; }
    bool less(const xy& a, const xy& b) const override { return compare(a, b) < 0; }
    bool greaterOrEqual(const xy& a, const xy& b) const override { return compare(a, b) >= 0; }
    bool lessOrEqual(const xy& a, const xy& b) const override { return compare(a, b) <= 0; }

    const double epsilon;
};

// The shared 1e-6 comparer of the applied polylines, the quadtree and the polygon operations.
const doubleComparer& defaultDoubleComparer();
