/*
 * Draws the boom as one quad per section, filled while the section's reported status bit is on and
 * outlined in black otherwise. Section lines, status and aft distances arrive through separate
 * setters that store a copy and ask for a redraw. Render brings them together by index: section i
 * uses four floats of m_lines, m_afts[i] and status bit i.
 */
#include "MapView/CMVLayerSpreaderBoom.h"

#include "MapView/CMVBaseView.h"
#include "MapView/IMVBaseRenderer.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cmath>

namespace MapView
{
namespace
{
const float kOnFill[3] = {1.0f, 1.0f, 1.0f};
const float kOnOutline[3] = {0.5f, 0.5f, 0.5f};
const float kOffOutline[3] = {0.0f, 0.0f, 0.0f};
constexpr float kSectionDepth = 2.0f;
} // namespace

uint32_t CMVLayerSpreaderBoom::LayerId()
{
    static const uint32_t s_id = CMVBaseLayer::LayerIdFor("CMVLayerSpreaderBoom");
    return s_id;
}

CMVLayerSpreaderBoom::CMVLayerSpreaderBoom(uint32_t layerId) : CMVBaseLayer("SpreaderBoom", layerId) {}

void CMVLayerSpreaderBoom::Reset()
{
    m_bHaveSections = false;
    m_lines.clear();
    m_status.reset(false);
}

void CMVLayerSpreaderBoom::SetSections(const std::vector<float>& lines, const SwathManager::SectionsStatus& reported,
                                       const SwathManager::SectionsStatus& /*applied*/)
{
    m_lines = lines;
    m_status = reported;
    // A section takes four floats, two XY ends, so fewer than four hold nothing to draw.
    m_bHaveSections = lines.size() > 3;
    Invalidate();
}

void CMVLayerSpreaderBoom::SetSectionStatus(const SwathManager::SectionsStatus& reported)
{
    m_status = reported;
    Invalidate();
}

void CMVLayerSpreaderBoom::SetSectionAfts(const std::vector<float>& afts)
{
    m_afts = afts;
    Invalidate();
}

// For p1 (0, 0), p2 (3, 0), w = 2 and a = 1 the left normal is (0, 1), left is 1 and right is 2,
// so the corners are (0, 1), (0, -2), (3, -2) and (3, 1). With a = -0.5, left shrinks to 0.5 and
// right stays 1.
bool CMVLayerSpreaderBoom::SectionQuad(const float p1[2], const float p2[2], float w, float a, float quad[8])
{
    const double dx = static_cast<double>(p2[0]) - p1[0];
    const double dy = static_cast<double>(p2[1]) - p1[1];
    const double length = std::hypot(dx, dy);
    // Keeps the normal below from being divided by a zero or tiny length.
    if (length <= 0.001)
        return false;
    const double nx = -dy / length;
    const double ny = dx / length;
    const double left = w / 2.0 + std::min(a, 0.0f);
    const double right = w / 2.0 + std::max(a, 0.0f);
    quad[0] = static_cast<float>(p1[0] + left * nx);
    quad[1] = static_cast<float>(p1[1] + left * ny);
    quad[2] = static_cast<float>(p1[0] - right * nx);
    quad[3] = static_cast<float>(p1[1] - right * ny);
    quad[4] = static_cast<float>(p2[0] - right * nx);
    quad[5] = static_cast<float>(p2[1] - right * ny);
    quad[6] = static_cast<float>(p2[0] + left * nx);
    quad[7] = static_cast<float>(p2[1] + left * ny);
    return true;
}

void CMVLayerSpreaderBoom::Render(CMVBaseView* view, IMVBaseRenderer* renderer)
{
    SV_ASSERT(view != __null);
    if (!m_bHaveSections)
        return;
    const size_t n = m_lines.size() / 4;
    // The aft distances may come before the sections or for another number of them: missing ones
    // count as 0 and surplus ones are dropped, which keeps m_afts[i] in range.
    m_afts.resize(n, 0.0f);
    renderer->LoadWorldMatrix(view->GetWorldMatrix());
    renderer->LoadProjectionMatrix(view->GetProjectionMatrix());
    // Set once for all sections: the loop refills this array before each draw. It has to outlive
    // the call that sets it, hence a member.
    renderer->SetXYZVertexPointer(m_afQuad);
    for (size_t i = 0; i < n; ++i)
    {
        float quad[8];
        if (!SectionQuad(&m_lines[4 * i], &m_lines[4 * i + 2], kSectionDepth, m_afts[i], quad))
            continue;
        for (int k = 0; k < 4; ++k)
        {
            m_afQuad[3 * k] = quad[2 * k];
            m_afQuad[3 * k + 1] = quad[2 * k + 1];
            m_afQuad[3 * k + 2] = 0;
        }
        // The fill goes first so that the outline is drawn over its edge.
        if (m_status.getBit(static_cast<unsigned>(i)))
        {
            renderer->SetColor(kOnFill);
            renderer->DrawTriangleFan(0, 4);
            renderer->SetColor(kOnOutline);
        }
        else
            renderer->SetColor(kOffOutline);
        renderer->DrawLineLoop(0, 4);
    }
    renderer->CheckForErrors(__FILE__, __LINE__);
}
} // namespace MapView
