// Feeds the modules' section status back to the model, and switches the automation mode for
// events that happen off screen (remote button, fix lost, job end, power-down). Idle without a
// section module.
#pragma once

#include "Hardware/SectionsStatus.h"
#include "Model/FieldModelTypes.h"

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
