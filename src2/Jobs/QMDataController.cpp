/*
 * Moves a job's guidelines, guide circles, boundaries and applied regions between the files of one
 * folder and the field application model. Loading fills the model, builds one AppliedRegionsFile
 * per level and then connects to the position signal; from there positionHandled appends pending
 * coverage changes for the levels marked open. m_files and m_open run in parallel by level index,
 * and closing a level only clears its flag, so the file object stays for later saves. File paths
 * are built from the data directory at each call, so a job's folder has to be set before its load
 * or save.
 */
#include "Jobs/QMDataController.h"

#include "AgData/AppliedRegions.h"
#include "AgData/AppliedRegionsFile.h"
#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideCircle.h"
#include "AgData/CGuideCurvedAB.h"
#include "AgData/CGuideline.h"
#include "AgFile/CGMFile.h"
#include "Define/CKeyword.h"
#include "ConfigSettings/GuidanceSettings.h"
#include "ConfigSettings/SettingsValueRange.h"
#include "Geodetic/CPosition.h"
#include "Model/FieldModelBoundaries.h"
#include "Model/FieldModelCoverage.h"
#include "Model/FieldModelGuidance.h"
#include "Model/FieldModelPosition.h"
#include "Tools/AppPaths.h"
#include "Tools/CheckedConnection.h"
#include "Tools/Diagnostics.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"
#include "Tools/SvClock.h"
#include "Tools/ToolsMisc.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <utility>

