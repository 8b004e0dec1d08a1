// One spray tip's data and what follows from it: the drop-size class at a pressure, the pressure
// band of a class, the pressure for a wanted flow, and the names and colours of the classes.
// Pressures are in bar, flows in liters per minute.
#pragma once

#include <cstdint>

namespace TipInfoCommon
{
// Droplet-size classes, finest first.
enum DropSize
{
    NoDropSize = 0,
    XF = 1,
    VF = 2,
    F = 3,
    M = 4,
    C = 5,
    VC = 6,
    XC = 7,
    UC = 8,
    EndDropSize = 9
};

constexpr int I_DROP_SIZE_CLASSES = 8;
// Band ends of a class the tip does not produce: minus one psi in bar.
constexpr float F_NO_BAND = -0.068948f;

struct TipInfo
{
    const char* pacName;
    uint32_t uIdentifier;
    float fMinPressure;
    float fMaxPressure;
    float fMinFlow; // at the minimum pressure
    float fMaxFlow; // at the maximum pressure
    float fRatedPressure;
    float fRatedFlow;
    float afBand[I_DROP_SIZE_CLASSES][2]; // begin and end pressure of classes XF..UC
};

// Band ends of classes 1..8; -1 above 9. Classes 0 and 9 are a caller's error.
float beginPressure(const TipInfo& stTip, int iClass);
float endPressure(const TipInfo& stTip, int iClass);
bool hasDropSize(const TipInfo& stTip, int iClass);

// The finest class whose band holds the pressure (ends included); none outside the tip's range.
DropSize dropSize(const TipInfo& stTip, float fPressure);
// 1 inside the tip's working range (ends included), else 0.
float pressureInRange(const TipInfo& stTip, float fPressure);

// Flow per nozzle (l/min) from a rate (l/ha), a speed (m/s) and a nozzle spacing (m).
float rateTerm(float fA, float fB, float fC);
// Square law of nozzle flow; the factor corrects for density (1 for water). 0 without nozzles or
// without a rated flow.
float pressureForFlow(float fFlow, int iCount, float fRatedPressure, float fRatedFlow, float fFactor);

// Two characters ("F " keeps its space); "--" past UC.
const char* dropSizeName(int iClass);
// Red in the low byte, green in the middle, blue in the high byte; 0 outside the table.
uint32_t dropSizeColor(int iClass);
} // namespace TipInfoCommon
