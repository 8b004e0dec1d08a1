// The on/off status of boom sections, bit i for section i (1 when it sprays), and how much of a
// section may lie over applied ground before section control switches it off.
#pragma once

#include "Tools/BitArray.h"

namespace SwathManager
{
using SectionsStatus = BitArray;

enum EOverlapMode
{
    Overlap0 = 0,
    Overlap50 = 1,
    Overlap100 = 2
};
} // namespace SwathManager
