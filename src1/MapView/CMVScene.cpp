/*
 * Holds the shared map state and hands it to the layers. The setters for position, velocity, spray
 * width and size return early when nothing changed, otherwise store the value and then notify the
 * layers. Attaching a view or buffer first undoes the old links on both sides, so each belongs to
 * one scene at a time. Changes to layers, size or attachments call Invalidate, while position,
 * velocity, spray width and extents do not; Render draws and clears the dirty flag.
 */
#include "MapView/CMVScene.h"

#include "MapView/CMVBaseLayer.h"
#include "MapView/CMVBaseView.h"
#include "MapView/IMVBaseBuffer.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace MapView
{
// The view and buffer outlive the scene here, so their back pointers are cleared first. Popping
// from the end destroys the layers last to first, an order that the vector's own destructor does
// not promise.
CMVScene::~CMVScene()
{
    if (m_pView)
        m_pView->SetScene(nullptr);
    if (m_pBuffer)
        m_pBuffer->SetScene(nullptr);
    while (!m_layers.empty())
        m_layers.pop_back();
}

void CMVScene::Reset()
{
    CMVBaseScene::Reset();
    forEachLayerReverse([](CMVBaseLayer& l) { l.Reset(); });
    Invalidate();
}

void CMVScene::ClearJobData()
{
    forEachLayerReverse([](CMVBaseLayer& l) { l.ClearJobData(); });
    Invalidate();
}

bool CMVScene::IsReady() const
{
    return m_pView && m_pBuffer;
}

void CMVScene::AddLayer(std::unique_ptr<CMVBaseLayer> layer)
{
    SV_ASSERT(layer!=nullptr);
    // The reference is taken before the move, which leaves the pointer null.
    CMVBaseLayer& l = *layer;
    m_layers.push_back(std::move(layer));
    l.SetScene(this);
    // Brings the new layer up to the current state. Later setter calls with unchanged values
    // return early and would not reach it.
    l.SetPosition(m_fPosX, m_fPosY);
    l.SetVelocity(m_fSpeed, m_fDirection);
    l.SetSize(m_iWidth, m_iHeight);
    Invalidate();
}

// Searches from the end, so among equal ids the last added layer wins; -1 means none.
int CMVScene::IndexOfLayer(uint32_t id) const
{
    for (int i = GetLayerCount() - 1; i >= 0; --i)
        if (m_layers[static_cast<size_t>(i)]->GetId() == id)
            return i;
    return -1;
}

CMVBaseLayer* CMVScene::FindLayer(uint32_t id, int first, int last) const
{
    // Both bounds are inclusive and clamped: with 4 layers, -2 to 9 searches 0 to 3. An empty
    // range gives null, and among equal ids the lowest index wins.
    const int from = std::max(first, 0);
    const int to = std::min(last, GetLayerCount() - 1);
    for (int i = from; i <= to; ++i)
        if (m_layers[static_cast<size_t>(i)]->GetId() == id)
            return m_layers[static_cast<size_t>(i)].get();
    return nullptr;
}

CMVBaseLayer* CMVScene::FindLayer(uint32_t id) const
{
    const int i = IndexOfLayer(id);
    return i < 0 ? nullptr : m_layers[static_cast<size_t>(i)].get();
}

void CMVScene::SetVisibleLayers(uint32_t mask)
{
    // Ids act as bit sets. Mask 6 shows the layers with ids 2 and 4 and hides the one with id 1.
    for (auto& l : m_layers)
        l->SetVisible((l->GetId() & mask) != 0);
    Invalidate();
}

void CMVScene::SetLayersVisible(uint32_t bits, bool visible)
{
    // Layers that share no bit keep their visibility, unlike in SetVisibleLayers.
    for (auto& l : m_layers)
        if (l->GetId() & bits)
            l->SetVisible(visible);
    Invalidate();
}

void CMVScene::SetAllLayersVisible(bool visible)
{
    for (auto& l : m_layers)
        l->SetVisible(visible);
    Invalidate();
}

void CMVScene::SetView(CMVBaseView* view)
{
    if (view == m_pView)
        return;
    if (m_pView)
        m_pView->SetScene(nullptr);
    m_pView = view;
    if (!view)
        return;
    // The previous scene must let go before the new link is made, because its SetView(nullptr)
    // calls SetScene(nullptr) on this same view and would wipe the new link.
    if (CMVScene* other = view->GetScene(); other && other != this)
        other->SetView(nullptr);
    view->SetScene(this);
    view->SetSize(m_iWidth, m_iHeight);
    Invalidate();
}

void CMVScene::SetBuffer(IMVBaseBuffer* buffer)
{
    if (buffer == m_pBuffer)
        return;
    if (m_pBuffer)
        m_pBuffer->SetScene(nullptr);
    m_pBuffer = buffer;
    if (!buffer)
        return;
    // Same order as in SetView: the other scene's release clears the buffer's scene, so it has to
    // come before SetScene(this).
    if (CMVScene* other = buffer->GetScene(); other && other != this)
        other->SetBuffer(nullptr);
    buffer->SetScene(this);
    Invalidate();
}

void CMVScene::SetRenderer(IMVBaseRenderer* renderer)
{
    if (renderer == m_pRenderer)
        return;
    m_pRenderer = renderer;
    if (renderer)
        Invalidate();
}

void CMVScene::Redraw()
{
    if (m_pBuffer)
        m_pBuffer->Redraw();
}

void CMVScene::SetPosition(float x, float y)
{
    if (x == m_fPosX && y == m_fPosY)
        return;
    m_fPosX = x;
    m_fPosY = y;
    forEachLayerReverse([x, y](CMVBaseLayer& l) { l.SetPosition(x, y); });
}

void CMVScene::SetVelocity(float speed, float direction)
{
    // At speed 0 the given direction is ignored and the last one kept, so the heading holds while
    // standing still.
    float d = m_fDirection;
    if (speed != 0)
    {
        constexpr double TWO_PI = 6.283185307179586;
        // Brings the angle in radians into one positive turn: 7 becomes about 0.717 and -1 about
        // 5.283. The remainder keeps the sign of the input, hence the added turn.
        double r = static_cast<double>(direction) - std::trunc(static_cast<double>(direction) / TWO_PI) * TWO_PI;
        if (r < 0)
            r += TWO_PI;
        d = static_cast<float>(r);
    }
    if (speed == m_fSpeed && d == m_fDirection)
        return;
    m_fSpeed = speed;
    m_fDirection = d;
    forEachLayerReverse([speed, d](CMVBaseLayer& l) { l.SetVelocity(speed, d); });
}

void CMVScene::SetSprayWidth(float width)
{
    if (width == m_fSprayWidth)
        return;
    m_fSprayWidth = width;
    forEachLayerReverse([width](CMVBaseLayer& l) { l.SetSprayWidth(width); });
}

void CMVScene::SetSize(int width, int height)
{
    if (width == m_iWidth && height == m_iHeight)
        return;
    m_iWidth = width;
    m_iHeight = height;
    if (m_pView)
        m_pView->SetSize(width, height);
    forEachLayerReverse([width, height](CMVBaseLayer& l) { l.SetSize(width, height); });
    Invalidate();
}

void CMVScene::SetExtents(float x0, float y0, float x1, float y1)
{
    // Any two opposite corners will do; they are sorted so that the minimum comes first.
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    m_fX0 = x0;
    m_fY0 = y0;
    m_fX1 = x1;
    m_fY1 = y1;
    m_bExtentsValid = true;
    SV_ASSERT(m_fX0<=m_fX1);
    SV_ASSERT(m_fY0<=m_fY1);
}

void CMVScene::ExpandExtentsToInclude(float x, float y)
{
    // The first point replaces whatever the box held and gives it zero size. Later points only
    // grow it: (12, -3) turns the box (0, 0)-(10, 5) into (0, -3)-(12, 5).
    if (!m_bExtentsValid)
    {
        m_bExtentsValid = true;
        m_fX0 = m_fX1 = x;
        m_fY0 = m_fY1 = y;
    }
    else
    {
        float x0 = m_fX0, y0 = m_fY0, x1 = m_fX1, y1 = m_fY1;
        bool moved = false;
        if (x < x0)
            x0 = x, moved = true;
        if (x > x1)
            x1 = x, moved = true;
        if (y < y0)
            y0 = y, moved = true;
        if (y > y1)
            y1 = y, moved = true;
        if (moved)
            SetExtents(x0, y0, x1, y1);
    }
    SV_ASSERT(m_fX0<=m_fX1);
    SV_ASSERT(m_fY0<=m_fY1);
}

void CMVScene::ClearExtents()
{
    // The box collapses onto the current position but is marked invalid, so the next included
    // point starts a new box without this position in it.
    m_fX0 = m_fX1 = m_fPosX;
    m_fY0 = m_fY1 = m_fPosY;
    m_bExtentsValid = false;
}

void CMVScene::Render()
{
    for (auto& l : m_layers)
        if (l->IsVisible())
            l->Render(m_pView, m_pRenderer);
    m_bDirty = false;
}
} // namespace MapView
