/*
 * Draws ticks and letters from one shared vertex array, moving each glyph into place with a world
 * translation. Render turns the view's yaw and field of view into a horizontal position for north,
 * then steps round the full circle from there. It makes three passes, for small ticks, large ticks
 * and letters, and skips glyphs beyond the visible range. Positions are screen fractions in the
 * overlay projection, with u growing to the left.
 */
#include "MapView/CMVLayerCompass.h"

#include "MapView/CMVBaseView.h"
#include "MapView/CMVDrawFrame.h"
#include "MapView/IMVBaseRenderer.h"
#include "Tools/SvAssert.h"

#include <cmath>

namespace MapView
{
namespace
{
const float kSmallTick[3] = {0.1f, 0.2f, 0.5f};
const float kLargeTick[3] = {0.1f, 0.0f, 0.0f};

// Offsets in screen fractions: +x is drawn to the left and +y downwards, so the glyphs are upright.
const float kGlyphs[2 * CMVLayerCompass::kVertexCount] = {
    // large tick, small tick
    -0.01f, 0, 0, -0.03f, 0.01f, 0, -0.005f, 0, 0, -0.025f, 0.005f, 0,
    // N
    0.0175f, -0.03f, 0.0175f, 0.03f, 0.0075f, 0.03f, 0.0075f, -0.03f,
    -0.0075f, -0.03f, -0.0075f, 0.03f, -0.0175f, 0.03f, -0.0175f, -0.03f,
    0.0075f, -0.03f, 0.0075f, -0.01f, -0.0075f, 0.03f, -0.0075f, 0.01f,
    // E
    0.01375f, -0.03225f, 0.01375f, 0.02975f, 0.00625f, 0.02975f, 0.00625f, -0.03225f,
    0.00625f, -0.03225f, 0.00625f, -0.02075f, -0.01375f, -0.02075f, -0.01375f, -0.03225f,
    0.00625f, 0.02975f, 0.00625f, 0.01825f, -0.01375f, 0.01825f, -0.01375f, 0.02975f,
    0.00625f, -0.00575f, 0.00625f, 0.00575f, -0.00875f, 0.00575f, -0.00875f, -0.00575f,
    // S
    0.005f, -0.02825f, 0.015f, -0.01775f, -0.015f, -0.01775f, -0.015f, -0.02825f,
    0.015f, 0.02825f, 0.015f, 0.01775f, -0.015f, 0.01775f, -0.005f, 0.02825f,
    0.005f, -0.00525f, 0.005f, 0.00525f, -0.005f, 0.00525f, -0.005f, -0.00525f,
    0.015f, -0.01775f, 0.015f, -0.00525f, 0.005f, 0.00525f, 0.005f, -0.01775f,
    -0.005f, 0.01775f, -0.005f, -0.00525f, -0.015f, 0.00525f, -0.015f, 0.01775f,
    // W
    0.03f, -0.03f, 0.01f, 0.03f, 0.01f, 0, 0.02f, -0.03f,
    -0.02f, -0.03f, -0.01f, 0, -0.01f, 0.03f, -0.03f, -0.03f,
    -0.01f, 0, -0.01f, 0.03f, 0, 0.01f, 0, -0.02f,
    0, -0.02f, 0, 0.01f, 0.01f, 0.03f, 0.01f, 0,
};

struct SLetter
{
    int first;   // first vertex of its first stroke
    int strokes; // of four vertices each
};
// Each entry starts where the previous one ends: N takes 3 strokes of 4 vertices from 6, so E
// starts at 18, and W ends at 54 + 16 = 70, which is kVertexCount. Changing a glyph's strokes
// shifts every later start.
const SLetter kLetters[4] = {{6, 3}, {18, 4}, {34, 5}, {54, 4}}; // N, E, S, W
} // namespace

uint32_t CMVLayerCompass::LayerId()
{
    static const uint32_t s_id = CMVBaseLayer::LayerIdFor("CMVLayerCompass");
    return s_id;
}

CMVLayerCompass::CMVLayerCompass(uint32_t layerId) : CMVBaseLayer("Compass", layerId)
{
    for (int i = 0; i < 2 * kVertexCount; ++i)
        m_afGlyphs[i] = kGlyphs[i];
}

void CMVLayerCompass::drawAt(IMVBaseRenderer* renderer, float u, float v)
{
    // The identity is loaded first so that the offset of the previous glyph does not add to this
    // one.
    renderer->LoadWorldIdentity();
    renderer->TranslateWorld(u, v);
}

void CMVLayerCompass::Render(CMVBaseView* view, IMVBaseRenderer* renderer)
{
    SV_ASSERT(view != nullptr);
    if (!renderer)
        return;
    const float h = view->GetHorizon();
    if (h < 0)
        return;
    const float v = 0.5f * h / view->GetHeight();
    CMVDrawFrame::OverlayProjection(view->GetFlipY(), m_afProjection);
    renderer->LoadProjectionMatrix(m_afProjection);
    renderer->SetXYVertexPointer(m_afGlyphs);

    // Here s is the screen fraction per radian and q that of a quarter turn. With a field of view
    // of 45 degrees, s is about 0.637 and q is 1, so a full turn is 4 screens wide; at yaw 0 north
    // sits in the middle, at 0.5.
    const float s = 0.5f / static_cast<float>(view->GetFovy() * M_PI / 180.0);
    const float uNorth = 0.5f - view->GetYaw() * s;
    const float q = s * static_cast<float>(M_PI / 2);
    // Positions left of the screen wrap round by a full turn.
    auto wrap = [q](float u) { return u < -0.1f ? u + 4 * q : u; };

    renderer->SetColor(kSmallTick);
    float u = uNorth;
    for (int i = 0; i < 24; ++i)
    {
        // The limits of -0.1 and 1.1 leave a margin wider than any glyph's half width, so a glyph
        // crossing the screen's edge is still drawn.
        if (u <= 1.1f)
        {
            drawAt(renderer, u, v);
            renderer->DrawTriangles(3, 3);
        }
        // With q = 1 and north at 0.5, the fourth step reaches -0.167 and wraps to 3.833, which is
        // skipped until the steps come back below 1.1.
        u = wrap(u - q / 6);
    }
    renderer->SetColor(kLargeTick);
    u = uNorth;
    for (int i = 0; i < 8; ++i)
    {
        if (u <= 1.1f)
        {
            drawAt(renderer, u, v);
            renderer->DrawTriangles(0, 3);
        }
        u = wrap(u - q / 2);
    }
    u = wrap(uNorth);
    for (int letter = 0; letter < 4; ++letter)
    {
        if (letter > 0)
            u = wrap(u - q);
        if (u > 1.1f)
            continue;
        // With y pointing down, subtracting 0.1 lifts the letters above the ticks.
        drawAt(renderer, u, v - 0.1f);
        for (int k = 0; k < kLetters[letter].strokes; ++k)
            renderer->DrawTriangleFan(kLetters[letter].first + 4 * k, 4);
    }
    renderer->CheckForErrors(__FILE__, __LINE__);
}
} // namespace MapView
