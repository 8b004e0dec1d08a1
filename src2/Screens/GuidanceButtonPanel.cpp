/*
 * Builds two stacked pages of buttons, one for actions and one for choosing the guidance pattern,
 * and routes each press by its button id to an arbitrator, a controller, a setting or a page
 * change. Button states are gathered into bit masks with one bit per id, so the ids in the header,
 * the icon tables and the masks must agree. A guideline that has just been marked starts a
 * separate chain: a question, then the keyboard, then storing the name on the guideline of the
 * current pattern. The question and the keyboard answer through signals, so the model may have
 * changed between the steps.
 */
#include "Screens/GuidanceButtonPanel.h"

#include "AgData/CGuideCircle.h"
#include "AgData/CGuideCurvedAB.h"
#include "AgData/CGuideline.h"
#include "ConfigSettings/GuidanceSettings.h"
#include "Jobs/JobManager.h"
#include "Controllers/BoundaryArbitrator.h"
#include "Controllers/ImplementStatusController.h"
#include "Controllers/PvaModeController.h"
#include "Model/FieldModelGuidance.h"
#include "Model/FieldModelPosition.h"
#include "Controllers/GuidanceArbitrator.h"
#include "Jobs/QMDataController.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/CPopupQuery.h"
#include "Widgets/FlowLayout.h"
#include "Widgets/KeyboardWidget.h"
#include "Widgets/NumericKeypadWidget.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Tools/SvAssert.h"

#include <QButtonGroup>
#include <QShowEvent>
#include <QStackedLayout>
#include <QTimer>

#include <array>

using FieldApplicationModel::guidancePart;
using FieldApplicationModel::positionPart;

namespace
{
// In milliseconds. A change that no press on the panel caused, such as the loss of GPS, can take
// up to this long to show.
constexpr int kPanelRefreshMs = 1000;

// Indexed by MainButtons id, so a new id needs its icon at the same position. The interior
// boundary buttons, 15 to 17, use the same pictures as the exterior ones, 11 to 13, and the two
// mode buttons share one too.
constexpr std::array<const char*, GuidanceButtonPanel::MainButtonCount> kMainIcons = {
    "zoom_in.svg",          "zoom_out.svg",        "guide_pattern.svg",   "mark_a.svg",      "mark_b.svg",
    "cancel_mark_a.svg",    "mark_a_azimuth.svg",  "next_ab.svg",         "next_curved_ab.svg",
    "next_circle.svg",      "a_plus.svg",          "mark_boundary.svg",   "cancel_boundary.svg",
    "finish_boundary.svg",  "delete_boundary.svg", "mark_boundary.svg",   "cancel_boundary.svg",
    "finish_boundary.svg",  "mark_r2p.svg",        "delete_r2p.svg",      "guide_r2p.svg",
    "cancel_r2p.svg",       "pva_mode.svg",        "pva_mode.svg",        "curved_la.svg"};

// The flow keeps related buttons together: A+ beside the marks, going to the point before deleting it.
constexpr std::array<int, GuidanceButtonPanel::MainButtonCount> kMainOrder = {
    0, 1, 2, 3, 4, 5, 6, 10, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21, 19, 22, 23, 24};

// Indexed by PatternButtons id, which is also the order on the page.
constexpr std::array<const char*, GuidanceButtonPanel::PatternButtonCount> kPatternIcons = {
    "arrow_back.svg", "cancel_guidance.svg", "straight_ab.svg", "curved_ab.svg",
    "circle_pivot.svg", "freeform.svg",      "next_row.svg"};

// Runs parallel to the pattern ids: 3 gives the curved AB pattern, 6 the next-row one. The entry
// for id 0 merely fills the place of the back button, which the press handler deals with before it
// reads this table.
constexpr std::array<Guidance::EGuidePattern, GuidanceButtonPanel::PatternButtonCount> kPatterns = {
    Guidance::I_PATTERN_NONE,   Guidance::I_PATTERN_NONE,     Guidance::I_PATTERN_AB,     Guidance::I_PATTERN_CURVE_AB,
    Guidance::I_PATTERN_CIRCLE, Guidance::I_PATTERN_FREEFORM, Guidance::I_PATTERN_NEXTROW};

// One probe for the whole program, created at first use and handed out by reference so that the
// setter can replace it.
std::function<bool()>& sectionModuleProbe()
{
    static std::function<bool()> probe;
    return probe;
}

QString iconPath(const char* file)
{
    return QStringLiteral(":/images/") + QLatin1String(file);
}

// The button is made without a parent; the page it is laid out on becomes its owner when the
// layout is set.
QuenmarkPushButton* makeButton(int id, const char* icon)
{
    auto* button = new QuenmarkPushButton(id, nullptr);
    button->setIconFromString(iconPath(icon), Quenmark::Common::iconSize());
    button->setProperty("transparent", true);
    return button;
}

// Places a yes or no at the position of a button id: bit(MarkA, true) is 1 << 3 = 8, and a no adds
// nothing. With a 32-bit unsigned, ids up to 31 fit.
unsigned bit(int id, bool on)
{
    return on ? 1U << id : 0U;
}
} // namespace

