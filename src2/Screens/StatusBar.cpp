/*
 * Mirrors GPS, guidance, boundary, steering, tilt, boom and drop-size state in a column of icon
 * buttons, with one shared pop-up for the details. Change signals from the models, the board
 * viewer and the settings reach slots that pick an image and hand it to setIcon(), or switch a
 * button through showButton(), which lays the column out again. A press goes through openCell(),
 * which selects the page, shows the panel and starts the refresh timer. The constructor connects
 * the signals and then calls the same slots once with the current values.
 */
#include "Screens/StatusBar.h"

#include "ConfigSettings/AutoSteerSettings.h"
#include "ConfigSettings/GpsSettings.h"
#include "ConfigSettings/RateSettings.h"
#include "Controllers/BoardStatusViewer.h"
#include "Screens/BoundaryStatusInfoWidget.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelBoundaries.h"
#include "Model/FieldModelGuidance.h"
#include "Model/FieldModelPosition.h"
#include "Model/RateControlModel.h"
#include "Common/ScreenScaling.h"
#include "Common/ScreenMetrics.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Screens/StatusBarWidgets.h"
#include "Screens/StatusBarWidgetsDropSize.h"
#include "Tools/SvAssert.h"

#include <QHideEvent>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>

namespace
{
// The order of the tests sets the priority: quality 0 is red whatever the receiver, then the
// uncorrected CSI case is orange at each other quality. So quality 2 gives orange in that case and
// green otherwise, and only quality 1 gives yellow.
QString gpsIcon(int quality)
{
    const bool uncorrectedCsi = boardStatusViewer()->csiReceiver() &&
                                ConfigSettings::GPS::requirement()->value() == LibPlatform::GPS::GpsUncorrOnly;
    if (quality == 0)
        return QStringLiteral(":/images/status_gps_red.svg");
    if (uncorrectedCsi)
        return QStringLiteral(":/images/status_gps_orange.svg");
    return quality == 1 ? QStringLiteral(":/images/status_gps_yellow.svg")
                        : QStringLiteral(":/images/status_gps_green.svg");
}

// A pattern outside the five listed gives an empty path, which iconPath() reports as no icon.
QString patternIcon(Guidance::EGuidePattern pattern)
{
    switch (pattern)
    {
    case Guidance::I_PATTERN_AB:
        return QStringLiteral(":/images/status_straight_ab.svg");
    case Guidance::I_PATTERN_FREEFORM:
        return QStringLiteral(":/images/status_freeform.svg");
    case Guidance::I_PATTERN_CIRCLE:
        return QStringLiteral(":/images/status_circle_pivot.svg");
    case Guidance::I_PATTERN_CURVE_AB:
        return QStringLiteral(":/images/status_curved_ab.svg");
    case Guidance::I_PATTERN_NEXTROW:
        return QStringLiteral(":/images/status_next_row.svg");
    default:
        return QString();
    }
}

// Bit 0x001 is tested before 0x400, so a status of 0x401 shows engaged, not merely enabled. The
// other bits do not affect the icon; the steering cell spells them out.
QString steeringIcon(CantrelProtocol::ULStatusMask status)
{
    if ((status & 0x001U) != 0)
        return QStringLiteral(":/images/status_autosteer_engaged.svg");
    if ((status & 0x400U) != 0)
        return QStringLiteral(":/images/status_autosteer_enabled.svg");
    return QStringLiteral(":/images/status_autosteer_disabled.svg");
}

QString pvaIcon(FieldApplicationModel::PvaMode mode)
{
    switch (mode)
    {
    case FieldApplicationModel::Manual:
        return QStringLiteral(":/images/status_pva_red.svg");
    case FieldApplicationModel::Auto:
        return QStringLiteral(":/images/status_pva_green.svg");
    case FieldApplicationModel::AllOn:
        return QStringLiteral(":/images/status_pva_yellow.svg");
    default:
        return QString();
    }
}

// Until the EULA setting is accepted the red X hides the drop size, whatever its value. A change
// of that setting therefore has to redraw the icon, which the constructor arranges through
// updateDropSizeIcon().
QString dropSizeIcon(TipInfoCommon::DropSize dropSize)
{
    if (!ConfigSettings::TipInfo::dsmEulaAccepted()->value())
        return QStringLiteral(":/images/drop_size_red_X.svg");
    // Indexed by the numeric value of DropSize, so the order here must follow the enum. A new
    // entry also needs the upper bound of 8 below raised.
    static const char* const icons[] = {
        ":/images/drop_size_inactive.svg",    ":/images/drop_size_extremelyfine.svg",
        ":/images/drop_size_veryfine.svg",    ":/images/drop_size_fine.svg",
        ":/images/drop_size_medium.svg",      ":/images/drop_size_coarse.svg",
        ":/images/drop_size_verycoarse.svg",  ":/images/drop_size_extremelycoarse.svg",
        ":/images/drop_size_ultracoarse.svg",
    };
    const int index = static_cast<int>(dropSize);
    // Values outside 0 to 8 give no icon instead of reading past the table.
    return index >= 0 && index <= 8 ? QString::fromLatin1(icons[index]) : QString();
}
} // namespace

