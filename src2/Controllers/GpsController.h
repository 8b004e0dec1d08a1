// First link of the road of one fix: turns each announced GGA into a GPS position and hands it to
// the application model, and tells the model when the GGA stream is lost.
#pragma once

#include "LibSVFamily/SvGps.h"
#include "Model/IPositionSink.h"

#include <QObject>

#include <functional>

namespace LibPlatformHardware
{
class GpsNotifier;
}

class GpsController : public QObject
{
    Q_OBJECT

public:
    // model: the application model (FieldApplicationModel::model()), or a stand-in. jobRunning: the
    // job manager's running flag; may be empty (no job). Neither reference is owned.
    GpsController(LibPlatformHardware::GpsNotifier& notifier, IPositionSink& model,
                  std::function<bool()> jobRunning = {});

public slots:
    void handleNewGga(SVFamily::GPS::SGGA gga);
    void handleLostGga();

private:
    IPositionSink& m_model;
    std::function<bool()> m_jobRunning;
};
