// Per fix: engage permission and curvature for the steering controller. Permission is dropped as
// soon as the line it was granted for is no longer the same line. Does nothing without a
// compatible controller.
#pragma once

#include "Hardware/CantrelProtocol.h"

#include <QObject>

class AutoSteerViewer : public QObject
{
    Q_OBJECT

public:
    AutoSteerViewer();

    bool armed() const { return m_armed; }
    bool disengagePending() const { return m_disengagePending; }
    bool enabled() const { return m_enabled; }

    // 1/km towards the guideline from the model's current state, within what the controller's
    // curvature field can carry.
    double calculateCurvature() const;
    // The same from the cross-track error at the reference point (e0), the look-ahead distance
    // (m, negative when reversing) and the cross-track error at the look-ahead point (e).
    static double dCurvature(double e0, double lookAhead, double e);

public slots:
    void handleEnableChanged(bool enabled);
    void handleGuidancePatternChanged();
    void positionHandled();
    void statusChanged(CantrelProtocol::ULStatusMask mask);
    void handleGpsQualityChanged(int quality);
    void sendPeriodicInfo();
    void disengageAutoSteer();
    void handleHaveDeviceRxd(bool haveDevice, bool compatibleDevice);
    void handlePowerDown(int stage);
    void sendConfig();

private:
    bool m_disengagePending = false;
    bool m_enabled;
    int m_lastGpsQuality = 0;
    bool m_statusKnown = true;
    CantrelProtocol::ULStatusMask m_lastStatus = 0;
    bool m_armed = false;
};
