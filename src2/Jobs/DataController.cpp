/*
 * Moves keyword data files between the disk and the field application model. The guideline, guide
 * circle and boundary loads go through readKeywordFileOrBackup(), which chooses between the main
 * file and its "~" copy, and then hand the sets to a switch operation. The saves share
 * saveKeywordFile(), which renames the old file away, frames the new content with start and end
 * keywords, and then drops or restores the copy. Loading relies on that order of steps to tell a
 * finished save from an interrupted one.
 */
#include "Jobs/DataController.h"

#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuidePolygonSet.h"
#include "AgData/CRecordObjectSet.h"
#include "AgFile/CGMFile.h"
#include "Define/CKeyword.h"
#include "Geodetic/CPosition.h"
#include "Model/BoundedRegion.h"
#include "Model/FieldModelBoundaries.h"
#include "Model/FieldModelCoverage.h"
#include "Model/FieldModelGuidance.h"
#include "Tools/Diagnostics.h"
#include "Tools/ToolsMisc.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// lstat() does not follow links, so a dangling link counts as existing too and keepAside() will
// not rename over it.
bool bExists(const std::string& path)
{
    struct stat st
    {
    };
    return ::lstat(path.c_str(), &st) == 0;
}

// A rename or a new file survives a power loss only once the folder holding its entry is synced.
// This is best effort: a failure is not reported to the caller.
void vSyncFolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    // "jobs/a" gives "jobs", "/a" gives "/", and a bare "a" gives the current folder.
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// A save that ran to its end leaves $EDATA as the last record; a file cut short does not.
bool bEndsWithEndData(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char tail[32] = {};
    const off_t size = ::lseek(fd, 0, SEEK_END);
    // Only the last 24 bytes matter: a file of 100 bytes is read from offset 76, one of 24 bytes
    // or fewer from its start.
    const off_t from = size > 24 ? size - 24 : 0;
    ssize_t got = -1;
    if (size >= 0 && ::lseek(fd, from, SEEK_SET) == from)
        got = ::read(fd, tail, 24);
    ::close(fd);
    if (got <= 0)
        return false;
    const std::string text(tail, static_cast<std::size_t>(got));
    const std::size_t at = text.rfind(CKeyword::END_DATA);
    if (at == std::string::npos)
        return false;
    // Only line ends may follow the keyword. Any other character after it means that it is not the
    // closing record.
    for (std::size_t i = at + std::strlen(CKeyword::END_DATA); i < text.size(); ++i)
        if (text[i] != '\r' && text[i] != '\n')
            return false;
    return true;
}

std::unique_ptr<CGeoObjectSet> newSet(int fileType)
{
    // The zone and hemisphere are those CPosition reports at the moment of the call.
    auto set = std::make_unique<CGeoObjectSet>(CPosition::iGetUTMZone(), CPosition::iGetUTMHemisphere());
    set->vSetFileType(fileType);
    return set;
}

// The set read from the path, null when it could not be read; *complete tells whether the file
// ended as a finished save ends.
std::unique_ptr<CGeoObjectSet> readOne(const std::string& path, int fileType, bool* complete)
{
    auto set = newSet(fileType);
    CGMFile file(path.c_str(), fileType);
    // The read closes the file before its tail is checked through a descriptor of its own. A set
    // can come back with *complete false, which lets the caller prefer a finished backup over it.
    const bool ok = DataController::readKeywordFile(file, *set);
    *complete = ok && !set->bIncompleteFile() && bEndsWithEndData(path);
    return ok ? std::move(set) : nullptr;
}

// A missing set and one with nothing to write both count as success, so the save still produces a
// valid file with an empty data section.
bool bWriteSet(CGMFile& file, CGeoObjectSet* set)
{
    if (set == nullptr)
        return true;
    const int result = set->iWriteToFile(&file, true);
    return result == 0 || result == CGeoObjectSet::I_RES_NOTHING_TO_WRITE;
}

// As in bWriteSet(), a region that is null or has no boundaries is a successful save of nothing.
bool bWriteRegion(CGMFile& file, const BoundedRegion* region)
{
    if (region == nullptr || region->boundaries().empty())
        return true;
    return region->writeToFile(&file);
}

void vLogError(const std::string& text)
{
    Diagnostics::console() << Diagnostics::ERR << text << std::endl;
}

} // namespace

DataController::~DataController() = default;

void DataController::switchGuidelines(std::unique_ptr<CGeoObjectSet> set)
{
    FieldApplicationModel::guidancePart().switchGuidelineData(std::move(set), false);
}

void DataController::switchAppliedRecords(std::unique_ptr<CRecordObjectSet> set)
{
    FieldApplicationModel::coveragePart().switchAppliedData(std::move(set), false);
}

void DataController::switchBoundaries(std::unique_ptr<CGeoObjectSet> fieldSet, std::unique_ptr<CGeoObjectSet> virtualSet)
{
    FieldApplicationModel::boundariesPart().switchBoundedRegionData(std::move(fieldSet), std::move(virtualSet));
}

