// The machine profile manager: which folders of the three stores are profiles, creating, copying,
// writing and finding profiles, and moves to and from the USB drive that lose nothing when they fail.
#include "Jobs/VehicleManager.h"
#include "Widgets/CFormWidget.h"
#include "Widgets/COverlayManager.h"
#include "Widgets/CWaitMessage.h"
#include "Common/ScreenScaling.h"
#include "TestEnv.h"
#include "Tools/AppPaths.h"
#include "boardsim/SimBoard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/resource.h>

namespace VehicleManagerTestFile {

namespace fs = std::filesystem;
using DataManagement::DataManagerObject;

namespace
{
QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// Creates the parent folders first because an ofstream does not make missing directories. The
// stream is a temporary, so the file is flushed and closed when the statement ends and a manager
// built afterwards reads it whole.
void vWrite(const std::string& path, const std::string& bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A profile file in folder, with a name and whatever else the test gives it; its ID back.
QString makeProfile(const std::string& folder, const QString& name,
                    const std::function<void(VehicleInfoXml&)>& fill = {})
{
    fs::create_directories(folder);
    VehicleInfoXml p;
    p.setVehicleName(name);
    if (fill)
        fill(p);
    // The file is handed over unopened, so opening it is left to write(). The folder has to exist
    // by then, since QFile creates a file but not its directory.
    QFile file(qs(folder + "/Vehicle.info"));
    EXPECT_TRUE(p.write(&file));
    return p.id();
}

// Items as key, attributes and value, sorted: a trip through a file turns round the order of
// several items of one key.
std::vector<std::string> itemsOf(const VaxmorInfo::DataList& list)
{
    std::vector<std::string> out;
    for (auto it = list.cbegin(); it != list.cend(); ++it)
    {
        // One item becomes one line: key K with attribute a=1 and value v gives "K a=1 : v". A
        // difference in any of the three parts therefore makes two lists unequal.
        std::string line = it.key().toStdString();
        for (auto a = it.value().attributes.cbegin(); a != it.value().attributes.cend(); ++a)
            line += " " + a.key().toStdString() + "=" + a.value().toStdString();
        out.push_back(line + " : " + it.value().value.toStdString());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Returns the keys in the container's own order without sorting, so a comparison with {0, 1, 2}
// checks the order of the list as well as its content.
template <class List> std::vector<int> keysOf(const List& list)
{
    std::vector<int> keys;
    for (auto it = list.cbegin(); it != list.cend(); ++it)
        keys.push_back(it.key());
    return keys;
}

// Every file below a folder, relative path to contents.
std::map<std::string, std::string> snapshot(const std::string& folder)
{
    std::map<std::string, std::string> out;
    // The directory iterator would throw on a missing folder. Returning an empty map means that a
    // missing folder and an empty one compare equal, so tests that care about the difference ask
    // fs::exists themselves.
    if (!fs::exists(folder))
        return out;
    // Paths are relative to the folder, so the same profile compares equal under Vehicle0 and
    // under 0 on the drive. Folders get an entry of their own, which makes an empty one left
    // behind show up as a difference.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        out[fs::relative(entry.path(), folder).string()] =
            entry.is_directory() ? "dir" : TestEnv::readFile(entry.path().string());
    return out;
}

// Profiles are laid out on disk in the test body before a VehicleManager is built, because its
// constructor already reads the three lists. What changes on disk later is seen only after a
// reload or through the manager's own operations.
class ProfileStore : public testing::Test
{
protected:
    void SetUp() override
    {
        // Only the internal store and the root of the drive are made here. The profile folder on
        // the drive and the one for wifi appear when a test or a move creates them.
        fs::create_directories(m_data);
        fs::create_directories(TestEnv::usbRoot());
    }

    std::string internal(const std::string& name) const { return m_data + "/" + name; }

    // Members are built in the order they are declared and destroyed in reverse, so the board
    // exists before the application and the paths, and outlasts both.
    BoardSim::CSimBoard m_board;
    // QCoreApplication keeps a reference to argc and the argv pointer for its whole life, so these
    // three must be members declared ahead of m_app rather than locals.
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    QCoreApplication m_app{m_argc, m_argv};
    const std::string m_data = AppPaths::strDataDir();
    // Folders on the drive and in the wifi store are bare numbers such as 2, while internal ones
    // are called Vehicle2.
    const std::string m_usbStore = TestEnv::usbRoot() + "/VaxmorData/qmv";
    const std::string m_wifiStore = AppPaths::strWifiDir() + "/VaxmorData/qmv";
};
} // namespace

TEST_F(ProfileStore, OnlyExactlyNamedFoldersWithAProfileAreListed)
{
    const QString three = makeProfile(internal("Vehicle3"), "Three");
    // Names that would stand for a number while every operation on it works in another folder.
    for (const char* odd : {"Vehicle03", "VehicleVehicle7", "Vehicle", "VehicleA", "vehicle4", "Vehicle-1"})
        makeProfile(internal(odd), odd);
    // A job folder holds no profile; a profile folder without its file is none either.
    vWrite(internal("Job1") + "/Job.info", "<JobInfo formatVersion=\"1.0\"/>");
    fs::create_directories(internal("Vehicle5"));
    // Not a profile file at all.
    vWrite(internal("Vehicle6") + "/Vehicle.info", "<JobInfo formatVersion=\"1.0\"/>");
    makeProfile(m_usbStore + "/2", "On the drive");
    // The number 2 could be read out of this name too, but in this store only the bare number
    // counts, so the expected list holds the single key 2.
    makeProfile(m_usbStore + "/Vehicle2", "Named like an internal one");
    makeProfile(m_wifiStore + "/0", "Staged");
    // Both 0 and 00 read as zero, yet only 0 is the way that number is written. The check for the
    // name "Staged" below shows which of the two was loaded.
    makeProfile(m_wifiStore + "/00", "Staged twice");

    VehicleManager::VehicleManager manager;
    EXPECT_EQ(keysOf(manager.internalItemList()), std::vector<int>{3});
    EXPECT_EQ(manager.internalItemList().value(3).id(), three);
    EXPECT_EQ(manager.internalItemList().value(3).name(), "Three");
    EXPECT_EQ(keysOf(manager.externalItemList()), std::vector<int>{2});
    EXPECT_EQ(keysOf(manager.wifiItemList()), std::vector<int>{0});
    EXPECT_EQ(manager.wifiItemList().value(0).vehicleName(), "Staged");

    // A store folder that is not there lists nothing, and still says so.
    fs::remove_all(TestEnv::usbRoot() + "/VaxmorData");
    // The spy starts after construction, so the count of one belongs to the reload alone and not
    // to the first reading of the lists.
    QSignalSpy external(&manager, &DataManagerObject::externalItemListChanged);
    manager.reloadExternalItems();
    EXPECT_TRUE(manager.externalItemList().isEmpty());
    EXPECT_EQ(external.count(), 1);
}

TEST_F(ProfileStore, NewAndCopiedProfilesTakeTheFirstFreeFolder)
{
    makeProfile(internal("Vehicle0"), "Zero");
    const QString two = makeProfile(internal("Vehicle2"), "Two",
                                    [](VehicleInfoXml& p)
                                    {
                                        p.setTankCapacity(1200);
                                        p.setDefaultProduct("Water");
                                        p.setSectionWidths({3, 3});
                                    });
    VehicleManager::VehicleManager manager;
    QSignalSpy internalChanged(&manager, &DataManagerObject::internalItemListChanged);

    // Folders 0 and 2 are taken, so the gap at 1 is filled first. The copy further down then finds
    // 0, 1 and 2 in use and goes to 3.
    ASSERT_TRUE(manager.newVehicle("One"));
    EXPECT_EQ(keysOf(manager.internalItemList()), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(manager.internalItemList().value(1).vehicleName(), "One");
    EXPECT_GE(internalChanged.count(), 1);

    ASSERT_TRUE(manager.copyVehicle(two, "Two again"));
    ASSERT_TRUE(manager.internalItemList().contains(3));
    const VehicleInfoXml copy = manager.internalItemList().value(3);
    const VehicleInfoXml source = manager.internalItemList().value(2);
    // Saving, copying and moving all look a profile up by its ID, so a copy that kept the source's
    // ID could not be told apart from it.
    EXPECT_NE(copy.id(), source.id());
    EXPECT_EQ(copy.vehicleName(), "Two again");
    // Apart from the ID and the name, item by item the same.
    auto a = copy.dataList();
    auto b = source.dataList();
    for (const char* key : {"ID", "VehicleName"})
    {
        a.remove(key);
        b.remove(key);
    }
    EXPECT_EQ(itemsOf(a), itemsOf(b));
    EXPECT_EQ(copy.sectionWidths(), (QList<double>{3, 3}));

    // The ID is well formed but belongs to no profile. Vehicle4 would be the next free folder, so
    // its absence shows that the failed copy left nothing behind.
    EXPECT_FALSE(manager.copyVehicle("00000000-0000-4000-8000-000000000000", "Nobody"));
    EXPECT_FALSE(fs::exists(internal("Vehicle4")));
}

TEST_F(ProfileStore, NamesAreFoundExactlyAndTheSmallestFolderWins)
{
    // The higher folder is written first, so the expected answer of 1 cannot come from the order
    // of creation.
    makeProfile(internal("Vehicle4"), "Combine");
    makeProfile(internal("Vehicle1"), "Combine");
    makeProfile(internal("Vehicle2"), "combine");
    VehicleManager::VehicleManager manager;
    EXPECT_EQ(manager.vehicleNameIndex("Combine"), 1);
    EXPECT_EQ(manager.vehicleNameIndex("combine"), 2);
    // -1 stands for no match. Neither a different case nor a trailing space is forgiven, so
    // "Combine" and "combine" can exist side by side as two names.
    EXPECT_EQ(manager.vehicleNameIndex("COMBINE"), -1);
    EXPECT_FALSE(manager.vehicleNameExists("Combine "));
    EXPECT_TRUE(manager.vehicleNameExists("Combine"));
}

TEST_F(ProfileStore, WritingGoesToTheListedFolderOnlyWhileItIsThere)
{
    const QString id = makeProfile(internal("Vehicle0"), "Planter");
    VehicleManager::VehicleManager manager;
    ASSERT_TRUE(manager.saveVehicle(id));
    EXPECT_NE(TestEnv::readFile(internal("Vehicle0") + "/Vehicle.info").find("<AntennaHeight>"), std::string::npos);

    // The folder goes without a reload, so the manager was last told of a profile whose place on
    // disk has vanished. Writing must then fail instead of creating the folder again, which would
    // bring a deleted profile back.
    fs::remove_all(internal("Vehicle0"));
    EXPECT_FALSE(manager.writeVehicle(id));
    EXPECT_FALSE(manager.saveVehicle(id));
    EXPECT_FALSE(fs::exists(internal("Vehicle0")));
    EXPECT_FALSE(manager.writeVehicle("not an id"));
}

TEST_F(ProfileStore, AHeldBackLoadLeavesTheInternalListEmptyUntilTheGuardEnds)
{
    makeProfile(internal("Vehicle0"), "Held");
    VehicleManager::VehicleManager manager;
    QSignalSpy internalChanged(&manager, &DataManagerObject::internalItemListChanged);
    {
        // The manager has already read Vehicle0 when it was built. With the guard in place a
        // reload leaves the list empty and sends no signal; the guard's destructor at the end of
        // the block does the reading and signals once.
        DataManagerObject::DeferLoadInternalItems hold(&manager);
        manager.reloadInternalItems();
        EXPECT_TRUE(manager.internalItemList().isEmpty());
        EXPECT_EQ(internalChanged.count(), 0);
    }
    EXPECT_EQ(keysOf(manager.internalItemList()), std::vector<int>{0});
    EXPECT_EQ(internalChanged.count(), 1);
}

TEST_F(ProfileStore, ProfilesMoveToTheDriveAndBackAndAFailedMoveLosesNothing)
{
    const QString id = makeProfile(internal("Vehicle0"), "Sprayer");
    // A large attachment, so a small file-size limit stops the copy half-way.
    vWrite(internal("Vehicle0") + "/notes.bin", std::string(200000, 'n'));
    // Taken before the first move and compared by content after each leg, so the attachment has to
    // travel along with Vehicle.info.
    const auto original = snapshot(internal("Vehicle0"));
    VehicleManager::VehicleManager manager;

    ASSERT_TRUE(manager.moveInternalItemToExternal(id));
    EXPECT_FALSE(fs::exists(internal("Vehicle0")));
    EXPECT_EQ(snapshot(m_usbStore + "/0"), original);
    EXPECT_TRUE(fs::is_regular_file(TestEnv::usbRoot() + "/VaxmorData/qm.vx2"));
    EXPECT_EQ(manager.externalItemIndex(id), 0);

    ASSERT_TRUE(manager.moveExternalItemToInternal(id));
    EXPECT_EQ(snapshot(internal("Vehicle0")), original);
    EXPECT_EQ(manager.internalItemIndex(id), 0);
    EXPECT_TRUE(manager.externalItemList().isEmpty());

    // The same moves with the disk as good as full: both copies stay as they were.
    for (const bool outward : {true, false})
    {
        SCOPED_TRACE(outward ? "to the drive" : "from the drive");
        // The internal profile stays while its twin is put on the drive, so one ID is in both
        // stores. This copy would throw if the failed move outward had left the same files in
        // folder 0.
        if (!outward)
            fs::copy(internal("Vehicle0"), m_usbStore + "/0", fs::copy_options::recursive);
        manager.reloadExternalItems();
        // Covers the whole test root rather than the two profile folders, so a half-written or
        // temporary file left anywhere below it is noticed.
        const auto before = snapshot(TestEnv::root());
        rlimit old{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        // Exceeding the file-size limit raises SIGXFSZ, which ends the process by default. When it
        // is ignored, the write fails with an error that the manager can handle.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        // The attachment of 200000 bytes cannot be written past 100000. Only the soft limit is
        // lowered, because an ordinary process may raise that again up to the untouched hard
        // limit.
        small.rlim_cur = 100000;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        // The result is kept and judged later, so that the limit, which applies to the whole
        // process, is lifted before any check can report or leave the test.
        const bool moved = outward ? manager.moveInternalItemToExternal(id) : manager.moveExternalItemToInternal(id);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
        std::signal(SIGXFSZ, previousHandler);
        EXPECT_FALSE(moved);
        EXPECT_EQ(snapshot(TestEnv::root()), before);
        EXPECT_EQ(manager.internalItemIndex(id), 0);
    }
}

namespace
{
// The texts of the wait messages as they come on screen.
class WaitMessageTexts : public QObject
{
public:
    // Installed on the application, so it sees the events of every object in the main thread; the
    // cast gives null for anything but a wait message. The text is read at the moment of showing,
    // before a later message can replace it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* wait = qobject_cast<CWaitMessage*>(watched))
                texts.push_back(wait->pclGetForm()->text().toStdString());
        // False passes the event on. True would swallow it, and the widgets would miss their
        // events.
        return false;
    }
    std::vector<std::string> texts;
};
} // namespace

// Stands outside the ProfileStore fixture because widgets need a QApplication, and the fixture
// already holds a QCoreApplication; a process may have only one of them at a time.
TEST(ProfileStoreOnScreen, EachListSaysWhatItReadsWhileTheOverlaysAreUp)
{
    BoardSim::CSimBoard board;
    int argc = 1;
    char arg0[8] = "test";
    char* argv[2] = {arg0, nullptr};
    QApplication app(argc, argv);
    TestEnv::vFreshServices();
    // The display type has to be set before the window takes its size from the screen width and
    // height.
    Geometry::setDisplayType(Geometry::QVGA);
    QWidget window;
    window.resize(Geometry::screenWidth(), Geometry::screenHeight());
    COverlayManager::vInitialize(&window);
    COverlayManager::pclGetInstance()->vSetGeometry(window.width(), window.height());
    window.show();
    WaitMessageTexts seen;
    app.installEventFilter(&seen);
    {
        // Construction alone brings up the three messages, in the order internal, external,
        // exported. The block ends the manager while the overlays still exist.
        VehicleManager::VehicleManager manager;
        EXPECT_EQ(seen.texts, (std::vector<std::string>{"Reading internal machine settings, please wait.",
                                                        "Reading external machine settings, please wait.",
                                                        "Loading exported machine settings, please wait."}));
    }
    app.removeEventFilter(&seen);
    // Runs while the window given to vInitialize is still alive, since that is a local destroyed
    // only when the test returns.
    COverlayManager::vDestroy();
}

}  // namespace VehicleManagerTestFile
