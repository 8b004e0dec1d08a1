// The catalogue is built once from per-series rules: each series has a working pressure range and
// a coarseness, each capacity size a rated flow; the flows follow the square law and the drop-size
// bands split the pressure range geometrically, coarse at low pressure, fine at high.
#include "Nozzle/VaxmorTipTable.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace VaxmorTipTable
{
namespace
{
using namespace TipInfoCommon;

constexpr float F_RATED_PRESSURE = 2.7579f; // 40 psi
constexpr double D_LITERS_PER_US_GALLON = 3.78541;

// One series' rules, from which buildCatalogue() makes a tip for each listed size.
struct SSeries
{
    const char* pacName;
    const char* pacVariant;
    const char* pacCode;
    float fMinPressure;
    float fMaxPressure;
    int iBaseClass;  // class at the minimum pressure for the mid-range sizes
    int iSpan;       // how many classes the series covers over its pressure range
    // The loops stop at the first 0, so at most 14 of the 15 places may be filled. Each size also
    // indexes kSizeGpm and must lie in 1 to 14.
    int aiSizes[15]; // capacity sizes of the series' tips, ended by 0
};

// Index 0 and 26 are the ends of the list.
constexpr SSeries kSeries[] = {
    {"TipSeriesNone", "TipSeriesNone", "TipSeriesNone", 0.0f, 0.0f, 0, 0, {}},
    {"Flat Fan", "110", "T01", 1.0f, 4.0f, 3, 3, {13, 8, 1, 9, 10, 2, 3, 4, 5, 6}},
    {"Flat Fan", "80", "T02", 1.0f, 4.0f, 3, 3, {13, 8, 1, 10, 2, 3, 4, 5, 6}},
    {"Wide Range Fan", "110", "T03", 1.0f, 4.0f, 3, 3, {13, 8, 1, 9, 10, 2, 3, 4, 5, 6}},
    {"Wide Range Fan", "80", "T04", 1.0f, 4.0f, 3, 3, {13, 8, 1, 10, 2, 3, 4, 5}},
    {"Low Drift Fan", "110", "T05", 1.5f, 5.0f, 4, 3, {8, 1, 9, 10, 2, 3, 4}},
    {"Low Drift Fan", "80", "T06", 1.5f, 5.0f, 4, 3, {1, 10, 2, 3, 4, 5}},
    {"Air Induction Fan", "110", "T07", 2.0f, 8.0f, 6, 4, {1, 9, 10, 2, 3, 4, 5, 6, 7}},
    {"Air Induction Fan", "80", "T08", 2.0f, 8.0f, 6, 4, {1, 10, 2, 3, 4, 5, 6}},
    {"Compact Air Induction", "110", "T09", 1.5f, 6.0f, 5, 3, {8, 1, 9, 10, 2, 3, 4}},
    {"Twin Fan", "110", "T10", 1.5f, 4.0f, 3, 2, {1, 10, 2, 3, 4, 5, 6}},
    {"Twin Fan", "60", "T11", 1.5f, 4.0f, 3, 2, {1, 10, 2, 3, 4, 5, 6}},
    {"Air Induction Twin Fan", "110", "T12", 2.0f, 8.0f, 5, 3, {1, 9, 10, 2, 3, 4, 5}},
    {"Wide Flood", "130", "T13", 0.7f, 3.0f, 5, 2, {6, 7, 12, 11, 14}},
    {"Flood Fan", "120", "T14", 0.7f, 3.0f, 4, 2, {2, 3, 4, 5, 6, 7, 12}},
    {"Hollow Cone", "80", "T15", 3.0f, 15.0f, 2, 3, {13, 8, 1, 10, 2, 3, 4}},
    {"Full Cone", "90", "T16", 1.5f, 6.0f, 4, 3, {2, 3, 4, 5, 6, 7, 12}},
    {"Even Fan", "80", "T17", 1.0f, 4.0f, 3, 2, {13, 8, 1, 10, 2, 3, 4, 5}},
    {"Offset Fan", "Boom End", "T18", 1.0f, 4.0f, 4, 2, {3, 4, 5, 6, 7, 12}},
    {"Asymmetric Air Fan", "110", "T19", 1.5f, 6.0f, 5, 3, {1, 9, 10, 2, 3, 4, 5}},
    {"Pre-Orifice Fan", "110", "T20", 1.5f, 4.0f, 4, 3, {1, 9, 10, 2, 3, 4, 5, 6}},
    {"Pre-Orifice Fan", "80", "T21", 1.5f, 4.0f, 4, 3, {1, 10, 2, 3, 4, 5}},
    {"Ultra Low Drift Fan", "110", "T22", 1.5f, 7.0f, 7, 3, {1, 9, 10, 2, 3, 4, 5, 6}},
    {"Multi Stream", "3 Hole", "T23", 1.0f, 5.0f, 7, 2, {10, 2, 3, 4, 5, 6, 7}},
    {"Multi Stream", "7 Hole", "T24", 1.0f, 5.0f, 6, 2, {10, 2, 3, 4, 5, 6, 7}},
    {"Dual Angle Fan", "110", "T25", 1.5f, 6.0f, 4, 3, {1, 9, 10, 2, 3, 4, 5}},
    {"EndTipSeries", "EndTipSeries", "EndTipSeries", 0.0f, 0.0f, 0, 0, {}},
};
// The series number is the row index, so a row added or removed without moving I_END_TIP_SERIES
// stops the build.
static_assert(sizeof(kSeries) / sizeof(kSeries[0]) == I_END_TIP_SERIES + 1);

constexpr int iSeriesRows()
{
    int iRows = 0;
    for (const SSeries& st : kSeries)
    {
        for (int i = 0; st.aiSizes[i] != 0; ++i)
            ++iRows;
    }
    return iRows;
}
// buildCatalogue() writes one row per listed size without checking the bounds, so a size added to
// a series must raise I_TIP_COUNT too.
static_assert(iSeriesRows() == I_TIP_COUNT);

// Rated flow of each capacity size at 40 psi, in US gallons per minute.
constexpr float kSizeGpm[15] = {0.0f,  0.20f, 0.40f, 0.50f, 0.60f, 0.80f, 1.00f, 1.50f,
                                0.15f, 0.25f, 0.30f, 3.00f, 2.00f, 0.10f, 5.00f};

constexpr uint32_t uRgb(uint32_t uRed, uint32_t uGreen, uint32_t uBlue)
{
    return uRed | (uGreen << 8) | (uBlue << 16);
}
// Indexed by capacity size, like kSizeGpm; place 0 only keeps the numbering, as 0 ends the size
// lists.
constexpr uint32_t kSizeColors[15] = {
    0,
    uRgb(225, 214, 77),
    uRgb(171, 31, 28),
    uRgb(71, 38, 28),
    uRgb(156, 156, 166),
    uRgb(252, 255, 255),
    uRgb(41, 115, 184),
    uRgb(79, 168, 51),
    uRgb(36, 145, 64),
    uRgb(125, 31, 122),
    uRgb(0, 43, 112),
    uRgb(239, 196, 158),
    uRgb(13, 18, 26),
    uRgb(242, 59, 28),
    uRgb(224, 223, 219),
};

// Rounds to the nearest multiple of the step: 0.757082 with a step of 0.001 becomes 0.757.
float fRound(double dValue, double dStep)
{
    return static_cast<float>(std::round(dValue / dStep) * dStep);
}

// Bigger tips make bigger drops.
int iSizeBoost(float fGpm)
{
    // The result shifts the series' base class: 0.10 and 0.15 gpm go one class finer, 0.20 to 0.30
    // keep it, and 2.00 and more go three coarser.
    if (fGpm <= 0.15f)
        return -1;
    if (fGpm <= 0.30f)
        return 0;
    if (fGpm <= 0.60f)
        return 1;
    if (fGpm <= 1.50f)
        return 2;
    return 3;
}

// The rows hold bare pointers into aNames and aTexts. Those strings must stay unchanged and in
// place for as long as a row is used.
struct SCatalogue
{
    std::array<VaxmorTipInfo, I_TIP_COUNT> aRows{};
    std::array<std::string, I_TIP_COUNT> aNames;
    std::array<std::string, I_TIP_COUNT> aTexts;
};

// Walks the series in order and their sizes in list order, which fixes the index of every tip.
// Reordering kSeries or a size list therefore changes what getTipInfo() and findTip() mean by an
// index.
SCatalogue buildCatalogue()
{
    SCatalogue stCat;
    int iRow = 0;
    for (int iSeries = 1; iSeries < I_END_TIP_SERIES; ++iSeries)
    {
        const SSeries& stSeries = kSeries[iSeries];
        for (int iSizeIndex = 0; stSeries.aiSizes[iSizeIndex] != 0; ++iSizeIndex)
        {
            const int iSize = stSeries.aiSizes[iSizeIndex];
            char acName[32];
            // The name joins code and two-digit size, such as "T01-08", and is what findTip()
            // looks for.
            snprintf(acName, sizeof(acName), "%s-%02d", stSeries.pacCode, iSize);
            stCat.aNames[iRow] = acName;
            char acText[80];
            snprintf(acText, sizeof(acText), "%s %s, size %02d", stSeries.pacName, stSeries.pacVariant, iSize);
            stCat.aTexts[iRow] = acText;

            VaxmorTipInfo& stRow = stCat.aRows[iRow];
            stRow.iSeries = iSeries;
            stRow.iSize = iSize;
            stRow.pacText = stCat.aTexts[iRow].c_str();
            TipInfo& stTip = stRow.stTip;
            stTip.pacName = stCat.aNames[iRow].c_str();
            // The series sits above the low byte and the size in it: series 1 with size 13 gives
            // 0x010D.
            stTip.uIdentifier = (static_cast<uint32_t>(iSeries) << 8) | static_cast<uint32_t>(iSize);
            stTip.fMinPressure = stSeries.fMinPressure;
            stTip.fMaxPressure = stSeries.fMaxPressure;
            stTip.fRatedPressure = F_RATED_PRESSURE;
            const double dRated = kSizeGpm[iSize] * D_LITERS_PER_US_GALLON;
            stTip.fRatedFlow = fRound(dRated, 0.001);
            // Flow grows with the square root of pressure. Size 01 is rated 0.757 l/min; over 1 to
            // 4 bar it runs from 0.456 to 0.912. The unrounded rating is used, so rounding errors
            // do not add up.
            stTip.fMinFlow = fRound(dRated * std::sqrt(stSeries.fMinPressure / F_RATED_PRESSURE), 0.001);
            stTip.fMaxFlow = fRound(dRated * std::sqrt(stSeries.fMaxPressure / F_RATED_PRESSURE), 0.001);

            // Only the classes the tip reaches are filled in below; the others keep the mark that
            // hasDropSize() rejects.
            for (auto& afBand : stTip.afBand)
                afBand[0] = afBand[1] = F_NO_BAND;
            // The class at the lowest pressure. T22 in size 06 has base 7 and boost 2, and the
            // resulting 9 is cut back to UC.
            int iCoarsest = stSeries.iBaseClass + iSizeBoost(kSizeGpm[iSize]);
            iCoarsest = iCoarsest < XF ? XF : (iCoarsest > UC ? UC : iCoarsest);
            // There are only iCoarsest classes down to XF, and more bands would index before the
            // start of afBand. T15 in size 13 starts at XF, so its span of 3 shrinks to one band
            // over the whole 3 to 15 bar.
            const int iBands = stSeries.iSpan < iCoarsest ? stSeries.iSpan : iCoarsest;
            // Neighbouring bands share their boundary, so the range is covered without gaps.
            float fBegin = stSeries.fMinPressure;
            for (int i = 0; i < iBands; ++i)
            {
                // Each boundary is a constant factor above the one before. T01 in size 01 has
                // three bands from 1 to 4 bar, with ends at 1.59, 2.52 and 4.00. The last end is
                // taken straight from the series, so rounding cannot leave the top of the range
                // uncovered.
                const float fEnd =
                    (i + 1 == iBands)
                        ? stSeries.fMaxPressure
                        : fRound(stSeries.fMinPressure *
                                     std::pow(stSeries.fMaxPressure / stSeries.fMinPressure, double(i + 1) / iBands),
                                 0.01);
                // Drops get finer as pressure rises, so each step goes one class down: F, VF, XF
                // in that example.
                const int iClass = iCoarsest - i;
                stTip.afBand[iClass - 1][0] = fBegin;
                stTip.afBand[iClass - 1][1] = fEnd;
                fBegin = fEnd;
            }
            ++iRow;
        }
    }
    return stCat;
}

const SCatalogue& catalogue()
{
    // Built at the first call and kept until the program ends; C++ runs this initialiser once even
    // if several threads arrive together.
    static const SCatalogue stCatalogue = buildCatalogue();
    return stCatalogue;
}
} // namespace

void getTipInfo(VaxmorTipInfo& stRow, int iIndex)
{
    // An index outside the catalogue leaves stRow as the caller passed it.
    if (iIndex < 0 || iIndex >= I_TIP_COUNT)
        return;
    // The copy's text pointers still refer to the strings in the shared catalogue.
    stRow = catalogue().aRows[iIndex];
}

int findTip(const char* pacName)
{
    // Comparing a std::string with a null pointer is undefined, so null is answered here as not
    // found.
    if (pacName == nullptr)
        return -1;
    const SCatalogue& stCat = catalogue();
    for (int i = 0; i < I_TIP_COUNT; ++i)
    {
        // Compares the characters, not the pointers, and needs an exact match including case:
        // "T01-08" is found, "t01-8" is not.
        if (stCat.aNames[i] == pacName)
            return i;
    }
    return -1;
}

const char* getSeriesName(int iSeries)
{
    // Both end rows count as valid here, so series 0 gives "TipSeriesNone"; only numbers outside
    // the table give "Unk".
    return (iSeries < 0 || iSeries > I_END_TIP_SERIES) ? "Unk" : kSeries[iSeries].pacName;
}

const char* getSeriesVariant(int iSeries)
{
    return (iSeries < 0 || iSeries > I_END_TIP_SERIES) ? "Unk" : kSeries[iSeries].pacVariant;
}

const char* getSeriesCode(int iSeries)
{
    return (iSeries < 0 || iSeries > I_END_TIP_SERIES) ? "Unk" : kSeries[iSeries].pacCode;
}

uint8_t isSeries(int iSeries)
{
    // Stricter than the name lookups: the two end rows are no series.
    return (iSeries > I_TIP_SERIES_NONE && iSeries < I_END_TIP_SERIES) ? 1 : 0;
}

uint32_t getSizeColor(int iSize)
{
    // 0 is returned for an unknown size; no listed size has that colour.
    return (iSize < 1 || iSize > 14) ? 0 : kSizeColors[iSize];
}
} // namespace VaxmorTipTable
