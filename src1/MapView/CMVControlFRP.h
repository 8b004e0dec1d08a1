// The control of the plan maps (field review, rate control): owns the plan camera, hides the
// layers that only make sense in perspective, and redraws after each pan or zoom that changed it.
#pragma once

#include "MapView/CMVBaseControl.h"
#include "MapView/CMVViewFRP.h"

#include <memory>

namespace MapView
{
class CMVControlFRP : public CMVBaseControl
{
public:
    CMVControlFRP(CMVSceneEx* scene, IMVBaseBuffer* buffer, bool flipY);
    ~CMVControlFRP() override;

    bool PanRight();
    bool PanLeft();
    bool PanDown();
    bool PanUp();
    bool Pan(float dx, float dy);
    bool SetCentre(float x, float y);
    bool ResetView();
    bool SetZoomLevel(float z);
    bool ZoomOut();
    bool ZoomIn();
    float GetPanStepX() const { return m_pFrpView->GetPanStepX(); }
    float GetPanStepY() const { return m_pFrpView->GetPanStepY(); }
    float GetCentreX() const { return m_pFrpView->GetCentreX(); }
    float GetCentreY() const { return m_pFrpView->GetCentreY(); }
    float GetZoomLevel() const { return m_pFrpView->GetZoomLevel(); }
    CMVViewFRP* GetFrpView() const { return m_pFrpView.get(); }

private:
    CMVControlFRP(CMVSceneEx* scene, IMVBaseBuffer* buffer, bool flipY, std::unique_ptr<CMVViewFRP> view);
    bool redrawIf(bool changed);

    std::unique_ptr<CMVViewFRP> m_pFrpView;
};
} // namespace MapView
