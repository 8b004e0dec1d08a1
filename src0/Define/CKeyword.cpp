/*
 * Answers questions about file types from one constant table. The lookups by number share a search
 * that checks the range first, and the two text lookups share a copy that cuts and terminates. The
 * lookup by extension scans the table directly and needs no range check.
 */
#include "Define/CKeyword.h"

#include "Tools/SvAssert.h"

#include <cstring>
#include <strings.h>

namespace
{
struct SFileTypeEntry
{
    int iType;
    const char* pcExt;
    const char* pcTypeName;
    float fVersion;
};

// The report type is only recognised by its extension: it has no header of this kind.
constexpr SFileTypeEntry kTypes[] = {
    {CKeyword::I_FT_GMF, "gmf", "Quarrowden GMF File", 1.4F},
    {CKeyword::I_FT_BND, "bnd", "Quarrowden BND File", 1.4F},
    {CKeyword::I_FT_RCD, "rcd", "Quarrowden RCD File", 1.4F},
    {CKeyword::I_FT_GLN, "gln", "Quarrowden GLN File", 1.4F},
    {CKeyword::I_FT_ARM, "arm", "Quarrowden ARM File", 1.4F},
    {CKeyword::I_FT_SPT, "spt", "Quarrowden SPT File", 1.4F},
    {CKeyword::I_FT_JOB, "job", "Quarrowden JOB File", 1.4F},
    {CKeyword::I_FT_EVP, "evp", "Orb-Anex EVP File", 1.4F},
    {CKeyword::I_FT_RPT, "rpt", "", 0.0F},
};

// The range is open at both ends: 0 and 12 fail the check, while 7 and 11 pass it and yield null,
// which the callers turn into an empty text or 0.
const SFileTypeEntry* pstFind(int iType)
{
    if (!(iType > CKeyword::I_FT_START))
        SV_FAIL("iType > I_FT_START");
    if (!(iType < CKeyword::I_FT_END))
        SV_FAIL("iType < I_FT_END");
    for (const auto& e : kTypes)
        if (e.iType == iType)
            return &e;
    return nullptr;
}

void vCopyCut(const char* pcIn, char* pcOut, int iSize)
{
    if (iSize <= 0)
        return;
    // strncpy writes no terminator when it cuts, so the last byte is set by hand; with iSize 3,
    // "gmf" becomes "gm".
    std::strncpy(pcOut, pcIn, static_cast<std::size_t>(iSize - 1));
    pcOut[iSize - 1] = '\0';
}
} // namespace

int CKeyword::iGetFileTypeFromExt(const char* pcExt)
{
    if (!pcExt)
        return 0;
    // The table holds extensions without a dot, so ".gmf" gives 0.
    for (const auto& e : kTypes)
        if (strcasecmp(pcExt, e.pcExt) == 0)
            return e.iType;
    return 0;
}

void CKeyword::vGetFileExt(int iType, char* pcOut, int iSize)
{
    const SFileTypeEntry* e = pstFind(iType);
    vCopyCut(e ? e->pcExt : "", pcOut, iSize);
}

void CKeyword::vGetFileType(int iType, char* pcOut, int iSize)
{
    const SFileTypeEntry* e = pstFind(iType);
    vCopyCut(e ? e->pcTypeName : "", pcOut, iSize);
}

float CKeyword::fGetFileVersion(int iType)
{
    const SFileTypeEntry* e = pstFind(iType);
    return e ? e->fVersion : 0.0F;
}