void DataController::switchGuideCircles(std::unique_ptr<CGeoObjectSet> set)
{
    FieldApplicationModel::guidancePart().switchGuideCircleData(std::move(set), false);
}

bool DataController::readKeywordFile(CGMFile& file, CGeoObjectSet& set)
{
    // A file that is already open is accepted, but it is closed below all the same, so the caller
    // cannot go on reading from it.
    const int opened = file.iOpen(CFileBase::Read);
    if (opened != CBasicFile::I_RES_SUCCESS && opened != CBasicFile::I_RES_ALREADY_OPEN)
        return false;
    CGeoObjectSet::SFileErrorInfo error;
    const int result = set.iReadFromFile(&file, 0, &error);
    file.iClose();
    return result == 0;
}

bool DataController::keepAside(const std::string& path, const char* why)
{
    // Tries ".bad", then ".bad1" up to ".bad999", and takes the first free name, since rename()
    // would silently replace a file kept earlier.
    for (int n = 0; n < 1000; ++n)
    {
        const std::string bad = path + ".bad" + (n == 0 ? std::string() : std::to_string(n));
        if (bExists(bad))
            continue;
        if (::rename(path.c_str(), bad.c_str()) != 0)
            break;
        vSyncFolderOf(path);
        vLogError(path + " " + why + ": kept as " + bad);
        return true;
    }
    vLogError(path + " " + why + " and could not be kept aside: " + std::strerror(errno));
    return false;
}

// The main file wins if it reads and is either finished or without a copy beside it. Otherwise a
// finished copy wins, then a main file that read but looks cut short, and last null.
std::unique_ptr<CGeoObjectSet> DataController::readKeywordFileOrBackup(const std::string& path, int fileType)
{
    const std::string backup = ToolsMisc::strBackupName(path.c_str()).c_str();
    const bool haveMain = ToolsMisc::bIsFile(path.c_str());
    const bool haveBackup = ToolsMisc::bIsFile(backup.c_str());
    bool complete = false;
    std::unique_ptr<CGeoObjectSet> main;
    if (haveMain)
    {
        main = readOne(path, fileType, &complete);
        // A "~" copy beside a finished file is only a backup whose removal failed.
        if (main && (complete || !haveBackup))
            return main;
    }
    if (haveBackup)
    {
        bool backupComplete = false;
        std::unique_ptr<CGeoObjectSet> previous = readOne(backup, fileType, &backupComplete);
        // The copy must itself be finished; an incomplete one never displaces the main file.
        if (previous && backupComplete)
        {
            // When the main file cannot be moved aside the rename is skipped, as it would
            // overwrite that file. The set read from the copy is still returned, and the copy
            // stays where it is.
            if (!haveMain || keepAside(path, "was cut short"))
            {
                if (::rename(backup.c_str(), path.c_str()) == 0)
                    vSyncFolderOf(path);
                else
                    vLogError("cannot rename " + backup + " to " + path + ": " + std::strerror(errno));
            }
            Diagnostics::console() << Diagnostics::INF << path << " read from its backup " << backup << std::endl;
            return previous;
        }
    }
    // Reached with a main file that read but lacks its proper end, and no finished copy: partial
    // data is preferred to none.
    if (main)
        return main;
    // Moving the file away also keeps the next save from turning it into the "~" copy, which a
    // successful save deletes.
    if (haveMain)
        keepAside(path, "cannot be read");
    return nullptr;
}

bool DataController::loadGuidelineFile(const std::string& path)
{
    // On failure the model keeps the guidelines it has, because the switch is reached only with a
    // set in hand.
    std::unique_ptr<CGeoObjectSet> set = readKeywordFileOrBackup(path, CKeyword::I_FT_GLN);
    if (!set)
        return false;
    switchGuidelines(std::move(set));
    return true;
}

bool DataController::loadGuideCircleFile(const std::string& path)
{
    // Guide circles share the guideline file type; only the switch operation tells them apart.
    std::unique_ptr<CGeoObjectSet> set = readKeywordFileOrBackup(path, CKeyword::I_FT_GLN);
    if (!set)
        return false;
    switchGuideCircles(std::move(set));
    return true;
}

bool DataController::loadBoundaryFiles(const std::string& fieldPath, const std::string& virtualPath)
{
    // Both files are read before the model is touched, so an unreadable field boundary leaves both
    // regions as they were.
    std::unique_ptr<CGeoObjectSet> field = readKeywordFileOrBackup(fieldPath, CKeyword::I_FT_BND);
    if (!field)
        return false;
    std::unique_ptr<CGeoObjectSet> virtualSet;
    // Having no virtual boundary file is normal and gives an empty set. A file that exists but
    // cannot be read gives a null set, and the load still succeeds.
    if (ToolsMisc::bIsFile(virtualPath.c_str()) || ToolsMisc::bIsFile(ToolsMisc::strBackupName(virtualPath.c_str())))
        virtualSet = readKeywordFileOrBackup(virtualPath, CKeyword::I_FT_BND);
    else
        virtualSet = newSet(CKeyword::I_FT_BND);
    switchBoundaries(std::move(field), std::move(virtualSet));
    return true;
}