StatusBar::StatusBar(QWidget* parent)
    : BackgroundWidget(parent), m_panel(std::make_unique<QStackedWidget>()), m_refreshTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("statusBar"));

    // Every slot of m_buttons is filled here, before anything names, connects or lays out a
    // button. The index is both the enum value and the row in the column.
    for (int row = 0; row < ButtonCount; ++row)
    {
        auto* button = new QuenmarkPushButton(this);
        button->setStyleSheet(QStringLiteral("background-color: none; border: none;"));
        m_buttons[row] = button;
    }
    m_buttons[GpsButton]->setObjectName(QStringLiteral("gpsButton"));
    m_buttons[PatternButton]->setObjectName(QStringLiteral("guidePatternButton"));
    m_buttons[BoundaryButton]->setObjectName(QStringLiteral("boundaryButton"));
    m_buttons[SteeringButton]->setObjectName(QStringLiteral("autoSteerButton"));
    m_buttons[TiltButton]->setObjectName(QStringLiteral("tiltButton"));
    m_buttons[PvaButton]->setObjectName(QStringLiteral("pvaButton"));
    m_buttons[DropSizeButton]->setObjectName(QStringLiteral("dropSizeButton"));

    // The flags come from the bar itself, with Popup added so that a touch outside closes the
    // panel. The panel is a separate top-level window, which is why openCell() works in global
    // coordinates and hideEvent() has to close it.
    m_panel->setWindowFlags(windowFlags() | Qt::Popup);
    m_panel->setProperty("hasBackground", true);
    m_panel->setProperty("hasBorder", true);
    m_panel->setStyleSheet(QStringLiteral("border-radius: 0px;"));
    m_gpsCell = new StatusBarWidgets::GpsStatusInfoWidget;
    m_patternCell = new StatusBarWidgets::GuidePatternStatusInfoWidget;
    m_boundaryCell = new StatusBarWidgets::BoundaryStatusInfoWidget;
    m_steeringCell = new StatusBarWidgets::AutoSteerStatusInfoWidget;
    m_pvaCell = new StatusBarWidgets::PvaStatusInfoWidget;
    m_dropSizeCell = new StatusBarWidgets::DropSizeInfoWidget;
    // The stacked widget takes ownership of each page here; the m_...Cell pointers only refer to
    // them.
    m_panel->addWidget(m_gpsCell);
    m_panel->addWidget(m_patternCell);
    m_panel->addWidget(m_boundaryCell);
    m_panel->addWidget(m_steeringCell);
    m_panel->addWidget(m_pvaCell);
    m_panel->addWidget(m_dropSizeCell);

    // Half a second between refreshes. The timer is not started here: openCell() starts it and
    // refreshInfoWidget() stops it.
    m_refreshTimer->setInterval(500);

    FieldModelPosition& position = FieldApplicationModel::positionPart();
    FieldModelGuidance& guidance = FieldApplicationModel::guidancePart();
    FieldModelBoundaries& boundaries = FieldApplicationModel::boundariesPart();
    FieldModelBoom& boom = FieldApplicationModel::boomPart();
    svCheckConnected(connect(&position, &FieldModelPosition::gpsQualityChanged, this, &StatusBar::gpsQualityChanged));
    svCheckConnected(
        connect(&guidance, &FieldModelGuidance::guidancePatternChanged, this, &StatusBar::guidancePatternChanged));
    svCheckConnected(connect(&boundaries, &FieldModelBoundaries::insideBoundedRegionChanged, this,
                             &StatusBar::insideBoundedRegionChanged));
    svCheckConnected(connect(&boundaries, &FieldModelBoundaries::validBoundedRegionChanged, this,
                             &StatusBar::validBoundedRegionChanged));
    svCheckConnected(connect(&boom, &FieldModelBoom::pvaModeChanged, this, &StatusBar::pvaModeChanged));

    BoardStatusViewer* board = boardStatusViewer();
    svCheckConnected(
        connect(board, &BoardStatusViewer::autoSteerStatusChanged, this, &StatusBar::autoSteerStatusChanged));
    svCheckConnected(
        connect(board, &BoardStatusViewer::autoSteerProbeFinished, this, &StatusBar::autoSteerProbeFinished));

    RateControlModel::Model& rates = RateControlModel::model();
    svCheckConnected(connect(&rates, &RateControlModel::Model::dropSizeChanged, this, &StatusBar::dropSizeChanged));
    // The slot takes no argument and reads the model again, so one slot can serve both the
    // pressure sensor signal and the EULA setting below.
    svCheckConnected(connect(&rates, &RateControlModel::Model::haveSystemPressureSensorChanged, this,
                             &StatusBar::updateDropSizeIcon));
    svCheckConnected(connect(ConfigSettings::TipInfo::dsmEulaAccepted(), &ConfigSettings::SettingsValueBool::changed,
                             this, &StatusBar::updateDropSizeIcon));

    // takeAction is overloaded, so qOverload picks the int version; the slots take no parameter
    // and Qt drops the value.
    svCheckConnected(connect(m_buttons[GpsButton], qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &StatusBar::gpsButtonPressed));
    svCheckConnected(connect(m_buttons[PatternButton], qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &StatusBar::guidePatternButtonPressed));
    svCheckConnected(connect(m_buttons[BoundaryButton], qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &StatusBar::boundaryButtonPressed));
    svCheckConnected(connect(m_buttons[SteeringButton], qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &StatusBar::autoSteerButtonPressed));
    svCheckConnected(connect(m_buttons[TiltButton], qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &StatusBar::tiltButtonPressed));
    svCheckConnected(connect(m_buttons[PvaButton], qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &StatusBar::pvaButtonPressed));
    svCheckConnected(connect(m_buttons[DropSizeButton], qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &StatusBar::dropSizeButtonPressed));
    svCheckConnected(connect(m_refreshTimer, &QTimer::timeout, this, &StatusBar::refreshInfoWidget));

    svCheckConnected(connect(board, &BoardStatusViewer::boomSectionProbeFinished, this, &StatusBar::pvaProbeFinished));
    svCheckConnected(connect(ConfigSettings::TiltCorrection::enable(), &ConfigSettings::SettingsValueBool::changed,
                             this, &StatusBar::updateTiltIcon));

    // The signals above report changes only, so each slot is run once by hand to give the buttons
    // their first icon and visibility. This must come after the buttons exist, since the slots
    // write to them.
    gpsQualityChanged(position.gpsQuality());
    guidancePatternChanged(guidance.currentGuidancePattern());
    insideBoundedRegionChanged(boundaries.insideBoundedRegion());
    validBoundedRegionChanged(boundaries.haveValidBoundedRegion());
    autoSteerStatusChanged(board->steeringEngine().ulGetStatus());
    pvaModeChanged(boom.pvaMode());
    dropSizeChanged(rates.dropSize());
    updateDropSizeIcon();
    pvaProbeFinished(board->boomSectionFound(1000), board->boomSectionCompatible(1000));
    autoSteerProbeFinished(board->autoSteerFound(1000), board->autoSteerCompatible(-1));
    updateTiltIcon();
}

