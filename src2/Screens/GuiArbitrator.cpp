/*
 * Decides which pages the operator can reach and which bars, panels and buttons surround the page
 * on show. The pages are built once and then moved between the tab widget and a hidden parking
 * widget: a change of job state, or of the rate controllers while a job runs, yields a bit mask,
 * rebuildTabs fills the tabs from it, and a page is selected. Selecting a new page ends in
 * applyPageLayout, which reads the current page, the job flag and the panel remembered for that
 * page. Pages must exist before the panels wired to them, and both before the first tab set.
 */
#include "Screens/GuiArbitrator.h"

#include "Controllers/BoardStatusViewer.h"
#include "Controllers/CameraController.h"
#include "Controllers/PowerWarningViewer.h"
#include "ConfigSettings/ConsoleSettings.h"
#include "Jobs/JobManager.h"
#include "Screens/PopupListener.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/COverlayManager.h"
#include "Common/ConsoleVariant.h"
#include "Common/ScreenScaling.h"
#include "Widgets/ImageCache.h"
#include "Widgets/InfoFormat.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/QuenmarkSoundManager.h"
#include "Common/ScreenMetrics.h"
#include "Screens/BoomViewWidget.h"
#include "Screens/CameraButtonPanel.h"
#include "Screens/FieldReviewView.h"
#include "Screens/GuidanceBar.h"
#include "Screens/GuidanceBarWidgets.h"
#include "Screens/GuidanceButtonPanel.h"
#include "Screens/GuidanceVideoView.h"
#include "Screens/HomeView.h"
#include "Screens/JobView_MultiJob.h"
#include "Screens/JobView_Single.h"
#include "Screens/NormalVideoView.h"
#include "Screens/PanButtonPanel.h"
#include "Screens/PerspectiveView.h"
#include "Screens/RateControlDashView.h"
#include "Screens/RateControlRxView.h"
#include "Screens/StatusBar.h"
#include "Screens/StatusBarWidgets.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsServices.h"
#include "ToolsPages/ToolsView.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace
{
constexpr int kRateCheckMs = 1000;

constexpr uint bit(GuiArbitrator::TabPages page)
{
    return 1U << page;
}

// What the job tab set always holds: home, tools and the two map pages.
constexpr uint kJobPages = bit(GuiArbitrator::HomePage) | bit(GuiArbitrator::ToolsPage) |
                           bit(GuiArbitrator::PerspectivePage) | bit(GuiArbitrator::FieldReviewPage);

// Indexed by page number in rebuildTabs, so the order must match TabPages. An entry left out at
// the end would be a null pointer.
constexpr std::array<const char*, GuiArbitrator::PageCount> kTabIcons = {
    ":/images/home.svg",
    ":/images/home.svg",
    ":/images/home.svg",
    ":/images/tools.svg",
    ":/images/perspective_view.svg",
    ":/images/field_review.svg",
    ":/images/video_camera.svg",
    ":/images/video_camera.svg",
    ":/images/rate_control.svg",
    ":/images/field_rx_view.svg",
};

// The tabs share the bar's room when their natural widths would not all fit, so the bar never
// needs scroll arrows and every page is one tap away on the small screens.
class ScreenTabBar : public QTabBar
{
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override
    {
        QSize hint = QTabBar::tabSizeHint(index);
        // With 600 pixels of room and 8 tabs a tab gets at most 75, so a natural width of 90
        // shrinks and one of 60 stays. The inner max avoids dividing by zero while the bar is
        // empty.
        hint.setWidth(std::min(hint.width(), room() / std::max(1, count())));
        return hint;
    }
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

private:
    // The tab widget's width less what its corner widgets take (the screenshot button's room):
    // sharing the whole screen would push the last tabs behind scroll arrows.
    int room() const
    {
        const auto* tabs = qobject_cast<const QTabWidget*>(parentWidget());
        // Before the tab widget has a width, the whole screen serves as the estimate.
        if (tabs == nullptr || tabs->width() <= 0)
            return Geometry::screenWidth();
        int width = std::min(tabs->width(), Geometry::screenWidth());
        // Just the bottom corners matter, because the tabs sit along the lower edge.
        for (Qt::Corner corner : {Qt::BottomLeftCorner, Qt::BottomRightCorner})
        {
            const QWidget* widget = tabs->cornerWidget(corner);
            // isHidden is true for a widget hidden explicitly, while isVisible is also false as
            // long as a parent is not shown. This way a corner widget counts before the window
            // first appears.
            if (widget != nullptr && !widget->isHidden())
                width -= widget->sizeHint().width();
        }
        return std::max(1, width);
    }
};

class ScreenTabWidget : public QTabWidget
{
public:
    // QTabWidget expects its own bar to be replaced before the first tab is added, hence the
    // constructor.
    ScreenTabWidget() { setTabBar(new ScreenTabBar(this)); }
};

QuenmarkPushButton* sideButton(QWidget* parent, const char* icon)
{
    auto* button = new QuenmarkPushButton(parent);
    button->setIconFromFile(icon, Geometry::scaleSize(25, 25));
    button->setObjectName(QStringLiteral("m_btnShowHideButtonPanel"));
    // A touch target a row of buttons high.
    button->setFixedSize(Quenmark::Common::iconSize());
    return button;
}

GuiArbitrator::DevicePresence& presence()
{
    // One instance for the whole process, created on first use, with its functions empty until
    // setDevicePresence fills them.
    static GuiArbitrator::DevicePresence p;
    return p;
}

bool bMultiJobMode()
{
    return ConfigSettings::Console::multiJobMode()->value();
}
} // namespace

