/*
 * Ties one widget's view, output buffer and layer mask to a scene. Activate pushes all three into
 * the scene and then draws, and Deactivate takes the view and buffer out again. Layer changes are
 * merged into the mask first and sent on from there, while painting, geometry and render delay go
 * straight to the buffer.
 */
#include "MapView/CMVBaseControl.h"

#include "MapView/CMVBaseView.h"
#include "MapView/CMVSceneEx.h"
#include "MapView/IMVBaseBuffer.h"
#include "Tools/SvAssert.h"

namespace MapView
{
CMVBaseControl::CMVBaseControl(CMVSceneEx* scene, CMVBaseView* view, IMVBaseBuffer* buffer)
    : m_pScene(scene), m_pView(view), m_pBuffer(buffer)
{
    SV_ASSERT(scene!=__null);
    SV_ASSERT(view!=__null);
    SV_ASSERT(buffer!=__null);
}

void CMVBaseControl::Activate()
{
    m_pScene->SetView(m_pView);
    m_pScene->SetBuffer(m_pBuffer);
    m_pScene->SetVisibleLayers(m_uiLayerMask);
    // ForceUpdate recomputes the camera without marking the scene dirty, hence the separate
    // Invalidate before the redraw.
    m_pView->ForceUpdate();
    m_pScene->Invalidate();
    m_pScene->Redraw();
}

void CMVBaseControl::Deactivate()
{
    m_pScene->SetView(nullptr);
    m_pScene->SetBuffer(nullptr);
    m_pBuffer->Suspend();
}

void CMVBaseControl::SetLayerVisible(uint32_t bits, bool visible)
{
    if (visible)
        m_uiLayerMask |= bits;
    else
        m_uiLayerMask &= ~bits;
    m_pScene->SetVisibleLayers(m_uiLayerMask);
}

void CMVBaseControl::SetAllLayersVisible(bool visible)
{
    SetLayerVisible(0xFFFFFFFFU, visible);
}

// With bits 0b0110 and mask 0b0011, true gives 0b0010 (shown) and false gives 0b0100 (hidden).
uint32_t CMVBaseControl::GetLayers(uint32_t bits, bool visible) const
{
    return visible ? (bits & m_uiLayerMask) : (bits & ~m_uiLayerMask);
}

void CMVBaseControl::Redraw()
{
    m_pScene->Redraw();
}

void CMVBaseControl::Paint()
{
    m_pBuffer->Paint();
}

void CMVBaseControl::Resize()
{
    m_pBuffer->UpdateGeometry();
}

void CMVBaseControl::SetDelayInRenderLoop(int ms)
{
    m_pBuffer->SetDelayInRenderLoop(ms);
}

int CMVBaseControl::GetDelayInRenderLoop() const
{
    return m_pBuffer->GetDelayInRenderLoop();
}
} // namespace MapView
