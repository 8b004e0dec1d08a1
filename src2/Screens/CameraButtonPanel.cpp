/*
 * Runs a stack of button pages for choosing cameras, working the guidance overlays and taking a
 * still. Every button is made by one helper that ties it to the handler of its page, and the
 * handlers switch pages, write camera settings, emit signals or save a picture. While the panel is
 * visible, a timer polls for the camera selector and the USB drive and updates the main page's
 * buttons. The polling starts in the show event and ends at the first tick that finds the panel
 * hidden.
 */
#include "Screens/CameraButtonPanel.h"

#include "Common/UsbFolders.h"
#include "Controllers/CameraController.h"
#include "Capture/Snapshots.h"
#include "ConfigSettings/ConsoleSettings.h"
#include "Common/CThumbDriveWatcher.h"
#include "Model/FieldModelPosition.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/COverlayManager.h"
#include "Widgets/CPopupMessage.h"
#include "Widgets/CWaitMessage.h"
#include "Widgets/FlowLayout.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Tools/SvAssert.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace
{
constexpr int kCameras = 8;
constexpr int kRefreshMs = 1000;
// Visibility bits of the main page's buttons and the snapshot state.
constexpr int kSingleBit = 1;
constexpr int kQuadBit = 2;
constexpr int kControlsBit = 4;
constexpr int kNoUsbState = 8;

// Entry i is the icon of camera i, whose button has id i + 1 on the single camera page.
const char* const kCameraIcons[kCameras] = {":/images/camera_a.svg", ":/images/camera_b.svg", ":/images/camera_c.svg",
                                            ":/images/camera_d.svg", ":/images/camera_e.svg", ":/images/camera_f.svg",
                                            ":/images/camera_g.svg", ":/images/camera_h.svg"};
} // namespace

CameraButtonPanel::CameraButtonPanel(QWidget* parent) : QWidget(parent)
{
    m_usb = std::make_unique<CThumbDriveWatcher>(Quenmark::Common::usbPath().toLocal8Bit().toStdString());

    QWidget* main = buildMainPage();
    QWidget* single = buildSingleCameraPage();
    QWidget* quad = buildQuadPage();
    QWidget* controls = buildCameraControlsPage();

    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    // The order of insertion must match the Pages enum, because showPage uses its values as stack
    // indexes.
    m_stack->addWidget(main);
    m_stack->addWidget(single);
    m_stack->addWidget(quad);
    m_stack->addWidget(controls);

    setProperty("hasBackground", true);
    setProperty("hasBorder", true);

    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setInterval(kRefreshMs);
    svCheckConnected(connect(m_refreshTimer, &QTimer::timeout, this, &CameraButtonPanel::refreshButtons));
    // The timer must exist before this call: the panel is not visible yet, so refreshButtons stops
    // it. It stays idle until showEvent starts it.
    refreshButtons();
}

// Defined here, where CThumbDriveWatcher is a complete type, because the unique_ptr in the header
// sees only a forward declaration.
CameraButtonPanel::~CameraButtonPanel() = default;

// The page's button group must already exist, so each build function creates the group before its
// first button. Ids need to be unique only within a page.
QuenmarkPushButton* CameraButtonPanel::addButton(Pages page, int id, const char* icon)
{
    auto* button = new QuenmarkPushButton(id, nullptr);
    button->setIconFromFile(icon, Quenmark::Common::iconSize());
    button->setProperty("transparent", true);
    m_groups[page]->addButton(button, id);
    // Indexed by Pages, so the order must follow the enum. A new page without an entry here would
    // leave a null handler.
    static constexpr void (CameraButtonPanel::*handlers[PageCount])(int) = {
        &CameraButtonPanel::handleMainButtonPressed, &CameraButtonPanel::handleSingleCameraButtonPressed,
        &CameraButtonPanel::handleQuadCameraButtonPressed, &CameraButtonPanel::handleCameraControlsButtonPressed};
    svCheckConnected(connect(button, qOverload<int>(&QuenmarkPushButton::takeAction), this, handlers[page]));
    return button;
}

QWidget* CameraButtonPanel::buildMainPage()
{
    auto* page = new QWidget;
    m_groups[MainPage] = new QButtonGroup(page);
    auto* box = new QVBoxLayout(page);
    box->setAlignment(Qt::AlignRight | Qt::AlignTop);
    box->addWidget(addButton(MainPage, 0, ":/images/video_camera_square.svg"));
    box->addWidget(addButton(MainPage, 1, ":/images/quad_video_camera_square.svg"));
    box->addWidget(addButton(MainPage, 2, ":/images/camera_settings.svg"));
    box->addWidget(addButton(MainPage, 3, ":/images/snap_shot_camera.svg"));
    return page;
}

