// Carries the model's section decisions to the section modules: the desired status once per
// handled fix and when a module is found (all off below the section-control minimum speed), and
// the modules' automatic mode in step with the model's section-automation mode. The boom part
// hands it the status already in the modules' numbering; the viewer keeps it and sends it.
#pragma once

#include "Hardware/SectionsStatus.h"
#include "Model/FieldModelTypes.h"

#include <QObject>

class BoomSectionViewer : public QObject
{
    Q_OBJECT

public:
    BoomSectionViewer();

public slots:
    void positionHandled();
    void desiredModuleStatusChanged(SwathManager::SectionsStatus moduleStatus);
    void pvaProbeFinished(bool haveDevice, bool compatibleDevice);
    void pvaModeChanged(FieldApplicationModel::PvaMode mode);

private:
    void vSendDesiredStatus();
    void vSendProbeStatus();

    // The boom part's last desired status, in the modules' numbering.
    SwathManager::SectionsStatus m_desired;
    // The model's section count when the last fix was handled; -1 before the first.
    int m_sectionsAtLastFix = -1;

    const SwathManager::SectionsStatus m_allOff;
};
