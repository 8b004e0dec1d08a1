// Which console this is: its board's hard keys, its variant and the product description.
#pragma once

#include <QString>

namespace Quenmark::Common
{
bool haveUpDownArrowHardKeys();
bool isStandardVariant();
QString productDescription();
} // namespace Quenmark::Common
