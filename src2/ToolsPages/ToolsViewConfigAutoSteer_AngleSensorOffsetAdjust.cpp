/*
 * Starts and stops the on-line calibration and shows how it is going. As on the other calibration
 * page, the button only sends a request, and the status reported through ToolsServices sets the
 * texts. What differs is the condition for starting: with every handled position the page checks
 * whether a heading has been held long enough, and enables the button accordingly. The stored
 * status joins in there, because a running calibration must remain stoppable.
 */
#include "ToolsPages/ToolsViewConfigAutoSteer_AngleSensorOffsetAdjust.h"

#include "Model/FieldModelPosition.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsServices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <chrono>

namespace ToolsViewWidgets
{
namespace
{
// The page's caption, drawn without a button face; touching it shows the help.
class AngleHelpButton : public QuenmarkPushButton
{
public:
    explicit AngleHelpButton(QWidget* parent) : QuenmarkPushButton(parent)
    {
        setProperty("transparent", true);
        setMinimumHeight(Quenmark::Common::iconSize().height());
    }
};

// The heading must have settled before the controller can judge the offset.
constexpr std::chrono::milliseconds kHeadingSettle{10000};
} // namespace

ToolsViewConfigAutoSteer_AngleSensorOffsetAdjust::ToolsViewConfigAutoSteer_AngleSensorOffsetAdjust(QWidget* parent)
    : ToolsViewPageScrolling(parent)
{
    auto* outer = new QHBoxLayout;
    outer->setContentsMargins(0, 0, 0, 0);
    // createMainLay() creates the widgets that retranslate() writes to, so it has to be called
    // first.
    outer->addLayout(createMainLay());
    m_contentWidget->setLayout(outer);
    retranslate();
}

QLayout* ToolsViewConfigAutoSteer_AngleSensorOffsetAdjust::createMainLay()
{
    using Page = ToolsViewConfigAutoSteer_AngleSensorOffsetAdjust;
    m_helpLabel = new AngleHelpButton(nullptr);
    m_startStop = new QuenmarkPushButton(nullptr);
    m_startStop->setMinimumSize(Quenmark::Common::iconSize());
    m_status = new QLabel;
    m_status->setWordWrap(true);
    m_timeRemaining = new QLabel;

    auto* box = new QVBoxLayout;
    box->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(m_helpLabel);
    row->addWidget(m_startStop);
    box->addLayout(row);
    box->addStretch(1);
    box->addWidget(m_status, 1, Qt::AlignHCenter);
    box->addWidget(m_timeRemaining, 1, Qt::AlignHCenter);
    box->addStretch(1);

    ToolsServices& services = ToolsServices::instance();
    svCheckConnected(connect(m_helpLabel, qOverload<int>(&QuenmarkPushButton::takeAction), this, &Page::showHelp));
    svCheckConnected(
        connect(m_startStop, qOverload<int>(&QuenmarkPushButton::takeAction), this, &Page::startStopOffsetAdjust));
    svCheckConnected(connect(&services, &ToolsServices::sasAdjustStatusChanged, this, &Page::sasAdjustStatusChanged));
    svCheckConnected(
        connect(&services, &ToolsServices::sasAdjustProgressChanged, this, &Page::sasAdjustProgressChanged));
    // Time alone does not trigger the check. The button is looked at again only when a position
    // has been handled, so it becomes available with the first position after the waiting time has
    // passed.
    svCheckConnected(connect(&FieldApplicationModel::positionPart(), &FieldModelPosition::positionHandled, this,
                             &Page::updateStartStopButtonState));
    return box;
}

QString ToolsViewConfigAutoSteer_AngleSensorOffsetAdjust::title() const
{
    return tr("On Line Calibration", "pathway text");
}

void ToolsViewConfigAutoSteer_AngleSensorOffsetAdjust::retranslate()
{
    // The status and the remaining time are not set here; their texts come with the controller's
    // reports.
    m_helpLabel->setText(tr("On Line Calibration", "setting label"));
    // The next status report puts "Stop" back while a calibration runs.
    m_startStop->setText(tr("Start", "button text"));
}

void ToolsViewConfigAutoSteer_AngleSensorOffsetAdjust::showHelp()
{
    ToolsServices::instance().showInformation(
        tr("On Line Calibration", "definition header"),
        tr("On Line Calibration adjusts the path of travel to the established guideline when auto steering is tuned "
           "well and the vehicle maintains a straight line, but the vehicle hangs off the guideline to one side or "
           "another.",
           "definition"));
}

void ToolsViewConfigAutoSteer_AngleSensorOffsetAdjust::startStopOffsetAdjust()
{
    // Passes true to start and false to stop, judged by the last reported status. The status
    // itself changes only when the next report arrives.
    ToolsServices::instance().sendSteerAngleAdjust(m_adjustStatus != SasAdjInProgress);
}

void ToolsViewConfigAutoSteer_AngleSensorOffsetAdjust::sasAdjustStatusChanged(ESteerAngleAdjStatus_t status)
{
    // Kept for two other places: startStopOffsetAdjust() chooses between start and stop by it, and
    // updateStartStopButtonState() keeps the button enabled during a run.
    m_adjustStatus = status;
    switch (status)
    {
    case SasAdjNotStarted:
        m_status->setText(tr("Calibration Not Started", "calibration status"));
        break;
    case SasAdjInProgress:
        m_status->setText(tr("Calibration In Progress", "calibration status"));
        break;
    case SasAdjSuccessful:
        m_status->setText(tr("Calibration Successful", "calibration status"));
        break;
    case SasAdjNotEngaged:
        m_status->setText(tr("Calibration Stopped - Not Engaged", "calibration status"));
        break;
    case SasAdjBadValue:
        m_status->setText(tr("Calibration Stopped - Bad Value", "calibration status"));
        break;
    case SasAdjTerminated:
        m_status->setText(tr("Calibration Terminated", "calibration status"));
        break;
    // A status without a case of its own clears the line, so no outdated text stays on show.
    default:
        m_status->clear();
        break;
    }
    const bool running = status == SasAdjInProgress;
    m_startStop->setText(running ? tr("Stop", "button text") : tr("Start", "button text"));
    // The remaining time means something only during a run, so every other status hides it. Its
    // last text stays in the label until the next progress report.
    m_timeRemaining->setVisible(running);
}

void ToolsViewConfigAutoSteer_AngleSensorOffsetAdjust::sasAdjustProgressChanged(uint16_t seconds)
{
    // The L in %L1 formats the number by the rules of the current locale.
    m_timeRemaining->setText(tr("Time Remaining: %L1 sec", "calibration progress").arg(static_cast<int>(seconds)));
}

void ToolsViewConfigAutoSteer_AngleSensorOffsetAdjust::updateStartStopButtonState()
{
    const bool heading = FieldApplicationModel::positionPart().haveHeading();
    const SvClock::MonoTime now = SvClock::now();
    // Only the step from no heading to a heading sets the start time. Setting it on every position
    // would keep the elapsed time near zero, and the button would never be enabled.
    if (heading && !m_hadHeading)
        m_headingSince = now;
    // Must follow the comparison above, which needs the value from the previous position. Losing
    // the heading clears the flag, so the wait begins again from the start once it returns.
    m_hadHeading = heading;
    // With a heading first seen at 100 s, the button is still disabled at exactly 110 s and
    // enabled by the first position after that. During a run the heading does not count, so the
    // operator can stop even after it has been lost.
    m_startStop->setEnabled(m_adjustStatus == SasAdjInProgress || (heading && now - m_headingSince > kHeadingSettle));
}

} // namespace ToolsViewWidgets