// Nothing is redrawn here; the new probe is first asked at the next refresh.
void GuidanceButtonPanel::setSectionModuleProbe(std::function<bool()> probe)
{
    sectionModuleProbe() = std::move(probe);
}

// The probe and the controller both say whether a module answers, so either result is turned
// round.
bool GuidanceButtonPanel::noSectionModule()
{
    if (sectionModuleProbe())
        return !sectionModuleProbe()();
    return !ImplementStatusController::sectionModuleAnswers();
}

// The order matters: the pages must exist before they are stacked, and both the buttons and the
// timer before the closing refreshButtons, which uses them.
GuidanceButtonPanel::GuidanceButtonPanel(QWidget* parent) : QWidget(parent)
{
    createMainButtonWidget();
    createGuidePatternButtons();

    for (QAbstractButton* b : m_mainGroup->buttons())
        b->setProperty("transparent", true);
    for (QAbstractButton* b : m_patternGroup->buttons())
        b->setProperty("transparent", true);

    m_pages = new QStackedLayout;
    m_pages->addWidget(m_mainPage);
    m_pages->addWidget(m_patternPage);
    setLayout(m_pages);

    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setInterval(kPanelRefreshMs);
    svCheckConnected(connect(m_refreshTimer, &QTimer::timeout, this, &GuidanceButtonPanel::refreshButtons));

    // The three marked signals, for straight lines, curves and circles, lead to the same question;
    // which kind it was is worked out again from the current pattern when the name is committed.
    svCheckConnected(connect(&guidancePart(), &FieldModelGuidance::straightABMarked, this,
                             &GuidanceButtonPanel::queryNameGuideline));
    svCheckConnected(
        connect(&guidancePart(), &FieldModelGuidance::curvedABMarked, this, &GuidanceButtonPanel::queryNameGuideline));
    svCheckConnected(
        connect(&guidancePart(), &FieldModelGuidance::circleMarked, this, &GuidanceButtonPanel::queryNameGuideline));
    svCheckConnected(connect(&guidancePart(), &FieldModelGuidance::guidancePatternChanged, this,
                             &GuidanceButtonPanel::guidancePatternChanged));
    svCheckConnected(connect(&QMJM::manager(), &QMJobManager::JobManager::aboutToStopJob, this,
                             &GuidanceButtonPanel::handleJobBeingStopped));

    m_keyboard = std::make_unique<KeyboardWidget>(QString(), true, nullptr);
    // The panel is not visible yet, so this call leaves the timer stopped and just gives the
    // buttons their first state.
    refreshButtons();
}

// Defined here, where the keyboard and keypad types are complete; the header only declares them,
// and unique_ptr needs the full type to delete its object.
GuidanceButtonPanel::~GuidanceButtonPanel() = default;

