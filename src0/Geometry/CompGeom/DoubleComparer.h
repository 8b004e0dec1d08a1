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

protected:
    doubleComparer() = default;
    doubleComparer(const doubleComparer&) = default;
    doubleComparer& operator=(const doubleComparer&) = delete;
};

// Final: the tree's clear-margin shortcuts recognise it by its exact type, and its own calls to
// equal need no dispatch.
class epsilonDoubleComparer final : public doubleComparer
{
public:
    explicit epsilonDoubleComparer(double dEpsilon) : epsilon(dEpsilon) {}

    bool equal(double a, double b) const override;
    int compare(double a, double b) const override;
    bool equal(const xy& a, const xy& b) const override;
    int compare(const xy& a, const xy& b) const override;

    const double epsilon;
};

// The shared 1e-6 comparer of the applied polylines, the quadtree and the polygon operations.
const doubleComparer& defaultDoubleComparer();
