// Carries the section modules' reported status back into the model (all off while no job runs)
// and changes the section-automation mode on the events no screen sees: the boom's remote mode
// button, a lost GPS fix, the end of a job and the power-down. Inert until a section module is
// found.
#pragma once

#include "Hardware/SectionsStatus.h"
#include "MVC/FieldApplicationModel.h"

#include <QObject>

class QTimer;

class BoomSectionController : public QObject
{
    Q_OBJECT

public:
    BoomSectionController();

    bool armed() const { return m_allOnTimer != nullptr; }

public slots:
    void pvaProbeFinished(bool deviceDetected, bool compatibleDevice);
    void handleBoomStatusChanged(SwathManager::SectionsStatus status);
    void handleModeSwitchStatusChanged(bool modePushed);
    void activateAllOnMode();
    void handleLostGga();
    void handleNumBoomSectionsChanged();
    void aboutToStopJob();
    void jobStateChanged(bool active);
    void handlePowerDown(int stage);

private:
    void vUpdateReportedStatus();
    void vSectionsOff();

    QTimer* m_allOnTimer = nullptr; // Qt child; made when armed
    FieldApplicationModel::PvaMode m_modeAtPress = FieldApplicationModel::Manual;
    const SwathManager::SectionsStatus m_allOff;
};
