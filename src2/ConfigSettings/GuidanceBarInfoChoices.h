// What an information box of the guidance bar can show. The settings hold the choice, so the type
// lives with them; the guidance bar's widgets take it from here.
#pragma once

namespace GuidanceBarWidgets
{
enum InfoChoices
{
    Speed = 0,
    AppliedArea = 1,
    ApplicationTime = 2,
    Time = 3,
    SwathNumber = 4,
    Heading = 5,
    ActualRate = 6,
    TargetRate = 7,
    SystemPressure = 8,
    DropSize = 9
};
} // namespace GuidanceBarWidgets
