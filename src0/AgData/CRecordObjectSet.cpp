/*
 * Reads and writes the units record that describes a job's product, and sums area, amount and
 * distance over the job's intervals or records. A load runs the base class read first, then finds
 * the units record in the same file, then works out the totals, since the unit found there decides
 * how the amount is scaled. A channel configuration, when set and covering the channel, takes the
 * place of the product type read from the file and supplies the units record on writing. Interval
 * sums are cached, while the current interval is added afresh at each call.
 */
#include "AgData/CRecordObjectSet.h"

#include "AgData/CPolylineInterval.h"
#include "AgData/CPolylineRecord.h"
#include "AgData/RecordFields.h"
#include "AgFile/CAgFile.h"
#include "Define/CKeyword.h"
#include "Define/CUnitsCalculator.h"
#include "Hardware/CControl.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// Rates at or below this count as nothing applied, both in the totals and in the applied distance.
constexpr float kRated = 0.0001F;
// Shared by all sets: a units read that falls back to the table below replaces the text for every
// holder of the pointer.
char g_acCurrentUnitsText[201] = {};

struct SUnitsText
{
    const char* pcCode;
    const char* pcText;
};
constexpr SUnitsText kUnitsTexts[] = {
    {"U_LBS_AC", "lbs/ac"},     {"U_UST_AC", "tons/ac"},          {"U_MET_HA", "metric tons/ac"},
    {"U_KG_HA", "kg/ha"},       {"U_USG_AC", "gal/ac"},           {"U_OZ_AC", "oz/ac"},
    {"U_DRYOZ_AC", "oz/ac"},    {"U_DRYOZ_1000FT", "oz/1000 ft"}, {"U_PNT_AC", "pint/ac"},
    {"U_IMG_AC", "imp gal/ac"}, {"U_LITER_HA", "l/ha"},           {"U_MILLT_HA", "millt/ha"},
    {"U_SEEDS_AC", "seeds/ac"}, {"U_KSEED_AC", "kseed/ac"},       {"U_DSEED_AC", "dseed/ac"},
    {"U_COUNT_AC", "count/ac"}, {"U_COUNT_HA", "count/ha"},       {"U_SEEDS_HA", "seeds/ha"},
    {"U_KSEED_HA", "kseed/ha"}, {"U_DSEED_HA", "dseed/ha"},       {"U_%", "u %"},
};

// Exact, case-sensitive match. A code outside the table still gets a text, so the result is never
// null.
const char* pcTextOfCodeName(const char* pcCode)
{
    for (const SUnitsText& t : kUnitsTexts)
        if (std::strcmp(pcCode, t.pcCode) == 0)
            return t.pcText;
    return "quant/ac";
}

const CPolylineRecord* pclAsRecord(const CGeoData* pclObject)
{
    // The class code is tested first, so the cast runs only for records; other kinds give null.
    return pclObject->eClass() == CGeoData::I_CLASS_RECORD ? dynamic_cast<const CPolylineRecord*>(pclObject) : nullptr;
}
} // namespace

CRecordObjectSet::CRecordObjectSet(int iZone, int iHemisphere) : CGeoObjectSet(iZone, iHemisphere) {}

const char* CRecordObjectSet::pcGetCurrentUnitsText()
{
    return g_acCurrentUnitsText;
}

int CRecordObjectSet::iGetFromFile(CAgFile* pclFile, int iFromHere, SFileErrorInfo* pstError)
{
    const int iResult = CGeoObjectSet::iGetFromFile(pclFile, iFromHere, pstError);
    // A failed base read leaves the units and totals as they were.
    if (iResult != 0)
        return iResult;
    pclFile->vFullRewind();
    char acBuffer[CAgFile::I_LINE_BUFFER];
    // A missing or malformed units record does not fail the load: it only leaves m_bUnitsRead
    // false, and the product members keep their earlier values.
    m_bUnitsRead = iReadUnits(pclFile, acBuffer) == 0;
    if (!m_bSkipTotals)
    {
        double dAmount = 0.0;
        m_dTotalArea = dGetTotals(&dAmount, nullptr, 0, nullptr);
        // Summed from records, the amount is rate times square metres, so it is brought to the
        // area unit of the rate: hectares (0.0001 per square metre) or acres. At 100 per hectare
        // over 20000 square metres the sum is 2000000, which gives 200.
        m_dTotalAmount = dAmount * (m_bMetric ? 0.0001 : 0.000247105381465);
    }
    return iResult;
}