void GuiArbitrator::setDevicePresence(DevicePresence p)
{
    // Replaces the whole set. A function left empty makes its query fall back to the real device,
    // so a caller can override one of the three and leave the others.
    presence() = std::move(p);
}

bool GuiArbitrator::bVideoSignal()
{
    return presence().videoSignal ? presence().videoSignal() : CameraController::hasVideoSignal();
}

bool GuiArbitrator::bSerialRateProtocol()
{
    if (presence().serialRateProtocol)
        return presence().serialRateProtocol();
    return boardStatusViewer()->serialRateProtocolOn();
}

bool GuiArbitrator::bCanRateModule()
{
    if (presence().canRateModule)
        return presence().canRateModule();
    return boardStatusViewer()->canRateModuleAnswers();
}

GuiArbitrator::GuiArbitrator(QWidget* contentWidget) : QWidget(contentWidget)
{
    QWidget* parent = contentWidget;
    SV_ASSERT(parent != __null);
    // The tab widget is added to this layout below, so the caller has to install it beforehand.
    SV_ASSERT(parent->layout() != nullptr);
    setContentsMargins(0, 0, 0, 0);
    setProperty("hasBackground", true);

    m_tabs = new ScreenTabWidget;
    m_tabs->setProperty("hasBackground", true);
    parent->layout()->addWidget(m_tabs);
    m_tabs->move(0, 0);
    m_tabs->resize(parent->size());
    m_tabs->setFocusPolicy(Qt::NoFocus);
    m_tabs->setTabPosition(QTabWidget::South);
    m_tabs->setIconSize(Geometry::scaleSize(25, 25));
    m_tabs->setContentsMargins(0, 0, 0, 0);
    // No frame around the pages: a full-screen page sits at (0, 0), not a frame's width inside.
    m_tabs->setDocumentMode(true);
    // Each tab's touch area is its share of the bar, not just its icon.
    m_tabs->tabBar()->setExpanding(true);

    // Pages outside the current set wait here, below the screen.
    m_parking = new QTabWidget(this);
    m_parking->move(0, Geometry::screenHeight() + 1);
    m_parking->resize(0, 0);
    m_parking->hide();

    // InfoFormat receives a bare pointer while this object keeps ownership, which is why the
    // destructor withdraws it.
    m_infoSources = std::make_unique<GuidanceBarWidgets::ModelInfoSources>();
    InfoFormat::setSources(m_infoSources.get());

    buildPages();
    svCheckConnected(connect(m_tabs, &QTabWidget::currentChanged, this, &GuiArbitrator::viewChanged));

    // Needs the pages from buildPages, since the panel signals are connected to them directly.
    buildSidePanels(parent);
    buildBars(parent);

    COverlayManager::vInitialize(parent);
    COverlayManager::pclGetInstance()->vSetGeometry(parent->width(), parent->height());
    QMPopupListener::popupListener();
    // The hardware's overheat warnings and the power-down notice reach the screen from here on.
    powerWarningViewer();

    svCheckConnected(
        connect(m_btnHide, qOverload<int>(&QuenmarkPushButton::takeAction), this, &GuiArbitrator::hideButtonPanels));
    svCheckConnected(
        connect(powerWarningViewer(), &PowerWarningViewer::powerDown, this, &GuiArbitrator::handlePowerDown));
    svCheckConnected(
        connect(&QMJM::manager(), &QMJobManager::JobManager::jobStateChanged, this, &GuiArbitrator::jobStateChanged));
    svCheckConnected(connect(ConfigSettings::Console::multiJobMode(), &ConfigSettings::SettingsValueBool::changed, this,
                             &GuiArbitrator::handleJobModeChanged));
    // The signal reports later changes, so the present state is fed in by hand and builds the
    // first tab set. It has to come after the panels and bars exist, because the layout touches
    // them. The rate timer is created further down, which is why the job handlers test it for null
    // and why it is started separately below.
    jobStateChanged(QMJM::manager().jobActive());

    auto* grabTimer = new QTimer(this);
    grabTimer->setObjectName(QStringLiteral("grabKeyboardTimer"));
    svCheckConnected(connect(grabTimer, &QTimer::timeout, this, &GuiArbitrator::handleGrabKeyboard));
    grabTimer->start(1000);

    // The serial controller's protocol comes on well after start-up (and a console may start with
    // a job open) and the CAN module answers or falls silent at any time: while a job runs the
    // rate pages follow them.
    m_rateTimer = new QTimer(this);
    m_rateTimer->setObjectName(QStringLiteral("rateControllerTimer"));
    m_rateTimer->setInterval(kRateCheckMs);
    svCheckConnected(connect(m_rateTimer, &QTimer::timeout, this, &GuiArbitrator::followRateControllers));
    if (m_bJobActive)
        m_rateTimer->start();

    // Gives the first auto-repeated arrow key a time to be measured against.
    m_lastArrowKey = SvClock::now();
}

