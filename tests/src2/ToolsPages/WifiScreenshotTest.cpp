// The WiFi pages drawn at the smallest and the largest screen, with access points listed and a
// network being configured; the pictures go to the build folder.
#include "ToolsPagesFixture.h"

#include "Platform/WLanControl.h"
#include "Common/ScreenMetrics.h"
#include "Widgets/QtElidedLabel.h"
#include "Widgets/SettingWidgets.h"
#include "ShotDir.h"
#include "ToolsPages/AccessPointsModel.h"
#include "ToolsPages/ToolsViewConsoleWifi.h"
#include "ToolsPages/ToolsViewConsoleWifi_Connection.h"
#include "ToolsPages/ToolsViewConsoleWifi_Status.h"
#include "WifiExtrasShots.h"
#include "simservices/TestSupplicant.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QTimerEvent>

#include <filesystem>

namespace WifiScreenshotTestFile {

namespace WL = LibPlatform::WLan;
using namespace ToolsViewWidgets;

namespace
{
// The display text ends both the test's name and the picture's file name, so each case needs its
// own, and gtest accepts only letters, digits and underscores in it.
struct ShotCase
{
    const char* display;
    Geometry::DisplayTypes type;
};

class WifiScreens : public ToolsTest::Fixture, public ::testing::WithParamInterface<ShotCase>
{
};
} // namespace

TEST_P(WifiScreens, StatusAndConnectionPagesFitTheScreen)
{
    start(GetParam().type);
    WifiExtrasShots::useConsoleFont();
    std::filesystem::create_directories(strWpaLocalFolder());
    SimServices::CTestSupplicant sup(WL::strControlDirectory());
    // The scan reply is one header line, then one tab-separated row per access point: address,
    // frequency, signal, flags, name. The test counts on two rows in the model, with Machine Shed
    // at row 1.
    sup.vReply("SCAN_RESULTS", "header\n"
                               "00:00:00:00:00:01\t2412\t-40\t[WPA2-PSK-CCMP][ESS]\tField Office\n"
                               "00:00:00:00:00:02\t2437\t-70\t[WEP][ESS]\tMachine Shed\n");
    sup.vReply("BSS 00:00:00:00:00:01", "flags=[WPA2-PSK-CCMP][ESS]\nqual=30\nnoise=0\n");
    sup.vReply("BSS 00:00:00:00:00:02", "flags=[WEP][ESS]\nqual=12\nnoise=0\n");
    // The status reply gives the first access point's address and name, which is why the network
    // label is expected to read Field Office.
    sup.vReply("STATUS", "bssid=00:00:00:00:00:01\nssid=Field Office\nwpa_state=COMPLETED\n");

    ToolsViewConsoleWifi area(nullptr, nullptr);
    area.resize(Quenmark::Common::pageSize());
    area.show();
    auto* status = qobject_cast<ToolsViewConsoleWifi_Status*>(area.getPage(0));
    auto* connection = qobject_cast<ToolsViewConsoleWifi_Connection*>(area.getPage(1));
    ASSERT_TRUE(status && connection);
    // Sending the page a timer event that carries its own timer id runs the refresh at once,
    // inside sendEvent. The two asserts below can then check the model and the label without
    // waiting for the real timer.
    QTimerEvent tick(status->refreshTimerId());
    QCoreApplication::sendEvent(status, &tick);
    ASSERT_EQ(status->model()->rowCount(), 2);
    ASSERT_EQ(status->networkLabel()->text(), "Field Office");

    const auto save = [&](const char* name)
    {
        // Pending layout and paint events have to be delivered before the grab, or the picture
        // could show the page as it was before the last change.
        QApplication::processEvents();
        const QImage image = area.grab().toImage();
        EXPECT_EQ(image.size(), Quenmark::Common::pageSize()) << name;
        image.save(TestShots::dir("ToolsPages") + QStringLiteral("/Tools_%1_%2.png").arg(name, GetParam().display));
        // Faults are joined into the failure message, so one run names every fault found on a
        // page. EXPECT rather than ASSERT lets the second page still be drawn when the first has
        // faults.
        const QStringList found = ToolsTest::layoutFaults(&area);
        EXPECT_TRUE(found.isEmpty()) << name << ": " << found.join("; ").toStdString();
    };
    save("wifi_status");
    // The joined network's name on the line beside its bars, inside the page.
    EXPECT_GT(status->networkLabel()->width(), 0);
    EXPECT_FALSE(status->listView()->isHidden());

    // Emitting the list's signal stands in for a tap on row 1, the WEP network. The view must then
    // move from page 0 to page 1.
    emit status->listView()->clicked(status->model()->index(1, 0));
    ASSERT_EQ(area.currentIndex(), 1);
    save("wifi_connection");
    // The page names the network its key is for, whole, above the key's row.
    EXPECT_EQ(connection->networkName()->text().toStdString(), "Machine Shed");
    EXPECT_TRUE(connection->networkName()->isVisible());
    EXPECT_LT(connection->networkName()->y(), connection->wepKeyField()->y());
    // The label must be at least as wide as the whole name in its own font, so the name has room
    // to be drawn without being cut short.
    EXPECT_GE(connection->networkName()->width(),
              connection->networkName()->fontMetrics().horizontalAdvance("Machine Shed"));
    EXPECT_TRUE(connection->wepKeyField()->isVisible());
    EXPECT_GE(connection->wepKeyField()->width(), Quenmark::Common::iconSize().width());
}

// Runs the test once per screen size, with the display text as the suffix, for example qvga.
INSTANTIATE_TEST_SUITE_P(Displays, WifiScreens,
                         ::testing::Values(ShotCase{"qvga", Geometry::QVGA}, ShotCase{"svga", Geometry::SVGA}),
                         [](const auto& info) { return std::string(info.param.display); });

}  // namespace WifiScreenshotTestFile
