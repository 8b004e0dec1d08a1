// Item stores over job records. Failures are made to happen for real (modes, limits, removed
// folders) and every one must leave the sandbox as it was.
#include "Jobs/DataManager.h"
#include "Jobs/JobInfo.h"
#include "Common/CThumbDriveWatcher.h"
#include "Widgets/CFormWidget.h"
#include "Widgets/COverlayManager.h"
#include "Widgets/CWaitMessage.h"
#include "Common/ScreenScaling.h"
#include "TestEnv.h"
#include "Tools/AppPaths.h"
#include "boardsim/SimBoard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/resource.h>
#include <unistd.h>

namespace DataManagerTestFile {

namespace fs = std::filesystem;
using DataManagement::DataManagerObject;
using DataManagement::DataNode;
namespace IF = DataManagement::ItemFolders;

namespace
{
// Runs a small job store, built on the item store template, against real folders for internal
// data, a USB drive and a WiFi staging area. Tests make job folders on disk, let the store load
// its lists, call its move or delete operations, and then compare both the lists and snapshots of
// the folders. The lists change only through loads and the store's own operations, so a folder
// altered by a test stays unknown to the store until the next load. Failures come from file modes,
// a file size limit and removed folders rather than from mocks.
QString qs(const std::string& s) { return QString::fromStdString(s); }
std::string ss(const QString& s) { return s.toStdString(); }

// Drives the store's delayed calls on a time of its own.
class FakeDelayedCall : public DataManagerObject::IDelayedCall
{
public:
    struct Pending
    {
        // Absolute fake time in milliseconds, not a remaining delay.
        int due;
        std::function<void()> fire;
    };
    // Only notes the call; nothing runs until a test moves the time on. A start of 1000 ms at time
    // 400 is due at 1400.
    void start(int ms, std::function<void()> fire) override { m_pending->push_back({*m_now + ms, std::move(fire)}); }

    // Shared, because the store receives a copy of this object: the test's copy and the store's
    // must see the same time and the same waiting calls.
    std::shared_ptr<int> m_now = std::make_shared<int>(0);
    std::shared_ptr<std::vector<Pending>> m_pending = std::make_shared<std::vector<Pending>>();
};

// A job store as the managers build it: folder names decide which folders are items.
class JobStore : public DataManagement::DataManager<JobInfoXml>
{
public:
    // Prefix of internal folders only, as in Job3. On the drive and in the staging area a job's
    // folder is just its number.
    QString itemDirectoryId() const override { return "Job"; }
    QString itemFileName() const override { return "Job.info"; }
    QString externalDirectory() const override { return qs(TestEnv::usbRoot()) + "/VaxmorData/qmj"; }
    QString wifiDirectory() const override { return qs(AppPaths::strWifiDir()) + "/VaxmorData/qmj"; }
    bool internalItemInUse(int folderNumber) const override { return folderNumber == m_running; }

    void loadInternalItems() override
    {
        // While a guard holds loads back, the old list stays as it is and the load is not counted.
        if (m_deferLoadInternalItemsLevel > 0)
            return;
        ++m_internalLoads;
        // A load starts from nothing, so jobs whose folder has gone drop out of the list.
        m_internalItemList.clear();
        fill(m_internalItemList, internalDirectory(), itemDirectoryId());
        notifyInternalItemListChanged();
    }
    void reloadInternalItems() override
    {
        // Without clearing, this only adds folders whose number is not yet listed; entries already
        // there are neither read again nor removed.
        fill(m_internalItemList, internalDirectory(), itemDirectoryId());
        notifyInternalItemListChanged();
    }
    void loadExternalItems() override
    {
        ++m_externalLoads;
        m_externalItemList.clear();
        // With no drive the list ends up empty, and the change is still announced.
        if (thumbDrivePresent())
            fill(m_externalItemList, externalDirectory(), QString());
        notifyExternalItemListChanged();
    }
    void reloadExternalItems() override
    {
        if (thumbDrivePresent())
            fill(m_externalItemList, externalDirectory(), QString());
        notifyExternalItemListChanged();
    }
    void loadWifiItems() override
    {
        m_wifiItemList.clear();
        fill(m_wifiItemList, wifiDirectory(), QString());
        notifyWifiItemListChanged();
    }
    void reloadWifiItems() override
    {
        fill(m_wifiItemList, wifiDirectory(), QString());
        notifyWifiItemListChanged();
    }

    void loadAll()
    {
        loadInternalItems();
        loadExternalItems();
        loadWifiItems();
    }
    // The copy handed over shares time and waiting calls with the caller's object, which is how a
    // test keeps control of them.
    void useDelayedCall(const FakeDelayedCall& fake) { setDelayedCall(std::make_unique<FakeDelayedCall>(fake)); }
    // A manager that loses count of its guards.
    void dropHeldSignals() { m_deferInternalListChangedLevel = 0; }

