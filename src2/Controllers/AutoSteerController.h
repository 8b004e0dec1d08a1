// The console's one reaction to the steering controller's status reports: the vehicle is never
// taken to be reversing. The operator's requests to the controller from the tools pages go out
// through the class's static functions.
#pragma once

#include "Hardware/CantrelProtocol.h"

#include <QObject>

class AutoSteerController : public QObject
{
    Q_OBJECT

public:
    AutoSteerController();

    // The valve test state; the provider puts each request out twice.
    static void sendValveTest(int state);
    static void sendSteerAngleCalibration(bool start);
    static void sendSteerAngleAdjust(bool start);
    static bool steerAngleCalibrationPerformed();
    // The controller lets the field level calibration start only while its status bit 12 is clear.
    static bool fieldLevelAllowed();
    static void sendTiltLevel(int step);

public slots:
    void handleStatus(CantrelProtocol::ULStatusMask status);
};
