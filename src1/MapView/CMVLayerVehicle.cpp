/*
 * Draws the vehicle as three coloured triangles placed at its position and turned to its heading.
 * SetPosition and SetVelocity store the pose, and Render builds the world transform from it.
 * NearObjectShift, which the return-point arrow also uses, moves the symbol towards a distant
 * camera so that it does not shrink any further.
 */
#include "MapView/CMVLayerVehicle.h"

#include "MapView/CMVBaseView.h"
#include "MapView/IMVBaseRenderer.h"
#include "Tools/SvAssert.h"

namespace MapView
{
namespace
{
// The apex is raised so the three faces read as a solid from an oblique camera.
const float kArrowhead[12] = {0, -3, 2, 0, 5, 0, -5, -5, 0, 5, -5, 0};
// Indices into kArrowhead: 0 is the raised apex, 1 the tip, 2 the left and 3 the right rear
// corner.
const uint8_t kFaceLeft[3] = {0, 1, 2};
const uint8_t kFaceRight[3] = {0, 3, 1};
const uint8_t kFaceBack[3] = {0, 2, 3};
const float kLeftColour[3] = {1.0f, 0.1f, 0.1f};
const float kRightColour[3] = {0.6f, 0.0f, 0.0f};
const float kBackColour[3] = {1.0f, 1.0f, 0.0f};
constexpr float kDegreesPerRadian = 57.295779512896175f;
} // namespace

float NearObjectShift(float viewDistance)
{
    if (viewDistance <= kNearObjectDistance)
        return 0;
    // A camera 400 m away gives 0.75, which leaves 100 m between object and camera. The early
    // return also covers a distance of 0.
    return (viewDistance - kNearObjectDistance) / viewDistance;
}

uint32_t CMVLayerVehicle::LayerId()
{
    static const uint32_t s_id = CMVBaseLayer::LayerIdFor("CMVLayerVehicle");
    return s_id;
}

CMVLayerVehicle::CMVLayerVehicle(uint32_t layerId) : CMVBaseLayer("Vehicle", layerId) {}

void CMVLayerVehicle::Reset()
{
    m_afPosition[0] = m_afPosition[1] = 0;
    m_fHeading = 0;
}

void CMVLayerVehicle::SetPosition(float x, float y)
{
    m_afPosition[0] = x;
    m_afPosition[1] = y;
    Invalidate();
}

void CMVLayerVehicle::SetVelocity(float /*speed*/, float direction)
{
    // Kept in degrees because ZRotateWorld takes degrees.
    m_fHeading = direction * kDegreesPerRadian;
    Invalidate();
}

void CMVLayerVehicle::Render(CMVBaseView* view, IMVBaseRenderer* renderer)
{
    SV_ASSERT(view != __null);
    renderer->LoadProjectionMatrix(view->GetProjectionMatrix());
    renderer->LoadWorldMatrix(view->GetWorldMatrix());
    renderer->SetXYZVertexPointer(kArrowhead);
    // The vertices lie around the origin, so the translation carries the full position as well as
    // the shift. It comes before the rotation because each call applies to the matrix from the
    // right: the symbol turns about its own origin and is then moved. A heading of 0, east,
    // becomes a turn of -90 degrees, taking +y to +x.
    const float x = m_afPosition[0];
    const float y = m_afPosition[1];
    const float s = NearObjectShift(view->GetDistance());
    if (s > 0)
    {
        const MVVec3f& c = view->GetCamera();
        renderer->TranslateWorld(x + (c.x - x) * s, y + (c.y - y) * s, c.z * s);
    }
    else
        renderer->TranslateWorld(x, y);
    // The arrowhead's +y axis goes along the heading.
    renderer->ZRotateWorld(m_fHeading - 90);
    renderer->SetColor(kLeftColour);
    renderer->DrawTriangles(kFaceLeft, 3);
    renderer->SetColor(kRightColour);
    renderer->DrawTriangles(kFaceRight, 3);
    renderer->SetColor(kBackColour);
    renderer->DrawTriangles(kFaceBack, 3);
    renderer->CheckForErrors(__FILE__, __LINE__);
}
} // namespace MapView