GuiArbitrator::~GuiArbitrator()
{
    // Withdraws the sources just when they are still the ones installed here; a set put in later
    // by someone else stays.
    if (&InfoFormat::sources() == m_infoSources.get())
        InfoFormat::setSources(nullptr);
}

void GuiArbitrator::buildPages()
{
    // Every page is kept twice: under its own type for calls to its particular methods, and in
    // m_pages under its page number for the tab handling. The parent given here is temporary, as
    // rebuildTabs moves each page into the tabs or the parking widget.
    m_homePage = new HomeView(this);
    m_pages[HomePage] = m_homePage;
    // The GPS tools page shows the status bar's GPS text as a snapshot.
    ToolsViewWidgets::ToolsServices::setGpsStatusSource(&StatusBarWidgets::GpsStatusInfoWidget::statusText);
    m_pages[ToolsPage] = new ToolsView(this);
    m_multiJobPage = new JobView_MultiJob(this);
    m_pages[JobMultiPage] = m_multiJobPage;
    m_singleJobPage = new JobView_Single(this);
    m_pages[JobSinglePage] = m_singleJobPage;
    m_perspectivePage = new PerspectiveView(this);
    m_pages[PerspectivePage] = m_perspectivePage;
    m_fieldReviewPage = new FieldReviewView(this);
    m_pages[FieldReviewPage] = m_fieldReviewPage;
    m_guidanceVideoPage = new GuidanceVideoView(this);
    m_pages[GuidanceVideoPage] = m_guidanceVideoPage;
    m_normalVideoPage = new NormalVideoView(this);
    m_pages[NormalVideoPage] = m_normalVideoPage;
    m_rateDashPage = new RateControlDashView(this);
    m_pages[RateControlDashPage] = m_rateDashPage;
    m_rateRxPage = new RateControlRxView(this);
    m_pages[RateControlRxPage] = m_rateRxPage;
}