QWidget* CameraButtonPanel::buildSingleCameraPage()
{
    auto* page = new QWidget;
    m_groups[SingleCameraPage] = new QButtonGroup(page);
    auto* flow = new FlowLayout(page, Quenmark::Common::scaled2());
    flow->addWidget(addButton(SingleCameraPage, 0, ":/images/arrow_back.svg"));
    // Id 0 is the back button, so the cameras take ids 1 to 8.
    for (int i = 0; i < kCameras; ++i)
        flow->addWidget(addButton(SingleCameraPage, i + 1, kCameraIcons[i]));
    return page;
}

QWidget* CameraButtonPanel::buildQuadPage()
{
    auto* page = new QWidget;
    m_groups[QuadPage] = new QButtonGroup(page);
    auto* flow = new FlowLayout(page, Quenmark::Common::scaled2());
    flow->addWidget(addButton(QuadPage, 0, ":/images/arrow_back.svg"));
    flow->addWidget(addButton(QuadPage, 1, ":/images/cameras_abcd.svg"));
    flow->addWidget(addButton(QuadPage, 2, ":/images/cameras_efgh.svg"));
    return page;
}

QWidget* CameraButtonPanel::buildCameraControlsPage()
{
    auto* page = new QWidget;
    m_groups[CameraControlsPage] = new QButtonGroup(page);
    auto* column = new QVBoxLayout(page);
    const int margin = Quenmark::Common::scaled2();
    column->setContentsMargins(margin, margin, margin, margin);

    auto* row = new QHBoxLayout;
    row->addWidget(addButton(CameraControlsPage, 0, ":/images/arrow_back.svg"));
    row->addStretch(10);
    column->addLayout(row);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(addButton(CameraControlsPage, 1, ":/images/gov_guideline.svg"), 0, 0);
    grid->addWidget(addButton(CameraControlsPage, 2, ":/images/gov_turn_indicator.svg"), 1, 0);
    QuenmarkPushButton* up = addButton(CameraControlsPage, 3, ":/images/arrow_up_black.svg");
    QuenmarkPushButton* down = addButton(CameraControlsPage, 4, ":/images/arrow_down_black.svg");
    // Held, the tilt keeps going.
    up->setAutoRepeat(true);
    down->setAutoRepeat(true);
    grid->addWidget(up, 0, 1);
    grid->addWidget(down, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    column->addStretch(10);
    return page;
}

void CameraButtonPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, for example when the window is restored.
    // The user's current page is then kept.
    if (event->spontaneous())
        return;
    refreshButtons();
    showPage(MainPage);
    m_refreshTimer->start();
}

void CameraButtonPanel::refreshButtons()
{
    // There is no hide handler: the timer stops itself here, at most about one interval after the
    // panel is hidden. The rest still runs, so a call on a hidden panel also updates the buttons.
    if (!isVisible())
        m_refreshTimer->stop();

    const bool have = CameraController::selectorPresent();
    int bits = have ? (kSingleBit | kQuadBit) : 0;
    if (m_onGuidanceVideoPage)
        bits |= kControlsBit;
    // The flag forces the first pass through. With no selector and the guidance video page not
    // open, bits is 0, the same as the initial m_visibleBits, and the buttons would otherwise stay
    // visible. Later passes touch the widgets only on a change.
    if (!m_visibleBitsApplied || bits != m_visibleBits)
    {
        m_groups[MainPage]->button(0)->setVisible((bits & kSingleBit) != 0);
        m_groups[MainPage]->button(1)->setVisible((bits & kQuadBit) != 0);
        m_groups[MainPage]->button(2)->setVisible((bits & kControlsBit) != 0);
        m_visibleBits = bits;
        m_visibleBitsApplied = true;
    }

    const bool present = m_usb->bIsPresent();
    const int state = present ? 0 : kNoUsbState;
    // Uses the same first-pass flag, since a drive present at the start gives 0, equal to the
    // initial state. Unlike the others, this button is greyed out and not hidden.
    if (!m_snapshotStateApplied || state != m_snapshotState)
    {
        m_groups[MainPage]->button(3)->setEnabled(present);
        m_snapshotState = state;
        m_snapshotStateApplied = true;
    }
}

void CameraButtonPanel::setOnGuidanceVideoPage(bool onPage)
{
    m_onGuidanceVideoPage = onPage;
    // Applies the change at once instead of at the next tick, which would not come while the panel
    // is hidden.
    refreshButtons();
}