void GuidanceButtonPanel::createMainButtonWidget()
{
    m_mainPage = new QWidget;
    m_mainGroup = new QButtonGroup(this);
    // Not exclusive: the group serves to find buttons by id, not to keep one of them checked.
    m_mainGroup->setExclusive(false);
    for (int id = 0; id < MainButtonCount; ++id)
    {
        QuenmarkPushButton* button = makeButton(id, kMainIcons.at(static_cast<size_t>(id)));
        if (id == ZoomIn || id == ZoomOut)
        {
            // Held, they keep zooming; a click every repeat would be noise.
            button->setAutoRepeat(true);
            button->setClickSound(false);
        }
        m_mainGroup->addButton(button, id);
        svCheckConnected(connect(button, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                                 &GuidanceButtonPanel::handleMainButtonPressed));
    }
    // Kept at hand because guidancePatternChanged swaps this button's icon.
    m_markBButton = mainButton(MarkB);

    // Besides takeAction, this button needs both ends of a press, because holding it down has a
    // meaning of its own.
    QuenmarkPushButton* pva = mainButton(PvaModeHold);
    svCheckConnected(connect(pva, &QAbstractButton::pressed, this, &GuidanceButtonPanel::handlePvaModePressed));
    svCheckConnected(connect(pva, &QAbstractButton::released, this, &GuidanceButtonPanel::handlePvaModeReleased));
    svCheckConnected(connect(pva, &CIdPushButton::Cancelled, this, &GuidanceButtonPanel::handlePvaModeCancelled));

    auto* flow = new FlowLayout(Quenmark::Common::scaled2(), 0, 0);
    // Each id has to appear exactly once in kMainOrder; a button left out would belong to no
    // layout and get no parent.
    for (int id : kMainOrder)
        flow->addWidget(mainButton(id));
    m_mainPage->setLayout(flow);
}

void GuidanceButtonPanel::createGuidePatternButtons()
{
    m_patternPage = new QWidget;
    m_patternGroup = new QButtonGroup(this);
    m_patternGroup->setExclusive(false);
    auto* flow = new FlowLayout(Quenmark::Common::scaled2(), 0, 0);
    for (int id = 0; id < PatternButtonCount; ++id)
    {
        QuenmarkPushButton* button = makeButton(id, kPatternIcons.at(static_cast<size_t>(id)));
        m_patternGroup->addButton(button, id);
        svCheckConnected(connect(button, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                                 &GuidanceButtonPanel::handleGuidePatternButtonPressed));
        flow->addWidget(button);
    }
    m_patternPage->setLayout(flow);
}

// The cast holds because createMainButtonWidget puts nothing but QuenmarkPushButton objects in the
// group. An unknown id gives null.
QuenmarkPushButton* GuidanceButtonPanel::mainButton(int id) const
{
    return static_cast<QuenmarkPushButton*>(m_mainGroup->button(id));
}

QuenmarkPushButton* GuidanceButtonPanel::patternButton(int id) const
{
    return static_cast<QuenmarkPushButton*>(m_patternGroup->button(id));
}

int GuidanceButtonPanel::currentPage() const
{
    return m_pages->currentIndex();
}

// A spontaneous event comes from the window system, for example when a minimised window is
// restored, and leaves the page and the timer as they were. Otherwise the panel opens on the main
// page. The timer starts last, since refreshButtons may stop it.
void GuidanceButtonPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    refreshButtons();
    showPage(MainPage);
    m_refreshTimer->start();
}

// Hiding does not stop the timer at once: the first tick after it finds the panel invisible, stops
// the timer and updates the buttons one last time.
void GuidanceButtonPanel::refreshButtons()
{
    if (!isVisible())
        m_refreshTimer->stop();
    updateButtonStates();
}

