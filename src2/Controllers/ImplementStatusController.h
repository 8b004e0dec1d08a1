// Lets the implement's work switch stand in for the section modules: while no compatible boom
// section module is attached, the switch reports the first section on or all sections off.
#pragma once

#include "Hardware/SectionsStatus.h"
#include "Model/IReportedSectionsSink.h"
#include "Platform/BoardDevices.h"

#include <QMetaObject>
#include <QObject>

class VaxmorModuleInterface_Qt;
namespace LibPlatformHardware
{
class ImpStatusProvider;
}

class ImplementStatusController : public QObject
{
    Q_OBJECT

public:
    // jobManager: emits aboutToStopJob(); may be null. None of the four is owned.
    ImplementStatusController(VaxmorModuleInterface_Qt& boom, LibPlatformHardware::ImpStatusProvider& provider,
                              IReportedSectionsSink& model, QObject* jobManager);

    bool following() const { return static_cast<bool>(m_stateConnection); }

    // The board's own boom module and work switch, for the operator's manual implement key.
    // Whether a boom section module answered its last probe; answers at once, starts no probe.
    static bool sectionModuleAnswers();
    static LibPlatform::ImplementStatus::EImplementStates switchState();
    static void toggleManualState();

private slots:
    void pvaProbeFinished(bool deviceDetected, bool compatibleDevice);
    void handleStateChanged(LibPlatform::ImplementStatus::EImplementStates state);
    void aboutToStopJob();

private:
    LibPlatformHardware::ImpStatusProvider& m_provider;
    IReportedSectionsSink& m_model;
    QObject* m_jobManager;
    QMetaObject::Connection m_stateConnection;
    QMetaObject::Connection m_jobConnection;
};