    // -1 means no job is running; it matches no item, since folder numbers start at 0.
    int m_running = -1;
    int m_internalLoads = 0;
    int m_externalLoads = 0;

private:
    void fill(ItemList& list, const QString& folder, const QString& prefix)
    {
        for (const QString& name : IF::listItemFolders(folder))
        {
            const int n = IF::folderNumber(name, prefix);
            QFile file(folder + "/" + name + "/" + itemFileName());
            // Passes over names that are not items, numbers already listed, and folders without a
            // record file.
            if (n < 0 || list.contains(n) || !file.exists())
                continue;
            DataNode<JobInfoXml> node(n);
            // A record that cannot be read leaves its folder out of the list, though the folder
            // still occupies its number on disk.
            if (node.read(&file))
                list.insert(n, node);
        }
    }
};

void vWrite(const std::string& path, const std::string& bytes)
{
    // Makes the missing parent folders first, since opening the file would fail without them.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A job folder with its record, a binary data file, a hidden file and a sub-folder; the ID back.
QString makeJob(const std::string& folder, const QString& name, std::size_t dataBytes = 3000)
{
    fs::create_directories(folder);
    JobInfoXml record;
    // The ID belongs to the record, so a copied folder is the same job to the store, while each
    // call here makes a new one.
    record.setJobName(name);
    QFile file(qs(folder + "/Job.info"));
    EXPECT_TRUE(record.write(&file));
    std::string data(dataBytes, '\0');
    // A repeatable pattern, 7, 138, 18 and so on, so a shortened, shifted or reordered copy
    // differs from the source.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>((i * 131 + 7) % 251);
    vWrite(folder + "/applied0.ard", data);
    vWrite(folder + "/.lastpass", "hidden but part of the job");
    // The explicit length keeps the zero byte inside the text, where a plain C string would end.
    vWrite(folder + "/photos/camera001.jpg", std::string("\xff\xd8 not much of a picture \0 \xff\xd9", 30));
    return record.id();
}

// Long contents by size and hash, so a failure message stays readable.
std::string shortened(const std::string& contents)
{
    // Up to 200 bytes are kept as they are; the usual 3000-byte data file turns into its size and
    // hash.
    if (contents.size() <= 200)
        return contents;
    return std::to_string(contents.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(contents));
}

// Every entry below a folder, relative path to contents ("dir" for folders, "-> target" for links).
std::map<std::string, std::string> snapshot(const std::string& folder)
{
    std::map<std::string, std::string> out;
    // Looks at the entry itself, not at a link's target. A missing folder gives an empty map.
    if (!fs::exists(fs::symlink_status(folder)))
        return out;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it)
    {
        const std::string rel = fs::relative(it->path(), folder).string();
        // Links are tested first, because the folder test follows them and would report a linked
        // folder as a real one. The iterator does not descend into linked folders either.
        if (it->is_symlink())
            out[rel] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_directory())
            out[rel] = "dir";
        else
            out[rel] = shortened(TestEnv::readFile(it->path().string()));
    }
    return out;
}

std::vector<int> keysOf(const JobStore::ItemList& list)
{
    std::vector<int> keys;
    for (auto it = list.cbegin(); it != list.cend(); ++it)
        keys.push_back(it.key());
    return keys;
}

class ItemStore : public testing::Test
{
protected:
    // Only the data and WiFi folders are made here; the item stores below the drive and the
    // staging area are left to the store or the test.
    void SetUp() override
    {
        fs::create_directories(m_data);
        fs::create_directories(m_wifiRoot);
    }

    std::string internalJob(int n) const { return m_data + "/Job" + std::to_string(n); }
    std::string usbJob(int n) const { return m_usbStore + "/" + std::to_string(n); }
    std::string wifiJob(int n) const { return m_wifiStore + "/" + std::to_string(n); }

