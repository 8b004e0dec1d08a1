// The machine settings transfer page over the real profile manager and its folders: batch moves
// that stop at the first failure and name the store that may be full, replacement by ID at the
// destination, the WiFi staging folder, and deletions that rebuild the lists once.
#include "ToolsPagesFixture.h"
#include "TransferTestSupport.h"

#include "Jobs/VehicleManager.h"
#include "Widgets/SettingWidgets.h"
#include "ToolsPages/ToolsViewManageVehicle_Transfer.h"

#include <QLabel>
#include <QSignalSpy>

#include <sys/stat.h>

namespace ManageVehicleTransferPageTestFile {

using ToolsViewWidgets::ToolsViewManageVehicle_Transfer;
using namespace TransferTest;

namespace
{
std::string profileId(int n)
{
    char text[40];
    std::snprintf(text, sizeof text, "00000000-0000-4000-9000-%012d", n);
    return text;
}

std::string internalProfile(int n)
{
    return AppPaths::strDataDir() + "/Vehicle" + std::to_string(n);
}

std::string usbProfiles()
{
    return TestEnv::usbRoot() + "/VaxmorData/qmv";
}

std::string wifiProfiles()
{
    return AppPaths::strWifiDir() + "/VaxmorData/qmv";
}

void writeProfile(const std::string& folder, int id, const std::string& name)
{
    fs::create_directories(folder);
    std::ofstream(folder + "/Vehicle.info", std::ios::binary | std::ios::trunc)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE VehicleInfo>\n<VehicleInfo formatVersion=\"1.0\">\n"
        << "    <ID>" << profileId(id) << "</ID>\n    <VehicleName>" << name << "</VehicleName>\n</VehicleInfo>\n";
}

// The name stored in a profile folder, empty when there is none.
std::string nameIn(const std::string& folder)
{
    const std::string text = TestEnv::readFile(folder + "/Vehicle.info");
    const auto begin = text.find("<VehicleName>");
    const auto end = text.find("</VehicleName>");
    if (begin == std::string::npos || end == std::string::npos)
        return {};
    return text.substr(begin + 13, end - begin - 13);
}

// A pipe is no profile data: copying the folder fails, so the move does.
void spoil(const std::string& folder)
{
    ASSERT_EQ(::mkfifo((folder + "/pipe").c_str(), 0600), 0);
}

class ProfileTransfer : public ToolsTest::Fixture
{
protected:
    void build(bool wlan)
    {
        fs::create_directories(TestEnv::usbRoot());
        services.wlan = wlan;
        start();
        page = std::make_unique<ToolsViewManageVehicle_Transfer>(nullptr);
        page->show();
    }
    QListWidget* internal() const { return page->internalList(); }
    QListWidget* external() const { return page->externalList(); }
    void choose(int data) { page->destinationChoice()->setCurrentIndex(page->destinationChoice()->findData(data)); }
    std::string buttons() const
    {
        std::string out;
        for (const QWidget* b :
             {static_cast<QWidget*>(page->moveToInternalButton()), static_cast<QWidget*>(page->moveToExternalButton()),
              static_cast<QWidget*>(page->deleteButton())})
            out += b->isEnabled() ? '1' : '0';
        return out;
    }