void GuiArbitrator::buildSidePanels(QWidget* content)
{
    const int width = Geometry::screenWidth();
    const int top = Geometry::scaleHeight(45);

    // Buttons and panels are children of the content widget and not of a page, so one set serves
    // several pages and applyPageLayout decides where it shows.
    m_btnShowGuidance = sideButton(content, ":/images/guidance_controls.svg");
    m_guidancePanel = new GuidanceButtonPanel(content);
    m_guidancePanel->resize(Geometry::scaleSize(150, 140));
    m_guidancePanel->move(width - Geometry::scaleWidth(150), top);
    m_guidancePanel->hide();
    svCheckConnected(connect(m_btnShowGuidance, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &GuiArbitrator::showGuidanceButtonPanel));
    // Both map pages follow the panel's zoom; each acts only while it is shown.
    svCheckConnected(
        connect(m_guidancePanel, &GuidanceButtonPanel::zoomInPressed, m_perspectivePage, &PerspectiveView::zoomIn));
    svCheckConnected(
        connect(m_guidancePanel, &GuidanceButtonPanel::zoomOutPressed, m_perspectivePage, &PerspectiveView::zoomOut));
    svCheckConnected(
        connect(m_guidancePanel, &GuidanceButtonPanel::zoomInPressed, m_fieldReviewPage, &FieldReviewView::zoomIn));
    svCheckConnected(
        connect(m_guidancePanel, &GuidanceButtonPanel::zoomOutPressed, m_fieldReviewPage, &FieldReviewView::zoomOut));

    m_btnShowCamera = sideButton(content, ":/images/video_camera.svg");
    m_btnShowCamera->hide();
    m_cameraPanel = new CameraButtonPanel(content);
    m_cameraPanel->resize(Geometry::scaleSize(113, 140));
    m_cameraPanel->move(width - Geometry::scaleWidth(113), top);
    m_cameraPanel->hide();
    svCheckConnected(connect(m_btnShowCamera, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &GuiArbitrator::showCameraButtonPanel));
    // The camera panel's guide line, turn arrow and zoom signals go to the guidance video page
    // alone; the normal video page has no connection to them.
    svCheckConnected(connect(m_cameraPanel, &CameraButtonPanel::toggleGovGuidelinePressed, m_guidanceVideoPage,
                             &GuidanceVideoView::toggleGovGuidelineVisibility));
    svCheckConnected(connect(m_cameraPanel, &CameraButtonPanel::toggleGovTurnIndicatorPressed, m_guidanceVideoPage,
                             &GuidanceVideoView::toggleGovTurnIndicatorVisibility));
    svCheckConnected(connect(m_cameraPanel, &CameraButtonPanel::govZoomInPressed, m_guidanceVideoPage,
                             &GuidanceVideoView::govGuidelineZoomIn));
    svCheckConnected(connect(m_cameraPanel, &CameraButtonPanel::govZoomOutPressed, m_guidanceVideoPage,
                             &GuidanceVideoView::govGuidelineZoomOut));

    m_btnShowPan = sideButton(content, ":/images/pan_controls.svg");
    m_btnShowPan->hide();
    m_panPanel = new PanButtonPanel(content);
    // Five rows (the zoom pair under the arrows), each a row of buttons high.
    m_panPanel->resize(Geometry::scaleWidth(113),
                       std::max(Geometry::scaleHeight(140), 5 * Quenmark::Common::iconSize().height()));
    // Both panels are scaled 113 wide, so sharing the position also lines this one up with the
    // right edge.
    m_panPanel->move(m_cameraPanel->pos());
    m_panPanel->hide();
    svCheckConnected(connect(m_btnShowPan, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &GuiArbitrator::showPanButtonPanel));
    svCheckConnected(connect(m_panPanel, &PanButtonPanel::panUp, m_fieldReviewPage, &FieldReviewView::panUp));
    svCheckConnected(connect(m_panPanel, &PanButtonPanel::panDown, m_fieldReviewPage, &FieldReviewView::panDown));
    svCheckConnected(connect(m_panPanel, &PanButtonPanel::panLeft, m_fieldReviewPage, &FieldReviewView::panLeft));
    svCheckConnected(connect(m_panPanel, &PanButtonPanel::panRight, m_fieldReviewPage, &FieldReviewView::panRight));
    svCheckConnected(
        connect(m_panPanel, &PanButtonPanel::zoomExtents, m_fieldReviewPage, &FieldReviewView::zoomExtents));
    svCheckConnected(connect(m_panPanel, &PanButtonPanel::zoomIn, m_fieldReviewPage, &FieldReviewView::zoomIn));
    svCheckConnected(connect(m_panPanel, &PanButtonPanel::zoomOut, m_fieldReviewPage, &FieldReviewView::zoomOut));

    // No page starts with an open panel.
    m_panelMemory.fill(NoPanel);

    // Holds the buttons that open the panels. The stretches above and below keep the visible ones
    // centred, and a hidden button takes no room in the layout.
    m_sideFrame = new QFrame(content);
    m_sideFrame->resize(Geometry::scaleSize(50, 165));
    m_sideFrame->move(width - Geometry::scaleWidth(50), top);
    m_sideFrame->hide();
    m_sideFrame->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout(m_sideFrame);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch();
    column->addWidget(m_btnShowGuidance);
    column->addWidget(m_btnShowCamera);
    column->addWidget(m_btnShowPan);
    column->addStretch();
    column->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Kept outside the frame, because the two take turns: showPanel hides the frame and shows this
    // button, and hideButtonPanels does the reverse.
    m_btnHide = sideButton(content, ":/images/arrow_right_green.svg");
    m_btnHide->move(width - Geometry::scaleWidth(30), top + Geometry::scaleHeight(140));
    m_btnHide->hide();
}