namespace QuenmarkDataController
{

namespace
{

// These names are the same in every job folder, which lets the copies pair source and destination
// by name and the probes look into any folder.
constexpr const char* kGuidelines = "guidelines.gln";
constexpr const char* kGuideCircles = "guidecircles.gln";
constexpr const char* kBoundaries = "boundaries.bnd";
constexpr const char* kVirtualBoundary = "virtualboundary.bnd";

const char* outcome(bool ok)
{
    return ok ? "succeeded" : "failed";
}

void vLog(const char* what, bool ok)
{
    Diagnostics::console() << Diagnostics::DBG << what << " " << outcome(ok) << std::endl;
}

void vLogLevel(const char* what, unsigned index, bool ok)
{
    Diagnostics::console() << Diagnostics::DBG << what << " " << index << " " << outcome(ok) << std::endl;
}

std::string joined(const std::string& folder, const char* name)
{
    return ToolsMisc::strJoinPath(folder, name);
}

// Paths are kept as local 8-bit text. haveDataFiles() without an argument turns m_dataDirectory
// back with fromLocal8Bit, so both conversions have to stay a matching pair.
std::string folderText(const QString& folder)
{
    return folder.toLocal8Bit().toStdString();
}

// Only a regular file that exists in the source and nothing at all at the destination.
bool bCopyFile(const std::string& from, const std::string& to)
{
    if (!ToolsMisc::bIsFile(from))
        return false;
    std::error_code error;
    // With copy_options::none an existing destination is an error, and this overload reports it
    // through the error_code instead of throwing, so the caller just gets false.
    return std::filesystem::copy_file(from, to, std::filesystem::copy_options::none, error) && !error;
}

// A file that is already gone counts as removed, so a delete can be repeated and still give true;
// false is left for a removal that was tried and failed.
bool bRemoveIfThere(const std::string& path)
{
    if (!ToolsMisc::bIsFile(path))
        return true;
    return ToolsMisc::bRemoveFile(path);
}

// The key frame is on the disk, or owed to the first append because no fix has set the working
// zone yet (then the level holds nothing that could be lost).
bool bKeyFrameInPlace(const AppliedRegions::AppliedRegionsFile& file)
{
    return !file.bKeyFramePending() || !CPosition::bUTMValid();
}

} // namespace

// The number of levels is read from the model once, here, and fixes the size of m_files and m_open
// for good. The m_files slots stay null until a load or save fills them, so code that walks them
// has to allow for null.
QMDataController::QMDataController() : m_dataDirectory(AppPaths::strDataDir())
{
    if (!ToolsMisc::bIsDirectory(m_dataDirectory))
        ToolsMisc::bMakePath(m_dataDirectory);
    SV_ASSERT(ToolsMisc::bIsDirectory(m_dataDirectory));
    const unsigned count = FieldApplicationModel::coveragePart().appliedRegions().count();
    m_files.resize(count);
    m_open.assign(count, false);
}

// Defined here rather than in the header because the header only forward-declares
// AppliedRegionsFile, and unique_ptr needs the complete type to delete it.
QMDataController::~QMDataController() = default;

// Changes only where later paths point. Level files that already exist keep their own path until
// loadAppliedRegions replaces them or saveAppliedKeyFrame notices that the path differs.
void QMDataController::setDataDirectory(const QString& folder)
{
    m_dataDirectory = folderText(folder);
}

std::string QMDataController::path(const char* name) const
{
    return joined(m_dataDirectory, name);
}

std::string QMDataController::appliedPath(unsigned index) const
{
    return AppliedRegions::AppliedRegionsFile::fileName(m_dataDirectory, index);
}

AppliedRegions::AppliedRegionsFile* QMDataController::appliedFile(unsigned index) const
{
    // The range test has to come first: it guards both the m_open and the m_files access for an
    // index past the last level.
    return index < m_files.size() && m_open[index] ? m_files[index].get() : nullptr;
}

void QMDataController::closeAppender(unsigned index)
{
    m_open[index] = false;
}

// ---- loading ----

bool QMDataController::loadDataFiles()
{
    // Each part is loaded into its own variable before the results are combined at the end.
    // Calling them inside one && chain would skip the remaining files after the first failure.
    const bool applied = loadAllAppliedRegions();
    const bool guidelines = loadGuidelines();
    const bool circles = loadGuideCircles();
    const bool boundaries = loadBoundaries();
    // One connection however often a job is loaded: the every-fifth rhythm counts one call a fix.
    if (!m_connected)
    {
        svCheckConnected(QObject::connect(&FieldApplicationModel::positionPart(), &FieldModelPosition::positionHandled,
                                          this, &QMDataController::positionHandled));
        m_connected = true;
    }
    return applied && guidelines && circles && boundaries;
}

// Loads the file, gives its lines the present guidance width, saves them and loads the file again,
// so file and model both hold the new width. Only the second load decides the result; the first
// may fail without being reported here.
bool QMDataController::loadGuidelines()
{
    const std::string file = path(kGuidelines);
    loadGuidelineFile(file);
    const double width = ConfigSettings::GenericGuidance::guidanceWidth()->value();
    if (CGeoObjectSet* set = FieldApplicationModel::guidancePart().guidelines())
    {
        // The cast is unchecked and relies on the class passed to begin(). Guidelines and guide
        // turns are separate classes in the set, so each needs its own pass to get the width.
        for (auto it = set->begin(CGeoData::I_CLASS_GUIDELINE); it != set->end(); ++it)
            static_cast<CGuidelineBase*>(it.pclGet())->vSetBoomWidth(width);
        for (auto it = set->begin(CGeoData::I_CLASS_GUIDETURN); it != set->end(); ++it)
            static_cast<CGuidelineBase*>(it.pclGet())->vSetBoomWidth(width);
    }
    saveGuidelines();
    const bool ok = loadGuidelineFile(file);
    vLog("Load guidelines", ok);
    return ok;
}

// Same load, adjust, save and reload round as loadGuidelines, but for circles the guidance width
// is the spacing. Again the second load gives the result.
bool QMDataController::loadGuideCircles()
{
    const std::string file = path(kGuideCircles);
    loadGuideCircleFile(file);
    const double width = ConfigSettings::GenericGuidance::guidanceWidth()->value();
    if (CGeoObjectSet* set = FieldApplicationModel::guidancePart().guideCircles())
        for (auto it = set->begin(CGeoData::I_CLASS_GUIDECIRCLE); it != set->end(); ++it)
            static_cast<CGuideCircle*>(it.pclGet())->vSetSpacing(width);
    saveGuideCircles();
    const bool ok = loadGuideCircleFile(file);
    vLog("Load guidecircles", ok);
    return ok;
}

// A job without a boundary is normal: with neither the file nor its "~" copy there, nothing is
// loaded and the result is true. A virtual boundary on its own does not start a load.
bool QMDataController::loadBoundaries()
{
    const std::string field = path(kBoundaries);
    bool ok = true;
    // A missing file with a "~" copy is a save cut short: the copy is the boundary.
    if (ToolsMisc::bIsFile(field) || ToolsMisc::bIsFile(ToolsMisc::strBackupName(field)))
        ok = loadBoundaryFiles(field, path(kVirtualBoundary));
    vLog("Load boundaries", ok);
    return ok;
}

// Appends are switched off before the file object is replaced, and switched on again only when the
// new object is not blocked. A blocked level returns false and stays closed. A level whose read
// failed in another way also returns false but is open, so coverage from here on is still
// recorded.
bool QMDataController::loadAppliedRegions(unsigned index)
{
    using AppliedRegions::AppliedRegionsFile;
    closeAppender(index);
    const std::string file = appliedPath(index);
    m_files[index] =
        std::make_unique<AppliedRegionsFile>(FieldApplicationModel::coveragePart().appliedRegions(), index, file);
    AppliedRegionsFile& level = *m_files[index];
    // A compaction between fixes must not hold the next fix for the key frame and the disk.
    level.vSetBackgroundRewrite(true);
    bool read = true;
    bool blocked = false;
    if (ToolsMisc::bIsFile(file))
    {
        // Reads the file (a torn tail cut back to its last complete step) and rewrites it as one
        // key frame; an unreadable file is kept aside first, never overwritten.
        const AppliedRegionsFile::ELoadResult result = level.eLoad();
        read = result == AppliedRegionsFile::LoadedOk || result == AppliedRegionsFile::NoFile;
        blocked = result == AppliedRegionsFile::Blocked;
        // NoFile counts as a good read, so the level gets its first key frame here, just as it
        // does below when nothing was found at the path.
        if (result == AppliedRegionsFile::NoFile)
            level.bWriteKeyFrame();
    }
    else if (!ToolsMisc::bIsDirectory(file, false))
    {
        level.bWriteKeyFrame();
    }
    // The results of the key frame writes above are not used; whether a frame is still pending is
    // asked of the level itself, which covers each of the paths that lead here.
    const bool keyFrame = !blocked && bKeyFrameInPlace(level);
    m_open[index] = !blocked;
    const bool ok = m_open[index] && keyFrame && read;
    vLogLevel("Load applied regions data", index, ok);
    return ok;
}

bool QMDataController::loadAllAppliedRegions()
{
    bool ok = true;
    // The load stands left of && so that it runs for the remaining levels even after one has
    // failed.
    for (unsigned i = 0; i < appliedCount(); ++i)
        ok = loadAppliedRegions(i) && ok;
    return ok;
}

// ---- running ----

void QMDataController::positionHandled()
{
    // Fixes one to four raise the count to 4 at most and return; the fifth makes it 5, resets it
    // and appends. Loading does not reset the count, so the first append of a job can come earlier
    // than its fifth fix.
    if (++m_fixCount <= 4)
        return;
    m_fixCount = 0;
    for (unsigned i = 0; i < appliedCount(); ++i)
        if (m_open[i])
            m_files[i]->bAppendPendingDeltas();
}

void QMDataController::clearAllData()
{
    // The model journals the clear of its applied levels; a level file that took it would lose
    // the job's coverage at the next load.
    for (unsigned i = 0; i < appliedCount(); ++i)
        closeAppender(i);
    FieldApplicationModel::coveragePart().clearAppliedData();
    FieldModelGuidance& guidance = FieldApplicationModel::guidancePart();
    guidance.clearGuidelineData();
    guidance.clearGuideCircleData();
    FieldApplicationModel::boundariesPart().clearBoundedRegionData();
}

// ---- saving ----

bool QMDataController::saveGuidelines()
{
    const bool ok = saveGuidelineFile(path(kGuidelines));
    vLog("Save guidelines", ok);
    return ok;
}

bool QMDataController::saveGuideCircles()
{
    const bool ok = saveGuideCircleFile(path(kGuideCircles));
    vLog("Save guidecircles", ok);
    return ok;
}

bool QMDataController::saveBoundaryData()
{
    // A monotonic clock keeps the measured duration right when the system time is changed during
    // the save.
    const SvClock::MonoTime start = SvClock::now();
    const bool ok = saveBoundaryFiles(path(kBoundaries), path(kVirtualBoundary));
    const double seconds = std::chrono::duration<double>(SvClock::now() - start).count();
    // Log readers match the fixed text; the real outcome is the digit behind it.
    Diagnostics::console() << Diagnostics::DBG << "Save boundary data succeeded " << (ok ? 1 : 0) << ", took "
                           << seconds << " s" << std::endl;
    return ok;
}

// Reuses the level's file object while its path still matches, so what that object knows about its
// file is kept. After a change of data directory, or for a level never loaded, the path test fails
// or the slot is null, and a new object for the present folder is made first.
bool QMDataController::saveAppliedKeyFrame(unsigned index)
{
    const std::string file = appliedPath(index);
    if (!m_files[index] || m_files[index]->path() != file)
    {
        m_files[index] = std::make_unique<AppliedRegions::AppliedRegionsFile>(
            FieldApplicationModel::coveragePart().appliedRegions(), index, file);
        m_files[index]->vSetBackgroundRewrite(true);
    }
    // A successful write alone is not enough: a frame still pending although the working zone is
    // known makes the save fail.
    return m_files[index]->bWriteKeyFrame() && bKeyFrameInPlace(*m_files[index]);
}

bool QMDataController::saveAppliedRegions(unsigned index)
{
    closeAppender(index);
    const bool keyFrame = saveAppliedKeyFrame(index);
    // Appends go on after this save, unlike after closeAppliedRegions, so it suits a save in the
    // middle of a running job.
    m_open[index] = true;
    const bool ok = keyFrame;
    vLogLevel("Save applied regions data", index, ok);
    return ok;
}

bool QMDataController::closeAppliedRegions()
{
    // Comes before the first key frame, so that coverage it still hands to the model is part of
    // what the frames hold. The levels then stay closed, and positionHandled passes them over
    // until they are opened again.
    FieldApplicationModel::coveragePart().flushRecord();
    bool ok = true;
    for (unsigned i = 0; i < appliedCount(); ++i)
    {
        closeAppender(i);
        ok = saveAppliedKeyFrame(i) && ok;
    }
    return ok;
}

bool QMDataController::saveAllDataFiles()
{
    std::cout << "saveAllDataFiles" << std::endl;
    const bool guidelines = saveGuidelines();
    const bool circles = saveGuideCircles();
    const bool boundaries = saveBoundaryData();
    bool applied = true;
    for (unsigned i = 0; i < appliedCount(); ++i)
        applied = saveAppliedRegions(i) && applied;
    return guidelines && circles && boundaries && applied;
}

// ---- copies and probes ----

bool QMDataController::copyGuidelines(const QString& source, const QString& destination)
{
    return bCopyFile(joined(folderText(source), kGuidelines), joined(folderText(destination), kGuidelines));
}

bool QMDataController::copyGuideCircles(const QString& source, const QString& destination)
{
    return bCopyFile(joined(folderText(source), kGuideCircles), joined(folderText(destination), kGuideCircles));
}

// Both files are needed for true. The virtual boundary is not tried once the first copy has
// failed.
bool QMDataController::copyBoundaryFiles(const QString& source, const QString& destination)
{
    const std::string from = folderText(source);
    const std::string to = folderText(destination);
    if (!bCopyFile(joined(from, kBoundaries), joined(to, kBoundaries)))
        return false;
    return bCopyFile(joined(from, kVirtualBoundary), joined(to, kVirtualBoundary));
}

void QMDataController::finishRewrites()
{
    // Closed levels are waited for as well, since a rewrite can outlast the closing of its level;
    // only slots never filled are skipped.
    for (const auto& file : m_files)
        if (file)
            file->bFinishRewrite();
}

bool QMDataController::copyAppliedFiles(const QString& source, const QString& destination)
{
    // A copy takes the file in place: a compaction still on its way would leave it behind.
    finishRewrites();
    const std::string from = folderText(source);
    const std::string to = folderText(destination);
    // Starts as false when there are no levels, so a copy of nothing is not reported as done.
    // Otherwise each level is tried, and one failure makes the whole result false.
    bool ok = appliedCount() > 0;
    for (unsigned i = 0; i < appliedCount(); ++i)
        ok = bCopyFile(AppliedRegions::AppliedRegionsFile::fileName(from, i),
                       AppliedRegions::AppliedRegionsFile::fileName(to, i)) &&
             ok;
    return ok;
}

// Judges by the header of level 0 alone, without reading the coverage. A centre of exactly (0, 0)
// stands for no area; a centre of (500000, 0) would count, because both coordinates have to be
// zero.
bool QMDataController::readAppliedArea(const QString& folder) const
{
    const std::string file = AppliedRegions::AppliedRegionsFile::fileName(folderText(folder), 0);
    if (!ToolsMisc::bIsFile(file))
        return false;
    short zone = 0;
    bool north = false;
    xy centre;
    double width = 0.0;
    double height = 0.0;
    char version[8] = {};
    try
    {
        AppliedRegions::AppliedRegionsFile::vReadHeader(file, &zone, &north, &centre, &width, &height, version);
    }
    catch (...)
    {
        return false;
    }
    return !(centre.x == 0.0 && centre.y == 0.0);
}

bool QMDataController::holdsOperatorWork(const QString& folder) const
{
    if (readAppliedArea(folder))
        return true;
    const std::string f = folderText(folder);
    const std::pair<const char*, int> files[] = {{kGuidelines, CKeyword::I_FT_GLN},
                                                 {kGuideCircles, CKeyword::I_FT_GLN},
                                                 {kBoundaries, CKeyword::I_FT_BND},
                                                 {kVirtualBoundary, CKeyword::I_FT_BND}};
    for (const auto& [name, type] : files)
    {
        const std::string main = joined(f, name);
        // The main file and its "~" copy are both looked at, so work left only in the copy by an
        // interrupted save is still found.
        for (const std::string& file : {main, std::string(ToolsMisc::strBackupName(main.c_str()).c_str())})
        {
            if (!ToolsMisc::bIsFile(file))
                continue;
            // A set of its own takes the objects, so probing a folder does not add them to the
            // running job's guidance or boundaries.
            CGeoObjectSet set(CPosition::iGetUTMZone(), CPosition::iGetUTMHemisphere());
            set.vSetFileType(type);
            CGMFile reader(file.c_str(), type);
            // A readable file with no objects, as a fresh job writes it, lets the search go on. A
            // failed read ends it with true before the objects are counted.
            if (!DataController::readKeywordFile(reader, set) || set.uiGetObjCount() > 0)
                return true;
        }
    }
    return false;
}

// Asks only whether files are there, not what they hold: an empty guidelines.gln gives true here
// while holdsOperatorWork reads it and goes on searching.
bool QMDataController::haveDataFiles(const QString& folder) const
{
    if (readAppliedArea(folder))
        return true;
    const std::string f = folderText(folder);
    for (const char* name : {kGuidelines, kGuideCircles, kBoundaries, kVirtualBoundary})
        if (ToolsMisc::bIsFile(joined(f, name)))
            return true;
    return false;
}

bool QMDataController::haveDataFiles() const
{
    return haveDataFiles(QString::fromLocal8Bit(m_dataDirectory.c_str()));
}

// ---- deletes ----

bool QMDataController::deleteGuidelines()
{
    return bRemoveIfThere(path(kGuidelines));
}

bool QMDataController::deleteGuideCircles()
{
    return bRemoveIfThere(path(kGuideCircles));
}

bool QMDataController::deleteBoundaryFiles()
{
    // Both removals run before the results are combined, so a failure on the first file does not
    // keep the second one.
    const bool field = bRemoveIfThere(path(kBoundaries));
    const bool virtualFile = bRemoveIfThere(path(kVirtualBoundary));
    return field && virtualFile;
}

bool QMDataController::deleteAppliedFile(unsigned index)
{
    // A compaction still on its way would put the file back after the delete.
    if (index < m_files.size() && m_files[index])
        m_files[index]->bFinishRewrite();
    return bRemoveIfThere(appliedPath(index));
}

bool QMDataController::deleteAllAppliedFiles()
{
    bool ok = true;
    for (unsigned i = 0; i < appliedCount(); ++i)
        ok = deleteAppliedFile(i) && ok;
    return ok;
}

QMDataController* dataController()
{
    return &Services::service<QMDataController>("QuenmarkDataController::dataController");
}

} // namespace QuenmarkDataController
