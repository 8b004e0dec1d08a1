// Feeds the modules' section status back to the boom part, and hands the mode controller the
// events that happen off screen (remote button, fix lost, job end, power-down). Idle without a
// section module.
#pragma once

#include "Hardware/SectionsStatus.h"

#include <QObject>

class FieldModelBoom;
class PvaModeController;

class BoomSectionController : public QObject
{
    Q_OBJECT

public:
    // Neither is owned.
    BoomSectionController(FieldModelBoom& boom, PvaModeController& modes);

    bool armed() const { return m_armed; }

public slots:
    void pvaProbeFinished(bool deviceDetected, bool compatibleDevice);
    void handleBoomStatusChanged(SwathManager::SectionsStatus status);
    void handleModeSwitchStatusChanged(bool modePushed);
    void handleLostGga();
    void handleNumBoomSectionsChanged();
    void aboutToStopJob();
    void jobStateChanged(bool active);
    void handlePowerDown(int stage);

private:
    void vUpdateReportedStatus();
    void vSectionsOff();

    FieldModelBoom& m_boom;
    PvaModeController& m_modes;
    bool m_armed = false;
    const SwathManager::SectionsStatus m_allOff;
};
