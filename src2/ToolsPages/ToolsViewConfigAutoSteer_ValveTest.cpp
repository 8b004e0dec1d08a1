/*
 * Arms a steering valve test to one side and times it from the controller's status reports. A
 * drive button sends the request and zeroes the display; the clock starts only when statusChanged
 * sees the test-mode bit, and stop() runs when that bit goes away or the page is hidden. The
 * running state is held in m_timer alone: while it is active the test counts as running, and
 * updateTime picks its display format from it. m_startTime is shared by these paths and has to be
 * set before updateTime is called to show a fresh count.
 */
#include "ToolsPages/ToolsViewConfigAutoSteer_ValveTest.h"

#include "ConfigSettings/CultureSettings.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsServices.h"
#include "ToolsPages/ValveTestStates.h"

#include <QGridLayout>
#include <QHideEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>

namespace ToolsViewWidgets
{
namespace
{
// The controller runs a valve test only between these ground speeds (m/s).
constexpr float kMinTestSpeed = 0.444f;
constexpr float kMaxTestSpeed = 3.555f;
constexpr double kKmhPerMs = 3.6;
constexpr double kMphPerMs = 2.2369362912;
} // namespace

ToolsViewConfigAutoSteer_ValveTest::ToolsViewConfigAutoSteer_ValveTest(QWidget* parent)
    : ToolsViewConfigAutoSteer_ValveTest(parent, nullptr)
{
}

// Does the whole setup for both kinds of page. The editor row may be null; otherwise the grid
// takes it over, so the caller must not delete it.
ToolsViewConfigAutoSteer_ValveTest::ToolsViewConfigAutoSteer_ValveTest(QWidget* parent, QLayout* editorRow)
    : ToolsViewPageScrolling(parent), m_startTime(SvClock::now())
{
    using Page = ToolsViewConfigAutoSteer_ValveTest;
    // The buttons start without a parent and get one when the grid joins the layout of
    // m_contentWidget.
    const auto driveButton = [this](const char* icon)
    {
        auto* button = new QuenmarkPushButton(nullptr);
        button->setMinimumSize(Quenmark::Common::iconSize());
        button->setIconFromFile(icon, Quenmark::Common::scaledSize20x20b());
        return button;
    };
    m_leftButton = driveButton(":/images/arrow_left_green.svg");
    m_rightButton = driveButton(":/images/arrow_right_green.svg");
    svCheckConnected(connect(m_leftButton, qOverload<int>(&QuenmarkPushButton::takeAction), this, &Page::goLeft));
    svCheckConnected(connect(m_rightButton, qOverload<int>(&QuenmarkPushButton::takeAction), this, &Page::goRight));

    m_timeLabel = new QLabel;
    m_timeLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_noteLabel = new QLabel;
    m_noteLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_noteLabel->setWordWrap(true);
    m_timer = new QTimer(this);
    // Ticking twice a second keeps the whole-second display at most about half a second behind the
    // clock.
    m_timer->setInterval(500);
    svCheckConnected(connect(m_timer, &QTimer::timeout, this, &Page::updateTime));

    auto* grid = new QGridLayout;
    // Five equally stretched columns, of which 0 and 4 stay empty, keep the controls centred in
    // columns 1 to 3.
    for (int column = 0; column <= 4; ++column)
        grid->setColumnStretch(column, 1);
    // The drive buttons move down to row 1 only when an editor row occupies row 0.
    const int buttonRow = editorRow ? 1 : 0;
    if (editorRow)
        grid->addLayout(editorRow, 0, 1, 1, 3);
    grid->addWidget(m_leftButton, buttonRow, 1);
    grid->addWidget(m_timeLabel, buttonRow, 2, Qt::AlignHCenter);
    grid->addWidget(m_rightButton, buttonRow, 3);

    auto* layout = new QVBoxLayout(m_contentWidget);
    // With an editor row the content is packed at the top and one stretch takes the remaining
    // space. Without it, stretches around the grid and the note spread them over the page height.
    if (editorRow)
    {
        layout->addLayout(grid);
        layout->addWidget(m_noteLabel);
        layout->addStretch();
    }
    else
    {
        layout->addStretch();
        layout->addLayout(grid);
        layout->addStretch();
        layout->addWidget(m_noteLabel);
        layout->addStretch();
    }

    // This connection lasts as long as the page does, so reports also arrive while the page is
    // hidden; statusChanged has to filter them.
    svCheckConnected(
        connect(&ToolsServices::instance(), &ToolsServices::autoSteerStatusChanged, this, &Page::statusChanged));
    // Must come after the labels are created, because it writes to both of them.
    retranslate();
}

QString ToolsViewConfigAutoSteer_ValveTest::title() const
{
    return tr("Valve Test", "pathway text");
}

bool ToolsViewConfigAutoSteer_ValveTest::timing() const
{
    return m_timer->isActive();
}

void ToolsViewConfigAutoSteer_ValveTest::hideEvent(QHideEvent* event)
{
    ToolsViewPageScrolling::hideEvent(event);
    // Spontaneous hides come from the window system, for example when the window is minimised, and
    // do not end the test.
    if (event->spontaneous())
        return;
    // Resetting the start before stop() makes the label read 0.0 sec the next time the page is
    // shown. stop() also sends the off request when a test was only armed.
    m_startTime = SvClock::now();
    stop();
}

void ToolsViewConfigAutoSteer_ValveTest::retranslate()
{
    m_timeLabel->setText(tr("0 sec", "elapsed time"));
    const bool metric = ConfigSettings::Culture::metric()->value();
    const double factor = metric ? kKmhPerMs : kMphPerMs;
    const QString note =
        metric ? tr("Note: Press engage/disengage switch to activate valve test.\nVehicle speed must be between %L1 "
                    "and %L2 km/h.",
                    "note")
               : tr("Note: Press engage/disengage switch to activate valve test.\nVehicle speed must be between %L1 "
                    "and %L2 mph.",
                    "note");
    // The first arg() fills %L1 and the second %L2, so the lower limit must come first. The L
    // makes the numbers follow the locale.
    m_noteLabel->setText(note.arg(static_cast<double>(kMinTestSpeed) * factor, 0, 'f', 1)
                             .arg(static_cast<double>(kMaxTestSpeed) * factor, 0, 'f', 1));
}

void ToolsViewConfigAutoSteer_ValveTest::goLeft()
{
    // Only armed: the count starts when the controller reports the test running.
    m_startTime = SvClock::now();
    // The timer is normally idle here, so this shows the zeroed time with one decimal.
    updateTime();
    sendValveTest(ValveTestLeft);
}

// The timer is stopped first so that updateTime takes its final format: a test of 12.34 s reads 12
// sec while running and 12.3 sec afterwards. The off request is sent even if the controller has
// already left test mode.
void ToolsViewConfigAutoSteer_ValveTest::stop()
{
    m_timer->stop();
    updateTime();
    sendValveTest(ValveTestOff);
    m_leftButton->setEnabled(true);
    m_rightButton->setEnabled(true);
}

void ToolsViewConfigAutoSteer_ValveTest::goRight()
{
    m_startTime = SvClock::now();
    updateTime();
    sendValveTest(ValveTestRight);
}

void ToolsViewConfigAutoSteer_ValveTest::updateTime()
{
    const double elapsed = std::chrono::duration<double>(SvClock::now() - m_startTime).count();
    // Whole seconds while counting, the measured time once the test has ended.
    const QString text = m_timer->isActive() ? tr("%L1 sec", "elapsed time").arg(std::trunc(elapsed), 0, 'f', 0)
                                             : tr("%L1 sec", "elapsed time").arg(elapsed, 0, 'f', 1);
    m_timeLabel->setText(text);
}

void ToolsViewConfigAutoSteer_ValveTest::statusChanged(CantrelProtocol::ULStatusMask status)
{
    // A hidden page must not start timing a test or disable its buttons because of a late report.
    if (!isVisible())
        return;
    if (status & kTestModeBit)
    {
        m_startTime = SvClock::now();
        m_timer->start();
        updateTime();
        // Neither side can be requested while a test runs; stop() enables both buttons again.
        m_leftButton->setEnabled(false);
        m_rightButton->setEnabled(false);
    }
    else if (m_timer->isActive())
    {
        // Reached only if the timer was running. A report without the bit that arrives while the
        // test is merely armed changes nothing, so the request stays in force.
        stop();
    }
}

} // namespace ToolsViewWidgets
