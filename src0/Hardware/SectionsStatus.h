// The on/off status of boom sections: bit i for section i, 1 when it sprays.
#pragma once

#include "Tools/BitArray.h"

namespace SwathManager
{
using SectionsStatus = BitArray;
}