int CRecordObjectSet::iReadUnits(CAgFile* pclFile, char* pcBuffer)
{
    // The file is opened here only if it was closed, and only then closed again, so a caller's
    // open file stays open.
    const bool bWasOpen = pclFile->bIsOpen();
    if (!bWasOpen && pclFile->iOpen(CAgFile::Read) != 0)
        return I_RES_UNITS_CANT_OPEN;
    const int iFound = pclFile->iGetKeyedString(CKeyword::RECORD_UNITS, pcBuffer, CDefine::I_MAXLENGTH, 0, nullptr);
    if (!bWasOpen)
        pclFile->iClose();
    if (iFound != 0)
        return I_RES_UNITS_MISSING;

    using namespace RecordFields;
    const char* p = pcBuffer + 6;
    if (!bSkipComma(p))
        return I_RES_UNITS_BAD;
    const unsigned uiChannel = uiReadId(p);
    // The upper limit keeps the later cast to int in range.
    if (uiChannel < 1 || uiChannel > 0x7FFFFFFFU || !bSkipComma(p) || *p != 'T')
        return I_RES_UNITS_BAD;
    const char* pcType = p;
    // The type code is five characters and its comma.
    if (std::strlen(pcType) < 7 || pcType[5] != ',' || pcType[6] != 'U')
        return I_RES_UNITS_BAD;
    p = pcType + 6;
    const char* pcComma = std::strchr(p, ',');
    const std::size_t uCodeLen = pcComma ? static_cast<std::size_t>(pcComma - p) : std::strlen(p);
    // 24 characters and the terminator just fill acCode.
    if (uCodeLen > 24)
        return I_RES_UNITS_BAD;
    char acCode[25];
    std::memcpy(acCode, p, uCodeLen);
    acCode[uCodeLen] = '\0';
    p += uCodeLen;

    // Members change only from here on, after the checks have passed, so a rejected record leaves
    // the earlier product intact.
    m_iChannel = static_cast<int>(uiChannel);
    CControl::iGetTypeFromCode(&m_iProductType, pcType);
    int eCode = 0;
    CUnitsCalculator::vGetCode(eCode, acCode);
    m_eUnits = eCode;
    CUnitsCalculator::vGetText(m_acUnitsText, eCode, static_cast<int>(sizeof m_acUnitsText) - 1);
    // The table is asked only when the calculator has no text for the code; only then does the
    // shared text change too.
    if (m_acUnitsText[0] == '\0')
    {
        const char* pcText = pcTextOfCodeName(acCode);
        std::snprintf(m_acUnitsText, sizeof m_acUnitsText, "%s", pcText);
        std::snprintf(g_acCurrentUnitsText, sizeof g_acCurrentUnitsText, "%s", pcText);
    }
    m_bMetric = CUnitsCalculator::eGetDenominatorUnit(eCode) == CUnitsCalculator::I_HECTARE;
    // A record that ends after the units code has no name, and both names stay as they were.
    if (pcComma)
    {
        char acName[CAgFile::I_LINE_BUFFER];
        CAgFile::iGetQuotedString(acName, &p);
        // Cut to the room of each field.
        auto vCopyCut = [](char* pcTo, std::size_t uRoom, const char* pcFrom) {
            const std::size_t uLength = strnlen(pcFrom, uRoom - 1);
            std::memcpy(pcTo, pcFrom, uLength);
            pcTo[uLength] = '\0';
        };
        vCopyCut(m_acProductName, sizeof m_acProductName, acName);
        // A 30-character name stays whole in m_acProductName but is cut to 17 here, as the field
        // has 18 bytes.
        vCopyCut(m_acShortName, sizeof m_acShortName, acName);
    }
    return 0;
}

