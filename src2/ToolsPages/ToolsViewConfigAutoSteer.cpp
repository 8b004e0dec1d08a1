/*
 * Builds the eleven pages of the steering area, registers each with its id from PageId, and then
 * resets the page stack. Nothing else happens here: after construction the pages move between each
 * other by those ids, as the angle sensor page does for its two calibrations.
 */
#include "ToolsPages/ToolsViewConfigAutoSteer.h"

#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsViewConfigAutoSteer_AngleSensor.h"
#include "ToolsPages/ToolsViewConfigAutoSteer_AngleSensorCalibration.h"
#include "ToolsPages/ToolsViewConfigAutoSteer_AngleSensorOffsetAdjust.h"
#include "ToolsPages/ToolsViewConfigAutoSteer_Calibration.h"
#include "ToolsPages/ToolsViewConfigAutoSteer_MainPage.h"
#include "ToolsPages/ToolsViewConfigAutoSteer_MaxDuty.h"
#include "ToolsPages/ToolsViewConfigAutoSteer_MinDuty.h"
#include "ToolsPages/ToolsViewConfigAutoSteer_Options.h"
#include "ToolsPages/ToolsViewConfigAutoSteer_ValveDiagnostics.h"
#include "ToolsPages/ToolsViewConfigAutoSteer_ValveSetup.h"
#include "ToolsPages/ToolsViewConfigAutoSteer_ValveTest.h"

#include <utility>

namespace ToolsViewWidgets
{

ToolsViewConfigAutoSteer::ToolsViewConfigAutoSteer(ToolsViewBaseParentInterface* parentInterface, QWidget* parent)
    : ToolsViewBase(parentInterface, parent)
{
    auto* mainPage = new ToolsViewConfigAutoSteer_MainPage(nullptr);
    auto* valveSetup = new ToolsViewConfigAutoSteer_ValveSetup(nullptr);
    auto* maxDuty = new ToolsViewConfigAutoSteer_MaxDuty(nullptr);
    auto* minDuty = new ToolsViewConfigAutoSteer_MinDuty(nullptr);
    auto* calibration = new ToolsViewConfigAutoSteer_Calibration(nullptr);
    auto* valveTest = new ToolsViewConfigAutoSteer_ValveTest(nullptr);
    auto* diagnostics = new ToolsViewConfigAutoSteer_ValveDiagnostics(nullptr);
    auto* options = new ToolsViewConfigAutoSteer_Options(nullptr);
    auto* angleSensor = new ToolsViewConfigAutoSteer_AngleSensor(nullptr);
    auto* sensorCalibration = new ToolsViewConfigAutoSteer_AngleSensorCalibration(nullptr);
    auto* offsetAdjust = new ToolsViewConfigAutoSteer_AngleSensorOffsetAdjust(nullptr);

    // Each page stands beside the id it is opened by, so the order of the rows carries no meaning.
    // A new page needs an entry in PageId and a row here; a page left out of the table is built
    // but never registered.
    const std::pair<ToolsViewPageNew*, int> pages[] = {
        {mainPage, MainPageId},
        {valveSetup, ValveSetupId},
        {valveTest, ValveTestId},
        {calibration, CalibrationId},
        {diagnostics, ValveDiagnosticsId},
        {options, OptionsId},
        {angleSensor, AngleSensorId},
        {sensorCalibration, AngleSensorCalibrationId},
        {offsetAdjust, AngleSensorOffsetAdjustId},
        {minDuty, MinDutyId},
        {maxDuty, MaxDutyId},
    };
    for (const auto& [page, id] : pages)
    {
        // The call stands outside the assertion, so the page is added even where SV_ASSERT does
        // not evaluate its argument.
        const bool pageAdded = addPage(page, id);
        SV_ASSERT(pageAdded);
    }
    // Runs after the loop, so the whole set of pages is registered by the time the stack is reset.
    resetStack(RetreatThroughHistory);
}

} // namespace ToolsViewWidgets
