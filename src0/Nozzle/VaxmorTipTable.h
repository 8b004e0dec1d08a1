// The console's fixed catalogue of spray tips: rows addressed by index, each with its series, its
// capacity size and its tip data, and beside it the series texts and the capacity size colours.
#pragma once

#include "Nozzle/TipInfoCommon.h"

#include <cstdint>

namespace VaxmorTipTable
{
struct VaxmorTipInfo
{
    int32_t iSeries; // 1..25
    int32_t iSize;   // capacity size 1..14
    const char* pacText;
    TipInfoCommon::TipInfo stTip;
};

constexpr int I_TIP_COUNT = 184;
constexpr int I_TIP_SERIES_NONE = 0;
constexpr int I_END_TIP_SERIES = 26;

// Copies row iIndex; an index outside the catalogue leaves the row untouched.
void getTipInfo(VaxmorTipInfo& stRow, int iIndex);
// Index of the first row whose tip name is exactly the text; -1 when none is.
int findTip(const char* pacName);

// Series texts for 0..26; "Unk" past the end.
const char* getSeriesName(int iSeries);
const char* getSeriesVariant(int iSeries);
const char* getSeriesCode(int iSeries);
// 1 for a real series, 0 for the two ends and anything past them.
uint8_t isSeries(int iSeries);

// Colour of capacity sizes 1..14, packed like the drop-size colours; 0 otherwise.
uint32_t getSizeColor(int iSize);
} // namespace VaxmorTipTable
