// The control of the perspective map: owns the perspective camera and hides the scaling grid.
#pragma once

#include "MapView/CMVBaseControl.h"
#include "MapView/CMVViewRTP.h"

#include <memory>

namespace MapView
{
class CMVControlRTP : public CMVBaseControl
{
public:
    CMVControlRTP(CMVSceneEx* scene, IMVBaseBuffer* buffer, bool flipY);
    ~CMVControlRTP() override;

    // Redraws when the level changed; true in every case.
    bool SetZoomLevel(float z);
    bool ZoomOut();
    bool ZoomIn();
    float GetZoomLevel() const { return m_pRtpView->GetZoomLevel(); }
    CMVViewRTP* GetRtpView() const { return m_pRtpView.get(); }

private:
    CMVControlRTP(CMVSceneEx* scene, IMVBaseBuffer* buffer, bool flipY, std::unique_ptr<CMVViewRTP> view);

    std::unique_ptr<CMVViewRTP> m_pRtpView;
};
} // namespace MapView
