/*
 * Adapts the shared linear boom page to a straight boom. The constructor hands the base class the
 * straight boom's settings, and the remaining methods supply wording on request. They keep no
 * state of their own, so each call gives text for the current language and, in the distance help,
 * the current units.
 */
#include "ToolsPages/ToolsViewConfigImplement_Straight.h"

#include "ConfigSettings/CultureSettings.h"
#include "ConfigSettings/ImplementSettings.h"

namespace ToolsViewWidgets
{

// The settings are matched to the fields of Settings by position, so their order here must follow
// that struct.
ToolsViewConfigImplement_Straight::ToolsViewConfigImplement_Straight(QWidget* parent)
    : ToolsViewConfigImplement_LinearBoom(parent, Settings{ConfigSettings::StraightBoom::implementBehindAntenna(),
                                                           ConfigSettings::StraightBoom::implementBackset(),
                                                           ConfigSettings::StraightBoom::overlapMode(),
                                                           ConfigSettings::StraightBoom::delayOn(),
                                                           ConfigSettings::StraightBoom::delayOff()})
{
    // Runs once the object is of this class, so virtual calls made from it reach the texts below.
    // From the base constructor they would not.
    finishConstruction();
}

QString ToolsViewConfigImplement_Straight::title() const
{
    return tr("Straight", "pathway text");
}

QString ToolsViewConfigImplement_Straight::directionCaption() const
{
    return tr("Boom Offset Direction", "setting label");
}

QString ToolsViewConfigImplement_Straight::distanceCaption() const
{
    return tr("Antenna to Boom Distance", "setting label");
}

QString ToolsViewConfigImplement_Straight::distanceKeypadTitle() const
{
    // Returned with %1 still in place, for the caller to fill in.
    return tr("Antenna to Boom Distance (%1)", "keyboard header. %1 will be the units");
}

bool ToolsViewConfigImplement_Straight::pageHelp(int which, QString* header, QString* text) const
{
    // True means both header and text were written; the default case returns false and leaves them
    // untouched.
    switch (which)
    {
    case DirectionHelp:
        *header = tr("Boom Offset Direction", "definition header");
        *text = tr("As the vehicle moves in a forward direction, establishes if the boom is located in front of or "
                   "behind the GPS antenna.",
                   "definition");
        return true;
    // The range markers are filled after translation, so both must survive in each translated
    // text. %L formats by locale: 1.5 appears as 1,5 where the decimal sign is a comma.
    case DistanceHelp:
        *header = tr("Antenna to Boom Distance", "definition header");
        *text = withDistanceRange(
            ConfigSettings::Culture::metric()->value()
                ? tr("Defines the distance from the GPS antenna to the boom in meters.  Range is %L1 through %L2 "
                     "meters.",
                     "definition")
                : tr("Defines the distance from the GPS antenna to the boom in feet and tenths of feet.  Range is "
                     "%L1 through %L2 feet.",
                     "definition"));
        return true;
    default:
        return false;
    }
}

} // namespace ToolsViewWidgets
