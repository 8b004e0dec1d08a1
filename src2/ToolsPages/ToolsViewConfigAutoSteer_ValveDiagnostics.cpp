/*
 * Turns three check boxes into one valve test command. Every toggle runs updateState, which reads
 * all three boxes, sends the matching command and locks out the opposite steering side. The locks
 * depend on the boxes alone, and no separate record of the running test is kept. Hiding the page
 * clears the boxes and ends with the off command.
 */
#include "ToolsPages/ToolsViewConfigAutoSteer_ValveDiagnostics.h"

#include "Common/ScreenScaling.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/ImageCache.h"
#include "Common/ScreenMetrics.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ValveTestStates.h"

#include <QGridLayout>
#include <QHideEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace ToolsViewWidgets
{
namespace
{
QLabel* valveArrow(const char* image)
{
    auto* label = new QLabel;
    label->setMinimumSize(Quenmark::Common::iconSize());
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(ImageCache::pixmap(image, Quenmark::Common::scaledSize20x20b()));
    return label;
}
} // namespace

ToolsViewConfigAutoSteer_ValveDiagnostics::ToolsViewConfigAutoSteer_ValveDiagnostics(QWidget* parent)
    : ToolsViewPageScrolling(parent)
{
    using Page = ToolsViewConfigAutoSteer_ValveDiagnostics;
    QLabel* leftArrow = valveArrow(":/images/arrow_left_green.svg");
    m_masterLabel = new QLabel;
    QLabel* rightArrow = valveArrow(":/images/arrow_right_green.svg");

    // All three boxes share one slot. It takes no argument, since the command depends on the whole
    // combination and not on the box that moved.
    const auto toggle = [this]()
    {
        auto* box = new CustomCheckBox(nullptr);
        svCheckConnected(connect(box, &QAbstractButton::toggled, this, &Page::updateState));
        return box;
    };
    m_leftToggle = toggle();
    m_masterToggle = toggle();
    m_rightToggle = toggle();

    m_noteLabel = new QLabel;
    m_noteLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_noteLabel->setWordWrap(true);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(Geometry::scaleHeight(5));
    grid->setHorizontalSpacing(Geometry::scaleWidth(5));
    for (int column = 0; column <= 4; ++column)
        grid->setColumnStretch(column, 1);
    grid->addWidget(leftArrow, 0, 1, Qt::AlignCenter);
    grid->addWidget(m_masterLabel, 0, 2, Qt::AlignCenter);
    grid->addWidget(rightArrow, 0, 3, Qt::AlignCenter);
    grid->addWidget(m_leftToggle, 1, 1, Qt::AlignCenter);
    grid->addWidget(m_masterToggle, 1, 2, Qt::AlignCenter);
    grid->addWidget(m_rightToggle, 1, 3, Qt::AlignCenter);

    auto* layout = new QVBoxLayout(m_contentWidget);
    layout->setSpacing(Geometry::scaleHeight(5));
    layout->addStretch(1);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(m_noteLabel);
    layout->addStretch(1);

    retranslate();
}

QString ToolsViewConfigAutoSteer_ValveDiagnostics::title() const
{
    return tr("Valve Diagnostics", "pathway text");
}

// Only a hide made by the program ends the test; a spontaneous one, sent by the window system,
// leaves boxes and command alone.
void ToolsViewConfigAutoSteer_ValveDiagnostics::hideEvent(QHideEvent* event)
{
    ToolsViewPageScrolling::hideEvent(event);
    if (!event->spontaneous())
        stop();
}

void ToolsViewConfigAutoSteer_ValveDiagnostics::retranslate()
{
    m_noteLabel->setText(tr("Note: Press and hold engage/disengage switch to activate valve tests.", "note"));
    m_masterLabel->setText(tr("Master Valve", "setting label"));
}

// The pairs must be tested before the single valves, or master with left would be taken for master
// only. Example: checking left sends the left-only command and disables right; checking master
// next sends master and left, with right still disabled; unchecking left then sends master only
// and enables both sides again. A checked side is never disabled here, so the operator can always
// uncheck it.
void ToolsViewConfigAutoSteer_ValveDiagnostics::updateState()
{
    const bool left = m_leftToggle->isChecked();
    const bool master = m_masterToggle->isChecked();
    const bool right = m_rightToggle->isChecked();
    // Driving both steering valves at once would fight; the checked side locks the other out.
    if (master && left)
    {
        sendValveTest(ValveTestMasterAndLeft);
        m_rightToggle->setEnabled(false);
    }
    else if (master && right)
    {
        sendValveTest(ValveTestMasterAndRight);
        m_leftToggle->setEnabled(false);
    }
    else if (master)
    {
        sendValveTest(ValveTestMasterOnly);
        m_leftToggle->setEnabled(true);
        m_rightToggle->setEnabled(true);
    }
    else if (left)
    {
        sendValveTest(ValveTestLeftOnly);
        m_rightToggle->setEnabled(false);
    }
    else if (right)
    {
        sendValveTest(ValveTestRightOnly);
        m_leftToggle->setEnabled(false);
    }
    else
    {
        // With nothing checked the test is switched off and either side may be picked next.
        sendValveTest(ValveTestOff);
        m_leftToggle->setEnabled(true);
        m_rightToggle->setEnabled(true);
    }
}

// Unchecking a checked box emits toggled, so updateState may run and send commands in between. The
// explicit send comes last so that off is the final command, and it also goes out when no box was
// checked and no signal fired.
void ToolsViewConfigAutoSteer_ValveDiagnostics::stop()
{
    m_leftToggle->setEnabled(true);
    m_rightToggle->setEnabled(true);
    m_leftToggle->setChecked(false);
    m_masterToggle->setChecked(false);
    m_rightToggle->setChecked(false);
    sendValveTest(ValveTestOff);
}

} // namespace ToolsViewWidgets
