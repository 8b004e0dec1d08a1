// The minimum duty cycles to each side, with the minimum-drive test that checks them: the
// controller runs it while the operator holds the engage switch. Leaving the page ends it.
#pragma once

#include "Hardware/CantrelProtocol.h"
#include "ToolsPages/ToolsViewPageNew.h"

class QLabel;
class QuenmarkPushButton;
class SettingDoubleSpinBox;

namespace ToolsViewWidgets
{
class ToolsViewConfigAutoSteer_MinDuty : public ToolsViewPageScrolling
{
    Q_OBJECT

public:
    explicit ToolsViewConfigAutoSteer_MinDuty(QWidget* parent);
    QString title() const override;

    QuenmarkPushButton* leftButton() const { return m_leftButton; }
    QuenmarkPushButton* rightButton() const { return m_rightButton; }
    SettingDoubleSpinBox* minDutyLeftSpinBox() const { return m_minDutyLeftSpinBox; }
    SettingDoubleSpinBox* minDutyRightSpinBox() const { return m_minDutyRightSpinBox; }
    QLabel* noteLabel() const { return m_noteLabel; }

protected:
    void hideEvent(QHideEvent* event) override;

private slots:
    void retranslate() override;
    void goLeft();
    void stop();
    void goRight();
    void minDutyLeftChanged(double value);
    void minDutyRightChanged(double value);
    void updateMinDutyLeft();
    void updateMinDutyRight();
    void statusChanged(CantrelProtocol::ULStatusMask status);

private:
    QuenmarkPushButton* m_leftButton;
    QuenmarkPushButton* m_rightButton;
    SettingDoubleSpinBox* m_minDutyLeftSpinBox;
    SettingDoubleSpinBox* m_minDutyRightSpinBox;
    QLabel* m_noteLabel;
};
} // namespace ToolsViewWidgets
