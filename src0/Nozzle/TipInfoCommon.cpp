/*
 * Answers questions about one tip from its pressure bands and rated values. fBandEnd() reads the
 * band table for beginPressure() and endPressure(); hasDropSize() builds on these two, and
 * dropSize() searches the classes with them. The flow formulas and the class table stand apart and
 * need no tip.
 */
#include "Nozzle/TipInfoCommon.h"

#include "Tools/SvAssert.h"

namespace TipInfoCommon
{
namespace
{
constexpr uint32_t uRgb(uint32_t uRed, uint32_t uGreen, uint32_t uBlue)
{
    // Red 239, green 65 and blue 49 give 0x3141EF.
    return uRed | (uGreen << 8) | (uBlue << 16);
}

// The standard droplet-size classification's names and colours.
struct SClass
{
    const char* pacName;
    uint32_t uColor;
};
constexpr SClass kClasses[] = {
    {"--", uRgb(180, 187, 177)}, {"XF", uRgb(163, 134, 175)}, {"VF", uRgb(239, 65, 49)},
    {"F ", uRgb(247, 150, 24)},  {"M ", uRgb(255, 247, 0)},   {"C ", uRgb(0, 134, 198)},
    {"VC", uRgb(0, 174, 107)},   {"XC", uRgb(247, 247, 247)}, {"UC", uRgb(0, 0, 0)},
};

float fBandEnd(const TipInfo& stTip, int iClass, int iEnd)
{
    if (iClass > EndDropSize || iClass < NoDropSize)
        return -1.0f;
    if (iClass == NoDropSize || iClass == EndDropSize)
        SV_FAIL("1==0");
    // Classes start at 1 and rows at 0, so XF reads row 0 and UC row 7.
    return stTip.afBand[iClass - 1][iEnd];
}
} // namespace

float beginPressure(const TipInfo& stTip, int iClass)
{
    return fBandEnd(stTip, iClass, 0);
}

float endPressure(const TipInfo& stTip, int iClass)
{
    return fBandEnd(stTip, iClass, 1);
}

bool hasDropSize(const TipInfo& stTip, int iClass)
{
    // F_NO_BAND is negative, so a class the tip does not produce fails here.
    return beginPressure(stTip, iClass) > 0.0f && endPressure(stTip, iClass) > 0.0f;
}

DropSize dropSize(const TipInfo& stTip, float fPressure)
{
    if (fPressure < stTip.fMinPressure || fPressure > stTip.fMaxPressure)
        return NoDropSize;
    for (int iClass = XF; iClass <= UC; ++iClass)
    {
        // Two bands may share an end; the search runs from fine to coarse, so the finer class wins
        // there.
        if (hasDropSize(stTip, iClass) && beginPressure(stTip, iClass) <= fPressure &&
            fPressure <= endPressure(stTip, iClass))
            return static_cast<DropSize>(iClass);
    }
    return NoDropSize;
}

float pressureInRange(const TipInfo& stTip, float fPressure)
{
    return (stTip.fMinPressure <= fPressure && fPressure <= stTip.fMaxPressure) ? 1.0f : 0.0f;
}

float rateTerm(float fA, float fB, float fC)
{
    // 200 l/ha at 2 m/s and 0.5 m spacing gives 1.2 l/min.
    return fA * fB * fC * 60.0f / 10000.0f;
}

float pressureForFlow(float fFlow, int iCount, float fRatedPressure, float fRatedFlow, float fFactor)
{
    if (iCount <= 0 || fRatedFlow <= 0.0f)
        return 0.0f;
    return fFlow * fFlow / (fRatedFlow * fRatedFlow) * fRatedPressure * fFactor;
}

const char* dropSizeName(int iClass)
{
    if (iClass < NoDropSize || iClass > UC)
        return "--";
    return kClasses[iClass].pacName;
}

uint32_t dropSizeColor(int iClass)
{
    // UC is cut off here, but 0 is also its black in the table.
    if (iClass < NoDropSize || iClass > XC)
        return 0;
    return kClasses[iClass].uColor;
}
} // namespace TipInfoCommon
