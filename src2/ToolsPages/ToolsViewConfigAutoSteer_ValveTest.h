// The timed valve test: a drive button arms the test to one side; the steering controller runs it
// while the operator holds the engage switch and reports it through its test-mode status bit,
// which the page times. Leaving the page always ends the test.
#pragma once

#include "Hardware/CantrelProtocol.h"
#include "Tools/SvClock.h"
#include "ToolsPages/ToolsViewPageNew.h"

class QLabel;
class QLayout;
class QTimer;
class QuenmarkPushButton;

namespace ToolsViewWidgets
{
class ToolsViewConfigAutoSteer_ValveTest : public ToolsViewPageScrolling
{
    Q_OBJECT

public:
    explicit ToolsViewConfigAutoSteer_ValveTest(QWidget* parent);
    QString title() const override;

    QuenmarkPushButton* leftButton() const { return m_leftButton; }
    QuenmarkPushButton* rightButton() const { return m_rightButton; }
    QLabel* timeLabel() const { return m_timeLabel; }
    QLabel* noteLabel() const { return m_noteLabel; }
    bool timing() const;

protected:
    // A page that shows an editor row above the drive buttons.
    ToolsViewConfigAutoSteer_ValveTest(QWidget* parent, QLayout* editorRow);
    void hideEvent(QHideEvent* event) override;

private slots:
    void retranslate() override;
    void goLeft();
    void stop();
    void goRight();
    void updateTime();
    void statusChanged(CantrelProtocol::ULStatusMask status);

private:
    QuenmarkPushButton* m_leftButton;
    QuenmarkPushButton* m_rightButton;
    QLabel* m_timeLabel;
    QTimer* m_timer;
    SvClock::MonoTime m_startTime;
    QLabel* m_noteLabel;
};
} // namespace ToolsViewWidgets