    // The store listens to the power and hang-up notifiers, which want a board.
    BoardSim::CSimBoard m_board;
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    // Declared after argc and argv, which it refers to for its whole life.
    QCoreApplication m_app{m_argc, m_argv};
    const std::string m_data = AppPaths::strDataDir();
    const std::string m_wifiRoot = AppPaths::strWifiDir();
    const std::string m_usbStore = TestEnv::usbRoot() + "/VaxmorData/qmj";
    const std::string m_wifiStore = AppPaths::strWifiDir() + "/VaxmorData/qmj";
};

TEST_F(ItemStore, NextFreeFolderIsTheFirstNumberNothingOnDiskTakes)
{
    JobStore store;
    EXPECT_EQ(ss(store.newInternalItemPath()), m_data + "/Job0");
    EXPECT_EQ(ss(store.newExternalItemPath()), m_usbStore + "/0");

    for (int n : {0, 1, 3})
        fs::create_directories(internalJob(n));
    EXPECT_EQ(ss(store.newInternalItemPath()), m_data + "/Job2");

    // A folder that is no loadable job, a plain file and a dangling link all take their number.
    fs::create_directories(usbJob(0));
    vWrite(m_usbStore + "/1", "not a folder");
    // The target does not exist, so a check that follows links would take number 2 for free.
    fs::create_symlink(m_usbStore + "/nowhere", m_usbStore + "/2");
    fs::create_directories(usbJob(4));
    // 0, 1, 2 and 4 are taken in different ways, which leaves 3.
    EXPECT_EQ(ss(store.newExternalItemPath()), m_usbStore + "/3");
    // Asking for a path only names it; the folder is not made.
    EXPECT_FALSE(fs::exists(m_usbStore + "/3"));
}

TEST(ItemFolderNames, OnlyTheNameRebuiltFromTheNumberIsAnItem)
{
    struct Case
    {
        const char* name;
        const char* prefix;
        // -1 stands for a name that is no item.
        int number;
    };
    // The number is read and the name built again from it: Job007 gives 7, which makes Job7, a
    // different name, so it is refused. 2147483647 is the largest int, and one more no longer
    // fits.
    const Case cases[] = {
        {"Job0", "Job", 0},        {"Job12", "Job", 12},   {"Job2147483647", "Job", 2147483647},
        {"Job007", "Job", -1},     {"JobJob5", "Job", -1}, {"Job-1", "Job", -1},
        {"Job+1", "Job", -1},      {"Job 1", "Job", -1},   {"Job1 ", "Job", -1},
        {"job1", "Job", -1},       {"Job", "Job", -1},     {"Jobs", "Job", -1},
        {"Job1x", "Job", -1},      {"Job00", "Job", -1},   {"Job2147483648", "Job", -1},
        {"12", "Job", -1},         {"Vehicle3", "Job", -1}, {"Vehicle3", "Vehicle", 3},
        {"0", "", 0},              {"12", "", 12},         {"007", "", -1},
        {"-1", "", -1},            {"+1", "", -1},         {"Job3", "", -1},
        {"", "", -1},              {"1e3", "", -1},        {"0x1", "", -1},
        {"\xd9\xa3", "", -1}, // an Arabic-Indic three
    };
    // Read as UTF-8, because the last name is a digit outside ASCII that must not count as one.
    for (const Case& c : cases)
        EXPECT_EQ(IF::folderNumber(QString::fromUtf8(c.name), c.prefix), c.number) << c.name << " / " << c.prefix;
}

TEST_F(ItemStore, LinkedAndHiddenFoldersAreNoItemsAndOddNamesNeverPointElsewhere)
{
    const QString id3 = makeJob(internalJob(3), "Three");
    makeJob(m_data + "/Job007", "Seven with zeros");
    makeJob(m_data + "/.Job8", "Hidden");
    // Number 4 would be a valid name, but it is a link to job 3, and listing it would show one job
    // twice.
    fs::create_directory_symlink(internalJob(3), internalJob(4));
    JobStore store;
    store.loadAll();

    EXPECT_EQ(keysOf(store.internalItemList()), std::vector<int>{3});
    EXPECT_EQ(store.internalItemIndex(id3), 3);
    // Job7 would be another folder than Job007: nothing lists it, so nothing deletes it.
    EXPECT_FALSE(store.deleteInternalItem(7));
    EXPECT_TRUE(fs::exists(m_data + "/Job007/Job.info"));
    EXPECT_FALSE(IF::isItemFolder(qs(internalJob(4))));
    // Refused for the link, so neither the link nor the job behind it can be removed by this path.
    EXPECT_FALSE(IF::removeItemFolder(qs(internalJob(4))));
    EXPECT_TRUE(fs::exists(internalJob(3) + "/Job.info"));
}

TEST_F(ItemStore, JobMovesToTheDriveAndBackWholeAndByteForByte)
{
    const QString id = makeJob(internalJob(0), "Top field");
    // Links travel as links: what they point at is neither copied nor moved.
    const std::string outside = TestEnv::root() + "/outside";
    vWrite(outside + "/big.bin", std::string(5000, 'x'));
    fs::create_directory_symlink(outside, internalJob(0) + "/linked");
    // A relative link inside the job; it must still read applied0.ard after the move rather than a
    // path into the old folder.
    fs::create_symlink("applied0.ard", internalJob(0) + "/latest.ard");
    // Taken once the links are in place and compared after each direction, so names, contents and
    // link targets must all survive.
    const auto original = snapshot(internalJob(0));
    JobStore store;
    store.loadAll();
    QSignalSpy internalChanged(&store, &DataManagerObject::internalItemListChanged);

    ASSERT_TRUE(store.moveInternalItemToExternal(id));
    EXPECT_TRUE(fs::is_regular_file(TestEnv::usbRoot() + "/VaxmorData/qmj/0/Job.info"));
    // The move also leaves an empty marker file beside the store on the drive.
    EXPECT_EQ(TestEnv::readFile(TestEnv::usbRoot() + "/VaxmorData/qm.vx2"), "");
    EXPECT_TRUE(fs::is_regular_file(TestEnv::usbRoot() + "/VaxmorData/qm.vx2"));
    EXPECT_FALSE(fs::exists(internalJob(0)));
    EXPECT_EQ(snapshot(usbJob(0)), original);
    EXPECT_TRUE(store.internalItemList().isEmpty());
    EXPECT_EQ(keysOf(store.externalItemList()), std::vector<int>{0});
    EXPECT_EQ(store.externalItemIndex(id), 0);
    EXPECT_GE(internalChanged.count(), 1);
    // No half-made copy is left beside the item.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_usbStore), fs::directory_iterator()), 1);

    ASSERT_TRUE(store.moveExternalItemToInternal(id));
    EXPECT_FALSE(fs::exists(usbJob(0)));
    EXPECT_EQ(snapshot(internalJob(0)), original);
    // Its old number is free again, so the job returns as Job0.
    EXPECT_EQ(store.internalItemIndex(id), 0);
    EXPECT_TRUE(store.externalItemList().isEmpty());
    // The marker stays although the drive's store holds no item any more.
    EXPECT_TRUE(fs::exists(TestEnv::usbRoot() + "/VaxmorData/qm.vx2"));
    EXPECT_EQ(TestEnv::readFile(outside + "/big.bin"), std::string(5000, 'x'));
}

TEST_F(ItemStore, JobMovesThroughTheWifiStagingAreaAndTheMarkerIsLeftAlone)
{
    const QString first = makeJob(internalJob(0), "First");
    const QString second = makeJob(internalJob(1), "Second", 70000);
    const auto secondFiles = snapshot(internalJob(1));
    JobStore store;
    store.loadAll();

    ASSERT_TRUE(store.moveInternalItemToWifi(first));
    const std::string marker = m_wifiRoot + "/VaxmorData/qm.vx2";
    ASSERT_TRUE(fs::is_regular_file(marker));
    EXPECT_TRUE(fs::is_regular_file(m_wifiStore + "/0/Job.info"));
    // Something of the daemon's own in the marker, and an old time: a second move keeps both.
    vWrite(marker, "sent");
    const auto stamp = fs::last_write_time(marker) - std::chrono::hours(5);
    // An unusual age makes any rewriting visible, even one that puts the same text back.
    fs::last_write_time(marker, stamp);

    ASSERT_TRUE(store.moveInternalItemToWifi(second));
    EXPECT_EQ(TestEnv::readFile(marker), "sent");
    EXPECT_EQ(fs::last_write_time(marker), stamp);
    EXPECT_EQ(snapshot(wifiJob(1)), secondFiles);
    EXPECT_EQ(keysOf(store.wifiItemList()), (std::vector<int>{0, 1}));
    EXPECT_TRUE(store.internalItemList().isEmpty());

    ASSERT_TRUE(store.moveWifiItemToInternal(second));
    // Both internal folders were emptied by the moves out, so the job that was Job1 comes back as
    // Job0.
    EXPECT_EQ(snapshot(internalJob(0)), secondFiles);
    EXPECT_FALSE(fs::exists(wifiJob(1)));
    EXPECT_EQ(keysOf(store.wifiItemList()), std::vector<int>{0});
}

TEST_F(ItemStore, MovingAgainReplacesTheEarlierCopyOfTheSameJob)
{
    const QString id = makeJob(internalJob(0), "Again");
    // An older copy of the same job on the drive, and another job before it.
    makeJob(usbJob(0), "Other");
    fs::create_directories(usbJob(1));
    fs::copy(internalJob(0), usbJob(1), fs::copy_options::recursive);
    // Makes the drive's copy differ, so the later comparison shows which version survived.
    vWrite(usbJob(1) + "/applied0.ard", "old");
    const auto current = snapshot(internalJob(0));
    JobStore store;
    store.loadAll();
    // Confirms that the drive's copy is recognised by its ID, though its folder number is not the
    // internal one.
    ASSERT_EQ(store.externalItemIndex(id), 1);

    ASSERT_TRUE(store.moveInternalItemToExternal(id));
    EXPECT_EQ(keysOf(store.externalItemList()), (std::vector<int>{0, 1}));
    // Going out, the new copy takes over the folder number of the old one; the other job at 0 is
    // untouched.
    EXPECT_EQ(store.externalItemIndex(id), 1);
    EXPECT_EQ(snapshot(usbJob(1)), current);

    // Coming back in, it replaces an internal copy, which goes only once the new one is complete.
    makeJob(internalJob(0), "Unrelated");
    fs::create_directories(internalJob(1));
    fs::copy(usbJob(1), internalJob(1), fs::copy_options::recursive);
    vWrite(internalJob(1) + "/applied0.ard", "stale");
    store.loadAll();
    ASSERT_TRUE(store.moveExternalItemToInternal(id));
    // Coming in, 0 and 1 are occupied, so the job is written to 2 and the stale copy in 1 is
    // removed afterwards.
    EXPECT_EQ(store.internalItemIndex(id), 2);
    EXPECT_EQ(keysOf(store.internalItemList()), (std::vector<int>{0, 2}));
    EXPECT_EQ(snapshot(internalJob(2)), current);
    EXPECT_FALSE(fs::exists(internalJob(1)));
}

TEST_F(ItemStore, WithoutADriveNothingIsMovedOrMadeThere)
{
    const QString id = makeJob(internalJob(0), "Stays");
    // Removing the mount folder is what an absent drive looks like to the store.
    fs::remove_all(TestEnv::usbRoot());
    JobStore store;
    store.loadAll();
    EXPECT_FALSE(store.thumbDrivePresent());

    EXPECT_FALSE(store.moveInternalItemToExternal(id));
    // The mount folder must not be created by the attempt, or the job would land on the internal
    // disk under the drive's path.
    EXPECT_FALSE(fs::exists(TestEnv::usbRoot()));
    EXPECT_TRUE(fs::exists(internalJob(0) + "/Job.info"));
    EXPECT_EQ(store.internalItemIndex(id), 0);
}

TEST_F(ItemStore, TheRunningJobIsNeitherMovedNorDeletedNorReplaced)
{
    const QString id = makeJob(internalJob(2), "Running");
    fs::create_directories(usbJob(0));
    fs::copy(internalJob(2), usbJob(0), fs::copy_options::recursive);
    const auto internal = snapshot(m_data);
    const auto usb = snapshot(TestEnv::usbRoot());
    JobStore store;
    store.loadAll();
    // Set after loading, so the job is in the lists and the refusals below come from its being in
    // use, not from its being unknown.
    store.m_running = 2;

    EXPECT_FALSE(store.moveInternalItemToExternal(id));
    EXPECT_FALSE(store.moveInternalItemToWifi(id));
    EXPECT_FALSE(store.deleteInternalItem(2));
    EXPECT_FALSE(store.deleteInternalItem(id));
    // The incoming job has the running job's ID and would replace it, so this direction is refused
    // as well.
    EXPECT_FALSE(store.moveExternalItemToInternal(id));
    EXPECT_EQ(snapshot(m_data), internal);
    EXPECT_EQ(snapshot(TestEnv::usbRoot()), usb);
    EXPECT_EQ(store.internalItemIndex(id), 2);
}

// The failures a real store meets, each made to happen; after each nothing stored is lost and no
// half-made copy is left in any store.
class MoveFailure : public ItemStore
{
protected:
    // The operation runs as an ordinary user where the test runs as root, so file modes count.
    class AsUser
    {
    public:
        // Switches only if asked to and if the test runs as root, since root is not held back by
        // file modes. Otherwise the user stays as it is.
        explicit AsUser(bool drop) : m_drop(drop && ::geteuid() == 0)
        {
            if (m_drop)
            {
                EXPECT_EQ(::seteuid(65534), 0);
            }
        }
        // Going back in the destructor also covers an ASSERT that leaves the test early, which
        // would otherwise keep later tests on the wrong user.
        ~AsUser()
        {
            if (m_drop)
            {
                EXPECT_EQ(::seteuid(0), 0);
            }
        }