void GuiArbitrator::buildBars(QWidget* content)
{
    m_statusBar = new StatusBar(content);
    // The column between the guidance bar and the tab bar; the page layout fits it to the tab bar.
    m_statusBar->setSize(QSize(Geometry::scaleWidth(25), Geometry::screenHeight() - Geometry::scaleHeight(45 + 34)));
    m_statusBar->move(0, Geometry::scaleHeight(45));
    m_statusBar->hide();

    m_guidanceBar = new GuidanceBar(content);
    m_guidanceBar->setBarSize(Geometry::screenWidth(), Geometry::scale(50));
    m_guidanceBar->move(0, 0);
    m_guidanceBar->hide();

    m_boomView = new BoomViewWidget(content);
    m_boomView->setObjectName(QStringLiteral("m_boomView"));
    // On a screen 1024 wide this gives 465, and the view then starts at (1024 - 465) / 2 = 279.
    const int boomWidth = static_cast<int>(Geometry::screenWidth() / 2.2);
    m_boomView->resize(boomWidth, Geometry::scale(12));
    m_boomView->move((Geometry::screenWidth() - boomWidth) / 2, Geometry::scale(37));
    m_boomView->hide();
}

GuiArbitrator::TabPages GuiArbitrator::lookupCurrentTabPage() const
{
    // Matches by pointer, so the tab widget must hold a current page from m_pages. With no tabs
    // the search ends in the failure below, so callers must not come here in the middle of a
    // rebuild.
    QWidget* current = m_tabs->currentWidget();
    for (int i = 0; i < PageCount; ++i)
        if (current != nullptr && m_pages.at(i) == current)
            return static_cast<TabPages>(i);
    SV_FAIL("1==0");
}

