// The job lists of the three stores, the current job and the operations on whole jobs. The
// recording of the running job lives in JobManagerRecording.cpp.
#include "Jobs/JobManager.h"

#include "AgData/AppliedRegionsFile.h"
#include "AgData/CGeoObjectSet.h"
#include "AgFile/CGMFile.h"
#include "Define/CKeyword.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Geodetic/Geodetic.h"
#include "Jobs/DataController.h"
#include "Model/FieldModelPosition.h"
#include "Jobs/QMDataController.h"
#include "Common/UsbFolders.h"
#include "Tools/AppPaths.h"
#include "Tools/Diagnostics.h"
#include "Tools/SvAssert.h"
#include "Tools/ServiceRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstring>
#include <optional>

namespace QMJobManager
{

using DataManagement::DataNode;
using DataManagement::ItemFolders::WaitNotice;

namespace
{

// Set by the first initializeData() of the run; the lists are loaded once more then, when the
// field's zone is known.
bool s_dataInitialized = false;

QString joined(const QString& folder, const QString& name)
{
    return folder + QDir::separator() + name;
}

// Zone 0 means that no working zone is set yet. Until one is, no point of interest is derived on
// loading and no distance to the current job is given.
bool fieldZoneKnown()
{
    return FieldModelPosition::workingZone() != 0;
}

// Zone z borders the working zone w (1 and 60 border each other).
bool isNeighbourZone(int z, int w, int hemisphere)
{
    // The range check must come first: with w = 0 the wrap below would give up = 1, and zone 1
    // would pass as a neighbour of no zone at all.
    if (w < 1 || w > 60 || z < 1 || z > 60)
        return false;
    if (hemisphere != CDefine::NORTH && hemisphere != CDefine::SOUTH)
        return false;
    // The zones form a ring: w = 60 gives up = 1 and down = 59, while w = 1 gives up = 2 and down
    // = 60.
    const int up = w == 60 ? 1 : w + 1;
    const int down = w == 1 ? 60 : w - 1;
    return z == up || z == down;
}

// With zone 15 at work, 14, 15 and 16 pass and 17 does not. Equal zones pass before any range
// check, so 0 would match an unset working zone. Callers therefore make sure through
// fieldZoneKnown() that a zone is set.
bool zoneUsable(int zone)
{
    return zone == FieldModelPosition::workingZone() ||
           isNeighbourZone(zone, FieldModelPosition::workingZone(), FieldModelPosition::workingHemisphere());
}

bool hasData(const CPosition& p)
{
    return p.bTestFlag(CPosition::BIT_HAVE_DATA);
}

// The middle of the field boundary's extent, when the whole file reads.
std::optional<CPosition> boundaryCentre(const QString& folder)
{
    const QString path = joined(folder, "boundaries.bnd");
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    CGeoObjectSet set(FieldModelPosition::workingZone(), FieldModelPosition::workingHemisphere());
    set.vSetFileType(CKeyword::I_FT_BND);
    CGMFile file(path.toLocal8Bit().constData(), CKeyword::I_FT_BND);
    if (!DataController::readKeywordFile(file, set))
        return std::nullopt;
    CGeoData::SExtents extents;
    set.vGetExtents(&extents, 1);
    // The middle is taken in degrees: a northern edge at 52.4 and a southern one at 52.2 give
    // 52.3.
    const double latitude = (extents.dNorth + extents.dSouth) / 2.0;
    const double longitude = (extents.dWest + extents.dEast) / 2.0;
    // An empty set leaves its extents at their opposite bounds, whose middle is 0.
    if (std::fabs(latitude) < 0.01 || std::fabs(longitude) < 0.01)
        return std::nullopt;
    if (!CPosition::bLatLonInRange(latitude, longitude))
        return std::nullopt;
    CPosition centre;
    if (!centre.vSetLatLonPos(CPosition::SLatLonPos(latitude, longitude, 0.0F, timeval{})))
        return std::nullopt;
    // The centre was stored with altitude 0. It gets the middle of the set's range only when the
    // call returns 0, so 180 and 220 become 200; otherwise 0 stays.
    double altitudes[2] = {0.0, 0.0};
    if (set.iGetAltitudeRange(altitudes) == 0)
        centre.vSetAltitude(static_cast<float>((altitudes[0] + altitudes[1]) / 2.0));
    return centre;
}

// The centre of the first coverage level's footprint, from its file's header alone.
std::optional<CPosition> appliedCentre(const QString& folder)
{
    const std::string path = AppliedRegions::AppliedRegionsFile::fileName(folder.toLocal8Bit().toStdString(), 0);
    if (!QFileInfo(QString::fromLocal8Bit(path.c_str())).isFile())
        return std::nullopt;
    // The zone and hemisphere come from the header rather than from the working zone, because the
    // coverage may have been recorded in a bordering zone.
    short zone = 0;
    bool north = false;
    xy centre;
    double width = 0.0;
    double height = 0.0;
    char version[8] = {};
    // Whatever the header reader throws becomes "no centre", so a bad coverage file costs the job
    // its derived point but not its place in the list.
    try
    {
        AppliedRegions::AppliedRegionsFile::vReadHeader(path, &zone, &north, &centre, &width, &height, version);
    }
    catch (...)
    {
        return std::nullopt;
    }
    if (std::strcmp(version, "01_00") != 0 || !zoneUsable(zone))
        return std::nullopt;
    // A centre of exactly 0, 0 counts as a header without a footprint.
    if (centre.x == 0.0 && centre.y == 0.0)
        return std::nullopt;
    const CPosition p(CDefine::UTM, xyz(centre.x, centre.y, 0.0), timeval{}, zone,
                      north ? CDefine::NORTH : CDefine::SOUTH);
    // Beyond the antimeridian a neighbour's point may not be storable as latitude and longitude.
    if (!hasData(p) || !CPosition::bLatLonInRange(p.dGetLat(), p.dGetLong()))
        return std::nullopt;
    return p;
}

// A job folder the lists leave out is said in the log, so an operator's missing job can be found.
void vLogSkipped(const QString& folder, const QString& why)
{
    Diagnostics::console() << Diagnostics::ERR << "Job list: skipped " << folder.toLocal8Bit().constData() << ": "
                           << why.toLocal8Bit().constData() << std::endl;
}

// Unlike a skipped job, a damaged one stays in the list; this entry tells why some of its fields
// may be blank.
void vLogDamaged(const QString& infoPath, const QString& problem)
{
    Diagnostics::console() << Diagnostics::ERR << "Job list: " << infoPath.toLocal8Bit().constData() << " is damaged ("
                           << problem.toLocal8Bit().constData() << "): listed with what could be read" << std::endl;
}

} // namespace

// Construction lives beside the report runs, whose type only that file knows.

QString JobManager::itemDirectoryId() const
{
    // Prefix of the internal folder names, so job 7 lives in "Job7". The USB and WiFi stores use
    // the bare number instead.
    return QStringLiteral("Job");
}

QString JobManager::itemFileName() const
{
    return QStringLiteral("Job.info");
}

QString JobManager::externalDirectory() const
{
    return Quenmark::Common::usbPath() + "/VaxmorData/qmj";
}

QString JobManager::wifiDirectory() const
{
    return QString::fromLocal8Bit(AppPaths::strWifiDir().c_str()) + "/VaxmorData/qmj";
}

// Only the running job's folder is in use. A job that is merely current can still be moved or
// deleted.
bool JobManager::internalItemInUse(int folderNumber) const
{
    return m_jobActive && folderNumber == m_currentJobIndex;
}

QString JobManager::internalFolderOf(int id) const
{
    return joined(internalDirectory(), itemDirectoryId() + QString::number(id));
}

// ---- loading the lists ----

void JobManager::initializeData()
{
    if (s_dataInitialized)
        return;
    // Set before the loads because a wait notice can let pending events run: another antenna
    // position arriving then returns at once instead of starting a nested load.
    s_dataInitialized = true;
    loadInternalItems();
    loadExternalItems();
    loadWifiItems();
}

void JobManager::loadInternalItems()
{
    // While a deferral is open the load is dropped, not queued: the list stays as it is and no
    // change is signalled.
    if (m_deferLoadInternalItemsLevel > 0)
        return;
    WaitNotice wait(tr("Reading internal job data, please wait."));
    // The running job stays current: its folder is in use and comes back with the load.
    const int running = m_jobActive ? m_currentJobIndex : -1;
    // With no job running, the choice is given up before the list is emptied, so listeners let go
    // of the old job first.
    if (running == -1)
        setCurrentJob(-1);
    // This destroys every node, the running job's included. A pointer from currentNode() must not
    // be kept across a load.
    m_internalItemList.clear();
    // Each job is loaded with its signal deferred, so listeners hear of one change at the end
    // instead of one per folder.
    for (const QString& name : DataManagement::ItemFolders::listItemFolders(internalDirectory()))
        tryLoadInternalJob(name, true);
    // The running job's folder did not come back, so its number no longer leads to an entry and
    // the choice is cleared.
    if (running != -1 && !m_internalItemList.contains(running))
        setCurrentJob(-1);
    notifyInternalItemListChanged();
}

// Adds folders that appeared since the last load and leaves listed entries untouched. It does not
// reread them, nor drop those whose folder is gone; loadInternalItems() does that.
void JobManager::reloadInternalItems()
{
    WaitNotice wait(tr("Reading internal job data, please wait."));
    bool added = false;
    for (const QString& name : DataManagement::ItemFolders::listItemFolders(internalDirectory()))
    {
        const int n = internalFolderNumber(name);
        // The load stands left of the || so that it still runs once added is true; the other way
        // round, only the first new job would be read.
        if (n >= 0 && !m_internalItemList.contains(n))
            added = tryLoadInternalJob(name, true) || added;
    }
    if (added)
        notifyInternalItemListChanged();
}

bool JobManager::tryLoadInternalJob(const QString& jobDirPath)
{
    return tryLoadInternalJob(jobDirPath, false);
}

// Reads one folder of the internal store into the list. The argument is the folder's bare name,
// such as "Job7", not a full path. False means the folder was left out; a partly readable record
// still counts as loaded.
bool JobManager::tryLoadInternalJob(const QString& jobDirPath, bool deferSignal)
{
    const QString folder = joined(internalDirectory(), jobDirPath);
    const QString infoPath = joined(folder, itemFileName());
    // Only the exact item name counts: a folder such as "Job007" would stand for job 7 while every
    // operation on job 7 works in "Job7".
    const int n = internalFolderNumber(jobDirPath);
    if (!QFileInfo(infoPath).isFile())
    {
        // The data folder holds the machine profiles too: only a folder named as a job is missed.
        if (n >= 0)
            vLogSkipped(folder, QStringLiteral("it holds no %1").arg(itemFileName()));
        return false;
    }
    if (n < 0)
    {
        vLogSkipped(folder, QStringLiteral("its name is not %1 followed by a number").arg(itemDirectoryId()));
        return false;
    }
    DataNode<JobInfoXml> node(n);
    QFile file(infoPath);
    if (!node.read(&file))
    {
        vLogSkipped(folder, QStringLiteral("%1 cannot be read: %2").arg(itemFileName(), node.readProblem()));
        return false;
    }
    if (node.isPartial())
        vLogDamaged(infoPath, node.readProblem());
    // Fills in a missing point of interest once the zone is known. The boundary is asked first and
    // the coverage header only when that yields nothing. The result is written back to the info
    // file, so that a later load can take it from there.
    if (fieldZoneKnown() && !hasData(node.pointOfInterest()))
    {
        std::optional<CPosition> point = boundaryCentre(folder);
        if (!point)
            point = appliedCentre(folder);
        if (point)
        {
            node.setPointOfInterest(*point);
            QFile out(infoPath);
            node.write(&out);
        }
    }
    // Inserting under a number already listed replaces that entry, so loading a folder again
    // refreshes the job rather than doubling it.
    m_internalItemList.insert(n, node);
    if (!deferSignal)
        notifyInternalItemListChanged();
    return true;
}

void JobManager::loadExternalItems()
{
    WaitNotice wait(tr("Reading external job data, please wait."));
    m_externalItemList.clear();
    // Without a drive the emptied list is still announced, so that views stop showing the jobs of
    // a drive that was pulled.
    if (!thumbDrivePresent())
    {
        notifyExternalItemListChanged();
        return;
    }
    for (const QString& name : DataManagement::ItemFolders::listItemFolders(externalDirectory()))
        tryLoadExternalJob(name, true);
    notifyExternalItemListChanged();
}

void JobManager::loadWifiItems()
{
    //: Message displayed when system is loading data from Wi-Fi staging area
    WaitNotice wait(tr("Loading exported job data, please wait."));
    m_wifiItemList.clear();
    for (const QString& name : DataManagement::ItemFolders::listItemFolders(wifiDirectory()))
        tryLoadWifiJob(name, true);
    notifyWifiItemListChanged();
}

// Shared by the USB and WiFi stores, where a folder "12" becomes entry 12. It sends no signal,
// which is left to the callers, and derives no point of interest, so these records are listed just
// as they were read.
bool JobManager::tryLoadStoreJob(const QString& storeFolder, const QString& name, ItemList& list)
{
    const QString folder = joined(storeFolder, name);
    const QString infoPath = joined(folder, itemFileName());
    const int n = numberedFolderNumber(name);
    if (!QFileInfo(infoPath).isFile())
    {
        if (n >= 0)
            vLogSkipped(folder, QStringLiteral("it holds no %1").arg(itemFileName()));
        return false;
    }
    if (n < 0)
    {
        vLogSkipped(folder, QStringLiteral("its name is not a number"));
        return false;
    }
    DataNode<JobInfoXml> node(n);
    QFile file(infoPath);
    if (!node.read(&file))
    {
        vLogSkipped(folder, QStringLiteral("%1 cannot be read: %2").arg(itemFileName(), node.readProblem()));
        return false;
    }
    if (node.isPartial())
        vLogDamaged(infoPath, node.readProblem());
    list.insert(n, node);
    return true;
}

bool JobManager::tryLoadExternalJob(const QString& jobDirPath, bool deferSignal)
{
    if (!tryLoadStoreJob(externalDirectory(), jobDirPath, m_externalItemList))
        return false;
    if (!deferSignal)
        notifyExternalItemListChanged();
    return true;
}

bool JobManager::tryLoadExternalJob(const QString& jobDirPath)
{
    return tryLoadExternalJob(jobDirPath, false);
}

bool JobManager::tryLoadWifiJob(const QString& jobDirPath, bool deferSignal)
{
    if (!tryLoadStoreJob(wifiDirectory(), jobDirPath, m_wifiItemList))
        return false;
    if (!deferSignal)
        notifyWifiItemListChanged();
    return true;
}

bool JobManager::tryLoadWifiJob(const QString& jobDirPath)
{
    return tryLoadWifiJob(jobDirPath, false);
}

void JobManager::reloadExternalItems()
{
    // A missing drive leaves the list alone here, whereas loadExternalItems() empties it.
    if (!thumbDrivePresent())
        return;
    bool added = false;
    {
        // The inner block ends the notice before the change is signalled, so listeners do not work
        // underneath it.
        WaitNotice wait(tr("Reading external job data, please wait."));
        for (const QString& name : DataManagement::ItemFolders::listItemFolders(externalDirectory()))
        {
            const int n = numberedFolderNumber(name);
            if (n >= 0 && !m_externalItemList.contains(n))
                added = tryLoadExternalJob(name, true) || added;
        }
    }
    if (added)
        notifyExternalItemListChanged();
}

void JobManager::reloadWifiItems()
{
    bool added = false;
    {
        //: Message displayed when system is reloading data from Wi-Fi staging area
        WaitNotice wait(tr("Refreshing exported job data, please wait."));
        for (const QString& name : DataManagement::ItemFolders::listItemFolders(wifiDirectory()))
        {
            const int n = numberedFolderNumber(name);
            if (n >= 0 && !m_wifiItemList.contains(n))
                added = tryLoadWifiJob(name, true) || added;
        }
    }
    if (added)
        notifyWifiItemListChanged();
}

// ---- the current job ----

DataNode<JobInfoXml>* JobManager::currentNode()
{
    // Folder numbers in the list are never negative, so an index of -1 finds nothing and gives
    // null. The pointer holds only until the list is next changed; look it up again after anything
    // that may run events.
    const auto it = m_internalItemList.find(m_currentJobIndex);
    return it == m_internalItemList.end() ? nullptr : &it.value();
}

const DataNode<JobInfoXml>* JobManager::currentNode() const
{
    const auto it = m_internalItemList.constFind(m_currentJobIndex);
    return it == m_internalItemList.constEnd() ? nullptr : &it.value();
}

void JobManager::setCurrentJob(int id)
{
    // An unknown id, -1 included, clears the choice and always signals it. This comes before the
    // check for a running job, because loadInternalItems() must be able to clear a running job
    // whose folder has vanished.
    if (!m_internalItemList.contains(id))
    {
        m_currentJobIndex = -1;
        emit currentJobChanged(-1);
        return;
    }
    // Choosing the current job again is silent, so its data directory and listeners are left
    // undisturbed.
    if (id == m_currentJobIndex)
        return;
    // The running job owns the data folder and its Job.info until it stops: choosing another job
    // meanwhile would write the running job's figures over that one's.
    if (m_jobActive && currentNode() != nullptr)
    {
        Diagnostics::console() << Diagnostics::DBG << "Job " << m_currentJobIndex << " runs; job " << id
                               << " is not made current" << std::endl;
        return;
    }
    // The order matters: currentJobDirectory() builds its path from the new index, and the data
    // controller must point at the new folder before listeners of the signal start asking for
    // data.
    m_currentJobIndex = id;
    QuenmarkDataController::dataController()->setDataDirectory(currentJobDirectory());
    emit currentJobChanged(id);
}

QString JobManager::currentJobDirectory() const
{
    // With index -1 this would name, and then create, a folder "Job-1".
    const QString folder = internalFolderOf(m_currentJobIndex);
    if (!QFileInfo(folder).isDir())
        QDir().mkpath(folder);
    return folder;
}

QString JobManager::currentJobName() const
{
    const auto* node = currentNode();
    return node ? node->jobName() : QString();
}

QString JobManager::currentFieldName() const
{
    const auto* node = currentNode();
    return node ? node->fieldName() : QString();
}

QString JobManager::currentFarmName() const
{
    const auto* node = currentNode();
    return node ? node->farmName() : QString();
}

QString JobManager::currentClientName() const
{
    const auto* node = currentNode();
    return node ? node->clientName() : QString();
}

CPosition JobManager::currentJobPointOfInterest() const
{
    const auto* node = currentNode();
    return node ? node->pointOfInterest() : CPosition();
}

CPosition JobManager::currentJobReturnToPoint() const
{
    const auto* node = currentNode();
    return node ? node->returnToPoint() : CPosition();
}

unsigned int JobManager::currentAccumAppliedTime() const
{
    const auto* node = currentNode();
    return node ? node->accumAppliedTime() : 0U;
}

// Gives the straight distance on the map grid from the antenna to the job's point of interest. On
// false, metres is left as the caller passed it.
bool JobManager::distanceToCurrentJob(double& metres) const
{
    if (!fieldZoneKnown())
        return false;
    const CPosition point = currentJobPointOfInterest();
    if (!hasData(point))
        return false;
    int zone = 0;
    // The point's zone is worked out from its longitude: -93 degrees lies in UTM zone 15. Further
    // away than a bordering zone, grid coordinates cannot be compared, so no distance is given.
    CGeodetic::iZoneFromLongitude(point.dGetLong(), &zone);
    if (!zoneUsable(zone))
        return false;
    const CPosition antenna = FieldApplicationModel::positionPart().position(0);
    metres = CompGeom::Primitives::dDistance(antenna.stGetXY(), point.stGetXY());
    return true;
}

// ---- whole jobs ----

int JobManager::jobNameIndex(const QString& name) const
{
    // Names are compared exactly, upper and lower case included. If two jobs share a name, the
    // first in list order is returned.
    for (auto it = m_internalItemList.constBegin(); it != m_internalItemList.constEnd(); ++it)
        if (it.value().jobName() == name)
            return it.key();
    return -1;
}

bool JobManager::jobNameExists(const QString& name) const
{
    return jobNameIndex(name) != -1;
}

// Makes the folder, writes a fresh info file and loads it back. A name already in use is not
// refused here; callers can ask jobNameExists() first.
bool JobManager::newJob(const QString& name)
{
    const QString folder = newInternalItemPath();
    // mkdir() fails on a folder that already exists, where mkpath() would succeed, so a new job
    // cannot take over another one's files.
    if (!QDir().mkdir(folder))
        return false;
    JobInfoXml record;
    record.setJobName(name);
    QFile file(joined(folder, itemFileName()));
    if (!record.write(&file))
        return false;
    // The entry is read back from disk instead of being inserted directly, so the list holds just
    // what a later load would find, and listeners are told.
    tryLoadInternalJob(QFileInfo(folder).fileName(), false);
    return true;
}

bool JobManager::copyJob(const QString& id, const QString& newName, bool copyGuidelines, bool copyGuideCircles,
                         bool copyBoundaries, bool copyAppliedData)
{
    const int source = internalItemIndex(id);
    if (source < 0)
        return false;
    const QString folder = newInternalItemPath();
    if (!QDir().mkdir(folder))
        return false;
    // value() hands out a copy, so the source's entry stays as it is. Only the id and the name are
    // renewed; the other fields are carried over.
    JobInfoXml record = m_internalItemList.value(source);
    record.createNewId();
    record.setJobName(newName);
    QFile file(joined(folder, itemFileName()));
    if (!record.write(&file))
        return false;

    const QString from = internalItemPath(id);
    QuenmarkDataController::QMDataController* data = QuenmarkDataController::dataController();
    bool result = true;
    // A source without data files is no failure: the new job then consists of its record alone.
    if (data->haveDataFiles(from))
    {
        // Every part that the source holds must arrive; a part it does not hold is nothing to copy.
        using Controller = QuenmarkDataController::QMDataController;
        // Runs one copy step if it is wanted and its probe file exists. The copy stands left of
        // the &&, so a part that fails makes the result false without keeping later parts from
        // being copied.
        const auto part = [&](bool wanted, const QString& probe, bool (Controller::*copy)(const QString&, const QString&)) {
            if (wanted && QFileInfo(probe).isFile())
                result = (data->*copy)(from, folder) && result;
        };
        // The file of level 0 stands for all coverage: if it is missing, the source counts as
        // having no applied data.
        const QString firstApplied =
            QString::fromLocal8Bit(AppliedRegions::AppliedRegionsFile::fileName(from.toLocal8Bit().toStdString(), 0).c_str());
        part(copyGuidelines, joined(from, "guidelines.gln"), &Controller::copyGuidelines);
        part(copyGuideCircles, joined(from, "guidecircles.gln"), &Controller::copyGuideCircles);
        part(copyBoundaries, joined(from, "boundaries.bnd"), &Controller::copyBoundaryFiles);
        part(copyAppliedData, firstApplied, &Controller::copyAppliedFiles);
    }
    // The new job is listed even if a part failed to copy; the false result tells the caller that
    // it is incomplete.
    tryLoadInternalJob(QFileInfo(folder).fileName(), false);
    return result;
}

bool JobManager::deleteAllInternalJobs()
{
    // The running job writes into its folder, so nothing is deleted until it stops.
    if (m_jobActive)
        return false;
    WaitNotice wait(tr("Deleting job data, please wait."));
    setCurrentJob(-1);
    bool result = true;
    bool touched = false;
    // keys() returns a separate list of numbers, so the loop does not depend on the item list
    // staying unchanged.
    for (const int id : m_internalItemList.keys())
    {
        const QString folder = internalFolderOf(id);
        if (!DataManagement::ItemFolders::isItemFolder(folder))
            continue;
        touched = true;
        // The removal stands left of the &&, so one folder that cannot be removed does not spare
        // the rest.
        result = DataManagement::ItemFolders::removeItemFolder(folder) && result;
    }
    // The lists are read from disk again rather than just emptied, so a job whose folder could not
    // be removed shows up again. If no folder was touched, the lists stay as they are.
    if (touched)
    {
        loadExternalItems();
        loadWifiItems();
        loadInternalItems();
    }
    return result;
}

bool JobManager::moveJobToWifi(const QString& id)
{
    if (!moveInternalItemToWifi(id))
        return false;
    // The choice is cleared after any successful move, even if the job moved was not the current
    // one. A failed move leaves it alone.
    setCurrentJob(-1);
    return true;
}

bool JobManager::moveJobToExternal(const QString& id)
{
    if (!moveInternalItemToExternal(id))
        return false;
    setCurrentJob(-1);
    return true;
}

} // namespace QMJobManager

namespace QMJM
{
QMJobManager::JobManager& manager()
{
    return Services::service<QMJobManager::JobManager>("QMJM::manager");
}
} // namespace QMJM