// Collects all answers into two masks and compares each with the one applied last. A single
// differing bit reapplies the whole set, while an unchanged mask touches no button.
void GuidanceButtonPanel::updateButtonStates()
{
    QMGuidanceArbitrator::GuidanceArbitrator* g = QMGuidanceArbitrator::arbitrator();
    QMBoundaryArbitrator::BoundaryArbitrator* b = QMBoundaryArbitrator::arbitrator();
    // Asked once per pass, so the two mode buttons below are judged by the same answer.
    const bool noModule = noSectionModule();
    const bool noGps = !positionPart().haveUsableGps();

    // A change through setZoomButtonsVisible therefore shows at the next refresh, not at the call.
    unsigned visible = bit(ZoomIn, m_zoomButtonsVisible) | bit(ZoomOut, m_zoomButtonsVisible);
    visible |= bit(MarkA, g->showMarkA()) | bit(MarkB, g->showMarkB()) | bit(CancelMarkAB, g->showCancelMarkAB());
    visible |= bit(MarkAAzimuth, g->showMarkAAzimuth()) | bit(NextAB, g->showNextAB());
    visible |= bit(NextCurvedAB, g->showNextCurveAB()) | bit(NextCircle, g->showNextCircle());
    visible |= bit(APlus, g->showAPlus());
    visible |= bit(MarkExtBoundary, b->showMarkExtBoundary()) | bit(CancelExtBoundary, b->showCancelExtBoundary());
    visible |= bit(FinishExtBoundary, b->showFinishExtBoundary()) | bit(DeleteBoundaries, b->showDeleteBoundaries());
    visible |= bit(MarkIntBoundary, b->showMarkIntBoundary()) | bit(CancelIntBoundary, b->showCancelIntBoundary());
    visible |= bit(FinishIntBoundary, b->showFinishIntBoundary());
    visible |= bit(MarkR2P, g->showMarkR2PLocation()) | bit(DeleteR2P, g->showDeleteR2PLocation());
    visible |= bit(GuideToPoint, g->showGuideToPoint()) | bit(CancelGuideToPoint, g->showCancelGuideToPoint());
    // Exactly one of the two is shown: the hold button when a section module answers, the manual
    // one when none does.
    visible |= bit(PvaModeHold, !noModule) | bit(PvaModeManual, noModule);
    if (!m_visibleApplied || visible != m_visibleMask)
    {
        m_visibleApplied = true;
        m_visibleMask = visible;
        // The pattern and look-ahead buttons are always there.
        for (int id = ZoomIn; id <= PvaModeManual; ++id)
            if (id != GuidePattern)
                mainButton(id)->setVisible((visible >> id) & 1U);
    }

    // Buttons without a bit here are not disabled by the panel; the cancel, next-line and
    // delete-boundaries buttons marked in this way depend on visibility alone.
    unsigned disabled = bit(MarkA, g->disableMarkA()) | bit(MarkB, g->disableMarkB());
    disabled |= bit(MarkAAzimuth, g->disableMarkAAzimuth()) | bit(APlus, g->disableAPlus());
    disabled |= bit(MarkExtBoundary, b->disableMarkExtBoundary()) |
                bit(CancelExtBoundary, b->disableCancelExtBoundary()) |
                bit(FinishExtBoundary, b->disableFinishExtBoundary());
    disabled |= bit(MarkIntBoundary, b->disableMarkIntBoundary()) |
                bit(CancelIntBoundary, b->disableCancelIntBoundary()) |
                bit(FinishIntBoundary, b->disableFinishIntBoundary());
    disabled |= bit(MarkR2P, g->disableMarkR2PLocation()) | bit(DeleteR2P, g->disableDeleteR2PLocation());
    disabled |= bit(GuideToPoint, g->disableGuideToPoint()) | bit(CancelGuideToPoint, g->disableCancelGuideToPoint());
    // Without usable GPS neither mode button can be pressed, whichever of them is showing.
    disabled |= bit(PvaModeHold, noGps) | bit(PvaModeManual, noGps);
    // The flag forces the first pass through: with nothing disabled the new mask is 0, the same as
    // the starting value of m_disabledMask.
    if (!m_disabledApplied || disabled != m_disabledMask)
    {
        m_disabledApplied = true;
        m_disabledMask = disabled;
        // Ids 3, 4 and 6 are named singly because 5 and 7 to 9 have no disable rule. From APlus on
        // a plain range does; DeleteBoundaries lies in it without a bit and so stays enabled.
        for (int id : {MarkA, MarkB, MarkAAzimuth})
            mainButton(id)->setEnabled(!((disabled >> id) & 1U));
        for (int id = APlus; id <= PvaModeManual; ++id)
            mainButton(id)->setEnabled(!((disabled >> id) & 1U));
    }
}