// Defined here because the header only forward-declares QStackedWidget, and the unique_ptr needs
// the complete type to delete the panel.
StatusBar::~StatusBar() = default;

// Qt puts off the resize event of a widget that is not yet visible and sends none when the size is
// unchanged, so the buttons are placed directly instead of waiting for resizeEvent().
void StatusBar::setSize(const QSize& size)
{
    resize(size);
    placeButtons();
}

int StatusBar::shownButtons() const
{
    // isHidden() reflects each button's own setting. isVisible() would also be false for every
    // button while the bar itself is not on show, and the column would count as empty.
    return static_cast<int>(
        std::count_if(m_buttons.begin(), m_buttons.end(), [](const QuenmarkPushButton* b) { return !b->isHidden(); }));
}

int StatusBar::rowHeight() const
{
    const int shown = shownButtons();
    // With no button shown the result is 0, which avoids dividing by zero. For an icon height of
    // 60 in a column 300 high, four buttons get min(60, 75) = 60 each, while seven get 300 / 7 =
    // 42.
    return shown == 0 ? 0 : std::min(Quenmark::Common::iconSize().height(), height() / shown);
}

void StatusBar::placeButtons()
{
    // Each shown cell a row of buttons high, the column centred; only a column too short for all
    // of them shares its height out.
    const int row = rowHeight();
    // Half of the unused height goes above the first button. In a column 300 high, four rows of 60
    // start at (300 - 240) / 2 = 30.
    int y = (height() - shownButtons() * row) / 2;
    for (QuenmarkPushButton* button : m_buttons)
        if (!button->isHidden())
        {
            // y moves on only for shown buttons, so a hidden one leaves no gap and those below it
            // close up.
            button->setGeometry(0, y, width(), row);
            y += row;
        }
}