// Needs a configuration and a channel from 1 to I_MAX_PRODUCTS, which both callers check. The name
// points into the configuration and is not a copy. Type and units are the product's, unless it
// does not use its own type and a channel is found for it; that channel's values then replace
// them.
void CRecordObjectSet::vGetConfiguredProduct(int* piType, int* piUnits, const char** ppcName) const
{
    CControl::SProduct& stProduct = m_pclChannelConfig->stProduct(m_iChannel);
    *ppcName = stProduct.acName;
    *piType = stProduct.iType;
    *piUnits = stProduct.iUnitCode;
    if (stProduct.iUseOwnType)
        return;
    const int iChan = m_pclChannelConfig->iGetNextChan(m_iChannel, 0);
    if (iChan == 0)
        return;
    const CControl::SChannel& stChannel = m_pclChannelConfig->stChannel(iChan);
    *piType = stChannel.iType;
    *piUnits = stChannel.iUnitCode;
}

int CRecordObjectSet::iWriteSetRecords(CAgFile* pclFile)
{
    // A channel read from a file may name no product of the configuration.
    if (!m_pclChannelConfig || m_iChannel < 1 || m_iChannel > CControl::I_MAX_PRODUCTS)
        return 0;
    int iType = 0, iUnits = 0;
    const char* pcName = nullptr;
    vGetConfiguredProduct(&iType, &iUnits, &pcName);
    // Stays for types outside 1 to 7. It is five characters long, as iReadUnits demands of a type
    // code.
    char acType[8] = "T_UNK";
    if (iType >= 1 && iType <= 7)
        CControl::vGetTypeCode(acType, iType);
    char acCode[CUnitsCalculator::I_CODE_NAME_SIZE + 1] = {};
    CUnitsCalculator::vGetCodeName(acCode, iUnits);
    // A quote in the name would end its field early.
    char acName[CControl::I_NAME_SIZE];
    // The quotes are replaced in a copy, so the configured name keeps them.
    std::snprintf(acName, sizeof acName, "%s", pcName);
    for (char* c = acName; *c; ++c)
        if (*c == '"' || *c == '\r' || *c == '\n')
            *c = '\'';
    char acLine[CAgFile::I_LINE_BUFFER];
    std::snprintf(acLine, sizeof acLine, "%s,%d,%s,%s,%d,\"%s\"", CKeyword::RECORD_UNITS, m_iChannel, acType, acCode, 1,
                  acName);
    pclFile->iPutString(acLine, 1);
    return 0;
}

int CRecordObjectSet::iGetAmountKind() const
{
    // The type from the file serves only while no configured product applies.
    int iType = m_iProductType;
    if (m_pclChannelConfig && m_iChannel >= 1 && m_iChannel <= CControl::I_MAX_PRODUCTS)
    {
        int iUnits = 0;
        const char* pcName = nullptr;
        vGetConfiguredProduct(&iType, &iUnits, &pcName);
    }
    return (iType == CControl::I_LIQUID || iType == 5) ? I_AMOUNT_LITERS : I_AMOUNT_KG;
}