// Ends with a refresh whatever the id, so the effect of a press on the other buttons does not wait
// for the timer.
void GuidanceButtonPanel::handleMainButtonPressed(int id)
{
    QMGuidanceArbitrator::GuidanceArbitrator* g = QMGuidanceArbitrator::arbitrator();
    QMBoundaryArbitrator::BoundaryArbitrator* b = QMBoundaryArbitrator::arbitrator();
    switch (id)
    {
    case ZoomIn: emit zoomInPressed(); break;
    case ZoomOut: emit zoomOutPressed(); break;
    case GuidePattern: showPage(PatternPage); break;
    case MarkA: g->markA(); break;
    case MarkB: g->markB(); break;
    case CancelMarkAB: g->cancelMarkAB(); break;
    // Opens the keypad and returns; the line is not marked until a value is committed there.
    case MarkAAzimuth: markAAzimuth(); break;
    case NextAB: g->activateNextAB(); break;
    case NextCurvedAB: g->activateNextCurvedAB(); break;
    case NextCircle: g->activateNextCircle(); break;
    case APlus: g->moveLine(); break;
    case MarkExtBoundary: b->startExtBoundary(); break;
    case CancelExtBoundary: b->cancelMarkExtBoundary(); break;
    case FinishExtBoundary: b->finishExtBoundary(); break;
    case DeleteBoundaries: b->deleteBoundaries(); break;
    case MarkIntBoundary: b->startIntBoundary(); break;
    case CancelIntBoundary: b->cancelMarkIntBoundary(); break;
    case FinishIntBoundary: b->finishIntBoundary(); break;
    case MarkR2P: g->markR2PLocation(); break;
    case DeleteR2P: g->deleteR2PLocation(); break;
    case GuideToPoint: g->setGuidanceMode(QMGuidanceArbitrator::GuidanceToPoint); break;
    case CancelGuideToPoint: g->cancelGuideToPoint(); break;
    case PvaModeManual: ImplementStatusController::toggleManualState(); break;
    case CurvedLookAhead: toggleCurvedLookAhead(); break;
    default: break; // the hold button acts on press and release
    }
    refreshButtons();
}

// Stores the chosen pattern in the settings, or nothing for the back button, and finishes on the
// main page in either case. The range test keeps an unexpected id away from the table, whose at()
// would throw.
void GuidanceButtonPanel::handleGuidePatternButtonPressed(int id)
{
    if (id == PatternBack)
        showPreviousPage();
    else if (id > PatternBack && id < PatternButtonCount)
        // The settings reactions hand the pattern on to the model.
        ConfigSettings::GenericGuidance::guidancePattern()->setValue(kPatterns.at(static_cast<size_t>(id)));
    refreshButtons();
    showPage(MainPage);
}

// Notes the page being left before switching: going from the main page to the patterns stores 0,
// which showPreviousPage then returns to. Any value other than PatternPage means the main page.
void GuidanceButtonPanel::showPage(int page)
{
    m_previousPage = m_pages->currentIndex();
    m_pages->setCurrentIndex(page == PatternPage ? PatternPage : MainPage);
}

void GuidanceButtonPanel::showPreviousPage()
{
    m_pages->setCurrentIndex(m_previousPage);
}

// The mode controller owns the key's rules, the same for the remote key on the boom.
void GuidanceButtonPanel::handlePvaModePressed()
{
    pvaModeController().keyDown(PvaModeController::Key::Panel);
}

void GuidanceButtonPanel::handlePvaModeReleased()
{
    pvaModeController().keyUp(PvaModeController::Key::Panel);
}

// A cancelled press counts as a release; otherwise the controller would go on taking the key as
// held down.
void GuidanceButtonPanel::handlePvaModeCancelled()
{
    pvaModeController().keyUp(PvaModeController::Key::Panel);
}

void GuidanceButtonPanel::markAAzimuth()
{
    // A fresh keypad each time; the one before goes with it.
    m_azimuthKeypad = std::make_unique<NumericKeypadWidget>(QString(), true, nullptr);
    m_azimuthKeypad->resize(Quenmark::Common::pageSizeWithSideBar());
    // A full turn without its end point: north is entered as 0, not 360.
    m_azimuthKeypad->setRange(0, 359, tr("deg", "Abbr for Degrees"));
    m_azimuthKeypad->setTitle(tr("Enter Azimuth (deg)", "keyboard header. Deg is the abbr for Degrees."));
    // The value goes straight to the arbitrator, not through the panel. The connection ends with
    // its keypad, so replacing the keypad leaves no second one behind.
    svCheckConnected(connect(m_azimuthKeypad.get(), &NumericKeypadWidget::commitValue,
                             QMGuidanceArbitrator::arbitrator(),
                             &QMGuidanceArbitrator::GuidanceArbitrator::markStraightABAzimuth));
    m_azimuthKeypad->show();
}