void GuiArbitrator::rebuildTabs(uint mask)
{
    m_uiTabMask = mask;
    // Clearing and adding tabs make the tab widget emit currentChanged. The flag keeps viewChanged
    // from clicking and from laying out a half-built set.
    m_bRebuilding = true;
    // QTabWidget::clear takes the pages out without deleting them, so the same widgets can be
    // added again below.
    m_tabs->clear();
    m_parking->clear();
    for (int i = 0; i < PageCount; ++i)
    {
        // Tabs appear in page number order. A mask of binary 101 would show pages 0 and 2 and park
        // the rest, so that each page has a home whichever set is active.
        if (mask & (1U << i))
            m_tabs->addTab(m_pages.at(i), QIcon(ImageCache::pixmap(kTabIcons.at(i), Geometry::scaleSize(25, 25))),
                           QString());
        else
            m_parking->addTab(m_pages.at(i), QString());
    }
    m_bRebuilding = false;
}

void GuiArbitrator::selectPage(TabPages which)
{
    // If the index does change, currentChanged leads through viewChanged, which plays the click
    // and does the layout.
    const int before = m_tabs->currentIndex();
    m_tabs->setCurrentWidget(m_pages.at(which));
    // A rebuild can leave the chosen page at the index the old page had; the page still changed,
    // so its bars and panels must follow even though no change signal comes.
    if (m_tabs->currentIndex() == before)
        applyPageLayout();
}

void GuiArbitrator::handleGrabKeyboard()
{
    // A pop-up that holds the grab keeps it; the keys come back here once it lets go.
    if (QWidget::keyboardGrabber() == nullptr && BoardStatusViewer::onConsoleBoard())
        grabKeyboard();
}

void GuiArbitrator::handlePowerDown(int) {}

void GuiArbitrator::jobStateChanged(bool active)
{
    // Stored first, because both handlers end in a layout that reads it to decide on the bars.
    m_bJobActive = active;
    if (active)
        handleJobStarted();
    else
        handleJobStopped();
}

uint GuiArbitrator::rateControlPages()
{
    // The serial protocol brings the dash page, the CAN module both pages. With both present the
    // bits simply merge.
    uint mask = 0;
    if (bSerialRateProtocol())
        mask |= bit(RateControlDashPage);
    if (bCanRateModule())
        mask |= bit(RateControlDashPage) | bit(RateControlRxPage);
    return mask;
}

void GuiArbitrator::handleJobStarted()
{
    // Video is looked at once, when the job starts; followRateControllers later carries that bit
    // over as it is.
    uint mask = kJobPages | rateControlPages();
    if (bVideoSignal())
        mask |= bit(GuidanceVideoPage);
    rebuildTabs(mask);
    selectPage(PerspectivePage);
    if (m_rateTimer != nullptr)
        m_rateTimer->start();
}

void GuiArbitrator::followRateControllers()
{
    if (!m_bJobActive)
        return;
    constexpr uint ratePages = bit(RateControlDashPage) | bit(RateControlRxPage);
    // Swaps the two rate bits for fresh ones and keeps the others, so the home, tools, map and
    // video tabs are untouched.
    const uint mask = (m_uiTabMask & ~ratePages) | rateControlPages();
    // This runs once a second, and a rebuild without a change would needlessly take the shown page
    // out and put it back.
    if (mask == m_uiTabMask)
        return;
    // The operator stays on the page shown unless it went with its controller; nothing was
    // tapped, so no click.
    const TabPages shown = lookupCurrentTabPage();
    // The shown page had to be looked up before this call, which empties the tabs and loses the
    // selection.
    rebuildTabs(mask);
    // With viewChanged silenced while the page is chosen, the layout has to be applied by hand
    // afterwards.
    m_bRebuilding = true;
    m_tabs->setCurrentWidget(m_pages.at((mask & bit(shown)) != 0 ? shown : PerspectivePage));
    m_bRebuilding = false;
    applyPageLayout();
}

void GuiArbitrator::handleJobStopped()
{
    // The rate pages belong to a running job, so the polling ends with it. The timer may not exist
    // yet when this is first called from the constructor.
    if (m_rateTimer != nullptr)
        m_rateTimer->stop();
    const TabPages jobPage = bMultiJobMode() ? JobMultiPage : JobSinglePage;
    uint mask = bit(jobPage) | bit(ToolsPage);
    if (bVideoSignal())
        mask |= bit(NormalVideoPage);
    rebuildTabs(mask);
    selectPage(jobPage);
}

