// The template half of the item stores; included by DataManager.h only.
#pragma once

#include "Tools/AppPaths.h"

#include <QDir>

namespace DataManagement
{
// QMap walks its keys in ascending order, so the first match is the one with the smallest folder
// number. With the same id in folders 2 and 5 the result is 2, and 5 is found only once 2 has left
// the list.
template <class T> int DataManager<T>::itemIndex(const QString& id, const ItemList& list) const
{
    for (auto it = list.cbegin(); it != list.cend(); ++it)
    {
        if (it.value().id() == id)
            return it.key();
    }
    return -1;
}

// Internal folders carry the prefix from itemDirectoryId, so with a prefix of "Job" the name
// "Job12" gives 12 and a bare "12" gives -1.
template <class T> int DataManager<T>::internalFolderNumber(const QString& folderName) const
{
    return ItemFolders::folderNumber(folderName, itemDirectoryId());
}

// External and WiFi folders are named by the number alone: "7" gives 7, while "07" and "Job7" give
// -1.
template <class T> int DataManager<T>::numberedFolderNumber(const QString& folderName)
{
    return ItemFolders::folderNumber(folderName, QString());
}

// An unknown id gives a path whose name ends in -1, which folderNumber never accepts as an item.
// Check internalItemExists first if the path is to be used for anything on disk.
template <class T> QString DataManager<T>::internalItemPath(const QString& id) const
{
    return QDir(internalDirectory()).absoluteFilePath(itemDirectoryId() + QString::number(internalItemIndex(id)));
}

// Takes the lowest gap: with 0, 1 and 3 on disk the result is 2. Nothing reserves the number, so a
// second call returns the same path until something exists there.
template <class T> QString DataManager<T>::newInternalItemPath() const
{
    const QDir folder(internalDirectory());
    const QString prefix = itemDirectoryId();
    for (int n = 0;; ++n)
    {
        const QString path = folder.absoluteFilePath(prefix + QString::number(n));
        if (!ItemFolders::entryExists(path))
            return path;
    }
}

// Same search as for internal folders but without the prefix, shared by the external and WiFi
// stores.
template <class T> QString DataManager<T>::newNumberedItemPath(const QString& folder) const
{
    const QDir store(folder);
    for (int n = 0;; ++n)
    {
        const QString path = store.absoluteFilePath(QString::number(n));
        if (!ItemFolders::entryExists(path))
            return path;
    }
}

template <class T> bool DataManager<T>::deleteInternalItem(int folderNumber)
{
    // The overload taking an id passes -1 when it finds nothing, and that is turned away here.
    if (folderNumber < 0 || !m_internalItemList.contains(folderNumber))
        return false;
    const QString path = QDir(internalDirectory()).absoluteFilePath(itemDirectoryId() + QString::number(folderNumber));
    // The list can lag behind the disk, so the folder itself is checked too. The running job's
    // folder must stay, whoever asks for the deletion.
    if (!ItemFolders::isItemFolder(path) || internalItemInUse(folderNumber))
        return false;
    // Lives to the end of the function, so the message covers the refill of the list as well as
    // the removal.
    ItemFolders::WaitNotice wait(ItemFolders::deletingText());
    const bool removed = ItemFolders::removeItemFolder(path);
    // Refilled also after a failed removal, so the list shows what is left.
    loadInternalItems();
    return removed;
}

// There is no in-use check here, because internalItemInUse speaks of internal folder numbers only;
// external folder 3 and internal folder 3 are unrelated.
template <class T> bool DataManager<T>::deleteExternalItem(int folderNumber)
{
    const QString path = QDir(externalDirectory()).absoluteFilePath(QString::number(folderNumber));
    if (folderNumber < 0 || !m_externalItemList.contains(folderNumber) || !ItemFolders::isItemFolder(path))
        return false;
    const bool removed = ItemFolders::removeItemFolder(path);
    // Runs whether or not the removal worked, so a half-removed folder is judged afresh from what
    // is on disk.
    loadExternalItems();
    return removed;
}

template <class T> bool DataManager<T>::deleteWifiItem(int folderNumber)
{
    const QString path = QDir(wifiDirectory()).absoluteFilePath(QString::number(folderNumber));
    if (folderNumber < 0 || !m_wifiItemList.contains(folderNumber) || !ItemFolders::isItemFolder(path))
        return false;
    const bool removed = ItemFolders::removeItemFolder(path);
    loadWifiItems();
    return removed;
}

// If several items share the id, one call deletes only the one with the smallest folder number.
template <class T> bool DataManager<T>::deleteInternalItem(const QString& id)
{
    return deleteInternalItem(internalItemIndex(id));
}

template <class T> bool DataManager<T>::deleteExternalItem(const QString& id)
{
    return deleteExternalItem(externalItemIndex(id));
}

template <class T> bool DataManager<T>::deleteWifiItem(const QString& id)
{
    return deleteWifiItem(wifiItemIndex(id));
}

template <class T> bool DataManager<T>::ensureExternalStore()
{
    return ItemFolders::ensureStore(externalDirectory());
}

template <class T> bool DataManager<T>::ensureWifiStore()
{
    return ItemFolders::ensureStore(wifiDirectory());
}

template <class T> bool DataManager<T>::movableInternalItem(const QString& id) const
{
    // The number is tested before the path is built, so an unknown id never leads to a look at the
    // disk.
    const int n = internalItemIndex(id);
    return n >= 0 &&
           ItemFolders::isItemFolder(QDir(internalDirectory()).absoluteFilePath(itemDirectoryId() + QString::number(n))) &&
           !internalItemInUse(n);
}

template <class T> bool DataManager<T>::moveInternalItemToWifi(const QString& id)
{
    // Checked before the destination's older copy is cleared away, so that one is never lost for
    // an item that then cannot move.
    if (!movableInternalItem(id) || !ensureWifiStore())
        return false;
    // An older copy under the same id has to go first, or the store would hold two items with one
    // id. If it can't be removed, the move is given up and the internal item stays.
    if (wifiItemExists(id) && !deleteWifiItem(id))
        return false;
    // The new path is worked out after the deletion, so the freed number can be used again:
    // replacing the only WiFi item, in folder 0, puts the new one in folder 0.
    const bool moved = moveInternalItemToStorage(ItemFolders::movingText(), id, internalDirectory(),
                                                 newWifiItemPath(), m_internalItemList);
    // A successful moveInternalItemToStorage updates only the internal list, so the new WiFi
    // folder is picked up here. After a failure it has already reloaded all three lists.
    if (moved)
        reloadWifiItems();
    return moved;
}

template <class T> bool DataManager<T>::moveInternalItemToExternal(const QString& id)
{
    // Without a mounted drive the folders would land on the console's own storage.
    if (!thumbDrivePresent() || !movableInternalItem(id) || !ensureExternalStore())
        return false;
    if (externalItemExists(id) && !deleteExternalItem(id))
        return false;
    const bool moved = moveInternalItemToStorage(ItemFolders::movingText(), id, internalDirectory(),
                                                 newExternalItemPath(), m_internalItemList);
    if (moved)
        reloadExternalItems();
    return moved;
}

template <class T>
bool DataManager<T>::moveInternalItemToStorage(const QString& text, const QString& id, const QString& internalFolder,
                                               const QString& destination, ItemList& list)
{
    const int n = itemIndex(id, list);
    if (n < 0)
        return false;
    // The source name is built with the internal prefix, so the list passed in must be the
    // internal one.
    const QString source = QDir(internalFolder).absoluteFilePath(itemDirectoryId() + QString::number(n));
    if (!ItemFolders::isItemFolder(source) || internalItemInUse(n))
        return false;
    bool moved = false;
    {
        // The inner block ends the wait message before the function returns to its caller.
        ItemFolders::WaitNotice wait(text);
        moved = ItemFolders::moveItemFolder(source, destination);
        if (moved)
        {
            // Success means the source folder is gone, so dropping its entry is enough and the
            // list need not be read again.
            list.remove(n);
            notifyInternalItemListChanged();
        }
        else
        {
            // A failure can also mean that the copy arrived but the source could not be removed,
            // leaving the item in both stores. Only a fresh look at the disk shows which folders
            // exist now.
            loadExternalItems();
            loadInternalItems();
            loadWifiItems();
        }
    }
    return moved;
}

template <class T> bool DataManager<T>::moveWifiItemToInternal(const QString& id)
{
    // Chosen while the old internal copy is still on disk, so the two never share a folder: if
    // Job0 holds the old copy and nothing else is there, the new one becomes Job1 and Job0 is
    // removed. The item's folder number can therefore change.
    const QString destination = newInternalItemPath();
    const bool moved =
        moveItemToInternalStorage(ItemFolders::movingText(), id, wifiDirectory(), destination, m_wifiItemList);
    // The shared helper has already taken the entry out of the WiFi list and reloaded the internal
    // one; the WiFi signal is left to this method.
    if (moved)
        notifyWifiItemListChanged();
    else
        loadWifiItems();
    return moved;
}

template <class T> bool DataManager<T>::moveExternalItemToInternal(const QString& id)
{
    const QString destination = newInternalItemPath();
    const bool moved = moveItemToInternalStorage(ItemFolders::movingText(), id, externalDirectory(), destination,
                                                 m_externalItemList);
    if (moved)
        notifyExternalItemListChanged();
    else
        loadExternalItems();
    return moved;
}

template <class T>
bool DataManager<T>::moveItemToInternalStorage(const QString& text, const QString& id, const QString& storeFolder,
                                               const QString& destination, ItemList& list)
{
    const int n = itemIndex(id, list);
    if (n < 0)
        return false;
    // Folders in the external and WiFi stores have no prefix, unlike the internal destination.
    const QString source = QDir(storeFolder).absoluteFilePath(QString::number(n));
    if (!ItemFolders::isItemFolder(source))
        return false;
    // The internal copy it replaces may be the running job.
    const int existing = internalItemIndex(id);
    // Checked before the copying starts, which spares a long copy that replaceOld would then have
    // to refuse.
    if (existing >= 0 && internalItemInUse(existing))
        return false;

    bool moved = false;
    {
        ItemFolders::WaitNotice wait(text);
        // The old internal copy goes only once the new one is complete beside it.
        const auto replaceOld = [this, &id]() { return !internalItemExists(id) || deleteInternalItem(id); };
        // replaceOld runs after the copy is verified and before it gets its final name. If it
        // returns false, the hidden copy is removed and the source stays where it was.
        moved = ItemFolders::moveItemFolder(source, destination, replaceOld);
        if (moved)
        {
            list.remove(n);
            // Deleting the old copy refilled the list before the new folder had its name, so
            // another pass is needed to bring the new item in.
            reloadInternalItems();
        }
        else
        {
            // The old copy may already be deleted, or the new one in place with its source left
            // over, so the list is filled again from disk.
            loadInternalItems();
        }
    }
    return moved;
}

// Goes in front of the number in internal folder names only.
template <class T> QString DataManager<T>::itemDirectoryId() const { return QString(); }

template <class T> QString DataManager<T>::itemFileName() const { return QString(); }

template <class T> QString DataManager<T>::internalDirectory() const
{
    return QString::fromStdString(AppPaths::strDataDir());
}

template <class T> QString DataManager<T>::externalDirectory() const { return QString(); }
} // namespace DataManagement
