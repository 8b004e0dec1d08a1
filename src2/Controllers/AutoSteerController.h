// The console's one reaction to the steering controller's status reports: the vehicle is never
// taken to be reversing.
#pragma once

#include "Hardware/CantrelProtocol.h"

#include <QObject>

class AutoSteerController : public QObject
{
    Q_OBJECT

public:
    AutoSteerController();

public slots:
    void handleStatus(CantrelProtocol::ULStatusMask status);
};
