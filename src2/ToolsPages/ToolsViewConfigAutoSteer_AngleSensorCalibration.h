// The steering angle sensor calibration, which runs in the steering controller: a start/stop
// button, the controller's sample count for each of ten points from left to right, and the
// status it last reported. The page never changes the status on its own.
#pragma once

#include "Hardware/CantrelProtocol.h"
#include "ToolsPages/ToolsViewPageNew.h"

#include <array>

class QLabel;
class QProgressBar;
class QuenmarkPushButton;

namespace ToolsViewWidgets
{
class ToolsViewConfigAutoSteer_AngleSensorCalibration : public ToolsViewPageScrolling
{
    Q_OBJECT

public:
    static constexpr int kPoints = 10;

    explicit ToolsViewConfigAutoSteer_AngleSensorCalibration(QWidget* parent);
    QString title() const override;

    QuenmarkPushButton* helpLabel() const { return m_helpLabel; }
    QuenmarkPushButton* startStopButton() const { return m_startStop; }
    QLabel* leftLabel() const { return m_left; }
    QLabel* straightLabel() const { return m_straight; }
    QLabel* rightLabel() const { return m_right; }
    // Point 1 to 10, from left to right.
    QProgressBar* bar(int point) const { return m_bars.at(static_cast<size_t>(point - 1)); }
    QLabel* statusLabel() const { return m_status; }
    QLabel* qualityLabel() const { return m_quality; }

private slots:
    void retranslate() override;
    void showHelp();
    void startStopCalibration();
    void updateStatusLabel();
    void sasCalStatusChanged(ESteerAngleCalStatus_t status);
    void sasCalProgressChanged(CantrelProtocol::SSasCalProgressInfo progress);

private:
    void createMainLay();

    QuenmarkPushButton* m_helpLabel = nullptr;
    QuenmarkPushButton* m_startStop = nullptr;
    QLabel* m_left = nullptr;
    QLabel* m_straight = nullptr;
    QLabel* m_right = nullptr;
    std::array<QProgressBar*, kPoints> m_bars{};
    QLabel* m_status = nullptr;
    QLabel* m_quality = nullptr;
    int m_calStatus = SasCalNotStarted;
};
} // namespace ToolsViewWidgets
