// Main view. Pages are built once and parked in a hidden tab widget when out of the tab set, so
// their state survives a job start or stop.
#pragma once

#include "Tools/SvClock.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QFrame;
class QTabWidget;
class QTimer;
class QuenmarkPushButton;
class PanButtonPanel;
class GuidanceBar;
class CameraButtonPanel;
class GuidanceVideoView;
class NormalVideoView;
class StatusBar;
class BoomViewWidget;
class GuidanceButtonPanel;
class HomeView;
class JobView_Single;
class JobView_MultiJob;
class PerspectiveView;
class FieldReviewView;
class RateControlDashView;
class RateControlRxView;
namespace GuidanceBarWidgets
{
class ModelInfoSources;
}

class GuiArbitrator : public QWidget
{
    Q_OBJECT

public:
    // Also the bit numbers of the tab masks and the fixed tab order.
    enum TabPages
    {
        JobSinglePage = 0,
        JobMultiPage = 1,
        HomePage = 2,
        ToolsPage = 3,
        PerspectivePage = 4,
        FieldReviewPage = 5,
        GuidanceVideoPage = 6,
        NormalVideoPage = 7,
        RateControlDashPage = 8,
        RateControlRxPage = 9,
        PageCount = 10
    };

    // Side panel remembered per page.
    enum Panels
    {
        NoPanel = 0,
        GuidancePanel = 1,
        CameraPanel = 2,
        PanPanel = 3
    };

    // The devices the tab sets depend on. An empty member asks the real device; tests set their own.
    struct DevicePresence
    {
        std::function<bool()> videoSignal;
        std::function<bool()> serialRateProtocol;
        std::function<bool()> canRateModule;
    };
    static void setDevicePresence(DevicePresence presence);

    // contentWidget must exist and already have a layout; it parents the bars and panels.
    explicit GuiArbitrator(QWidget* contentWidget);
    ~GuiArbitrator() override;

    TabPages lookupCurrentTabPage() const;
    void rebuildTabs(uint mask);

    QTabWidget* tabWidget() const { return m_tabs; }
    QTabWidget* parkingTabWidget() const { return m_parking; }
    QWidget* page(TabPages which) const { return m_pages.at(which); }
    GuidanceBar* guidanceBar() const { return m_guidanceBar; }
    StatusBar* statusBar() const { return m_statusBar; }
    BoomViewWidget* boomView() const { return m_boomView; }
    GuidanceButtonPanel* guidancePanel() const { return m_guidancePanel; }
    CameraButtonPanel* cameraPanel() const { return m_cameraPanel; }
    PanButtonPanel* panPanel() const { return m_panPanel; }
    QFrame* sideButtonFrame() const { return m_sideFrame; }
    QuenmarkPushButton* showGuidanceButton() const { return m_btnShowGuidance; }
    QuenmarkPushButton* showCameraButton() const { return m_btnShowCamera; }
    QuenmarkPushButton* showPanButton() const { return m_btnShowPan; }
    QuenmarkPushButton* hideButton() const { return m_btnHide; }
    Panels rememberedPanel(TabPages which) const { return m_panelMemory.at(which); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void handleGrabKeyboard();
    void handlePowerDown(int stage);
    void jobStateChanged(bool active);
    void handleJobStarted();
    void handleJobStopped();
    void handleJobModeChanged(bool jobMode);
    void viewChanged(int index);
    void showGuidanceButtonPanel();
    void showCameraButtonPanel();
    void showPanButtonPanel();
    void hideButtonPanels();
    // Adds or removes the rate pages of a running job as the rate controllers come and go.
    void followRateControllers();

private:
    void buildPages();
    void buildSidePanels(QWidget* content);
    void buildBars(QWidget* content);
    // Bars, side frame and panels for the current page; a page change adds the click sound.
    void applyPageLayout();
    // Makes the page current; when the index stays, the layout is applied without a page change.
    void selectPage(TabPages which);
    void showPanel(Panels which);
    bool bArrowKey(bool up, bool autoRepeat);

    // The rate pages the present controllers give a running job.
    static uint rateControlPages();
    static bool bVideoSignal();
    static bool bSerialRateProtocol();
    static bool bCanRateModule();

    QTabWidget* m_tabs = nullptr;
    QTabWidget* m_parking = nullptr;
    std::array<QWidget*, PageCount> m_pages{};
    JobView_MultiJob* m_multiJobPage = nullptr;
    JobView_Single* m_singleJobPage = nullptr;
    HomeView* m_homePage = nullptr;
    PerspectiveView* m_perspectivePage = nullptr;
    FieldReviewView* m_fieldReviewPage = nullptr;
    RateControlDashView* m_rateDashPage = nullptr;
    RateControlRxView* m_rateRxPage = nullptr;
    GuidanceVideoView* m_guidanceVideoPage = nullptr;
    NormalVideoView* m_normalVideoPage = nullptr;
    GuidanceBar* m_guidanceBar = nullptr;
    QuenmarkPushButton* m_btnShowGuidance = nullptr;
    QuenmarkPushButton* m_btnShowCamera = nullptr;
    QuenmarkPushButton* m_btnShowPan = nullptr;
    GuidanceButtonPanel* m_guidancePanel = nullptr;
    CameraButtonPanel* m_cameraPanel = nullptr;
    PanButtonPanel* m_panPanel = nullptr;
    StatusBar* m_statusBar = nullptr;
    BoomViewWidget* m_boomView = nullptr;
    SvClock::MonoTime m_lastArrowKey;
    bool m_bRebuilding = false;
    uint m_uiTabMask = 0;
    QTimer* m_rateTimer = nullptr;
    bool m_bJobActive = false;
    uint m_uiShowButtons = 1; // which show buttons are visible: guidance, camera, pan
    QFrame* m_sideFrame = nullptr;
    QuenmarkPushButton* m_btnHide = nullptr;
    std::array<Panels, PageCount> m_panelMemory{};
    // What the bars' information texts read while the main view exists.
    std::unique_ptr<GuidanceBarWidgets::ModelInfoSources> m_infoSources;
};
