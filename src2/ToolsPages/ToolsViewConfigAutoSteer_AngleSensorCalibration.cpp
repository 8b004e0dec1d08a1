/*
 * Shows a sensor calibration that runs in the steering controller and sends the requests to start
 * or stop it. Touching the button only sends a request; the status that comes back through
 * ToolsServices is kept in m_calStatus and decides the button's text, the visible bars and the
 * status line. Progress reports arrive on their own signal and move the bars. The quality line
 * depends on a separate flag, whether a calibration has been performed, and is refreshed when
 * either that flag or the status changes.
 */
#include "ToolsPages/ToolsViewConfigAutoSteer_AngleSensorCalibration.h"

#include "Tools/CheckedConnection.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsServices.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace ToolsViewWidgets
{
namespace
{
// The page's caption, drawn without a button face; touching it shows the help.
class HelpButton : public QuenmarkPushButton
{
public:
    explicit HelpButton(QWidget* parent) : QuenmarkPushButton(parent)
    {
        setProperty("transparent", true);
        setMinimumHeight(Quenmark::Common::iconSize().height());
    }
};

// One calibration point: empty at ten samples still to take, full at none.
class CalProgressBar : public QProgressBar
{
public:
    explicit CalProgressBar(QWidget* parent) : QProgressBar(parent)
    {
        setOrientation(Qt::Vertical);
        setRange(0, 100);
    }
};
} // namespace

ToolsViewConfigAutoSteer_AngleSensorCalibration::ToolsViewConfigAutoSteer_AngleSensorCalibration(QWidget* parent)
    : ToolsViewPageScrolling(parent)
{
    // The widgets must exist before retranslate() runs, since it sets their texts without checking
    // the pointers.
    createMainLay();
    retranslate();
}

void ToolsViewConfigAutoSteer_AngleSensorCalibration::createMainLay()
{
    using Page = ToolsViewConfigAutoSteer_AngleSensorCalibration;
    m_helpLabel = new HelpButton(nullptr);
    m_startStop = new QuenmarkPushButton(nullptr);
    m_startStop->setMinimumSize(Quenmark::Common::iconSize());
    m_left = new QLabel;
    m_straight = new QLabel;
    m_right = new QLabel;
    // Taken by reference to the pointer, so the new bar is stored in the array itself and not in a
    // copy.
    for (QProgressBar*& bar : m_bars)
    {
        bar = new CalProgressBar(nullptr);
        // All the bars start disabled. A progress report later enables the one whose point is
        // being sampled.
        bar->setEnabled(false);
    }
    m_status = new QLabel;
    m_status->setWordWrap(true);
    m_quality = new QLabel;

    auto* grid = new QGridLayout;
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(m_helpLabel);
    top->addWidget(m_startStop, 3);
    top->addStretch(1);
    grid->addLayout(top, 0, 0);

    auto* ends = new QHBoxLayout;
    ends->addWidget(m_left);
    ends->addStretch();
    ends->addWidget(m_right);
    auto* middle = new QHBoxLayout;
    middle->addStretch();
    middle->addWidget(m_straight);
    middle->addStretch();
    grid->addLayout(ends, 1, 0);
    // Goes into the same grid cell as the row above on purpose. "Straight" is centred over the
    // full width this way, however long the translated "Left" and "Right" are.
    grid->addLayout(middle, 1, 0);

    auto* bars = new QHBoxLayout;
    // The array runs from point 1 to point 10, so adding the bars in its order puts the leftmost
    // point on the left.
    for (QProgressBar* bar : m_bars)
        bars->addWidget(bar);
    grid->addLayout(bars, 2, 0);
    grid->addWidget(m_status, 3, 0, Qt::AlignHCenter);
    grid->addWidget(m_quality, 4, 0, Qt::AlignHCenter);
    // The widgets were created without a parent. Installing the layout makes them children of
    // m_contentWidget, which then owns them.
    m_contentWidget->setLayout(grid);

    ToolsServices& services = ToolsServices::instance();
    svCheckConnected(connect(m_helpLabel, qOverload<int>(&QuenmarkPushButton::takeAction), this, &Page::showHelp));
    svCheckConnected(
        connect(m_startStop, qOverload<int>(&QuenmarkPushButton::takeAction), this, &Page::startStopCalibration));
    svCheckConnected(connect(&services, &ToolsServices::sasCalStatusChanged, this, &Page::sasCalStatusChanged));
    svCheckConnected(connect(&services, &ToolsServices::sasCalProgressChanged, this, &Page::sasCalProgressChanged));
    // The performed flag can change without a new status, so it has its own connection. The slot
    // takes no arguments and reads the flag afresh from ToolsServices.
    svCheckConnected(connect(&services, &ToolsServices::sasCalPerformedChanged, this, &Page::updateStatusLabel));
    updateStatusLabel();
}

QString ToolsViewConfigAutoSteer_AngleSensorCalibration::title() const
{
    return tr("Steering Angle Sensor Calibration", "pathway text");
}

void ToolsViewConfigAutoSteer_AngleSensorCalibration::retranslate()
{
    m_helpLabel->setText(tr("Steering Angle Sensor Calibration", "setting label"));
    // The next status report puts "Stop" back while a calibration runs.
    m_startStop->setText(tr("Start", "button text"));
    m_left->setText(tr("Left", "calibration point"));
    m_straight->setText(tr("Straight", "calibration point"));
    m_right->setText(tr("Right", "calibration point"));
    updateStatusLabel();
}

void ToolsViewConfigAutoSteer_AngleSensorCalibration::showHelp()
{
    ToolsServices::instance().showInformation(
        tr("Steering Angle Sensor Calibration", "definition header"),
        tr("Sensor calibration sets the turn rate when steering the vehicle left and right. Calibration is required "
           "after the SAS is installed.",
           "definition"));
}

void ToolsViewConfigAutoSteer_AngleSensorCalibration::startStopCalibration()
{
    // Passes true to start and false to stop. Any status other than in progress, including a
    // failed or terminated run, asks for a start. m_calStatus is left alone, so the button keeps
    // its text until the controller reports back.
    ToolsServices::instance().sendSteerAngleCalibration(m_calStatus != SasCalInProgress);
}

void ToolsViewConfigAutoSteer_AngleSensorCalibration::updateStatusLabel()
{
    // Works from the stored status, so it can run at any time: while the page is being built,
    // after a change of language, or when only the performed flag has changed. A status without a
    // case of its own leaves the line empty.
    switch (m_calStatus)
    {
    case SasCalNotStarted:
        m_status->setText(tr("Calibration Not Started", "calibration status"));
        break;
    case SasCalInProgress:
        m_status->setText(tr("Calibration In Progress", "calibration status"));
        break;
    case SasCalSuccessful:
        m_status->setText(tr("Calibration Successful", "calibration status"));
        break;
    case SasCalNoSensor:
        m_status->setText(tr("Calibration Failed -- No Sensor", "calibration status"));
        break;
    case SasCalTerminated:
        m_status->setText(tr("Calibration Terminated", "calibration status"));
        break;
    default:
        m_status->clear();
        break;
    }
    if (ToolsServices::instance().steerAngleCalibrationPerformed())
    {
        m_quality->setText(tr("Calibration Good", "calibration quality"));
        return;
    }
    m_quality->setText(tr("Calibration Needed", "calibration quality"));
    // A calibration under way may be about to supply what is missing, so the "needed" verdict is
    // not shown during the run.
    m_quality->setVisible(m_calStatus != SasCalInProgress);
}

void ToolsViewConfigAutoSteer_AngleSensorCalibration::sasCalStatusChanged(ESteerAngleCalStatus_t status)
{
    m_calStatus = status;
    const bool sampling = status == SasCalInProgress;
    // The captions name positions along the row of bars, so they appear and disappear together
    // with it.
    for (QLabel* label : {m_left, m_straight, m_right})
        label->setVisible(sampling);
    // The two outer points are the controller's own; the operator sees the eight between.
    for (int point = 1; point <= kPoints; ++point)
        bar(point)->setVisible(sampling && point != 1 && point != kPoints);
    if (sampling)
    {
        m_startStop->setText(tr("Stop", "button text"));
        // Clears what an earlier run left in the bars. The outer two are reset as well, although
        // they stay hidden.
        for (QProgressBar* bar : m_bars)
            bar->reset();
    }
    else
    {
        m_startStop->setText(tr("Start", "button text"));
    }
    updateStatusLabel();
}

void ToolsViewConfigAutoSteer_AngleSensorCalibration::sasCalProgressChanged(
    CantrelProtocol::SSasCalProgressInfo progress)
{
    // uiLimit is compared with the point numbers 1 to 10. A value outside that range matches no
    // bar and leaves all of them disabled.
    const auto current = static_cast<int64_t>(progress.uiLimit);
    for (int point = 1; point <= kPoints; ++point)
    {
        QProgressBar* b = bar(point);
        b->setEnabled(current == point);
        // A count above ten falls below the range, and the bar keeps what it showed.
        b->setValue((10 - static_cast<int>(progress.ausCount.at(static_cast<size_t>(point - 1)))) * 10);
    }
}

} // namespace ToolsViewWidgets
