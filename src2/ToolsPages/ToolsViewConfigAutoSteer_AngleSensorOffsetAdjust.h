// The on-line calibration: the steering controller trims the angle sensor's offset itself while
// it steers the vehicle on a line. Start is offered once the heading has been
// known for a while; the controller reports the status and the time it still needs.
#pragma once

#include "Hardware/CantrelProtocol.h"
#include "Tools/SvClock.h"
#include "ToolsPages/ToolsViewPageNew.h"

#include <cstdint>

class QLabel;
class QuenmarkPushButton;

namespace ToolsViewWidgets
{
class ToolsViewConfigAutoSteer_AngleSensorOffsetAdjust : public ToolsViewPageScrolling
{
    Q_OBJECT

public:
    explicit ToolsViewConfigAutoSteer_AngleSensorOffsetAdjust(QWidget* parent);
    QString title() const override;

    QuenmarkPushButton* helpLabel() const { return m_helpLabel; }
    QuenmarkPushButton* startStopButton() const { return m_startStop; }
    QLabel* statusLabel() const { return m_status; }
    QLabel* timeRemainingLabel() const { return m_timeRemaining; }

private slots:
    void retranslate() override;
    void showHelp();
    void startStopOffsetAdjust();
    void sasAdjustStatusChanged(ESteerAngleAdjStatus_t status);
    void sasAdjustProgressChanged(uint16_t seconds);
    void updateStartStopButtonState();

private:
    QLayout* createMainLay();

    QuenmarkPushButton* m_helpLabel = nullptr;
    QuenmarkPushButton* m_startStop = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_timeRemaining = nullptr;
    int m_adjustStatus = SasAdjNotStarted;
    SvClock::MonoTime m_headingSince{};
    bool m_hadHeading = false;
};
} // namespace ToolsViewWidgets
