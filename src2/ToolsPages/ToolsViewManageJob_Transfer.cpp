/*
 * Moves the selected jobs between the internal list and an external store, and deletes internal
 * ones, by passing job ids to the job manager. The manager's list signals refill the two list
 * widgets, while job state changes go to refreshControls. Each operation first collects the
 * selected ids and then works through them with the list notifications held. A move stops at the
 * first job that fails, shows one warning and then lets the base class settle the list it moved
 * from.
 */
#include "ToolsPages/ToolsViewManageJob_Transfer.h"

#include "Jobs/JobManager.h"
#include "Common/CThumbDriveWatcher.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/CPopupMessage.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsServices.h"

#include <QLabel>
#include <QListWidget>

namespace ToolsViewWidgets
{
namespace
{
// Serves the internal, external and WiFi lists alike. Entries are keyed by job id, not by name, so
// two jobs with the same name keep one entry each.
template <class List> ToolsViewManage_TransferBase::ItemNames namesOf(const List& list)
{
    ToolsViewManage_TransferBase::ItemNames names;
    for (auto it = list.constBegin(); it != list.constEnd(); ++it)
        names.insert(it.value().id(), it.value().jobName());
    return names;
}

// Copies the ids out of the items, so the callers' loops hold no item pointers that a refilled
// list would leave dangling. No selection gives an empty list, and those loops then do nothing.
QStringList selectedIds(const QListWidget* list)
{
    QStringList ids;
    for (const QListWidgetItem* item : list->selectedItems())
        ids.append(item->data(Qt::UserRole).toString());
    return ids;
}

void showMoveFailure(const QString& text)
{
    CPopupMessage::pclShowWarning(ToolsViewManageJob_Transfer::moveFailedTitle(), text, 9, 3, 21, 0);
}
} // namespace

ToolsViewManageJob_Transfer::ToolsViewManageJob_Transfer(QWidget* parent) : ToolsViewManage_TransferBase(parent)
{
    QMJobManager::JobManager& jobs = QMJM::manager();
    // The services forward the job manager's job state.
    svCheckConnected(connect(&ToolsServices::instance(), &ToolsServices::jobStateChanged, this,
                             &ToolsViewManageJob_Transfer::refreshControls));
    svCheckConnected(connect(&jobs, &QMJobManager::JobManager::internalItemListChanged, this,
                             &ToolsViewManageJob_Transfer::populateInternalListWidget));
    svCheckConnected(connect(&jobs, &QMJobManager::JobManager::externalItemListChanged, this,
                             &ToolsViewManageJob_Transfer::populateExternalListWidget));
    // Called from this constructor and not the base one: virtual calls made during base
    // construction would not reach the overrides of this class.
    initializeLists();
}

QString ToolsViewManageJob_Transfer::title() const
{
    return tr("Transfer", "Pathway text");
}

QString ToolsViewManageJob_Transfer::moveFailedTitle()
{
    return tr("Moving job data failed!");
}

QString ToolsViewManageJob_Transfer::moveOutFailedText(bool toWifi)
{
    return toWifi ? tr("Internal memory may be full.") : tr("External memory may be full.");
}

QString ToolsViewManageJob_Transfer::moveInFailedText()
{
    return tr("Internal memory may be full.");
}

void ToolsViewManageJob_Transfer::retranslate()
{
    internalHeader()->setText(tr("Internal Storage"));
    retranslateDestinationChoice();
}

ToolsViewManage_TransferBase::ItemNames ToolsViewManageJob_Transfer::internalItemNames() const
{
    return namesOf(QMJM::manager().internalItemList());
}

ToolsViewManage_TransferBase::ItemNames ToolsViewManageJob_Transfer::externalItemNames() const
{
    return namesOf(QMJM::manager().externalItemList());
}

ToolsViewManage_TransferBase::ItemNames ToolsViewManageJob_Transfer::wifiItemNames() const
{
    return namesOf(QMJM::manager().wifiItemList());
}

void ToolsViewManageJob_Transfer::deleteSelectedInternalItems()
{
    QMJobManager::JobManager& jobs = QMJM::manager();
    // Both holders live until the function returns, so they span the whole loop and not just one
    // deletion.
    const DataManagement::DataManagerObject::DeferInternalListChangedSignal holdSignal(&jobs);
    const DataManagement::DataManagerObject::DeferLoadInternalItems holdLoad(&jobs);
    for (const QString& id : selectedIds(internalList()))
    {
        // The selection is kept by id but deletion takes a folder number, so each id is resolved
        // just before its own deletion. A negative result means the id is no longer listed and is
        // skipped; 0 is a valid folder.
        const int folder = jobs.internalItemIndex(id);
        if (folder >= 0)
            jobs.deleteInternalItem(folder);
    }
}

void ToolsViewManageJob_Transfer::moveToExternal()
{
    QMJobManager::JobManager& jobs = QMJM::manager();
    // Read once before the loop, so every job of this move goes to the same store and the warning
    // names that store.
    const bool toWifi = isWifiDestination();
    bool moved = true;
    {
        const DataManagement::DataManagerObject::DeferInternalListChangedSignal holdInternal(&jobs);
        const DataManagement::DataManagerObject::DeferExternalListChangedSignal holdExternal(&jobs);
        for (const QString& id : selectedIds(internalList()))
        {
            // The first failure ends the loop. With three jobs selected and the second failing,
            // the first stays moved, the second has failed and the third is not tried. With
            // nothing selected, moved stays true and no warning appears.
            moved = toWifi ? jobs.moveJobToWifi(id) : jobs.moveJobToExternal(id);
            if (!moved)
                break;
        }
        if (!moved)
            showMoveFailure(moveOutFailedText(toWifi));
        // Runs after a failure as well, because the jobs before the failing one have already left
        // the list. It stays inside the braces so that it finishes before the two holders are
        // destroyed.
        settleInternalListAfterMove();
    }
}

void ToolsViewManageJob_Transfer::moveToInternal()
{
    QMJobManager::JobManager& jobs = QMJM::manager();
    const bool fromWifi = isWifiDestination();
    bool moved = true;
    {
        const DataManagement::DataManagerObject::DeferInternalListChangedSignal holdInternal(&jobs);
        const DataManagement::DataManagerObject::DeferExternalListChangedSignal holdExternal(&jobs);
        for (const QString& id : selectedIds(externalList()))
        {
            // Mirrors moveToExternal: the same stop at the first failure, but with the ids taken
            // from the external list.
            moved = fromWifi ? jobs.moveWifiItemToInternal(id) : jobs.moveExternalItemToInternal(id);
            if (!moved)
                break;
        }
        if (!moved)
            showMoveFailure(moveInFailedText());
        settleExternalListAfterMove();
    }
}

void ToolsViewManageJob_Transfer::refreshControls()
{
    // With a job active both lists are disabled, whatever the watcher reports. With none active
    // the internal list is usable, and the external one also needs the watcher to report presence.
    const bool jobActive = ToolsServices::instance().jobActive();
    internalList()->setEnabled(!jobActive);
    externalList()->setEnabled(!jobActive && thumbDriveWatcher()->bIsPresent());
}

} // namespace ToolsViewWidgets
