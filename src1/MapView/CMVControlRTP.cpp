/*
 * Passes zoom requests on to the perspective camera and redraws only when it reports a change.
 */
#include "MapView/CMVControlRTP.h"

#include "MapView/CMVBaseLayer.h"
#include "MapView/CMVSceneEx.h"

#include <utility>

namespace MapView
{
CMVControlRTP::CMVControlRTP(CMVSceneEx* scene, IMVBaseBuffer* buffer, bool flipY)
    : CMVControlRTP(scene, buffer, flipY, std::make_unique<CMVViewRTP>())
{
}

// The base needs the camera's address before m_pRtpView is built, hence the extra parameter; the
// move afterwards keeps that address valid.
CMVControlRTP::CMVControlRTP(CMVSceneEx* scene, IMVBaseBuffer* buffer, bool flipY, std::unique_ptr<CMVViewRTP> view)
    : CMVBaseControl(scene, view.get(), buffer), m_pRtpView(std::move(view))
{
    SetLayerVisible(CMVBaseLayer::LayerIdFor("CMVLayerScalingGrid"), false);
    m_pRtpView->SetFlipY(flipY);
}

// The scene must not keep a camera that is about to go.
CMVControlRTP::~CMVControlRTP()
{
    // Only the own camera is unlinked; one that replaced it stays.
    if (m_pScene->GetView() == m_pView)
        m_pScene->SetView(nullptr);
}

bool CMVControlRTP::SetZoomLevel(float z)
{
    if (m_pRtpView->SetZoomLevel(z))
        Redraw();
    return true;
}

bool CMVControlRTP::ZoomOut()
{
    const bool changed = m_pRtpView->ZoomOut();
    if (changed)
        Redraw();
    return changed;
}

bool CMVControlRTP::ZoomIn()
{
    const bool changed = m_pRtpView->ZoomIn();
    if (changed)
        Redraw();
    return changed;
}
} // namespace MapView