void GuiArbitrator::handleJobModeChanged(bool)
{
    // The job tab follows the mode only between jobs; the setting is read afresh there.
    if (!m_bJobActive)
        handleJobStopped();
}

void GuiArbitrator::viewChanged(int)
{
    // Changes made by a rebuild are not the operator's; whoever started it applies the layout once
    // the new page is set.
    if (m_bRebuilding)
        return;
    QMSoundManager::QuenmarkSoundManager::instance()->play(QMSoundManager::ButtonClick);
    applyPageLayout();
}

// Brings everything around the page in line with the current tab. It can be repeated at will: it
// closes the panels, then reopens the one remembered for this page, and leaves the memory as it
// was.
void GuiArbitrator::applyPageLayout()
{
    const TabPages page = lookupCurrentTabPage();
    // Relies on the order of TabPages: whatever is numbered from PerspectivePage upwards gets the
    // bars while a job runs, so a new page must be placed with that in mind.
    const bool mapOrVideo = page >= PerspectivePage;
    const bool bars = m_bJobActive && mapOrVideo;
    m_guidanceBar->setVisible(bars);
    m_statusBar->setVisible(bars);
    if (bars)
    {
        // Down to the tab bar, which stands taller than its base pixels on some screens.
        const QTabBar* tabBar = m_tabs->tabBar();
        // With the status bar at 45 and the tab bar starting at 440 the height is 395. The max
        // keeps it from going negative if the tab bar lies higher than the status bar.
        const int top = m_statusBar->y();
        const int bottom = tabBar->isVisible() ? tabBar->mapTo(m_statusBar->parentWidget(), QPoint(0, 0)).y()
                                               : Geometry::screenHeight() - Geometry::scaleHeight(34);
        m_statusBar->setSize(QSize(m_statusBar->width(), std::max(0, bottom - top)));
    }
    m_boomView->setVisible(bars);

    // Starts from everything closed with the frame on show; showPanel hides the frame again if a
    // panel is reopened below.
    m_guidancePanel->hide();
    m_cameraPanel->hide();
    m_panPanel->hide();
    m_btnHide->hide();
    m_sideFrame->show();
    switch (page)
    {
    case PerspectivePage:
    case FieldReviewPage:
    case GuidanceVideoPage:
    case NormalVideoPage:
    case RateControlRxPage:
        if (m_panelMemory.at(page) != NoPanel)
            showPanel(m_panelMemory.at(page));
        break;
    default:
        m_sideFrame->hide();
        break;
    }

    // Bit 1 stands for the guidance button, 2 for camera and 4 for pan. The field review page
    // gives 5, the guidance video page 3 with a video signal and 1 without.
    uint show = 0;
    if (page == PerspectivePage || page == FieldReviewPage || page == GuidanceVideoPage || page == RateControlRxPage)
        show |= 1U;
    if ((page == GuidanceVideoPage || page == NormalVideoPage) && bVideoSignal())
        show |= 2U;
    if (page == FieldReviewPage || page == RateControlRxPage)
        show |= 4U;
    // The buttons are touched just when the combination differs from the one last applied, so
    // m_uiShowButtons must keep matching what they show.
    if (show != m_uiShowButtons)
    {
        m_uiShowButtons = show;
        m_btnShowGuidance->setVisible(show & 1U);
        m_btnShowCamera->setVisible(show & 2U);
        m_btnShowPan->setVisible(show & 4U);
    }

    // The one camera panel serves both video pages and has to be told which of them it is on.
    m_cameraPanel->setOnGuidanceVideoPage(page == GuidanceVideoPage);
    // Consoles with Up and Down keys zoom the maps with those instead.
    m_guidancePanel->setZoomButtonsVisible((page == PerspectivePage || page == FieldReviewPage) &&
                                           !Quenmark::Common::haveUpDownArrowHardKeys());
}

