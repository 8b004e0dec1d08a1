// The steering area: the main page with the on/off choice and the valve, tuning and angle sensor
// pages behind it. Pages open each other by the ids below.
#pragma once

#include "ToolsPages/ToolsViewBase.h"

namespace ToolsViewWidgets
{
class ToolsViewConfigAutoSteer : public ToolsViewBase
{
    Q_OBJECT

public:
    enum PageId
    {
        MainPageId = 0,
        ValveSetupId = 1,
        ValveTestId = 2,
        CalibrationId = 3,
        ValveDiagnosticsId = 4,
        OptionsId = 5,
        AngleSensorId = 6,
        AngleSensorCalibrationId = 7,
        AngleSensorOffsetAdjustId = 8,
        MinDutyId = 9,
        MaxDutyId = 10
    };

    ToolsViewConfigAutoSteer(ToolsViewBaseParentInterface* parentInterface, QWidget* parent);
};
} // namespace ToolsViewWidgets
