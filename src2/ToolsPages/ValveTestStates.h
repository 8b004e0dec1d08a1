// The one-byte valve test requests of the steering controller, and the send that every valve page
// uses.
#pragma once

enum EValveTestStates
{
    ValveTestOff = 0,
    ValveTestLeft = 1,
    ValveTestRight = 2,
    ValveTestMinDutyLeft = 3,
    ValveTestMinDutyRight = 4,
    ValveTestMasterAndLeft = 7,
    ValveTestMasterAndRight = 8,
    ValveTestMasterOnly = 9,
    ValveTestLeftOnly = 10,
    ValveTestRightOnly = 11
};

namespace ToolsViewWidgets
{
void sendValveTest(EValveTestStates state);

// The steering controller's status bit that stays set while it runs a valve test.
constexpr unsigned kTestModeBit = 0x80;
} // namespace ToolsViewWidgets
