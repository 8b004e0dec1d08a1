// Debug text forms of Qt points and segments, beside those of the core geometry types in
// Geometry/CompGeom/CompGeom_DebugOutput.h, which knows no Qt. One decimal, like the position forms.
#pragma once

#include "Tools/CTString.h"

#include <QLineF>
#include <QPointF>

#include <ostream>

inline std::ostream& operator<<(std::ostream& os, const QPointF& p)
{
    return os << CTString::format("(E=%.1f,N=%.1f)", static_cast<double>(p.x()), static_cast<double>(p.y()));
}

inline std::ostream& operator<<(std::ostream& os, const QLineF& l)
{
    return os << "[" << l.p1() << "," << l.p2() << "]";
}
