/*
 * Sorts guide lines into three sets by swath offset and draws each set in its own colour and
 * width. AddGuideline copies a line into its set, and the clearing methods all empty every set
 * through clear. Both Render overloads prepare m_frame before draw, which passes the sets one by
 * one to renderPolylines. Within a set, lines and counts run in parallel.
 */
#include "MapView/CMVLayerGuideline.h"

#include "MapView/IMVBaseRenderer.h"
#include "Tools/SvAssert.h"

namespace MapView
{
namespace
{
const float kCurrentColour[3] = {0.97f, 0.58f, 0.12f};
const float kNeighbourColour[3] = {0.2f, 0.125f, 0.0f};
const float kOtherColour[3] = {0.1f, 0.25f, 0.1f};
} // namespace

uint32_t CMVLayerGuideline::LayerId()
{
    static const uint32_t s_id = CMVBaseLayer::LayerIdFor("CMVLayerGuideline");
    return s_id;
}

CMVLayerGuideline::ESet CMVLayerGuideline::SetForOffset(int swathOffset)
{
    // The result is used directly as an index into m_sets, so the enum values must stay within 0
    // to 2. Offsets of 2 or -5 both land in Others.
    if (swathOffset == 0)
        return Current;
    if (swathOffset == -1 || swathOffset == 1)
        return Neighbours;
    return Others;
}

CMVLayerGuideline::CMVLayerGuideline(uint32_t layerId) : CMVBaseLayer("Guideline", layerId) {}

void CMVLayerGuideline::clear()
{
    for (SSet& set : m_sets)
    {
        set.lines.clear();
        set.counts.clear();
    }
    Invalidate();
}

void CMVLayerGuideline::AddGuideline(int swathOffset, const std::vector<float>& polyline)
{
    // Halving drops an unpaired last value: 7 floats give 3 points, and only 6 floats are copied.
    // Fewer than two points make no line, so the call then changes nothing.
    const int count = static_cast<int>(polyline.size() / 2);
    if (count < 2)
        return;
    SSet& set = m_sets[SetForOffset(swathOffset)];
    set.lines.push_back(std::make_unique<std::vector<float>>(polyline.begin(), polyline.begin() + 2 * count));
    set.counts.push_back(count);
    Invalidate();
}

void CMVLayerGuideline::Render(CMVBaseView* view, IMVBaseRenderer* renderer)
{
    m_frame.SetView(view);
    draw(renderer);
}

void CMVLayerGuideline::Render(IMVBaseRenderer* renderer, int dw, int dh, float sx, float sy, float sw, float sh)
{
    // When the frame rejects the page rectangle, nothing is drawn.
    if (!m_frame.SetPage(dw, dh, sx, sy, sw, sh))
        return;
    draw(renderer);
}

void CMVLayerGuideline::draw(IMVBaseRenderer* renderer)
{
    // A scene without a buffer renders with no renderer.
    if (!renderer)
        return;
    renderPolylines(renderer, kOtherColour, 2, m_sets[Others]);
    renderPolylines(renderer, kNeighbourColour, 3, m_sets[Neighbours]);
    renderPolylines(renderer, kCurrentColour, 4, m_sets[Current]);
    renderer->SetLineWidth(1);
    renderer->CheckForErrors(__FILE__, __LINE__);
}

void CMVLayerGuideline::renderPolylines(IMVBaseRenderer* renderer, const float* colour, float width, const SSet& set)
{
    if (set.lines.empty())
        return;
    renderer->SetColor(colour);
    // If the renderer does not take the width, the lines below go through DrawWideLine, with false
    // because a guide is open, unlike a boundary ring.
    if (renderer->SetLineWidth(width))
    {
        m_frame.Load(renderer, true);
        for (size_t i = 0; i < set.lines.size(); ++i)
        {
            renderer->SetXYVertexPointer(set.lines[i]->data());
            renderer->DrawLineStrip(0, set.counts[i]);
        }
        return;
    }
    for (size_t i = 0; i < set.lines.size(); ++i)
        m_frame.DrawWideLine(renderer, set.lines[i]->data(), set.counts[i], false, width);
}
} // namespace MapView
