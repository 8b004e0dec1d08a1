// Mirror and flip of each camera, A to H. The page offers as many cameras as the video selector
// has inputs, and camera A alone (the console's own input) without a usable selector.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

class CustomCheckBox;
class QGroupBox;

namespace ToolsViewWidgets
{
// The three arrays run in parallel: index 0 to 7 stands for camera A to H in each of them, so the
// box, the mirror toggle and the flip toggle of one camera share one index.
class ToolsViewConfigVideo_MainPage : public ToolsViewPageScrolling
{
    Q_OBJECT

public:
    // Sizes the three arrays, and thereby sets the valid index range of 0 to 7.
    static constexpr int kCameras = 8;

    explicit ToolsViewConfigVideo_MainPage(QWidget* parent);
    QString title() const override;

    // None of these three getters checks the index, so the caller must keep it within 0 to
    // kCameras - 1. The arrays start out null, so an entry stays null until a box or toggle is
    // stored in it.
    QGroupBox* cameraBox(int index) const { return m_cameras[index]; }
    CustomCheckBox* mirrorToggle(int index) const { return m_mirror[index]; }
    CustomCheckBox* flipToggle(int index) const { return m_flip[index]; }

private slots:
    void retranslate() override;
    void cameraSelectorProbeFinished(bool haveDevice, bool compatibleDevice);
    // A toggle signal carries just its new state, not its camera, so each camera has its own pair
    // of slots that adds the index: camera C, for instance, passes 2.
    void mirrorCameraAToggled(bool state) { mirrorToggled(0, state); }
    void flipCameraAToggled(bool state) { flipToggled(0, state); }
    void mirrorCameraBToggled(bool state) { mirrorToggled(1, state); }
    void flipCameraBToggled(bool state) { flipToggled(1, state); }
    void mirrorCameraCToggled(bool state) { mirrorToggled(2, state); }
    void flipCameraCToggled(bool state) { flipToggled(2, state); }
    void mirrorCameraDToggled(bool state) { mirrorToggled(3, state); }
    void flipCameraDToggled(bool state) { flipToggled(3, state); }
    void mirrorCameraEToggled(bool state) { mirrorToggled(4, state); }
    void flipCameraEToggled(bool state) { flipToggled(4, state); }
    void mirrorCameraFToggled(bool state) { mirrorToggled(5, state); }
    void flipCameraFToggled(bool state) { flipToggled(5, state); }
    void mirrorCameraGToggled(bool state) { mirrorToggled(6, state); }
    void flipCameraGToggled(bool state) { flipToggled(6, state); }
    void mirrorCameraHToggled(bool state) { mirrorToggled(7, state); }
    void flipCameraHToggled(bool state) { flipToggled(7, state); }

private:
    using ToggleSlot = void (ToolsViewConfigVideo_MainPage::*)(bool);
    // Takes the two slots as member pointers of the type ToggleSlot, which the camera slots above
    // match.
    QGroupBox* createCamera(int index, const char* picture, ToggleSlot mirrorSlot, ToggleSlot flipSlot);
    void mirrorToggled(int index, bool state);
    void flipToggled(int index, bool state);
    void showCameras(int count);

    QGroupBox* m_cameras[kCameras] = {};
    CustomCheckBox* m_mirror[kCameras] = {};
    CustomCheckBox* m_flip[kCameras] = {};
};
} // namespace ToolsViewWidgets