// Does not wait for the operator: the answer arrives later in handleNameGuidelineResponse.
void GuidanceButtonPanel::queryNameGuideline()
{
    CPopupQuery* query =
        CPopupQuery::pclAskYesNo(tr("Would you like to name this guideline?"), 0, 1, CPopupQuery::SOUND_NONE, 0);
    svCheckConnected(
        connect(query, &CPopupQuery::ResponseReceived, this, &GuidanceButtonPanel::handleNameGuidelineResponse));
}

// Response 0 goes on to the keyboard; any other leaves the guideline without a new name.
void GuidanceButtonPanel::handleNameGuidelineResponse(CPopupQuery*, int response)
{
    if (response != 0)
        return;
    m_keyboard->resize(Quenmark::Common::pageSizeWithNarrowBar());
    m_keyboard->setTitle(tr("Enter Name", "keyboard header"));
    // The same keyboard serves every naming. Without dropping the earlier connection, the second
    // naming would call commitGuidelineName twice for one commit. This also cuts connections made
    // to the keyboard's signals elsewhere.
    m_keyboard->disconnect();
    svCheckConnected(
        connect(m_keyboard.get(), &KeyboardWidget::commitValue, this, &GuidanceButtonPanel::commitGuidelineName));
    // Clears what was typed for the guideline before.
    m_keyboard->clearText();
    m_keyboard->show();
}

// Names the guideline of the pattern in force at the moment of the commit and saves it. If that
// guideline is gone by then, nothing is named or saved.
void GuidanceButtonPanel::commitGuidelineName(const QString& name)
{
    // Held in a variable so that the bytes behind constData stay alive through the calls below.
    const QByteArray utf8 = name.toUtf8();
    QuenmarkDataController::QMDataController* data = QuenmarkDataController::dataController();
    switch (guidancePart().currentGuidancePattern())
    {
    case Guidance::I_PATTERN_AB:
        if (CGuidelineBase* line = guidancePart().straightABGuidance())
        {
            line->vSetName(utf8.constData());
            data->saveGuidelines();
        }
        break;
    case Guidance::I_PATTERN_CURVE_AB:
        if (CGuidelineBase* curve = guidancePart().curvedABGuidance())
        {
            curve->vSetName(utf8.constData());
            data->saveGuidelines();
        }
        break;
    case Guidance::I_PATTERN_CIRCLE:
        // Circles are stored apart from lines and curves, hence the different save call.
        if (CGuideCircle* circle = guidancePart().circleGuidance())
        {
            circle->vSetName(utf8.constData());
            data->saveGuideCircles();
        }
        break;
    default:
        // The keyboard opens only after one of the three was marked; a pattern change meanwhile
        // leaves nothing to name.
        break;
    }
}

void GuidanceButtonPanel::toggleCurvedLookAhead()
{
    ConfigSettings::SettingsValueBool* setting = ConfigSettings::GenericGuidance::showCurvedLookAhead();
    setting->setValue(!setting->value());
}

// With the next-row pattern the button marks the end of a row, so it gets another picture; any
// other pattern brings the usual one back. The id and the handler stay the same.
void GuidanceButtonPanel::guidancePatternChanged(Guidance::EGuidePattern pattern)
{
    const char* icon = pattern == Guidance::I_PATTERN_NEXTROW ? "mark_row_end.svg" : "mark_b.svg";
    m_markBButton->setIconFromString(iconPath(icon), Quenmark::Common::iconSize());
    m_markBButton->setProperty("iconFile", QString::fromLatin1(icon));
}

// The state is tested first because the call is a toggle: on an implement that is already off it
// would switch it on. When a section module answers, nothing is done here.
void GuidanceButtonPanel::handleJobBeingStopped()
{
    // A manually switched-on implement is off after the job.
    if (noSectionModule() && ImplementStatusController::switchState() == 1)
        ImplementStatusController::toggleManualState();
}
