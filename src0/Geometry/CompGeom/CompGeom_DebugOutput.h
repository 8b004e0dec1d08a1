// Text forms of points, segments, boxes, circles and the geometry enumerations, for debug streams.
// The xy-based forms follow the stream's precision, the others print one decimal.
#pragma once

#include "Geometry/CompGeom/CompGeom_BoundingBox.h"
#include "Geometry/CompGeom/CompGeom_Intersections.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Tools/DebugOutput.h"

#include <ostream>
#include <utility>

// A segment given as two points; printed with the stream's precision.
using xyPair = std::pair<xy, xy>;

std::ostream& operator<<(std::ostream& os, const xy& p);
std::ostream& operator<<(std::ostream& os, const xyPair& p);
// One decimal, as the pair forms: a segment prints like two points.
std::ostream& operator<<(std::ostream& os, const line& l);

namespace CompGeom::Primitives
{
std::ostream& operator<<(std::ostream& os, const SBoundingBox& b);
std::ostream& operator<<(std::ostream& os, const SCircle& c);
std::ostream& operator<<(std::ostream& os, ESide e);
std::ostream& operator<<(std::ostream& os, EWhichPoint e);
std::ostream& operator<<(std::ostream& os, EQuadrant e);
} // namespace CompGeom::Primitives

namespace CompGeom::Intersections
{
std::ostream& operator<<(std::ostream& os, EIntersectionLocation e);
std::ostream& operator<<(std::ostream& os, ELineIntersection e);
std::ostream& operator<<(std::ostream& os, EIntersectionQuery e);
} // namespace CompGeom::Intersections
