// Side panel of the video tabs: choose one camera or a group of four, switch and tilt the guidance
// overlays, save a still to the USB drive. The camera choice is only written to the settings; the
// setting controller tells the video selector.
#pragma once

#include <QWidget>

#include <memory>

class CThumbDriveWatcher;
class QButtonGroup;
class QStackedLayout;
class QTimer;
class QuenmarkPushButton;

class CameraButtonPanel : public QWidget
{
    Q_OBJECT

public:
    enum Pages
    {
        MainPage = 0,
        SingleCameraPage = 1,
        QuadPage = 2,
        CameraControlsPage = 3,
        PageCount = 4
    };

    explicit CameraButtonPanel(QWidget* parent = nullptr);
    ~CameraButtonPanel() override;

    // The main view calls this on every tab change: true exactly on the guidance video tab.
    void setOnGuidanceVideoPage(bool onPage);
    // Bearing of travel in radians to the whole degrees a snapshot is tagged with, 0 to 359.
    static int snapshotHeading(double bearing);

    QStackedLayout* pages() const { return m_stack; }
    QButtonGroup* buttons(Pages page) const { return m_groups[page]; }
    QTimer* refreshTimer() const { return m_refreshTimer; }

signals:
    void toggleGovGuidelinePressed();
    void toggleGovTurnIndicatorPressed();
    void govZoomInPressed();
    void govZoomOutPressed();

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void refreshButtons();
    void handleMainButtonPressed(int which);
    void handleSingleCameraButtonPressed(int which);
    void handleQuadCameraButtonPressed(int which);
    void handleCameraControlsButtonPressed(int index);
    void snapVideoStill();

private:
    QWidget* buildMainPage();
    QWidget* buildSingleCameraPage();
    QWidget* buildQuadPage();
    QWidget* buildCameraControlsPage();
    QuenmarkPushButton* addButton(Pages page, int id, const char* icon);
    void showPage(int index);
    void goBack();
    // Every camera in [first, first + count) to value, in index order.
    static void setCameras(int first, int count, bool value);

    std::unique_ptr<CThumbDriveWatcher> m_usb;
    QStackedLayout* m_stack = nullptr;
    QButtonGroup* m_groups[PageCount] = {};
    int m_previousPage = MainPage;
    bool m_onGuidanceVideoPage = false;
    int m_visibleBits = 0;
    bool m_visibleBitsApplied = false;
    int m_snapshotState = 0;
    bool m_snapshotStateApplied = false;
    QTimer* m_refreshTimer = nullptr;
};
