/*
 * Edits the minimum duty cycle for each side and sends the commands that test it. Spin box edits
 * go straight to the settings, and changes to the settings return to the spin boxes. The test
 * buttons only send a command; they are greyed out later, when the status from ToolsServices shows
 * test mode. Hiding the page sends the off command and frees the buttons again.
 */
#include "ToolsPages/ToolsViewConfigAutoSteer_MinDuty.h"

#include "ConfigSettings/AutoSteerSettings.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/ImageCache.h"
#include "Common/ScreenMetrics.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/FloatSpinSetting.h"
#include "ToolsPages/ToolsServices.h"
#include "ToolsPages/ValveTestStates.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace ToolsViewWidgets
{
namespace
{
QLabel* arrow(const char* image)
{
    auto* label = new QLabel;
    label->setPixmap(ImageCache::pixmap(image, Quenmark::Common::iconSize()));
    return label;
}

} // namespace

ToolsViewConfigAutoSteer_MinDuty::ToolsViewConfigAutoSteer_MinDuty(QWidget* parent) : ToolsViewPageScrolling(parent)
{
    using Page = ToolsViewConfigAutoSteer_MinDuty;
    QLabel* leftArrow = arrow(":/images/arrow_left_green.svg");
    QLabel* rightArrow = arrow(":/images/arrow_right_green.svg");
    m_leftButton = new QuenmarkPushButton(nullptr);
    m_rightButton = new QuenmarkPushButton(nullptr);
    for (QuenmarkPushButton* button : {m_leftButton, m_rightButton})
        button->setMinimumSize(Quenmark::Common::iconSize());
    svCheckConnected(connect(m_leftButton, qOverload<int>(&QuenmarkPushButton::takeAction), this, &Page::goLeft));
    svCheckConnected(connect(m_rightButton, qOverload<int>(&QuenmarkPushButton::takeAction), this, &Page::goRight));

    auto* left = ConfigSettings::AutoSteer::minDutyLeft();
    auto* right = ConfigSettings::AutoSteer::minDutyRight();
    m_minDutyLeftSpinBox = makeDoubleSpinBox(left, QStringLiteral("%"));
    m_minDutyRightSpinBox = makeDoubleSpinBox(right, QStringLiteral("%"));
    svCheckConnected(connect(m_minDutyLeftSpinBox, &QDoubleSpinBox::valueChanged, this, &Page::minDutyLeftChanged));
    svCheckConnected(connect(m_minDutyRightSpinBox, &QDoubleSpinBox::valueChanged, this, &Page::minDutyRightChanged));

    m_noteLabel = new QLabel;
    m_noteLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_noteLabel->setWordWrap(true);

    auto* grid = new QGridLayout;
    // Columns 1 and 3 hold the two sides and take three of the nine shares each; the empty columns
    // 0, 2 and 4 keep one share each as margins and gap.
    const int stretches[] = {1, 3, 1, 3, 1};
    for (int column = 0; column < 5; ++column)
        grid->setColumnStretch(column, stretches[column]);
    grid->addWidget(leftArrow, 0, 1, Qt::AlignHCenter);
    grid->addLayout(centredEditorRow(m_minDutyLeftSpinBox), 1, 1);
    grid->addWidget(m_leftButton, 2, 1);
    grid->addWidget(rightArrow, 0, 3, Qt::AlignHCenter);
    grid->addLayout(centredEditorRow(m_minDutyRightSpinBox), 1, 3);
    grid->addWidget(m_rightButton, 2, 3);

    // The labels, buttons and note were made without a parent. Putting them in a layout that
    // belongs to m_contentWidget makes that widget their owner.
    auto* layout = new QVBoxLayout(m_contentWidget);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(m_noteLabel);
    layout->addStretch();

    const auto floatChanged = qOverload<float>(&ConfigSettings::SettingsValueRangeFloat::changed);
    svCheckConnected(
        connect(&ToolsServices::instance(), &ToolsServices::autoSteerStatusChanged, this, &Page::statusChanged));
    // Keeps the editors in step when a setting is changed by something other than this page.
    svCheckConnected(connect(left, floatChanged, this, &Page::updateMinDutyLeft));
    svCheckConnected(connect(right, floatChanged, this, &Page::updateMinDutyRight));
    retranslate();
}

QString ToolsViewConfigAutoSteer_MinDuty::title() const
{
    return tr("Minimum Duty Cycle", "pathway text");
}

// A spontaneous hide comes from the window system, as when the window is minimised, and leaves the
// test as it is. Any other hide ends it. The buttons are then enabled by hand because
// statusChanged ignores reports while the page is hidden, so the report that test mode has ended
// would not free them.
void ToolsViewConfigAutoSteer_MinDuty::hideEvent(QHideEvent* event)
{
    ToolsViewPageScrolling::hideEvent(event);
    if (event->spontaneous())
        return;
    stop();
    m_leftButton->setEnabled(true);
    m_rightButton->setEnabled(true);
}

void ToolsViewConfigAutoSteer_MinDuty::retranslate()
{
    m_leftButton->setText(tr("Test Left", "button text"));
    m_rightButton->setText(tr("Test Right", "button text"));
    m_noteLabel->setText(tr("Note: Press engage/disengage switch to activate valve test.", "note"));
}

// The buttons are not disabled here. That waits for statusChanged, so they follow what the status
// reports and not what was asked for.
void ToolsViewConfigAutoSteer_MinDuty::goLeft()
{
    sendValveTest(ValveTestMinDutyLeft);
}

void ToolsViewConfigAutoSteer_MinDuty::stop()
{
    sendValveTest(ValveTestOff);
}

void ToolsViewConfigAutoSteer_MinDuty::goRight()
{
    sendValveTest(ValveTestMinDutyRight);
}

// The spin box works in double and the setting in float, hence the cast; the same holds for the
// right side.
void ToolsViewConfigAutoSteer_MinDuty::minDutyLeftChanged(double value)
{
    ConfigSettings::AutoSteer::minDutyLeft()->setValue(static_cast<float>(value));
}

void ToolsViewConfigAutoSteer_MinDuty::minDutyRightChanged(double value)
{
    ConfigSettings::AutoSteer::minDutyRight()->setValue(static_cast<float>(value));
}

// Setting the spin box in the ordinary way would emit valueChanged and write the value back
// through minDutyLeftChanged.
void ToolsViewConfigAutoSteer_MinDuty::updateMinDutyLeft()
{
    showQuietly(m_minDutyLeftSpinBox, ConfigSettings::AutoSteer::minDutyLeft()->value());
}

void ToolsViewConfigAutoSteer_MinDuty::updateMinDutyRight()
{
    showQuietly(m_minDutyRightSpinBox, ConfigSettings::AutoSteer::minDutyRight()->value());
}

// Both buttons follow one bit: while it is set, neither side can be started, whichever side is
// under test. The other status bits are ignored.
void ToolsViewConfigAutoSteer_MinDuty::statusChanged(CantrelProtocol::ULStatusMask status)
{
    if (!isVisible())
        return;
    const bool testing = (status & kTestModeBit) != 0;
    m_leftButton->setEnabled(!testing);
    m_rightButton->setEnabled(!testing);
}

} // namespace ToolsViewWidgets