    private:
        bool m_drop;
    };

    void handOverSandbox()
    {
        // Without root there is nothing to hand over: the sandbox already belongs to the user
        // running the test.
        if (::geteuid() != 0)
            return;
        // The sandbox's top folder keeps its owner, so others need the right to pass through it to
        // what lies below.
        fs::permissions(TestEnv::root(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        for (const auto& entry : fs::recursive_directory_iterator(TestEnv::root()))
            EXPECT_EQ(::lchown(entry.path().c_str(), 65534, 65534), 0) << entry.path();
    }

    // Covers the whole sandbox and not just the stores, so a half-made copy left anywhere in it
    // shows up as an extra entry.
    std::map<std::string, std::string> everything() const
    {
        std::map<std::string, std::string> all;
        for (const auto& [path, contents] : snapshot(TestEnv::root()))
            all["sandbox/" + path] = contents;
        return all;
    }
};

TEST_F(MoveFailure, NothingStoredIsLostWhenAMoveCannotComplete)
{
    enum Direction
    {
        OutToUsb,
        OutToWifi,
        InFromUsb,
        InFromWifi
    };
    struct Case
    {
        const char* what;
        Direction direction;
        // Makes the failure happen; the file or folder it spoils, relative to the sandbox.
        std::function<void()> spoil;
        // Needed where the failure is a matter of file modes.
        bool asUser;
        // Stands for a full disk: writes past the limit fail part way through a file.
        bool limitFileSize;
        // Only the two unspoilt cases set this; the others must report failure.
        bool moves = false;
    };
    // Such a folder can still be listed and entered, but nothing can be created in it, renamed or
    // removed.
    const auto readOnly = [](const std::string& path)
    { fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::others_read); };
    const auto unreadable = [](const std::string& path) { fs::permissions(path, fs::perms::none); };

    const std::vector<Case> cases = {
        // The same set-up unspoilt moves, so the failures below come from what each one spoils.
        {"nothing spoilt, as a user", InFromUsb, []() {}, true, false, true},
        {"nothing spoilt, as root", OutToWifi, []() {}, false, false, true},
        {"read-only drive store", OutToUsb, [&]() { readOnly(m_usbStore); }, true, false},
        {"read-only staging store", OutToWifi, [&]() { readOnly(m_wifiStore); }, true, false},
        {"read-only data folder", InFromUsb, [&]() { readOnly(m_data); }, true, false},
        {"unreadable job file going out", OutToUsb,
         [&]() { unreadable(m_data + "/Job1/applied0.ard"); }, true, false},
        {"unreadable hidden file going out", OutToWifi,
         [&]() { unreadable(m_data + "/Job1/.lastpass"); }, true, false},
        {"unreadable job file coming in", InFromUsb,
         [&]() { unreadable(m_usbStore + "/0/photos/camera001.jpg"); }, true, false},
        {"unreadable job file coming in over WiFi", InFromWifi,
         [&]() { unreadable(m_wifiStore + "/0/applied0.ard"); }, true, false},
        {"full drive", OutToUsb, []() {}, false, true},
        {"full data folder", InFromUsb, []() {}, false, true},
        {"full data folder from WiFi", InFromWifi, []() {}, false, true},
        {"job folder gone going out", OutToWifi, [&]() { fs::remove_all(m_data + "/Job1"); }, false,
         false},
        {"job folder gone coming in", InFromUsb, [&]() { fs::remove_all(m_usbStore + "/0"); }, false,
         false},
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh sandbox, because the one before has changed modes, owners and
        // contents.
        fs::remove_all(TestEnv::root());
        fs::create_directories(TestEnv::usbRoot());
        // Called by hand, since the folders it made for the test were just removed with the
        // sandbox.
        SetUp();
        // The job in the data folder; moving in, a newer copy of it (same ID) waits in the source
        // store and the internal one is what a bad move in would lose.
        const QString id = makeJob(m_data + "/Job1", "Spoilt", 200000);
        makeJob(m_data + "/Job0", "Bystander");
        // Stores and markers are there beforehand, so a move that fails has no reason to leave new
        // folders or markers that would disturb the comparison.
        for (const std::string& store : {m_usbStore, m_wifiStore})
        {
            fs::create_directories(store);
            vWrite(fs::path(store).parent_path().string() + "/qm.vx2", "");
        }
        if (c.direction == InFromUsb || c.direction == InFromWifi)
        {
            const std::string source = (c.direction == InFromUsb ? m_usbStore : m_wifiStore) + "/0";
            fs::copy(m_data + "/Job1", source, fs::copy_options::recursive);
            // Makes the incoming copy differ from the internal one while staying above the size
            // limit of 100000 used below.
            vWrite(source + "/applied0.ard", std::string(150000, 'n'));
        }
        JobStore store;
        // Loaded before anything is spoilt, so the store still lists the job when its folder has
        // since been removed.
        store.loadAll();
        ASSERT_EQ(store.internalItemIndex(id), 1);
        c.spoil();
        handOverSandbox();
        // Taken after the spoiling and the change of owner, so only the move itself can cause a
        // difference.
        const auto before = everything();

        bool moved = true;
        {
            AsUser user(c.asUser);
            rlimit old{};
            ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
            // Exceeding the limit would by default end the process with this signal; ignored, the
            // write fails with an error the store can handle.
            const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
            if (c.limitFileSize)
            {
                rlimit small = old;
                // Between the small files and the big one: the record fits, but the data file of
                // 200000 bytes going out or 150000 coming in does not. Only the soft limit is
                // lowered, so it can be raised again.
                small.rlim_cur = 100000;
                ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
            }
            switch (c.direction)
            {
            case OutToUsb:
                moved = store.moveInternalItemToExternal(id);
                break;
            case OutToWifi:
                moved = store.moveInternalItemToWifi(id);
                break;
            case InFromUsb:
                moved = store.moveExternalItemToInternal(id);
                break;
            case InFromWifi:
                moved = store.moveWifiItemToInternal(id);
                break;
            }
            // Limit, signal handler and user are put back before the checks, which need to read
            // the sandbox freely.
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
            std::signal(SIGXFSZ, previousHandler);
        }
        EXPECT_EQ(moved, c.moves);
        if (c.moves)
            continue;
        // For the moves inward this also proves that the older internal copy was not given up for
        // one that never became complete.
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(store.internalItemList().value(0).jobName(), "Bystander");
        // One case removes this very folder, so the list entry is checked only where the job still
        // exists.
        if (fs::exists(m_data + "/Job1"))
        {
            EXPECT_EQ(store.internalItemIndex(id), 1);
        }
    }
}

TEST_F(MoveFailure, ASourceThatCannotBeEmptiedIsReportedAndBothCopiesStayWhole)
{
    const QString id = makeJob(usbJob(0), "Write-protected stick", 20000);
    const auto original = snapshot(usbJob(0));
    JobStore store;
    store.loadAll();
    // The files stay readable, so copying succeeds; what fails is removing them from their folder
    // afterwards.
    fs::permissions(usbJob(0), fs::perms::owner_read | fs::perms::owner_exec);
    handOverSandbox();

    bool moved = true;
    {
        AsUser user(true);
        moved = store.moveExternalItemToInternal(id);
    }
    // The job has arrived complete, yet the result is false because the source is still there.
    // Both lists keep their entry to match the disk.
    EXPECT_FALSE(moved);
    EXPECT_EQ(snapshot(usbJob(0)), original);
    EXPECT_EQ(snapshot(internalJob(0)), original);
    EXPECT_EQ(store.internalItemIndex(id), 0);
    EXPECT_EQ(store.externalItemIndex(id), 0);
}

TEST_F(ItemStore, DeletingRemovesOnlyTheItemsOwnFolder)
{
    const QString id = makeJob(internalJob(0), "Doomed");
    const QString kept = makeJob(internalJob(1), "Kept");
    makeJob(usbJob(5), "On the drive");
    // A link inside the job to something outside it: the link goes, its target stays.
    const std::string outside = TestEnv::root() + "/outside";
    vWrite(outside + "/precious.txt", "keep me");
    fs::create_directory_symlink(outside, internalJob(0) + "/linked");
    JobStore store;
    store.loadAll();
    const int loadsBefore = store.m_internalLoads;

    ASSERT_TRUE(store.deleteInternalItem(id));
    EXPECT_FALSE(fs::exists(internalJob(0)));
    EXPECT_EQ(TestEnv::readFile(outside + "/precious.txt"), "keep me");
    // A successful delete loads the internal list exactly once.
    EXPECT_EQ(store.m_internalLoads, loadsBefore + 1);
    EXPECT_EQ(keysOf(store.internalItemList()), std::vector<int>{1});

    // A folder removed behind the store's back: false, and nothing else on disk is touched.
    fs::remove_all(internalJob(1));
    const auto disk = snapshot(TestEnv::root());
    EXPECT_FALSE(store.deleteInternalItem(kept));
    // Number 9 was not there at any time, unlike the job above, which is listed but has lost its
    // folder.
    EXPECT_FALSE(store.deleteInternalItem(9));
    EXPECT_EQ(snapshot(TestEnv::root()), disk);
    // A failed delete does not reload, so the vanished job is still listed.
    EXPECT_EQ(keysOf(store.internalItemList()), std::vector<int>{1});

    ASSERT_TRUE(store.deleteExternalItem(5));
    EXPECT_FALSE(fs::exists(usbJob(5)));
    // The store's own folder stays even when its last item goes.
    EXPECT_TRUE(fs::exists(m_usbStore));
    EXPECT_TRUE(store.externalItemList().isEmpty());
}

TEST_F(ItemStore, TwoCopiesOfOneJobResolveToTheSmallerFolderNumber)
{
    const QString id = makeJob(wifiJob(4), "Twin");
    fs::create_directories(wifiJob(2));
    // A copied folder carries the same ID, so one ID now stands for two items.
    fs::copy(wifiJob(4), wifiJob(2), fs::copy_options::recursive);
    JobStore store;
    store.loadAll();
    EXPECT_EQ(store.wifiItemIndex(id), 2);
    ASSERT_TRUE(store.deleteWifiItem(id));
    EXPECT_FALSE(fs::exists(wifiJob(2)));
    // Only the copy the ID resolved to was deleted; the same ID now leads to the other one.
    EXPECT_EQ(store.wifiItemIndex(id), 4);
}

TEST_F(ItemStore, HeldBackSignalsAndLoadsComeOnceWhenTheOutermostGuardEnds)
{
    std::vector<QString> ids;
    for (int n = 0; n < 4; ++n)
        ids.push_back(makeJob(internalJob(n), QString("Job %1").arg(n)));
    JobStore store;
    store.loadAll();
    QSignalSpy internalChanged(&store, &DataManagerObject::internalItemListChanged);
    QSignalSpy externalChanged(&store, &DataManagerObject::externalItemListChanged);
    const int loads = store.m_internalLoads;
    {
        DataManagerObject::DeferInternalListChangedSignal outer(&store);
        DataManagerObject::DeferExternalListChangedSignal external(&store);
        {
            DataManagerObject::DeferInternalListChangedSignal inner(&store);
            // Guards end in reverse order, so the load held back by this one runs while both
            // signal guards are still in force.
            DataManagerObject::DeferLoadInternalItems noLoads(&store);
            EXPECT_TRUE(store.deleteInternalItem(ids[0]));
            EXPECT_TRUE(store.deleteInternalItem(ids[1]));
            EXPECT_TRUE(store.deleteInternalItem(ids[2]));
            EXPECT_EQ(store.m_internalLoads, loads);
        }
        // One load makes up for the three that the deletions would have caused.
        EXPECT_EQ(store.m_internalLoads, loads + 1);
        EXPECT_TRUE(store.moveInternalItemToExternal(ids[3]));
        // The inner guard has ended, but the outer one still holds the signal back.
        EXPECT_EQ(internalChanged.count(), 0);
        EXPECT_EQ(externalChanged.count(), 0);
    }
    EXPECT_EQ(internalChanged.count(), 1);
    EXPECT_EQ(externalChanged.count(), 1);
    EXPECT_TRUE(store.internalItemList().isEmpty());
}

TEST_F(ItemStore, TheDriveListIsLoadedASecondAfterEachChange)
{
    JobStore store;
    FakeDelayedCall clock;
    store.useDelayedCall(clock);
    const auto advanceTo = [&](int ms)
    {
        *clock.m_now = ms;
        auto& pending = *clock.m_pending;
        for (std::size_t i = 0; i < pending.size();)
        {
            if (pending[i].due <= ms)
            {
                // Taken out and erased before it runs, because the call may start another one and
                // thereby move the vector's elements. The index stays put, since the next entry
                // has slid into its place.
                auto fire = std::move(pending[i].fire);
                pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
                fire();
            }
            else
            {
                ++i;
            }
        }
    };
    makeJob(usbJob(0), "Inserted");

    // The watcher reports an insertion and, 400 ms later, a removal: each gets a load of its own.
    emit store.thumbDriveWatcher()->Changed(true);
    advanceTo(400);
    emit store.thumbDriveWatcher()->Changed(false);
    // One millisecond short of the first call's due time, so nothing may have loaded yet.
    advanceTo(999);
    EXPECT_EQ(store.m_externalLoads, 0);
    advanceTo(1000);
    EXPECT_EQ(store.m_externalLoads, 1);
    // The removal has been reported, but the folder is still on disk, so the load finds the job:
    // it goes by the drive's state, not by what the signal said.
    EXPECT_EQ(keysOf(store.externalItemList()), std::vector<int>{0});
    fs::remove_all(TestEnv::usbRoot());
    advanceTo(1399);
    EXPECT_EQ(store.m_externalLoads, 1);
    advanceTo(1400);
    // The removal came at 400 and is due at 1400; it neither cancelled the first load nor was
    // merged with it.
    EXPECT_EQ(store.m_externalLoads, 2);
    EXPECT_TRUE(store.externalItemList().isEmpty());
}

TEST_F(ItemStore, WithoutAStandInTimerTheDriveListLoadsASecondAfterTheChange)
{
    makeJob(usbJob(3), "Inserted");
    JobStore store;
    QSignalSpy loaded(&store, &DataManagerObject::externalItemListChanged);
    QElapsedTimer elapsed;
    // Started before the signal, so the measured time cannot come out shorter than the real delay.
    elapsed.start();
    emit store.thumbDriveWatcher()->Changed(true);
    // Runs the event loop until the list is announced; 20 seconds is only the upper bound for a
    // slow machine.
    ASSERT_TRUE(loaded.wait(20000));
    EXPECT_GE(elapsed.elapsed(), 990);
    EXPECT_EQ(store.m_externalLoads, 1);
    EXPECT_EQ(keysOf(store.externalItemList()), std::vector<int>{3});
}

TEST_F(ItemStore, AGuardEndingWithItsLevelAlreadyDownStopsTheProgram)
{
    // In this style the child process starts the test program anew instead of carrying on from a
    // fork, which is the sounder way once threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    JobStore store;
    // The guard raises the level, the store sets it back to 0, and the guard's end then finds
    // nothing to take down. The text is matched against what the dying process prints to stderr.
    EXPECT_DEATH(
        {
            DataManagerObject::DeferInternalListChangedSignal guard(&store);
            store.dropHeldSignals();
        },
        "m_deferInternalListChangedLevel > 0");
}

// On the console the store puts its own notice up while it deletes or moves, and keeps it there
// until the lists are brought up to date.
TEST(ItemStoreOnScreen, DeletingAndMovingShowTheirWaitMessages)
{
    BoardSim::CSimBoard board;
    int argc = 1;
    char arg0[8] = "test";
    char* argv[2] = {arg0, nullptr};
    // Widgets need a QApplication, and only one application object may exist at a time, so this
    // test does without the fixture and its QCoreApplication.
    QApplication app(argc, argv);
    TestEnv::vFreshServices();
    Geometry::setDisplayType(Geometry::QVGA);
    QWidget window;
    window.resize(Geometry::screenWidth(), Geometry::screenHeight());
    // The manager must be initialised with its window before its instance can be given a size.
    COverlayManager::vInitialize(&window);
    COverlayManager::pclGetInstance()->vSetGeometry(window.width(), window.height());
    window.show();

    const std::string data = AppPaths::strDataDir();
    const QString doomed = makeJob(data + "/Job0", "Doomed");
    const QString moving = makeJob(data + "/Job1", "Moving");
    {
        JobStore store;
        store.loadAll();
        std::vector<std::string> shown;
        QObject::connect(&store, &DataManagerObject::internalItemListChanged,
                         [&]()
                         {
                             auto* wait = qobject_cast<CWaitMessage*>(COverlayManager::pclGetInstance()->pclGetCurrent());
                             shown.push_back(wait != nullptr ? wait->pclGetForm()->text().toStdString() : "<none>");
                         });
        ASSERT_TRUE(store.deleteInternalItem(doomed));
        ASSERT_TRUE(store.moveInternalItemToWifi(moving));
        // Two entries also mean that each operation announced the internal list just once.
        EXPECT_EQ(shown, (std::vector<std::string>{"Deleting data, please wait.", "Moving data, please wait."}));
        // The notice is not required to be gone as soon as the call returns; a few rounds of the
        // event loop let it close.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(COverlayManager::pclGetInstance()->pclGetCurrent(), nullptr);
    }
    // Comes after the store's scope has ended and while the window given to the manager is still
    // alive.
    COverlayManager::vDestroy();
}
} // namespace

}  // namespace DataManagerTestFile
