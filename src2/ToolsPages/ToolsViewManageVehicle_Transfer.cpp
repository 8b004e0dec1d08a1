/*
 * Supplies the machine profiles to the transfer page: the base class handles lists, buttons and
 * questions, while this class names the items of each store and carries out moves and deletions
 * through VehicleManager. The manager's change signals lead back to the base class, which refills
 * the list concerned. During an action over several profiles, guard objects hold those signals
 * back, so the lists are not rebuilt for every single profile.
 */
#include "ToolsPages/ToolsViewManageVehicle_Transfer.h"

#include "Jobs/VehicleManager.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/CPopupMessage.h"
#include "Tools/SvAssert.h"

#include <QLabel>
#include <QListWidget>

namespace ToolsViewWidgets
{
namespace
{
using Defer = DataManagement::DataManagerObject;

// A store's profiles, ID to name; of two folders with one ID the higher-numbered one names it.
template <class List> ToolsViewManage_TransferBase::ItemNames namesOf(const List& list)
{
    ToolsViewManage_TransferBase::ItemNames names;
    for (auto it = list.constBegin(); it != list.constEnd(); ++it)
        names.insert(it.value().id(), it.value().vehicleName());
    return names;
}

// IDs first: every move or deletion may rebuild the list widgets.
QStringList selectedIds(const QListWidget* list)
{
    QStringList ids;
    for (const QListWidgetItem* item : list->selectedItems())
        ids.append(item->data(Qt::UserRole).toString());
    return ids;
}
} // namespace

ToolsViewManageVehicle_Transfer::ToolsViewManageVehicle_Transfer(QWidget* parent) : ToolsViewManage_TransferBase(parent)
{
    VehicleManager::VehicleManager& profiles = VehicleManager::manager();
    svCheckConnected(connect(&profiles, &VehicleManager::VehicleManager::internalItemListChanged, this,
                             &ToolsViewManageVehicle_Transfer::populateInternalListWidget));
    svCheckConnected(connect(&profiles, &VehicleManager::VehicleManager::externalItemListChanged, this,
                             &ToolsViewManageVehicle_Transfer::populateExternalListWidget));
    // Called here and not in the base constructor, because it uses virtual methods that reach this
    // class only once the base part is complete.
    initializeLists();
}

QString ToolsViewManageVehicle_Transfer::title() const
{
    return tr("Transfer", "Pathway text");
}

void ToolsViewManageVehicle_Transfer::retranslate()
{
    internalHeader()->setText(tr("Internal Storage"));
    // The base class labels the right-hand side, which is either a choice box or a plain header.
    retranslateDestinationChoice();
}

ToolsViewManage_TransferBase::ItemNames ToolsViewManageVehicle_Transfer::internalItemNames() const
{
    return namesOf(VehicleManager::manager().internalItemList());
}

ToolsViewManage_TransferBase::ItemNames ToolsViewManageVehicle_Transfer::externalItemNames() const
{
    return namesOf(VehicleManager::manager().externalItemList());
}

ToolsViewManage_TransferBase::ItemNames ToolsViewManageVehicle_Transfer::wifiItemNames() const
{
    return namesOf(VehicleManager::manager().wifiItemList());
}

void ToolsViewManageVehicle_Transfer::deleteSelectedInternalItems()
{
    VehicleManager::VehicleManager& profiles = VehicleManager::manager();
    // The guards act until the end of the scope. C++ destroys them in reverse order, so the hold
    // on loading ends while the signal is still held.
    const Defer::DeferInternalListChangedSignal holdSignal(&profiles);
    const Defer::DeferLoadInternalItems holdLoad(&profiles);
    for (const QString& id : selectedIds(internalList()))
        profiles.deleteInternalItem(id);
}

void ToolsViewManageVehicle_Transfer::moveToInternal()
{
    VehicleManager::VehicleManager& profiles = VehicleManager::manager();
    // Read once before the loop, so the whole selection is taken from the same store.
    const bool fromWifi = isWifiDestination();
    const Defer::DeferInternalListChangedSignal holdInternal(&profiles);
    const Defer::DeferExternalListChangedSignal holdExternal(&profiles);
    // Starts as true so that an empty selection does not count as a failure.
    bool moved = true;
    for (const QString& id : selectedIds(externalList()))
    {
        // The first failure ends the loop. With A, B and C selected and B failing, A stays moved
        // and C is not tried.
        moved = fromWifi ? profiles.moveWifiItemToInternal(id) : profiles.moveExternalItemToInternal(id);
        if (!moved)
            break;
    }
    // What filled up is the console's own storage, where the profiles were going.
    if (!moved)
        showMoveFailure(true);
    settleExternalListAfterMove();
}

void ToolsViewManageVehicle_Transfer::moveToExternal()
{
    // Mirror image of moveToInternal: the IDs come from the internal list, and the destination
    // choice selects the receiving store.
    VehicleManager::VehicleManager& profiles = VehicleManager::manager();
    const bool toWifi = isWifiDestination();
    const Defer::DeferInternalListChangedSignal holdInternal(&profiles);
    const Defer::DeferExternalListChangedSignal holdExternal(&profiles);
    bool moved = true;
    for (const QString& id : selectedIds(internalList()))
    {
        moved = toWifi ? profiles.moveInternalItemToWifi(id) : profiles.moveInternalItemToExternal(id);
        if (!moved)
            break;
    }
    // The WiFi staging folder lies on the console's own storage; the USB drive does not.
    if (!moved)
        showMoveFailure(toWifi);
    settleInternalListAfterMove();
}

// The flag selects which memory the second line mentions. The moves report only success or
// failure, so the text says no more than that it may be full.
void ToolsViewManageVehicle_Transfer::showMoveFailure(bool internalMayBeFull)
{
    CPopupMessage::pclShowWarning(
        tr("Moving machine settings failed!"),
        internalMayBeFull ? tr("Internal memory may be full.") : tr("External memory may be full."), 9, 3, 21, 0);
}

} // namespace ToolsViewWidgets
