/*
 * Draws the guidelines and guide circles of a job as line strips and computes the box that
 * encloses them. Render and GetDataExtents walk the same two sets through forEach and subtract the
 * same origin, so the box and the picture share one coordinate system. Render turns each object
 * into float pairs and passes them to RenderPolyline, which picks one of two ways to draw a wide
 * line. No geometry is kept between calls, so a new job or origin takes effect at the next call.
 */
#include "Reports/CMVLayerAllGuidelines.h"

#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideCircle.h"
#include "AgData/CGuidelineBase.h"
#include "Jobs/SavedJob.h"
#include "MapView/IMVBaseRenderer.h"

#include <cmath>
#include <vector>

namespace MapView
{
namespace
{
const float kOrange[3] = {0.97f, 0.58f, 0.12f};
const float kWidth = 5.0f;
// One vertex per degree. The angle formula in Render divides by a literal 360.0, so the two must
// change together.
constexpr int kCirclePoints = 360;

// Objects of one kind in a set the job may not have.
template <typename T, typename F> void forEach(const CGeoObjectSet* set, F f)
{
    if (set == nullptr)
        return;
    // The cast gives null for an object of another kind, which is then skipped.
    for (auto it = set->begin(); it != set->end(); ++it)
        if (const auto* object = dynamic_cast<const T*>(it.pclGet()))
            f(*object);
}

// Grows (or, on the first call, sets) a box.
struct SBox
{
    // Tells an empty box from one that touches 0. Without it a first point at (5, 5) would give a
    // box from 0 to 5 instead of 5 to 5.
    bool any = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    // Expects the lower corner first; the corners are not sorted here.
    void add(double x0, double y0, double x1, double y1)
    {
        if (!any)
        {
            minX = x0, minY = y0, maxX = x1, maxY = y1;
            any = true;
            return;
        }
        minX = std::min(minX, x0);
        minY = std::min(minY, y0);
        maxX = std::max(maxX, x1);
        maxY = std::max(maxY, y1);
    }
};
} // namespace

const CGeoObjectSet* CMVLayerAllGuidelines::guidelines() const
{
    // Without a job the set is null, which forEach treats as empty, so callers need no check of
    // their own.
    return m_job != nullptr ? m_job->guidelines() : nullptr;
}

const CGeoObjectSet* CMVLayerAllGuidelines::guideCircles() const
{
    return m_job != nullptr ? m_job->guideCircles() : nullptr;
}

uint32_t CMVLayerAllGuidelines::LayerId()
{
    // Worked out on the first call and the same from then on.
    static const uint32_t s_id = CMVBaseLayer::LayerIdFor("CMVLayerAllGuidelines");
    return s_id;
}

CMVLayerAllGuidelines::CMVLayerAllGuidelines(uint32_t layerId) : CMVBaseLayer("AllGuidelines", layerId) {}

void CMVLayerAllGuidelines::SetOrigin(double x, double y)
{
    m_dOriginX = x;
    m_dOriginY = y;
}

void CMVLayerAllGuidelines::Render(CMVBaseView* view, IMVBaseRenderer* renderer)
{
    if (!renderer)
        return;
    // One buffer serves all objects; clear() keeps its capacity, so later objects seldom allocate.
    std::vector<float> xy;
    forEach<CGuidelineBase>(guidelines(),
                            [&](const CGuidelineBase& line)
                            {
                                xy.clear();
                                xy.reserve(2 * line.size());
                                for (const CPosition& p : line)
                                {
                                    // Subtract in double, then narrow. Near 5,400,000 a float
                                    // moves in steps of 0.5, so a northing of 5,400,000.3 would
                                    // lose its fraction; relative to an origin of 5,400,000 the
                                    // 0.3 survives.
                                    xy.push_back(static_cast<float>(p.dGetEasting() - m_dOriginX));
                                    xy.push_back(static_cast<float>(p.dGetNorthing() - m_dOriginY));
                                }
                                // A single stored point has no line to draw.
                                if (xy.size() >= 4)
                                    RenderPolyline(view, renderer, kOrange, kWidth, static_cast<int>(xy.size() / 2),
                                                   xy.data());
                            });
    forEach<CGuideCircle>(guideCircles(),
                          [&](const CGuideCircle& circle)
                          {
                              const double cx = circle.stGetCenterXY().x - m_dOriginX;
                              const double cy = circle.stGetCenterXY().y - m_dOriginY;
                              const double r = circle.dGetRadius();
                              xy.clear();
                              xy.reserve(2 * (kCirclePoints + 1));
                              for (int i = 0; i < kCirclePoints; ++i)
                              {
                                  // Degrees to radians: i = 90 gives 180 * pi / 360, a quarter
                                  // turn.
                                  const double a = (2 * i) * 3.141592653589793 / 360.0;
                                  xy.push_back(static_cast<float>(cx + std::cos(a) * r));
                                  xy.push_back(static_cast<float>(cy + std::sin(a) * r));
                              }
                              // The strip does not close itself. Copying the first vertex ends it
                              // exactly where it began, making 361 points.
                              xy.push_back(xy[0]);
                              xy.push_back(xy[1]);
                              RenderPolyline(view, renderer, kOrange, kWidth, kCirclePoints + 1, xy.data());
                          });
    // RenderPolyline leaves its width set in the renderer, so it is put back to 1 for whatever
    // draws next.
    renderer->SetLineWidth(1.0f);
    renderer->CheckForErrors(__FILE__, __LINE__);
}

// The count is in points, so xy must hold twice as many floats and stay alive until the draw call
// returns.
void CMVLayerAllGuidelines::RenderPolyline(CMVBaseView* view, IMVBaseRenderer* renderer, const float* rgb,
                                           float width, int count, const float* xy)
{
    m_frame.SetView(view);
    renderer->SetColor(rgb);
    // A false result sends the line to the frame's DrawWideLine, which gets the width as an
    // argument instead.
    if (renderer->SetLineWidth(width))
    {
        m_frame.Load(renderer, true);
        renderer->SetXYVertexPointer(xy);
        renderer->DrawLineStrip(0, count);
    }
    else
        m_frame.DrawWideLine(renderer, xy, count, false, width);
}

void CMVLayerAllGuidelines::GetDataExtents(double& minX, double& minY, double& maxX, double& maxY) const
{
    SBox box;
    forEach<CGuidelineBase>(guidelines(),
                            [&](const CGuidelineBase& line)
                            {
                                for (const CPosition& p : line)
                                {
                                    const double x = p.dGetEasting() - m_dOriginX;
                                    const double y = p.dGetNorthing() - m_dOriginY;
                                    box.add(x, y, x, y);
                                }
                            });
    forEach<CGuideCircle>(guideCircles(),
                          [&](const CGuideCircle& circle)
                          {
                              const double cx = circle.stGetCenterXY().x - m_dOriginX;
                              const double cy = circle.stGetCenterXY().y - m_dOriginY;
                              const double r = circle.dGetRadius();
                              // The box around a circle is its centre plus and minus the radius:
                              // centre (10, 20) with radius 5 spans 5 to 15 and 15 to 25.
                              box.add(cx - r, cy - r, cx + r, cy + r);
                          });
    minX = box.minX;
    minY = box.minY;
    maxX = box.maxX;
    maxY = box.maxY;
}
} // namespace MapView
