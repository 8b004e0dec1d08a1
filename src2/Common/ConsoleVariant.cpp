/*
 * Answers questions about the console from the board type, the board variant and the display type,
 * which are asked for again on each call.
 */
#include "Common/ConsoleVariant.h"

#include "ConfigSettings/CultureSettings.h"
#include "Platform/BoardDevices.h"
#include "Common/ScreenScaling.h"

namespace QC = Quenmark::Common;
namespace Board = LibPlatform::Board;

bool QC::haveUpDownArrowHardKeys()
{
    switch (Board::getBoardType())
    {
    case Board::TalvikBoard:
        return Geometry::displayType() == Geometry::SVGA;
    case Board::K27Board:
        // The Bramblewick panel has no arrow keys whatever its size.
        return Board::getVariant() == Board::K27Variant && Geometry::displayType() == Geometry::SVGA;
    default:
        return false;
    }
}

bool QC::isStandardVariant()
{
    // The variant counts only on a K27Board; any other board is standard.
    return !(Board::getBoardType() == Board::K27Board && Board::getVariant() == Board::BramblewickVariant);
}

QString QC::productDescription()
{
    // Both places are filled in one pass, so a "%2" inside the product name stays plain text.
    return QString("%1 %2").arg(ConfigSettings::Information::ProductName()->value(),
                                Geometry::displayTypeName(Geometry::displayType()));
}
