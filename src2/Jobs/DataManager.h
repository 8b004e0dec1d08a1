// Jobs and machine profiles share one store design, so the folder handling lives here once. Moves
// never delete a copy before the other one is synced and compared: these folders hold a day's work.
// Signals and slots need a non-template QObject, hence the split into object and template.
#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CThumbDriveWatcher;
namespace Operator
{
class WaitNotice;
}

namespace DataManagement
{
class DataManagerObject : public QObject
{
    Q_OBJECT

public:
    DataManagerObject();
    ~DataManagerObject() override;
    DataManagerObject(const DataManagerObject&) = delete;
    DataManagerObject& operator=(const DataManagerObject&) = delete;

    // The empty file beside the USB and WiFi store folders that tells the transfer daemon there is
    // something to send.
    static QString transferMarkerFileName();

    // Hold a list's signal (or the internal reload) back while a batch runs; the held action runs
    // once when the outermost guard of its kind ends.
    class DeferInternalListChangedSignal
    {
    public:
        explicit DeferInternalListChangedSignal(DataManagerObject* manager);
        ~DeferInternalListChangedSignal();
        DeferInternalListChangedSignal(const DeferInternalListChangedSignal&) = delete;
        DeferInternalListChangedSignal& operator=(const DeferInternalListChangedSignal&) = delete;

    private:
        DataManagerObject* m_manager;
    };

    class DeferExternalListChangedSignal
    {
    public:
        explicit DeferExternalListChangedSignal(DataManagerObject* manager);
        ~DeferExternalListChangedSignal();
        DeferExternalListChangedSignal(const DeferExternalListChangedSignal&) = delete;
        DeferExternalListChangedSignal& operator=(const DeferExternalListChangedSignal&) = delete;

    private:
        DataManagerObject* m_manager;
    };

    class DeferLoadInternalItems
    {
    public:
        explicit DeferLoadInternalItems(DataManagerObject* manager);
        ~DeferLoadInternalItems();
        DeferLoadInternalItems(const DeferLoadInternalItems&) = delete;
        DeferLoadInternalItems& operator=(const DeferLoadInternalItems&) = delete;

    private:
        DataManagerObject* m_manager;
    };

    // Runs fire once, ms from now; each call is a timer of its own. Tests put in one they drive.
    class IDelayedCall
    {
    public:
        virtual ~IDelayedCall() = default;
        virtual void start(int ms, std::function<void()> fire) = 0;
    };
    void setDelayedCall(std::unique_ptr<IDelayedCall> delayedCall);

    // Whether a USB drive is there, as the USB watcher sees it.
    bool thumbDrivePresent() const;
    CThumbDriveWatcher* thumbDriveWatcher() const { return m_thumbDriveWatcher.get(); }

    // Whether the internal item with this folder number is in use (the running job) and so must be
    // neither moved nor deleted. The job manager answers; nothing is in use by default.
    virtual bool internalItemInUse(int folderNumber) const;

signals:
    void internalItemListChanged();
    void externalItemListChanged();
    void wifiItemListChanged();

public slots:
    virtual void initializeData();
    // Every insertion or removal schedules its own USB load, a second later.
    virtual void thumbDriveChanged();
    // load empties a list and fills it from disk; reload brings it up to date with the disk.
    virtual void loadInternalItems();
    virtual void reloadInternalItems();
    virtual void loadExternalItems();
    virtual void reloadExternalItems();
    virtual void loadWifiItems();
    virtual void reloadWifiItems();
    virtual void handlePowerDown(int stage);
    virtual void handleShutDown();

protected:
    // Every list change goes through these, so batches can hold the signals back.
    void notifyInternalItemListChanged();
    void notifyExternalItemListChanged();
    void notifyWifiItemListChanged();

