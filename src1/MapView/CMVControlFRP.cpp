/*
 * Passes pan, centre and zoom requests on to the plan camera. The camera's answer tells whether
 * anything changed; redrawIf redraws only then and returns that answer to the caller.
 */
#include "MapView/CMVControlFRP.h"

#include "MapView/CMVBaseLayer.h"
#include "MapView/CMVSceneEx.h"

#include <utility>

namespace MapView
{
CMVControlFRP::CMVControlFRP(CMVSceneEx* scene, IMVBaseBuffer* buffer, bool flipY)
    : CMVControlFRP(scene, buffer, flipY, std::make_unique<CMVViewFRP>())
{
}

// The base class is built before m_pFrpView exists, so the camera arrives as a parameter: the base
// takes the raw pointer first, then ownership moves to the member and the address stays the same.
CMVControlFRP::CMVControlFRP(CMVSceneEx* scene, IMVBaseBuffer* buffer, bool flipY, std::unique_ptr<CMVViewFRP> view)
    : CMVBaseControl(scene, view.get(), buffer), m_pFrpView(std::move(view))
{
    for (const char* layer : {"CMVLayerCompass", "CMVLayerFadingGrid", "CMVLayerHorizon", "CMVLayerR2PVector",
                              "CMVLayerR2PShadow", "CMVLayerSpreaderBoom"})
        SetLayerVisible(CMVBaseLayer::LayerIdFor(layer), false);
    m_pFrpView->SetFlipY(flipY);
}

// The scene must not keep a camera that is about to go.
CMVControlFRP::~CMVControlFRP()
{
    // A different camera set on the scene in the meantime is left alone. The own one is still
    // alive here, as members are destroyed after this body.
    if (m_pScene->GetView() == m_pView)
        m_pScene->SetView(nullptr);
}

bool CMVControlFRP::redrawIf(bool changed)
{
    if (changed)
        Redraw();
    return changed;
}

bool CMVControlFRP::PanRight()
{
    return redrawIf(m_pFrpView->PanRight());
}
bool CMVControlFRP::PanLeft()
{
    return redrawIf(m_pFrpView->PanLeft());
}
bool CMVControlFRP::PanDown()
{
    return redrawIf(m_pFrpView->PanDown());
}
bool CMVControlFRP::PanUp()
{
    return redrawIf(m_pFrpView->PanUp());
}
bool CMVControlFRP::Pan(float dx, float dy)
{
    return redrawIf(m_pFrpView->Pan(dx, dy));
}
bool CMVControlFRP::SetCentre(float x, float y)
{
    return redrawIf(m_pFrpView->SetCentre(x, y));
}
bool CMVControlFRP::ResetView()
{
    return redrawIf(m_pFrpView->ResetView());
}
bool CMVControlFRP::SetZoomLevel(float z)
{
    return redrawIf(m_pFrpView->SetZoomLevel(z));
}
bool CMVControlFRP::ZoomOut()
{
    return redrawIf(m_pFrpView->ZoomOut());
}
bool CMVControlFRP::ZoomIn()
{
    return redrawIf(m_pFrpView->ZoomIn());
}
} // namespace MapView
