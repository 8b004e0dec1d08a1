// On a console without a section module the operator switches the boom by hand: this lets the
// model's section logic run anyway and beeps whenever it would turn the whole boom off or back on.
#pragma once

// Declares the section status as a meta type for the slot below.
#include "Model/FieldModelTypes.h"

#include <QObject>

#include <functional>

class FieldModelTarget;

class AppliedAlertViewerController : public QObject
{
    Q_OBJECT

public:
    static constexpr int kAlertSound = 8;

    // jobManager: emits jobStateChanged(bool); may be null. jobRunning: whether a job runs; may be
    // empty (no job). model and play default to the console's model and sound manager.
    AppliedAlertViewerController(QObject* jobManager, std::function<bool()> jobRunning,
                                 FieldModelTarget* model = nullptr, std::function<void(int)> play = {});

    bool active() const { return m_alertEnabled && !m_sectionModulePresent; }

private slots:
    void desiredSectionStatusChanged(SwathManager::SectionsStatus status);
    void pvaProbeFinished(bool haveDevice, bool isCompatible);
    void appliedAlertEnableChanged(bool enabled);
    void controlModel();

private:
    std::function<bool()> m_jobRunning;
    FieldModelTarget& m_model;
    std::function<void(int)> m_play;
    bool m_sectionModulePresent = false;
    bool m_alertEnabled = false;
    bool m_lastAllOff = true;
};