// Any change of visibility alters the number of rows, and with it perhaps the row height, so the
// whole column is placed again.
void StatusBar::showButton(Buttons which, bool shown)
{
    m_buttons[which]->setVisible(shown);
    placeButtons();
}

void StatusBar::resizeEvent(QResizeEvent* event)
{
    BackgroundWidget::resizeEvent(event);
    placeButtons();
}

// Single point where an icon changes, which keeps m_iconPaths, and so iconPath(), in step with the
// button.
void StatusBar::setIcon(Buttons which, const QString& path)
{
    m_iconPaths[which] = path;
    m_buttons[which]->setIconFromString(path, Geometry::scaleSize(18, 18));
}

void StatusBar::gpsQualityChanged(int quality)
{
    setIcon(GpsButton, gpsIcon(quality));
}

void StatusBar::guidancePatternChanged(Guidance::EGuidePattern pattern)
{
    setIcon(PatternButton, patternIcon(pattern));
}

void StatusBar::insideBoundedRegionChanged(bool inside)
{
    setIcon(BoundaryButton, inside ? QStringLiteral(":/images/status_in_bounds.svg")
                                   : QStringLiteral(":/images/status_out_of_bounds.svg"));
}

// The boundary button exists for the operator only while there is a valid region. The inside flag
// is read again from the model, so the icon is current when the button appears.
void StatusBar::validBoundedRegionChanged(bool validRegion)
{
    showButton(BoundaryButton, validRegion);
    insideBoundedRegionChanged(FieldApplicationModel::boundariesPart().insideBoundedRegion());
}

void StatusBar::autoSteerStatusChanged(CantrelProtocol::ULStatusMask status)
{
    setIcon(SteeringButton, steeringIcon(status));
}

void StatusBar::pvaModeChanged(FieldApplicationModel::PvaMode mode)
{
    setIcon(PvaButton, pvaIcon(mode));
}

// Changes the image only; whether the button is shown at all is decided in updateDropSizeIcon().
void StatusBar::dropSizeChanged(TipInfoCommon::DropSize dropSize)
{
    setIcon(DropSizeButton, dropSizeIcon(dropSize));
}