    int m_deferInternalListChangedLevel = 0;
    int m_deferExternalListChangedLevel = 0;
    int m_deferLoadInternalItemsLevel = 0;
    std::unique_ptr<CThumbDriveWatcher> m_thumbDriveWatcher;

private:
    std::unique_ptr<IDelayedCall> m_delayedCall;
};

// A record of kind T together with its folder number in one store.
template <class T> class DataNode : public T
{
public:
    explicit DataNode(int folderNumber = -1) : m_id(folderNumber) {}
    DataNode(const T& record, int folderNumber) : T(record), m_id(folderNumber) {}

    int folderNumber() const { return m_id; }

    int m_id;
};

// Folder work shared by every instance of the template.
namespace ItemFolders
{
// The sub-folders of a store folder that may be items: no links, no hidden entries, in the order
// the file system gives. A missing store folder lists nothing.
QStringList listItemFolders(const QString& storeFolder);
// The folder number of a folder name, or -1 when the name is not exactly prefix followed by the
// number in decimal without sign or leading zeros ("Job007", "JobJob5", "Job-1" are no items).
int folderNumber(const QString& folderName, const QString& prefix);
// A real folder, not a link to one.
bool isItemFolder(const QString& path);
// Anything by that name, also a dangling link.
bool entryExists(const QString& path);
// Removes an item folder and all below it without following links; false for a link or a
// missing folder.
bool removeItemFolder(const QString& path);
// Copies source to a new hidden folder beside destination, syncs it and checks every file against
// its source; then runs beforeReplace (which may clear the way), renames the copy to destination
// and only then removes source. On a failure before the rename the copy is removed and source
// stays as it was; false also when source could not be removed afterwards.
bool moveItemFolder(const QString& source, const QString& destination,
                    const std::function<bool()>& beforeReplace = {});
// Creates the store folder with its parents, and the marker beside it when missing.
bool ensureStore(const QString& storeFolder);

QString deletingText();
QString movingText();

// Shows a wait message at once while someone can see it; gone with the object.
class WaitNotice
{
public:
    explicit WaitNotice(const QString& text);
    ~WaitNotice();
    WaitNotice(const WaitNotice&) = delete;
    WaitNotice& operator=(const WaitNotice&) = delete;

private:
    std::unique_ptr<Operator::WaitNotice> m_message;
};
} // namespace ItemFolders

template <class T> class DataManager : public DataManagerObject
{
public:
    using ItemList = QMap<int, DataNode<T>>;

    DataManager() = default;

    // Finding items: by ID, the smallest folder number wins; -1 when none matches.
    int itemIndex(const QString& id, const ItemList& list) const;
    int internalItemIndex(const QString& id) const { return itemIndex(id, m_internalItemList); }
    int externalItemIndex(const QString& id) const { return itemIndex(id, m_externalItemList); }
    int wifiItemIndex(const QString& id) const { return itemIndex(id, m_wifiItemList); }
    bool internalItemExists(const QString& id) const { return internalItemIndex(id) != -1; }
    bool externalItemExists(const QString& id) const { return externalItemIndex(id) != -1; }
    bool wifiItemExists(const QString& id) const { return wifiItemIndex(id) != -1; }

    const ItemList& internalItemList() const { return m_internalItemList; }
    const ItemList& externalItemList() const { return m_externalItemList; }
    const ItemList& wifiItemList() const { return m_wifiItemList; }

    // The folder number a folder name stands for in this store, or -1 when it is no item.
    int internalFolderNumber(const QString& folderName) const;
    static int numberedFolderNumber(const QString& folderName);

    QString internalItemPath(const QString& id) const;
    // The next free folder; a number is taken by anything on disk, loaded or not. Nothing is made.
    QString newInternalItemPath() const;
    QString newNumberedItemPath(const QString& folder) const;
    QString newExternalItemPath() const { return newNumberedItemPath(externalDirectory()); }
    QString newWifiItemPath() const { return newNumberedItemPath(wifiDirectory()); }

    bool deleteInternalItem(int folderNumber);
    bool deleteExternalItem(int folderNumber);
    bool deleteWifiItem(int folderNumber);
    bool deleteInternalItem(const QString& id);
    bool deleteExternalItem(const QString& id);
    bool deleteWifiItem(const QString& id);

    // False when the folder or the marker cannot be made.
    bool ensureExternalStore();
    bool ensureWifiStore();

    bool moveInternalItemToWifi(const QString& id);
    bool moveInternalItemToExternal(const QString& id);
    bool moveWifiItemToInternal(const QString& id);
    bool moveExternalItemToInternal(const QString& id);

    virtual QString itemDirectoryId() const;
    virtual QString itemFileName() const;
    virtual QString internalDirectory() const;
    virtual QString externalDirectory() const;
    virtual QString wifiDirectory() const = 0;

protected:
    bool moveInternalItemToStorage(const QString& text, const QString& id, const QString& internalFolder,
                                   const QString& destination, ItemList& list);
    bool moveItemToInternalStorage(const QString& text, const QString& id, const QString& storeFolder,
                                   const QString& destination, ItemList& list);

    ItemList m_internalItemList;
    ItemList m_externalItemList;
    ItemList m_wifiItemList;

private:
    // Listed, a real folder on disk and not in use.
    bool movableInternalItem(const QString& id) const;
};
} // namespace DataManagement

#include "Jobs/DataManager.tmpl.h"
