// Text forms of positions, points, segments, boxes, circles and the geometry and guidance
// enumerations, for debug streams. Each form always gives the same characters for the same value;
// the xy-based forms follow the stream's precision, the others print one decimal.
// The Qt point and segment forms are in src1/QtConfig/QtDebugOutput.h, so that this header stays
// free of Qt.
#pragma once

#include "Geodetic/CPosition.h"
#include "Guidance/CWindow.h"
#include "Guidance/CrossTrackDirection.h"
#include "Geometry/CompGeom/CompGeom_BoundingBox.h"
#include "Geometry/CompGeom/CompGeom_Intersections.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>

// A segment given as two points; printed with the stream's precision.
using xyPair = std::pair<xy, xy>;

// Enumerations of the guideline matching and sorting code, known here by their printed names.
enum EMatchKind
{
    Full = 0,
    Partial = 1,
    Reverse = 2
};

enum ESortOrder
{
    HighToLowXHighToLowY = 0,
    HighToLowXLowToHighY = 1,
    LowToHighXHighToLowY = 2,
    LowToHighXLowToHighY = 3,
    HighToLowYHighToLowX = 4,
    HighToLowYLowToHighX = 5,
    LowToHighYHighToLowX = 6,
    LowToHighYLowToHighX = 7,
    HighToLowXIgnoreY = 8,
    LowToHighXIgnoreY = 9,
    HighToLowYIgnoreX = 10,
    LowToHighYIgnoreX = 11
};

enum EStreamDirection
{
    Upstream = 0,
    Downstream = 1
};

// "(E=512.4,N=77.0  14N)": the working zone and hemisphere follow the coordinates.
std::ostream& operator<<(std::ostream& os, const CPosition::SUTMPos& p);
std::ostream& operator<<(std::ostream& os, const CPosition& p);

std::ostream& operator<<(std::ostream& os, const xy& p);
std::ostream& operator<<(std::ostream& os, const xyPair& p);

// One decimal: a pair of doubles (easting, northing), and two such points. A segment prints the
// same way as a pair of points. Inside a namespace that declares operators of its own, the pair
// forms need `using ::operator<<;`, as std::pair brings no lookup into the global namespace.
std::ostream& operator<<(std::ostream& os, const std::pair<double, double>& p);
std::ostream& operator<<(std::ostream& os, const std::pair<std::pair<double, double>, std::pair<double, double>>& p);
std::ostream& operator<<(std::ostream& os, const line& l);

std::ostream& operator<<(std::ostream& os, EMatchKind e);
std::ostream& operator<<(std::ostream& os, ESortOrder e);
std::ostream& operator<<(std::ostream& os, EStreamDirection e);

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

namespace Guidance
{
std::ostream& operator<<(std::ostream& os, const CWindow& w);
std::ostream& operator<<(std::ostream& os, CrossTrackDirection e);
} // namespace Guidance

// Base-2 digits, most significant first, padded with '0' to at least minDigits (0 counts as 1).
std::string strToBinary(uint32_t value, int minDigits);
