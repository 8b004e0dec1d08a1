// The profile lists of the three stores and the operations on whole profiles. Copying values
// between a profile and the settings lives in VehicleManagerMapping.cpp.
#include "Jobs/VehicleManager.h"

#include "Common/UsbFolders.h"
#include "Tools/AppPaths.h"
#include "Tools/ServiceRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace VehicleManager
{

using DataManagement::DataNode;
using DataManagement::ItemFolders::WaitNotice;

namespace
{
QString joined(const QString& folder, const QString& name)
{
    return folder + QDir::separator() + name;
}
} // namespace

VehicleManager::VehicleManager()
{
    loadInternalItems();
    loadExternalItems();
    loadWifiItems();
}

VehicleManager::~VehicleManager() = default;

QString VehicleManager::itemDirectoryId() const
{
    return QStringLiteral("Vehicle");
}

QString VehicleManager::itemFileName() const
{
    return QStringLiteral("Vehicle.info");
}

QString VehicleManager::externalDirectory() const
{
    return Quenmark::Common::usbPath() + "/VaxmorData/qmv";
}

QString VehicleManager::wifiDirectory() const
{
    return QString::fromLocal8Bit(AppPaths::strWifiDir().c_str()) + "/VaxmorData/qmv";
}

// ---- the lists ----

void VehicleManager::loadInternalItems()
{
    if (m_deferLoadInternalItemsLevel > 0)
        return;
    {
        WaitNotice wait(tr("Reading internal machine settings, please wait."));
    }
    m_internalItemList.clear();
    const QString data = internalDirectory();
    for (const QString& name : DataManagement::ItemFolders::listItemFolders(data))
    {
        const QString infoPath = joined(joined(data, name), itemFileName());
        if (!QFileInfo(infoPath).isFile())
            continue;
        // Only the exact item name counts, as for jobs: "Vehicle07" would stand for profile 7
        // while every operation on profile 7 works in "Vehicle7".
        const int n = internalFolderNumber(name);
        if (n < 0)
            continue;
        DataNode<VehicleInfoXml> node(n);
        QFile file(infoPath);
        if (node.read(&file))
            m_internalItemList.insert(n, node);
    }
    notifyInternalItemListChanged();
}

void VehicleManager::reloadInternalItems()
{
    m_internalItemList.clear();
    loadInternalItems();
}

void VehicleManager::loadStore(const QString& storeFolder, ItemList& list)
{
    list.clear();
    for (const QString& name : DataManagement::ItemFolders::listItemFolders(storeFolder))
    {
        const QString infoPath = joined(joined(storeFolder, name), itemFileName());
        const int n = numberedFolderNumber(name);
        if (n < 0 || !QFileInfo(infoPath).isFile())
            continue;
        DataNode<VehicleInfoXml> node(n);
        QFile file(infoPath);
        if (node.read(&file))
            list.insert(n, node);
    }
}

void VehicleManager::loadExternalItems()
{
    {
        WaitNotice wait(tr("Reading external machine settings, please wait."));
    }
    loadStore(externalDirectory(), m_externalItemList);
    notifyExternalItemListChanged();
}

void VehicleManager::loadWifiItems()
{
    {
        //: Message displayed when system is loading data from Wi-Fi staging area
        WaitNotice wait(tr("Loading exported machine settings, please wait."));
    }
    loadStore(wifiDirectory(), m_wifiItemList);
    notifyWifiItemListChanged();
}

void VehicleManager::reloadExternalItems()
{
    m_externalItemList.clear();
    loadExternalItems();
}

void VehicleManager::reloadWifiItems()
{
    m_wifiItemList.clear();
    loadWifiItems();
}

// ---- whole profiles ----

bool VehicleManager::writeVehicle(QString id)
{
    const int n = internalItemIndex(id);
    if (n < 0)
        return false;
    const QString folder = internalItemPath(id);
    // A folder removed behind the list's back is not made again for a stale entry.
    if (!DataManagement::ItemFolders::isItemFolder(folder))
        return false;
    QFile file(joined(folder, itemFileName()));
    return m_internalItemList[n].write(&file);
}

bool VehicleManager::newVehicle(const QString& name)
{
    const QString folder = newInternalItemPath();
    if (!QDir().mkdir(folder))
        return false;
    VehicleInfoXml record;
    record.setVehicleName(name);
    QFile file(joined(folder, itemFileName()));
    if (!record.write(&file))
        return false;
    reloadInternalItems();
    return saveVehicle(record.id());
}

bool VehicleManager::copyVehicle(const QString& id, const QString& name)
{
    const int source = internalItemIndex(id);
    if (source < 0)
        return false;
    const QString folder = newInternalItemPath();
    if (!QDir().mkdir(folder))
        return false;
    VehicleInfoXml record = m_internalItemList.value(source);
    record.createNewId();
    record.setVehicleName(name);
    QFile file(joined(folder, itemFileName()));
    if (!record.write(&file))
        return false;
    reloadInternalItems();
    return true;
}

int VehicleManager::vehicleNameIndex(const QString& name) const
{
    for (auto it = m_internalItemList.constBegin(); it != m_internalItemList.constEnd(); ++it)
        if (it.value().vehicleName() == name)
            return it.key();
    return -1;
}

bool VehicleManager::vehicleNameExists(const QString& name) const
{
    return vehicleNameIndex(name) != -1;
}

VehicleManager& manager()
{
    return Services::service<VehicleManager>("VehicleManager::manager");
}

} // namespace VehicleManager
