/*
 * Supplies the common ground for managing stored items: a manager object that reacts to power,
 * hang-up and thumb drive signals, and folder operations for moving items between stores. The
 * manager's load and shutdown handlers are empty here, while its list signals are held back by
 * counters that scoped guard objects raise and lower. The folder operations build on small
 * descriptor helpers that check their reads, writes and syncs. A move copies into a hidden
 * temporary folder, compares each regular file, renames the folder into place and only then
 * deletes the source.
 */
#include "Jobs/DataManager.h"

#include "Common/OperatorPort.h"
#include "Common/UsbFolders.h"
#include "Common/CThumbDriveWatcher.h"
#include "HardwareQt/HupNotifier.h"
#include "HardwareQt/PowerNotifier.h"
#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace DataManagement
{
namespace
{
// Default timer behind the delayed reload; setDelayedCall() can put another implementation in its
// place.
class QtDelayedCall : public DataManagerObject::IDelayedCall
{
public:
    explicit QtDelayedCall(QObject* context) : m_context(context) {}
    // Qt drops the call if the context object is destroyed first, so a callback that captures the
    // manager does not run on a dead object.
    void start(int ms, std::function<void()> fire) override { QTimer::singleShot(ms, m_context, std::move(fire)); }

private:
    // Not owned: it is the manager, which itself owns this object.
    QObject* m_context;
};
} // namespace

DataManagerObject::DataManagerObject()
    : QObject(nullptr),
      m_thumbDriveWatcher(std::make_unique<CThumbDriveWatcher>(Quenmark::Common::usbPath().toLocal8Bit().toStdString())),
      m_delayedCall(std::make_unique<QtDelayedCall>(this))
{
    // The notifier also has a slot of that name without the stage.
    svCheckConnected(connect(LibPlatformHardware::powerNotifier(),
                             qOverload<int>(&LibPlatformHardware::PowerNotifier::powerDown), this,
                             &DataManagerObject::handlePowerDown));
    // A caught hang-up signal is handled as a shutdown.
    svCheckConnected(connect(LibPlatformHardware::hupNotifier(), &LibPlatformHardware::HupNotifier::hupCaught, this,
                             &DataManagerObject::handleShutDown));
    svCheckConnected(
        connect(m_thumbDriveWatcher.get(), &CThumbDriveWatcher::Changed, this, &DataManagerObject::thumbDriveChanged));
}

DataManagerObject::~DataManagerObject() = default;

QString DataManagerObject::transferMarkerFileName() { return QStringLiteral("qm.vx2"); }

// Null is not allowed, because thumbDriveChanged() uses the pointer unchecked. Calls already
// started through the Qt implementation still fire, as they depend on the context object and not
// on the one replaced here.
void DataManagerObject::setDelayedCall(std::unique_ptr<IDelayedCall> delayedCall)
{
    SV_ASSERT(delayedCall != nullptr);
    m_delayedCall = std::move(delayedCall);
}

bool DataManagerObject::thumbDrivePresent() const { return m_thumbDriveWatcher->bIsPresent(); }

bool DataManagerObject::internalItemInUse(int) const { return false; }

void DataManagerObject::initializeData() {}

// Each change starts its own call and nothing is merged: two changes 300 ms apart lead to two
// loads, each about a second after its change.
void DataManagerObject::thumbDriveChanged()
{
    // The drive's state is read again by the load itself.
    m_delayedCall->start(1000, [this]() { loadExternalItems(); });
}

// These do nothing by default but must stay callable: the signal connections, the delayed call and
// the DeferLoadInternalItems guard all lead into some of them.
void DataManagerObject::loadInternalItems() {}
void DataManagerObject::reloadInternalItems() {}
void DataManagerObject::loadExternalItems() {}
void DataManagerObject::reloadExternalItems() {}
void DataManagerObject::loadWifiItems() {}
void DataManagerObject::reloadWifiItems() {}
void DataManagerObject::handlePowerDown(int) {}
void DataManagerObject::handleShutDown() {}

// While a guard is alive the notification is dropped, not queued; the guard that brings the level
// back to zero makes up for it with a single signal.
void DataManagerObject::notifyInternalItemListChanged()
{
    if (m_deferInternalListChangedLevel == 0)
        emit internalItemListChanged();
}

void DataManagerObject::notifyExternalItemListChanged()
{
    if (m_deferExternalListChangedLevel == 0)
        emit externalItemListChanged();
}

// The WiFi list has no deferral level, so each call emits at once.
void DataManagerObject::notifyWifiItemListChanged() { emit wifiItemListChanged(); }

// Guards may be nested, and only the last one to go emits. The manager must outlive them, as they
// keep a plain pointer to it.
DataManagerObject::DeferInternalListChangedSignal::DeferInternalListChangedSignal(DataManagerObject* manager)
    : m_manager(manager)
{
    ++m_manager->m_deferInternalListChangedLevel;
}

DataManagerObject::DeferInternalListChangedSignal::~DeferInternalListChangedSignal()
{
    SV_ASSERT(m_manager->m_deferInternalListChangedLevel > 0);
    // The level must drop before the notification, which emits only at zero. The signal goes out
    // even if no change was reported while the guard lived.
    if (--m_manager->m_deferInternalListChangedLevel == 0)
        m_manager->notifyInternalItemListChanged();
}

DataManagerObject::DeferExternalListChangedSignal::DeferExternalListChangedSignal(DataManagerObject* manager)
    : m_manager(manager)
{
    ++m_manager->m_deferExternalListChangedLevel;
}

DataManagerObject::DeferExternalListChangedSignal::~DeferExternalListChangedSignal()
{
    SV_ASSERT(m_manager->m_deferExternalListChangedLevel > 0);
    // Same counting as for the internal list, on a separate level, so holding back one list does
    // not silence the other.
    if (--m_manager->m_deferExternalListChangedLevel == 0)
        m_manager->notifyExternalItemListChanged();
}

DataManagerObject::DeferLoadInternalItems::DeferLoadInternalItems(DataManagerObject* manager) : m_manager(manager)
{
    ++m_manager->m_deferLoadInternalItemsLevel;
}

DataManagerObject::DeferLoadInternalItems::~DeferLoadInternalItems()
{
    SV_ASSERT(m_manager->m_deferLoadInternalItemsLevel > 0);
    // Loads once when the last guard goes, whether or not a load was asked for meanwhile. This
    // runs in a destructor, so an exception escaping from the load would end the program.
    if (--m_manager->m_deferLoadInternalItemsLevel == 0)
        m_manager->loadInternalItems();
}

namespace ItemFolders
{
namespace
{
// Hidden and system entries are included so that dot files are copied, and broken links, pipes and
// devices are seen too. An entry missing from this list would be lost when the move deletes the
// source.
const QDir::Filters EVERY_ENTRY = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

// Owns one descriptor and closes it at the end of the scope. Copying is disabled because two
// owners would close the same number twice.
class Fd
{
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Close errors are write errors on some file systems (NFS, FUSE, USB sticks on the edge).
    bool close()
    {
        // The member is cleared before closing so that the destructor cannot close the number
        // again, by which time it may belong to another file.
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool syncFolder(const QString& path)
{
    Fd fd(::open(nativePath(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid())
        return false;
    // Some file systems cannot sync a folder at all; their entries are then as safe as they get.
    if (::fsync(fd.get()) != 0 && errno != EINVAL)
        return false;
    return fd.close();
}

// write() may take fewer bytes than offered, so the rest is offered again. An interrupted call is
// retried, while a result of zero counts as failure so that the loop cannot spin forever.
bool writeAll(int fd, const char* data, ssize_t size)
{
    while (size > 0)
    {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// Reads up to size bytes; fewer only at the end of the file; -1 on an error.
ssize_t readFull(int fd, char* data, ssize_t size)
{
    ssize_t total = 0;
    // A single read() may return less than asked for even in mid-file; sameContents() relies on
    // full chunks to compare the two files at equal offsets.
    while (total < size)
    {
        const ssize_t got = ::read(fd, data + total, static_cast<size_t>(size - total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        total += got;
    }
    return total;
}

constexpr ssize_t CHUNK = 64 * 1024;

bool sameContents(const QString& a, const QString& b)
{
    Fd fa(::open(nativePath(a).constData(), O_RDONLY | O_CLOEXEC));
    Fd fb(::open(nativePath(b).constData(), O_RDONLY | O_CLOEXEC));
    if (!fa.valid() || !fb.valid())
        return false;
    std::vector<char> bufA(CHUNK);
    std::vector<char> bufB(CHUNK);
    for (;;)
    {
        // For two equal files of 150000 bytes the rounds compare 65536, 65536 and 18928 bytes; a
        // fourth round reads zero from both and returns true.
        const ssize_t gotA = readFull(fa.get(), bufA.data(), CHUNK);
        const ssize_t gotB = readFull(fb.get(), bufB.data(), CHUNK);
        // Since readFull() comes up short only at the end of a file, differing counts mean
        // differing lengths.
        if (gotA < 0 || gotB < 0 || gotA != gotB)
            return false;
        if (gotA == 0)
            return true;
        if (!std::equal(bufA.begin(), bufA.begin() + gotA, bufB.begin()))
            return false;
    }
}

bool copyFile(const QString& source, const QString& target, mode_t mode)
{
    {
        Fd in(::open(nativePath(source).constData(), O_RDONLY | O_CLOEXEC));
        if (!in.valid())
            return false;
        // O_EXCL refuses a target that already exists, links included. Only the permission bits
        // are carried over, and the process's umask still applies to them.
        Fd out(::open(nativePath(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0777));
        if (!out.valid())
            return false;
        std::vector<char> buffer(CHUNK);
        for (;;)
        {
            const ssize_t got = readFull(in.get(), buffer.data(), CHUNK);
            if (got < 0)
                return false;
            if (got == 0)
                break;
            if (!writeAll(out.get(), buffer.data(), got))
                return false;
        }
        // Closed explicitly so that a late write error is noticed; the destructor would ignore it.
        if (::fsync(out.get()) != 0 || !out.close())
            return false;
    }
    // The target is opened afresh and compared with the source. On failure a partial target may
    // remain, which moveItemFolder() removes along with its temporary folder.
    return sameContents(source, target);
}

// Copies the contents of source into target, which exists. Links are copied as links.
bool copyContents(const QString& source, const QString& target)
{
    const QFileInfoList entries = QDir(source).entryInfoList(EVERY_ENTRY, QDir::Unsorted);
    for (const QFileInfo& entry : entries)
    {
        const QString from = entry.absoluteFilePath();
        const QString to = target + QLatin1Char('/') + entry.fileName();
        struct stat st{};
        // lstat() describes the link itself, so a link to a folder is copied as a link and not
        // descended into.
        if (::lstat(nativePath(from).constData(), &st) != 0)
            return false;
        if (S_ISLNK(st.st_mode))
        {
            // readlink() adds no terminator, so the buffer has one byte more than the longest
            // length requested.
            std::vector<char> link(PATH_MAX + 1);
            const ssize_t length = ::readlink(nativePath(from).constData(), link.data(), PATH_MAX);
            if (length < 0)
                return false;
            link[static_cast<size_t>(length)] = '\0';
            if (::symlink(link.data(), nativePath(to).constData()) != 0)
                return false;
        }
        else if (S_ISDIR(st.st_mode))
        {
            if (::mkdir(nativePath(to).constData(), 0777) != 0 || !copyContents(from, to))
                return false;
        }
        else if (S_ISREG(st.st_mode))
        {
            if (!copyFile(from, to, st.st_mode))
                return false;
        }
        else
        {
            // Pipes, sockets and devices are no item data and cannot be carried to another store.
            return false;
        }
    }
    // Synced after all entries are in place; each subfolder has already been synced by its own
    // recursive call.
    return syncFolder(target);
}

// "/store/job5" becomes "/store/.job5.moving". Staying in the same parent keeps the final rename
// within one folder, and the leading dot hides an unfinished copy from listItemFolders().
QString tempPathFor(const QString& destination)
{
    const QFileInfo info(destination);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".moving");
}
} // namespace

QStringList listItemFolders(const QString& storeFolder)
{
    QStringList names;
    // Hidden folders are not asked for, which leaves out the temporary folders of moves, and links
    // to folders are skipped.
    const QFileInfoList entries =
        QDir(storeFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Unsorted);
    for (const QFileInfo& entry : entries)
        names.append(entry.fileName());
    return names;
}

// With the prefix "job", "job12" gives 12 and "job0" gives 0, while "job", "job07" and "job1a"
// give -1.
int folderNumber(const QString& folderName, const QString& prefix)
{
    if (!folderName.startsWith(prefix, Qt::CaseSensitive))
        return -1;
    const QStringView digits = QStringView(folderName).mid(prefix.size());
    // Refusing leading zeros leaves one spelling per number. The limit of ten digits keeps the sum
    // well inside 64 bits, so 9999999999 is computed correctly and then refused below for
    // exceeding INT_MAX.
    if (digits.isEmpty() || digits.size() > 10 || (digits.size() > 1 && digits.front() == QLatin1Char('0')))
        return -1;
    qint64 value = 0;
    for (const QChar c : digits)
    {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value > INT_MAX ? -1 : static_cast<int>(value);
}

// A link to a folder does not count, so neither a move nor a removal starts from a link.
bool isItemFolder(const QString& path)
{
    struct stat st{};
    return ::lstat(nativePath(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool entryExists(const QString& path)
{
    struct stat st{};
    return ::lstat(nativePath(path).constData(), &st) == 0;
}

bool removeItemFolder(const QString& path)
{
    if (!isItemFolder(path))
        return false;
    // Links inside are removed as links; what they point at is left alone.
    const bool removed = Quenmark::Common::removeDirectory(QDir(path));
    // The sync result is not passed on; the return value speaks only for the removal itself.
    syncFolder(QFileInfo(path).absolutePath());
    return removed;
}

// Until the rename succeeds, any failure leaves the source whole and the destination absent. An
// existing destination is never merged with or replaced.
bool moveItemFolder(const QString& source, const QString& destination, const std::function<bool()>& beforeReplace)
{
    if (!isItemFolder(source) || entryExists(destination))
        return false;
    const QString parent = QFileInfo(destination).absolutePath();
    const QString temp = tempPathFor(destination);
    // Left over from a move that a power loss cut short: its source is still whole.
    if (entryExists(temp) && !removeItemFolder(temp))
        return false;

    // Folders are made with the usual modes: a write-protected source folder must not make its
    // copy impossible to fill or, later, to delete.
    if (::mkdir(nativePath(temp).constData(), 0777) != 0)
        return false;
    // Clears the temporary folder and always returns false, so that a failing step can undo and
    // leave in one statement.
    const auto abandon = [&temp]()
    {
        if (entryExists(temp))
            removeItemFolder(temp);
        return false;
    };
    if (!copyContents(source, temp) || !syncFolder(parent))
        return abandon();
    // Called after the slow copy and before the item appears under its final name, so the caller
    // can still refuse the move. An empty function means no objection.
    if (beforeReplace && !beforeReplace())
        return abandon();
    // The destination is checked again because time has passed since the first check, and rename()
    // would silently replace an empty folder.
    if (entryExists(destination) || ::rename(nativePath(temp).constData(), nativePath(destination).constData()) != 0)
        return abandon();
    // If this sync fails, both the source and the finished destination remain and the result is
    // false.
    if (!syncFolder(parent))
        return false;
    // Only now, with the copy complete and on the disk, may the original go.
    return removeItemFolder(source);
}

// Creates the store folder if needed and makes sure that an empty marker file lies beside it, in
// the parent folder. A marker already there is left as it is.
bool ensureStore(const QString& storeFolder)
{
    if (!QDir().mkpath(storeFolder))
        return false;
    // QDir drops a trailing slash first: "/usb/data/" becomes "/usb/data" and its parent "/usb".
    // Taken directly from the slashed path, the parent would come out as "/usb/data".
    const QString parent = QFileInfo(QDir(storeFolder).absolutePath()).absolutePath();
    const QString marker = parent + QLatin1Char('/') + DataManagerObject::transferMarkerFileName();
    if (entryExists(marker))
        return true;
    Fd fd(::open(nativePath(marker).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!fd.valid() || !fd.close())
        return false;
    return syncFolder(parent);
}

QString deletingText()
{
    // The first argument is the translation context; together with the text it forms the lookup
    // key, so changing either one loses the existing translation.
    return QCoreApplication::translate("DataManagement::DataManagerObject", "Deleting data, please wait.");
}

QString movingText()
{
    return QCoreApplication::translate("DataManagement::DataManagerObject", "Moving data, please wait.");
}

// Keeps what wait() returns for the life of the object, so a caller holds the notice in scope
// while the work runs.
WaitNotice::WaitNotice(const QString& text) : m_message(Operator::port().wait(QString(), text)) {}

WaitNotice::~WaitNotice() = default;
} // namespace ItemFolders
} // namespace DataManagement