    std::unique_ptr<ToolsViewManageVehicle_Transfer> page;
};
} // namespace

TEST_F(ProfileTransfer, HeadersNameBothStores)
{
    build(false);
    EXPECT_EQ(page->title(), "Transfer");
    EXPECT_EQ(page->internalHeader()->text(), "Internal Storage");
    EXPECT_EQ(page->externalHeader()->text(), "USB Storage");
}

// The second of three fails: the first stays moved, the rest stay on the drive, one warning, and
// each list is rebuilt once with nothing selected.
TEST_F(ProfileTransfer, BatchInStopsAtTheFirstFailure)
{
    writeProfile(usbProfiles() + "/0", 1, "Alpha");
    writeProfile(usbProfiles() + "/1", 2, "Bravo");
    writeProfile(usbProfiles() + "/2", 3, "Charlie");
    spoil(usbProfiles() + "/1");
    build(false);
    VehicleManager::VehicleManager& profiles = VehicleManager::manager();
    QSignalSpy internalChanged(&profiles, &VehicleManager::VehicleManager::internalItemListChanged);
    QSignalSpy externalChanged(&profiles, &VehicleManager::VehicleManager::externalItemListChanged);

    selectRows(external(), {0, 1, 2});
    ASSERT_TRUE(page->moveToInternalButton()->isEnabled());
    emit page->moveToInternalButton()->takeAction(0);

    EXPECT_EQ(nameIn(internalProfile(0)), "Alpha");
    EXPECT_EQ(nameIn(usbProfiles() + "/1"), "Bravo");
    EXPECT_EQ(nameIn(usbProfiles() + "/2"), "Charlie");
    EXPECT_FALSE(fs::exists(internalProfile(1)));
    EXPECT_EQ(messages(), QStringList{"Moving machine settings failed!|Internal memory may be full."});
    EXPECT_EQ(internalChanged.count(), 1);
    EXPECT_EQ(externalChanged.count(), 1);
    EXPECT_EQ(texts(internal()), QStringList{"Alpha"});
    EXPECT_EQ(texts(external()), (QStringList{"Bravo", "Charlie"}));
    EXPECT_TRUE(selectedTexts(internal()).isEmpty());
    EXPECT_TRUE(selectedTexts(external()).isEmpty());
    EXPECT_EQ(buttons(), "000");
}

// A profile moved to the drive replaces the drive's profile of the same ID; a failed move out
// blames the drive.
TEST_F(ProfileTransfer, MoveOutReplacesByIdAndAFailureBlamesTheDrive)
{
    writeProfile(internalProfile(0), 5, "Console copy");
    writeProfile(internalProfile(1), 6, "Spoiled");
    spoil(internalProfile(1));
    writeProfile(usbProfiles() + "/0", 5, "Old drive copy");
    build(false);
    ASSERT_EQ(texts(internal()), (QStringList{"Console copy", "Spoiled"}));

    selectRows(internal(), {0, 1});
    ASSERT_TRUE(page->moveToExternalButton()->isEnabled());
    emit page->moveToExternalButton()->takeAction(0);

    EXPECT_FALSE(fs::exists(internalProfile(0)));
    EXPECT_EQ(texts(external()), QStringList{"Console copy"});
    EXPECT_EQ(VehicleManager::manager().externalItemList().size(), 1);
    EXPECT_EQ(nameIn(internalProfile(1)), "Spoiled");
    EXPECT_EQ(messages(), QStringList{"Moving machine settings failed!|External memory may be full."});
}

// With the WiFi destination the right list is the staging folder; moves go to and from it, and a
// profile coming in replaces the internal one of the same ID.
TEST_F(ProfileTransfer, WifiStagingFolderAsDestination)
{
    writeProfile(internalProfile(0), 7, "Internal seven");
    writeProfile(internalProfile(1), 8, "Goes to the office");
    writeProfile(wifiProfiles() + "/0", 7, "Staged seven");
    writeProfile(usbProfiles() + "/0", 9, "On the drive");
    build(true);
    ASSERT_TRUE(page->isWifiDestination());
    EXPECT_EQ(texts(external()), QStringList{"Staged seven"});

    selectRows(internal(), {0}); // "Goes to the office" sorts first
    emit page->moveToExternalButton()->takeAction(0);
    EXPECT_EQ(texts(external()), (QStringList{"Goes to the office", "Staged seven"}));
    EXPECT_TRUE(fs::exists(wifiProfiles() + "/1"));

    selectRows(external(), {1});
    emit page->moveToInternalButton()->takeAction(0);
    EXPECT_EQ(texts(internal()), QStringList{"Staged seven"});
    EXPECT_EQ(VehicleManager::manager().internalItemList().size(), 1);
    EXPECT_TRUE(messages().isEmpty());

    choose(0);
    EXPECT_EQ(texts(external()), QStringList{"On the drive"});
}

TEST_F(ProfileTransfer, DeletingTwoProfilesRebuildsTheListOnce)
{
    writeProfile(internalProfile(0), 1, "Alpha");
    writeProfile(internalProfile(1), 2, "Bravo");
    writeProfile(internalProfile(2), 3, "Charlie");
    build(false);
    QSignalSpy internalChanged(&VehicleManager::manager(), &VehicleManager::VehicleManager::internalItemListChanged);
    selectRows(internal(), {0, 2});
    emit page->deleteButton()->takeAction(0);
    EXPECT_EQ(questionText(), "Do you want to delete the selected items?");
    answer(0);
    closeAll();
    EXPECT_EQ(internalChanged.count(), 1);
    EXPECT_FALSE(fs::exists(internalProfile(0)));
    EXPECT_FALSE(fs::exists(internalProfile(2)));
    EXPECT_EQ(texts(internal()), QStringList{"Bravo"});
}

// Two folders of one ID show as one row named after the higher folder; acting on the row takes
// the lower folder.
TEST_F(ProfileTransfer, OneIdInTwoFoldersIsOneRow)
{
    writeProfile(internalProfile(2), 4, "Lower");
    writeProfile(internalProfile(5), 4, "Higher");
    build(false);
    ASSERT_EQ(texts(internal()), QStringList{"Higher"});
    selectRows(internal(), {0});
    emit page->moveToExternalButton()->takeAction(0);
    EXPECT_FALSE(fs::exists(internalProfile(2)));
    EXPECT_EQ(nameIn(internalProfile(5)), "Higher");
    EXPECT_EQ(nameIn(usbProfiles() + "/0"), "Lower");
}

}  // namespace ManageVehicleTransferPageTestFile