template <class Write> bool DataController::saveKeywordFile(const std::string& path, int fileType, Write write)
{
    const std::string backup = ToolsMisc::strBackupName(path.c_str()).c_str();
    const bool hadFile = bExists(path);
    // The rename replaces any older copy. If it fails nothing has been written yet and the current
    // file is untouched.
    if (hadFile && ::rename(path.c_str(), backup.c_str()) != 0)
    {
        vLogError("cannot rename " + path + " to " + backup + ": " + std::strerror(errno));
        return false;
    }
    bool ok = false;
    {
        CGMFile file(path.c_str(), fileType);
        // The chain stops at the first failing step, yet iClose() runs in every case and its
        // result counts as well, since a write error may show up only on closing.
        ok = file.iCreate() == CBasicFile::I_RES_SUCCESS && file.iOpen(CFileBase::Write) == CBasicFile::I_RES_SUCCESS;
        ok = ok && file.iPutString(CKeyword::START_DATA, 1) == CBasicFile::I_RES_SUCCESS;
        ok = ok && write(file);
        ok = ok && file.iPutString(CKeyword::END_DATA, 1) == CBasicFile::I_RES_SUCCESS;
        const int closed = file.iClose();
        ok = ok && closed == CBasicFile::I_RES_SUCCESS;
    }
    if (ok)
    {
        // The new file's folder entry is synced before the copy is removed; the other way round, a
        // power loss could leave neither name on the disk.
        vSyncFolderOf(path);
        // A copy that cannot be removed does not fail the save, because a load ignores it beside a
        // finished file.
        if (hadFile && ::unlink(backup.c_str()) != 0)
            vLogError("cannot remove " + backup + ": " + std::strerror(errno));
        return true;
    }
    vLogError("cannot write " + path);
    ::unlink(path.c_str());
    // Without a previous file, removing the partial one is all there is to undo, and the path is
    // absent again.
    if (hadFile)
    {
        if (::rename(backup.c_str(), path.c_str()) == 0)
            vSyncFolderOf(path);
        else
            vLogError("cannot rename " + backup + " back to " + path + ": " + std::strerror(errno));
    }
    return false;
}

bool DataController::saveGuidelineFile(const std::string& path)
{
    return saveKeywordFile(path, CKeyword::I_FT_GLN,
                           [](CGMFile& file)
                           { return bWriteSet(file, FieldApplicationModel::guidancePart().guidelines()); });
}

bool DataController::saveGuideCircleFile(const std::string& path)
{
    return saveKeywordFile(path, CKeyword::I_FT_GLN,
                           [](CGMFile& file)
                           { return bWriteSet(file, FieldApplicationModel::guidancePart().guideCircles()); });
}

bool DataController::saveBoundaryFile(const std::string& path)
{
    return saveKeywordFile(path, CKeyword::I_FT_BND,
                           [](CGMFile& file)
                           { return bWriteRegion(file, FieldApplicationModel::boundariesPart().boundedRegion()); });
}

bool DataController::saveVirtualBoundaryFile(const std::string& path)
{
    return saveKeywordFile(
        path, CKeyword::I_FT_BND,
        [](CGMFile& file)
        { return bWriteRegion(file, FieldApplicationModel::boundariesPart().virtualBoundedRegion()); });
}

bool DataController::saveBoundaryFiles(const std::string& fieldPath, const std::string& virtualPath)
{
    // The two files are not saved as a unit: when the second save fails, the new field file stays
    // in place.
    if (!saveBoundaryFile(fieldPath))
        return false;
    return saveVirtualBoundaryFile(virtualPath);
}

bool DataController::writeEmptyKeywordFile(const std::string& path, int fileType)
{
    // The callback adds nothing and reports success. A file already at the path is replaced by the
    // empty one.
    return saveKeywordFile(path, fileType, [](CGMFile&) { return true; });
}

bool DataController::saveGuidePolygonFile(const std::string& path, CGuidePolygonSet* set)
{
    // A headland set may carry no file type (the model's first one has none, and each marking
    // keeps the type of the set it replaces); written by class without the guideline registry it
    // would stop the program.
    if (set != nullptr && set->iGetFileType() != CKeyword::I_FT_GLN)
        set->vSetFileType(CKeyword::I_FT_GLN);
    return saveKeywordFile(path, CKeyword::I_FT_GLN, [set](CGMFile& file) { return bWriteSet(file, set); });
}

// Reads straight into the caller's set, with no fallback to a "~" copy and without switching
// anything in the model.
bool DataController::loadAppliedRecordsFile(const std::string& path, CRecordObjectSet* set)
{
    if (set == nullptr)
        return false;
    // A fresh record set has no registry to read records with.
    if (set->iGetFileType() != CKeyword::I_FT_RCD)
        set->vSetFileType(CKeyword::I_FT_RCD);
    CGMFile file(path.c_str(), CKeyword::I_FT_RCD);
    return readKeywordFile(file, *set);
}