void CameraButtonPanel::showPage(int index)
{
    // Only one step is remembered, and it must be read before the index changes. Going from main
    // (0) to quad (2) stores 0; going back then shows 0 and stores 2.
    m_previousPage = m_stack->currentIndex();
    m_stack->setCurrentIndex(index);
}

void CameraButtonPanel::goBack()
{
    showPage(m_previousPage);
}

void CameraButtonPanel::handleMainButtonPressed(int which)
{
    switch (which)
    {
    case 0:
        showPage(SingleCameraPage);
        break;
    case 1:
        showPage(QuadPage);
        break;
    case 2:
        showPage(CameraControlsPage);
        break;
    case 3:
        snapVideoStill();
        break;
    default:
        break;
    }
    // Saving a still can take a while, so the drive's state is read again straight after the
    // action.
    refreshButtons();
}

void CameraButtonPanel::setCameras(int first, int count, bool value)
{
    for (int i = first; i < first + count; ++i)
        ConfigSettings::Cameras::activated(i)->setValue(value);
}

void CameraButtonPanel::handleSingleCameraButtonPressed(int which)
{
    if (which == 0)
        return goBack();
    // Guards the index below: id 3 means camera index 2, and an id outside 1 to 8 would reach past
    // the last camera.
    if (which < 1 || which > kCameras)
        return;
    const int chosen = which - 1;
    // The chosen camera is left alone while the others go off: switching it off on the way would
    // send the video selector an empty choice and blank the picture for nothing.
    for (int i = 0; i < kCameras; ++i)
        if (i != chosen)
            ConfigSettings::Cameras::activated(i)->setValue(false);
    ConfigSettings::Cameras::activated(chosen)->setValue(true);
}

void CameraButtonPanel::handleQuadCameraButtonPressed(int which)
{
    switch (which)
    {
    case 0:
        goBack();
        break;
    case 1:
        // The other group goes off first, so by the time cameras 0 to 3 are switched on none of 4
        // to 7 is still chosen.
        setCameras(4, 4, false);
        setCameras(0, 4, true);
        break;
    case 2:
        setCameras(0, 4, false);
        setCameras(4, 4, true);
        break;
    default:
        break;
    }
}

// The panel keeps no overlay state of its own. Apart from the back button, each press is only
// passed on as a signal, and the arrows repeat theirs while held.
void CameraButtonPanel::handleCameraControlsButtonPressed(int index)
{
    switch (index)
    {
    case 0:
        goBack();
        break;
    case 1:
        emit toggleGovGuidelinePressed();
        break;
    case 2:
        emit toggleGovTurnIndicatorPressed();
        break;
    case 3:
        emit govZoomInPressed();
        break;
    case 4:
        emit govZoomOutPressed();
        break;
    default:
        break;
    }
}

int CameraButtonPanel::snapshotHeading(double bearing)
{
    // Adding 0.5 before the cast rounds to the nearest degree for bearings from zero to two pi,
    // the range this expects. A bearing of 6.28 is 359.82 degrees, becomes 360 and is wrapped to
    // 0. Negative bearings are not wrapped.
    const int degrees = static_cast<int>(0.5 + bearing * 57.29577951308232);
    return degrees == 360 ? 0 : degrees;
}

void CameraButtonPanel::snapVideoStill()
{
    // The button's enabled state can be a whole timer interval old, so the drive is checked again
    // before anything is shown or saved.
    if (!m_usb->bIsPresent())
        return;
    std::unique_ptr<CWaitMessage> wait;
    // Without an overlay manager no messages are shown, but the picture is still saved.
    if (COverlayManager::bIsInitialized())
    {
        wait = std::make_unique<CWaitMessage>(QString(),
                                              tr("Please wait, saving data to USB drive.\nDo not remove USB drive."),
                                              false, CWaitMessage::SOUND_NONE);
        wait->bShow(COverlayManager::PRIORITY_AT_ONCE);
    }

    const FieldModelPosition& position = FieldApplicationModel::positionPart();
    bool saved = false;
    // With a usable fix the picture is saved together with position and heading; without one it is
    // saved plain, so a missing GPS does not prevent a still.
    if (position.haveUsableGps())
    {
        saved = saveCameraSnapshot(position.position(0), snapshotHeading(position.dGetBearing()));
    }
    else
    {
        saved = saveCameraImage();
    }

    if (COverlayManager::bIsInitialized())
    {
        const QString text =
            saved ? tr("Camera image saved to USB drive.") : tr("Unexpected camera error, image was not saved.");
        CPopupMessage::pclShowPlain(text, 9.0F, 3.0F, 21.0F, 0);
    }
    // Released only after the result message has been requested. The pointer is null when no wait
    // message was made, and reset then does nothing.
    wait.reset();
}