// Takes the session intervals when the set holds any interval and iRecordsOnly is 0, otherwise the
// single records. The amount is in kilograms or liters from intervals, but rate times square
// metres from records.
double CRecordObjectSet::dGetTotals(double* pdAmount, double* pdDistance, int iRecordsOnly, bool* pbFromIntervals)
{
    double dArea = 0.0, dAmount = 0.0, dDistance = 0.0;
    if (uiGetObjCount(CGeoData::I_CLASS_INTERVAL) > 0 && iRecordsOnly == 0)
    {
        // Only ever set to true, so the caller must preset it to false.
        if (pbFromIntervals)
            *pbFromIntervals = true;
        if (!m_bIntervalTotalsValid)
        {
            // Fixed together with the cached sums, so that the current interval is added to them
            // in the same unit.
            m_iAmountKind = iGetAmountKind();
            m_dIntervalArea = m_dIntervalAmount = m_dIntervalDistance = 0.0;
            for (auto it = begin(CGeoData::I_CLASS_INTERVAL); it != end(); ++it)
            {
                const auto* iv = dynamic_cast<const CPolylineInterval*>(it.pclGet());
                // The current interval stays out of the cached sums because it is added below at
                // each call; otherwise it would count twice.
                if (!iv || iv == m_pclCurrentInterval || iv->iGetType() != CPolylineInterval::I_TYPE_SESSION)
                    continue;
                m_dIntervalArea += iv->dGetArea("sq meters");
                m_dIntervalDistance += iv->dGetDistance("meters");
                m_dIntervalAmount += iv->dGetAmount(m_iAmountKind == I_AMOUNT_KG ? "kilograms" : "liters");
            }
            vRewindObjectPtr();
            m_bIntervalTotalsValid = true;
        }
        dArea = m_dIntervalArea;
        dAmount = m_dIntervalAmount;
        dDistance = m_dIntervalDistance;
        if (m_pclCurrentInterval)
        {
            dArea += m_pclCurrentInterval->dGetArea("sq meters");
            dDistance += m_pclCurrentInterval->dGetDistance("meters");
            dAmount += m_pclCurrentInterval->dGetAmount(m_iAmountKind == I_AMOUNT_KG ? "kilograms" : "liters");
        }
    }
    else
    {
        for (auto it = begin(CGeoData::I_CLASS_RECORD); it != end(); ++it)
        {
            const CPolylineRecord* r = pclAsRecord(it.pclGet());
            // The negated comparison also skips a rate that is not a number.
            if (!r || !(r->m_fRate > kRated))
                continue;
            const double a = r->dGetAppliedArea();
            dArea += a;
            dAmount += a * static_cast<double>(r->m_fRate);
            dDistance += static_cast<double>(r->m_fLength);
        }
    }
    if (pdAmount)
        *pdAmount = dAmount;
    if (pdDistance)
        *pdDistance = dDistance;
    return dArea;
}

double CRecordObjectSet::dGetAppliedDistance()
{
    // The walk uses the set's own object cursor, so a caller in the middle of such a walk loses
    // its place.
    vRewindObjectPtr();
    double d = 0.0;
    while (CGeoData* pclObject = pclGetNextObject(CGeoData::I_CLASS_RECORD))
        if (const CPolylineRecord* r = pclAsRecord(pclObject); r && r->m_fRate > kRated)
            d += static_cast<double>(r->m_fLength);
    vRewindObjectPtr();
    return d;
}

void CRecordObjectSet::vGetExtents(CGeoData::SExtents* pstExtents, int iMode, int /*iUnused*/) const
{
    SV_ASSERT(uiGetTotalPosCount());
    // The box starts inside out, so the first object counted replaces all four sides. If every
    // object is skipped, it stays that way, with north below south.
    pstExtents->dNorth = -1e9;
    pstExtents->dSouth = 1e9;
    pstExtents->dWest = 1e9;
    pstExtents->dEast = -1e9;
    for (auto it = begin(); it != end(); ++it)
    {
        const CGeoData* m = it.pclGet();
        if (m->uiGetPosCount() == 0)
            continue;
        const CPolylineRecord* r = pclAsRecord(m);
        // This limit is higher than kRated: a record of rate 0.005 counts in the totals but not
        // here.
        if (r && r->m_fRate < 0.01F)
            continue;
        CGeoData::SExtents e;
        m->vGetExtents(&e, iMode);
        if (r && iMode == 0)
        {
            // A record 24 metres wide grows by 12 metres on each side.
            const double h = static_cast<double>(r->m_fWidth) / 2.0;
            e.dNorth += h;
            e.dSouth -= h;
            e.dWest -= h;
            e.dEast += h;
        }
        pstExtents->dNorth = std::max(pstExtents->dNorth, e.dNorth);
        pstExtents->dSouth = std::min(pstExtents->dSouth, e.dSouth);
        pstExtents->dWest = std::min(pstExtents->dWest, e.dWest);
        pstExtents->dEast = std::max(pstExtents->dEast, e.dEast);
    }
}
