// Clipping of guide lines to the guidance window: only the visible pieces are drawn and searched.
#pragma once

#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Geometry/Guide/CWindow.h"

#include <vector>

namespace Guidance
{

using CSegmentList = std::vector<line>;

// Appends a-b unless it repeats the last segment of the list exactly.
void vAppendSegment(const xy& a, const xy& b, CSegmentList& list);

// The crossings of l (the infinite line through it when bInfinite) with the edges A-B, B-C, C-D
// and D-A in that order, at most two. A crossing at a corner is found on both of its edges.
int iWindowIntersections(const line& l, bool bInfinite, const CWindow& w, xy astOut[2]);
int iWindowIntersections(const line& l, bool bInfinite, const xy astCorners[4], xy astOut[2]);

// Appends the part of l that lies in the window, as one segment; with bInfinite l stands for the
// whole line through its ends. Nothing when it misses the window.
void vGetGuideSegments(const CWindow& w, const line& l, bool bInfinite, CSegmentList& list);

} // namespace Guidance
