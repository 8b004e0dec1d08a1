// Keyword data files as they come from a USB drive: the header check, the file's metadata, the
// working zone looked up from its first position, the data section read into a set, then what a
// loaded set goes through next: extents, altitude range, totals, the applied summary, and the set
// written back and read once more.
#include "FuzzSupport.h"

#include "AgData/AppliedSummary.h"
#include "AgData/CGeoObjectSet.h"
#include "AgData/CRecordObjectSet.h"
#include "AgFile/CGMFile.h"
#include "Define/CKeyword.h"
#include "Define/CUOM.h"
#include "Geodetic/CPosition.h"
#include "Tools/ToolsMisc.h"

#include <cstring>
#include <memory>

namespace
{
// The file types whose data section a set reads.
constexpr int kTypes[] = {CKeyword::I_FT_GMF, CKeyword::I_FT_BND, CKeyword::I_FT_RCD,
                          CKeyword::I_FT_GLN, CKeyword::I_FT_ARM, CKeyword::I_FT_EVP};

// The type the header names, so that real files are read as what they are; any other input
// gets a type from its length.
int iTypeOf(std::string_view input)
{
    const std::string_view head = input.substr(0, 128);
    for (int type : kTypes)
    {
        char name[64] = {};
        CKeyword::vGetFileType(type, name, sizeof name);
        if (head.find(std::string("\"") + name + "\"") != std::string_view::npos)
            return type;
    }
    return kTypes[input.size() % (sizeof kTypes / sizeof kTypes[0])];
}

std::string strExtension(int type)
{
    switch (type)
    {
    case CKeyword::I_FT_GMF: return "gmf";
    case CKeyword::I_FT_BND: return "bnd";
    case CKeyword::I_FT_RCD: return "rcd";
    case CKeyword::I_FT_GLN: return "gln";
    case CKeyword::I_FT_ARM: return "arm";
    default: return "evp";
    }
}

std::unique_ptr<CGeoObjectSet> newSet(int type)
{
    std::unique_ptr<CGeoObjectSet> set;
    if (type == CKeyword::I_FT_RCD)
        set = std::make_unique<CRecordObjectSet>(0, 0);
    else
        set = std::make_unique<CGeoObjectSet>(0, 0);
    set->vSetFileType(type);
    return set;
}

void vUseSet(CGeoObjectSet& set, CGMFile& file)
{
    // The record set's extents are asked for only when it holds positions (its precondition).
    CGeoData::SExtents extents;
    if (set.uiGetTotalPosCount() > 0)
    {
        set.vGetExtents(&extents, 0);
        set.vGetExtents(&extents, 1);
    }
    double altitudes[2] = {};
    set.iGetAltitudeRange(altitudes);
    set.uiGetTotalPosCount();
    set.uiGetTotalElementCount();
    if (auto* records = dynamic_cast<CRecordObjectSet*>(&set))
    {
        double amount = 0.0;
        double distance = 0.0;
        bool fromIntervals = false;
        records->dGetTotals(&amount, &distance, 0, &fromIntervals);
        records->dGetTotals(&amount, &distance, 1, &fromIntervals);
        records->dGetAppliedDistance();
        char buffer[CAgFile::I_LINE_BUFFER];
        records->iReadUnits(&file, buffer);
    }
    ToolsMisc::stGetAppliedSummary(set);
}
} // namespace

int SvFuzz::keywordFile(const std::uint8_t* data, std::size_t size)
{
    vSetUp();
    static const bool unitsLoaded = CUOM::iLoadDefault() == 0;
    (void)unitsLoaded;
    // The working zone is process-wide: every input starts without one.
    CPosition::iUTMZONE = 0;
    CPosition::iUTMHEMISPHERE = 0;

    const std::string_view input = view(data, size);
    const int type = iTypeOf(input);
    const std::string ext = strExtension(type);
    const std::string in = path("in." + ext);
    if (!bWriteFile(in, input))
        return 0;

    CGMFile file(in.c_str(), 0);
    char text[CAgFile::I_LINE_BUFFER];
    for (const char* keyword : {"$NAME_", "$FARM_", "$FIELD", "$XF___"})
        file.iGetMetaData(keyword, text);
    int zone = 0;
    int hemisphere = 0;
    file.iGetUTMZone(&zone, &hemisphere);
    if (file.iOpen(CFileBase::Read) != 0)
        return 0;
    std::unique_ptr<CGeoObjectSet> set = newSet(type);
    CGeoObjectSet::SFileErrorInfo error;
    set->iReadFromFile(&file, 0, &error);
    vUseSet(*set, file);
    file.iClose();

    // Written back as the console saves a job's file, then read again.
    const std::string out = path("out." + ext);
    {
        CGMFile back(out.c_str(), 0);
        back.vSetOverwrite(1);
        if (back.iCreate() != 0 || back.iOpen(CFileBase::Write) != 0)
            return 0;
        CGeoData::SExtents x;
        if (set->uiGetTotalPosCount() > 0)
            set->vGetExtents(&x, 0);
        const double extents[4] = {x.dWest, x.dNorth, x.dEast, x.dSouth};
        back.vWriteExtents(extents);
        back.vWriteStartData();
        set->iWriteToFile(&back, true);
        back.vWriteEndData();
        back.iClose();
    }
    CGMFile again(out.c_str(), 0);
    if (again.iOpen(CFileBase::Read) == 0)
    {
        std::unique_ptr<CGeoObjectSet> reread = newSet(type);
        reread->iReadFromFile(&again, 0, &error);
        vUseSet(*reread, again);
        again.iClose();
    }
    return 0;
}
