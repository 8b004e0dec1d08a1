// The calibration program's one window: full screen and without a cursor, it shows the instruction,
// runs the five-point calibration dialog after 10 s, then offers OK to finish; without OK the
// calibration starts again 10 s later.
#pragma once

#include <QWidget>

class COverlayTimer;
class QLabel;
class QPushButton;

class CMainWindow : public QWidget
{
    Q_OBJECT

public:
    explicit CMainWindow(QWidget* parent = nullptr);
    ~CMainWindow() override = default;

private slots:
    void vExit();
    void vStartCalibration();

private:
    void vCreateUi();

    // Children of this window, which owns them.
    QWidget* m_pclContent = nullptr;
    QLabel* m_pclLabel = nullptr;
    QPushButton* m_pclOkButton = nullptr;
    COverlayTimer* m_pclTimer = nullptr;
};