// The drop size is shown only with a system pressure sensor present. The icon is set again as
// well, since it also depends on the EULA setting.
void StatusBar::updateDropSizeIcon()
{
    const RateControlModel::Model& rates = RateControlModel::model();
    showButton(DropSizeButton, rates.haveSystemPressureSensor());
    dropSizeChanged(rates.dropSize());
}

void StatusBar::gpsButtonPressed()
{
    openCell(m_gpsCell);
}
void StatusBar::guidePatternButtonPressed()
{
    openCell(m_patternCell);
}
void StatusBar::boundaryButtonPressed()
{
    openCell(m_boundaryCell);
}
void StatusBar::autoSteerButtonPressed()
{
    openCell(m_steeringCell);
}
// Tilt has no page of its own: the steering cell leaves out its steering lines when the module is
// a tilt gyro alone.
void StatusBar::tiltButtonPressed()
{
    openCell(m_steeringCell);
}
void StatusBar::pvaButtonPressed()
{
    openCell(m_pvaCell);
}
void StatusBar::dropSizeButtonPressed()
{
    openCell(m_dropSizeCell);
}

// Shared by all the buttons. The page is chosen before the panel is shown, so the previous page
// does not flash up.
void StatusBar::openCell(QWidget* cell)
{
    m_panel->setCurrentWidget(cell);
    // The cells are laid out for this height, whatever the column's; just right of the column and
    // centred on it, which keeps it clear of the guidance bar and the tab bar.
    const int h = Geometry::scaleHeight(150);
    m_panel->resize(Geometry::scale(262), h);
    // move() on a top-level window takes screen coordinates, hence mapToGlobal(). In a column
    // shorter than the panel the y offset is negative and the panel sticks out equally above and
    // below: a height of 100 against 150 gives -25.
    m_panel->move(mapToGlobal(QPoint(width() + Geometry::scale(2), (height() - h) / 2)));
    m_panel->show();
    // Has to follow show(), because the cells skip a refresh while they are not visible. Calling
    // it here fills the page at once instead of after the first timer tick.
    refreshInfoWidget();
    m_refreshTimer->start();
}

// Runs on each timer tick and once from openCell(). It need not know which page is current, as the
// hidden ones return early. After the panel closes, the next tick finds it invisible and stops the
// timer.
void StatusBar::refreshInfoWidget()
{
    m_gpsCell->refresh();
    m_patternCell->refresh();
    m_boundaryCell->refresh();
    m_steeringCell->refresh();
    m_pvaCell->refresh();
    m_dropSizeCell->refresh();
    // The operator closed the pop-up by touching elsewhere.
    if (!m_panel->isVisible())
        m_refreshTimer->stop();
}

// A device that was found but is not compatible is treated like no device: the button stays
// hidden.
void StatusBar::pvaProbeFinished(bool haveDevice, bool compatibleDevice)
{
    showButton(PvaButton, haveDevice && compatibleDevice);
}

// Kind 1 brings up the steering button and kind 2 the tilt button, so at most one of the two is
// shown. With any other kind, or without a compatible module, both are hidden.
void StatusBar::autoSteerProbeFinished(bool haveDevice, bool compatibleDevice)
{
    const uint32_t kind = boardStatusViewer()->autoSteerModuleType();
    const bool present = haveDevice && compatibleDevice;
    showButton(SteeringButton, present && kind == 1);
    showButton(TiltButton, present && kind == 2);
    updateTiltIcon();
}

// Follows the tilt correction setting alone, not the angles measured: red means the correction is
// switched off.
void StatusBar::updateTiltIcon()
{
    setIcon(TiltButton, ConfigSettings::TiltCorrection::enable()->value()
                            ? QStringLiteral(":/images/status_tilt.svg")
                            : QStringLiteral(":/images/status_tilt_red.svg"));
}

// The panel has no parent, so hiding the bar would leave it open on the screen. Spontaneous events
// come from the window system, for example when the window is minimised, and leave the panel
// alone. The refresh timer is not stopped here; its next tick does that.
void StatusBar::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        m_panel->hide();
    BackgroundWidget::hideEvent(event);
}