void GuiArbitrator::showPanel(Panels which)
{
    // Remembered for the current page, so coming back to it reopens the same panel. When
    // applyPageLayout calls this, the same value is written again.
    m_panelMemory.at(lookupCurrentTabPage()) = which;
    m_guidancePanel->setVisible(which == GuidancePanel);
    m_cameraPanel->setVisible(which == CameraPanel);
    m_panPanel->setVisible(which == PanPanel);
    // Just below the panels, but never over the tab bar, which stands taller than the 30 base
    // pixels left below the button on some screens.
    const int below = Geometry::scaleHeight(45) + Geometry::scaleHeight(140);
    const QTabBar* bar = m_tabs->tabBar();
    // With the panels ending at 185, a tab bar starting at 200 and a button 30 high, the button
    // moves up to 170. Without a visible tab bar the fallback makes both values equal, and the
    // button stays at 185.
    const int barTop =
        bar->isVisible() ? bar->mapTo(m_btnHide->parentWidget(), QPoint(0, 0)).y() : below + m_btnHide->height();
    m_btnHide->move(m_btnHide->x(), std::min(below, barTop - m_btnHide->height()));
    m_btnHide->show();
    m_sideFrame->hide();
}

void GuiArbitrator::showGuidanceButtonPanel()
{
    showPanel(GuidancePanel);
}

void GuiArbitrator::showCameraButtonPanel()
{
    showPanel(CameraPanel);
}

void GuiArbitrator::showPanButtonPanel()
{
    showPanel(PanPanel);
}

void GuiArbitrator::hideButtonPanels()
{
    // Closing by hand also clears the page's memory below, so the panel stays closed on return.
    // The hiding in applyPageLayout leaves the memory alone.
    m_guidancePanel->hide();
    m_cameraPanel->hide();
    m_panPanel->hide();
    m_btnHide->hide();
    m_sideFrame->show();
    m_panelMemory.at(lookupCurrentTabPage()) = NoPanel;
}

bool GuiArbitrator::bArrowKey(bool up, bool autoRepeat)
{
    const SvClock::MonoTime now = SvClock::now();
    const auto interval = std::chrono::milliseconds(Quenmark::Common::hardKeyRepeatInterval());
    // A held key repeats faster than the maps redraw; plain presses always count.
    if (autoRepeat && now - m_lastArrowKey <= interval)
        return false;
    // True means the key was used. Pages without an action for the arrows return false, and
    // keyPressEvent then passes the key on.
    switch (lookupCurrentTabPage())
    {
    case JobMultiPage:
        // Here the keys move the selection in the job list instead of zooming.
        m_multiJobPage->stepJobSelection(up);
        break;
    case PerspectivePage:
        up ? m_perspectivePage->zoomIn() : m_perspectivePage->zoomOut();
        break;
    case FieldReviewPage:
        up ? m_fieldReviewPage->zoomIn() : m_fieldReviewPage->zoomOut();
        break;
    case GuidanceVideoPage:
        up ? m_guidanceVideoPage->govGuidelineZoomIn() : m_guidanceVideoPage->govGuidelineZoomOut();
        break;
    case RateControlRxPage:
        up ? m_rateRxPage->zoomIn() : m_rateRxPage->zoomOut();
        break;
    default:
        return false;
    }
    // Just accepted repeats move the time on. With an interval of 200 ms and repeats every 50 ms,
    // the ones at 50 to 200 after an accepted one are refused and the one at 250 passes.
    if (autoRepeat)
        m_lastArrowKey = now;
    return true;
}

void GuiArbitrator::keyPressEvent(QKeyEvent* event)
{
    switch (event->key())
    {
    case Qt::Key_Home:
        // The home page is in the tab set during a job; between jobs the job page takes its place,
        // chosen by the same setting as in handleJobStopped. If that page is already showing,
        // nothing changes and no click sounds.
        if (m_bJobActive)
            m_tabs->setCurrentWidget(m_pages.at(HomePage));
        else
            m_tabs->setCurrentWidget(m_pages.at(bMultiJobMode() ? JobMultiPage : JobSinglePage));
        event->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (bArrowKey(event->key() == Qt::Key_Up, event->isAutoRepeat()))
        {
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    // A key not used here is marked as ignored, so Qt can offer it to the parent widget.
    event->ignore();
    QWidget::keyPressEvent(event);
}
