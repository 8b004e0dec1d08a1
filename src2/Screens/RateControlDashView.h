// Rate-control dashboard. It writes the target rate only on a preset press: anything else would
// override what the operator or the prescription set.
#pragma once

#include <QWidget>

class ActualTargetRateDialGauge;
class QButtonGroup;
class QLabel;
class QRadioButton;
class QFrame;
class QGroupBox;
class QTimer;
class QtBasicDialGauge;
class QuenmarkPushButton;

class RateControlDashView : public QWidget
{
    Q_OBJECT

public:
    explicit RateControlDashView(QWidget* parent);

    // The target rates of the preset buttons after "Off", in button order.
    static constexpr int kPresets[3] = {8000, 4000, 2000};

private slots:
    void refreshInfo();
    void presetChanged(int preset);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setRadioTexts();
    void setCaptions();

    QuenmarkPushButton* m_actualButton;
    QuenmarkPushButton* m_targetButton;
    QuenmarkPushButton* m_pressureButton;
    QuenmarkPushButton* m_areaButton;
    ActualTargetRateDialGauge* m_rateGauge;
    QLabel* m_rateTitle;
    QLabel* m_rateLabel;
    QtBasicDialGauge* m_volumeGauge;
    QLabel* m_volumeTitle;
    QLabel* m_volumeLabel;
    QButtonGroup* m_presetGroup;
    QRadioButton* m_radios[4];
    QTimer* m_refreshTimer;
    QFrame* m_frame = nullptr;
    QGroupBox* m_presetBox = nullptr;
    int m_presetBoxWidth = 0; // the box's own width; a longer preset widens it
    int m_presetValue = 0;
};
