// The WiFi area against the test supplicant: the network line and its bars, the order of the
// access points, the rows each kind of network asks for, when Add may be pressed, the commands
// it sends, and that no key shows on screen or in the output.
#include "ToolsPagesFixture.h"

#include "Platform/WLanControl.h"
#include "Widgets/KeyboardWidget.h"
#include "Widgets/QtElidedLabel.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Widgets/SettingWidgets.h"
#include "ToolsPages/AccessPointsModel.h"
#include "ToolsPages/PageHeader.h"
#include "ToolsPages/SignalStrengthIcons.h"
#include "ToolsPages/ToolsViewConsoleWifi.h"
#include "ToolsPages/ToolsViewConsoleWifi_Connection.h"
#include "ToolsPages/ToolsViewConsoleWifi_Status.h"
#include "simservices/TestSupplicant.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListView>
#include <QTimerEvent>

#include <filesystem>

namespace WifiPagesTestFile {

namespace WL = LibPlatform::WLan;
using namespace ToolsViewWidgets;
using SimServices::CTestSupplicant;

namespace
{
// Runs the WiFi pages against a scripted supplicant and checks what they show and which commands
// they send. A test stores replies for STATUS, SCAN_RESULTS and the BSS queries, then sends the
// status page a timer event, which makes it read them. Touching a row hands its network to the
// connection page, where the fields are filled through one shared keyboard, and Add sends the
// commands and returns to the list. Replies must be stored before the tick that reads them, and
// storing them needs a build with a supplicant.
struct Ap
{
    const char* bssid;
    std::string ssid;
    int signal;
    const char* flags = "[ESS]";
};

class Wifi : public ToolsTest::Fixture
{
protected:
    // A supplicant that answers (or none), then the area as the console menu builds it.
    void build(bool withSupplicant = true)
    {
        start();
        std::filesystem::create_directories(strWpaLocalFolder());
        if (withSupplicant)
            sup = std::make_unique<CTestSupplicant>(WL::strControlDirectory());
        area = std::make_unique<ToolsViewConsoleWifi>(nullptr, nullptr);
        area->resize(Geometry::screenWidth(), Geometry::screenHeight());
        area->show();
        // Page 0 is the list and page 1 the connection page. The tests use these numbers again
        // with currentIndex(), showPage() and history().
        status = qobject_cast<ToolsViewConsoleWifi_Status*>(area->getPage(0));
        connection = qobject_cast<ToolsViewConsoleWifi_Connection*>(area->getPage(1));
        // A failed ASSERT here leaves build() only, not the test that called it.
        ASSERT_NE(status, nullptr);
        ASSERT_NE(connection, nullptr);
    }

    // What the supplicant holds: its scan and, for each access point, its details. The signal
    // goes in as the quality with no noise figure, so it is read as it stands.
    void scan(const std::vector<Ap>& aps)
    {
        // The reply opens with a heading line, as wpa_supplicant's does, followed by one
        // tab-separated line for each access point. Frequency and level are the same for all of
        // them, so only the quality in the BSS reply tells their signals apart.
        std::string text = "bssid / frequency / signal level / flags / ssid\n";
        for (const Ap& ap : aps)
        {
            text += std::string(ap.bssid) + "\t2412\t-50\t" + ap.flags + "\t" + ap.ssid + "\n";
            sup->vReply(std::string("BSS ") + ap.bssid, "bssid=" + std::string(ap.bssid) + "\nflags=" + ap.flags +
                                                            "\nqual=" + std::to_string(ap.signal) +
                                                            "\nnoise=0\nlevel=-50\n");
        }
        sup->vReply("SCAN_RESULTS", text);
    }
    void joined(const std::string& ssid)
    {
        // This bssid matches none of the scanned ones, so the page has to find the bars by the
        // network's name.
        sup->vReply("STATUS", "bssid=02:00:00:00:00:01\nssid=" + ssid + "\nwpa_state=COMPLETED\n");
    }

    // One tick of the page's 5 s timer.
    void tick()
    {
        // The event carries the page's own timer id, as one from Qt would, and is handled before
        // sendEvent() returns, so results can be checked straight after a tick.
        QTimerEvent event(status->refreshTimerId());
        QCoreApplication::sendEvent(status, &event);
    }

    QStringList rows() const
    {
        QStringList out;
        for (int r = 0; r < status->model()->rowCount(); ++r)
            out << status->model()->item(r)->text();
        return out;
    }
    // The icons are compared as images, because QPixmap has no comparison by content.
    static QImage bars(int n) { return SignalStrengthIcons().forBars(n).toImage(); }
    QImage shownBars() const { return status->signalLabel()->pixmap().toImage(); }

    // Opens the row of the named network as a touch does.
    void choose(const QString& name)
    {
        // Matches the whole name and takes the first row that has it. The model must already hold
        // the network, so a tick has to come before.
        const QList<QStandardItem*> found = status->model()->findItems(name);
        ASSERT_FALSE(found.isEmpty()) << name.toStdString();
        emit status->listView()->clicked(found.first()->index());
    }
    // Through the shared keyboard, as typed and accepted.
    void type(SettingLabel* field, const QString& text)
    {
        // Opening the field comes first: it ties the keyboard to this field and sets the starting
        // text and echo mode. The text set afterwards replaces whatever the keyboard started with,
        // and Return accepts it.
        emit field->takeAction();
        KeyboardWidget* keyboard = connection->keyboard();
        keyboard->lineEdit()->setText(text);
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(keyboard, &event);
    }

    // Declared before the area, so it is destroyed after it and the pages do not outlive the
    // supplicant they talk to. It stays empty after build(false), when scan() and joined() must
    // not be called.
    std::unique_ptr<CTestSupplicant> sup;
    std::unique_ptr<ToolsViewConsoleWifi> area;
    // Both pages belong to the area and are only looked up here, so they are valid as long as it
    // is.
    ToolsViewConsoleWifi_Status* status = nullptr;
    ToolsViewConsoleWifi_Connection* connection = nullptr;
};

struct BarsCase
{
    int signal;
    int bars;
};
} // namespace

TEST_F(Wifi, SignalLevelsGiveBarsOnTheNetworkLineAndInTheList)
{
    build();
    // The values sit on either side of steps of 5: 4 gives no bar and 5 gives one, 9 still gives
    // one and 10 gives two, 24 gives four and 25 gives five.
    const BarsCase cases[] = {{4, 0}, {5, 1}, {9, 1}, {10, 2}, {24, 4}, {25, 5}};
    joined("Field");
    for (const BarsCase& c : cases)
    {
        scan({{"00:11:22:33:44:55", "Field", c.signal}});
        tick();
        EXPECT_EQ(status->networkLabel()->text(), "Field") << c.signal;
        EXPECT_TRUE(shownBars() == bars(c.bars)) << c.signal;
        // An ASSERT, because the next line takes row 0 for granted.
        ASSERT_EQ(status->model()->rowCount(), 1);
        const QIcon icon = status->model()->item(0)->icon();
        EXPECT_TRUE(icon.pixmap(Quenmark::Common::scaledSize20x20b()).toImage() == bars(c.bars)) << c.signal;
    }
}

TEST_F(Wifi, NetworkLineWithoutAJoinOrWithoutAScanEntry)
{
    build();
    EXPECT_TRUE(status->networkLabel()->text().isEmpty()); // nothing before the first tick
    scan({{"00:11:22:33:44:55", "Other", 30}});
    // A reply with a state but no ssid, as while the supplicant is still looking for a network.
    sup->vReply("STATUS", "wpa_state=SCANNING\n");
    tick();
    EXPECT_EQ(status->networkLabel()->text(), "Not connected");
    EXPECT_TRUE(shownBars() == bars(0));

    // Joined, but the network is not among the scan results: its name, and no bars.
    joined("Hidden Barn");
    tick();
    EXPECT_EQ(status->networkLabel()->text(), "Hidden Barn");
    EXPECT_TRUE(shownBars() == bars(0));

    sup->vOnExact("STATUS", {"", true, {}}); // no answer in time
    tick();
    // An unanswered STATUS counts as not joined, and the name from the tick before must not stay
    // on the line.
    EXPECT_EQ(status->networkLabel()->text(), "Not connected");
}

TEST_F(Wifi, AccessPointsAreListedStrongestFirstThenByName)
{
    build();
    // Three networks share signal 12 and two share the name X. Sorted, this gives X at 30, the
    // hidden one at 20, then A, AB and B at 12, and X at 3.
    scan({{"00:00:00:00:00:01", "B", 12},
          {"00:00:00:00:00:02", "X", 30},
          {"00:00:00:00:00:03", "AB", 12},
          {"00:00:00:00:00:04", "A", 12},
          {"00:00:00:00:00:05", "X", 3},
          {"00:00:00:00:00:06", "", 20}});
    EXPECT_EQ(status->model()->rowCount(), 0); // first filled by the first tick
    tick();
    // The same name from two access points stays two rows; a hidden name is an empty row.
    EXPECT_EQ(rows(), (QStringList{"X", "", "A", "AB", "B", "X"}));
    // A dynamic_cast, because model items are no QObjects and qobject_cast cannot be used on them.
    const auto* item = dynamic_cast<AccessPointItem*>(status->model()->item(0));
    ASSERT_NE(item, nullptr);
    // The bssid shows that the first X is the one with signal 30 and not its namesake with 3.
    EXPECT_EQ(item->info().bssid.toString(), "00:00:00:00:00:02");
    // Compared as a whole, so a row that became editable would fail here: a double touch must not
    // open an editor in the list.
    EXPECT_EQ(static_cast<int>(status->model()->flags(status->model()->index(2, 0))),
              static_cast<int>(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    EXPECT_FALSE(status->model()->flags(QModelIndex()) & Qt::ItemIsEditable);
}

TEST_F(Wifi, AHiddenPageKeepsItsNetworkLineButRenewsTheList)
{
    build();
    joined("Field");
    scan({{"00:00:00:00:00:01", "Field", 30}});
    tick();
    ASSERT_EQ(status->networkLabel()->text(), "Field");

    area->hide();
    sup->vReply("STATUS", "wpa_state=DISCONNECTED\n");
    // Stored with the weaker network first, so the expected order also shows that the renewed list
    // is sorted again.
    scan({{"00:00:00:00:00:02", "Next door", 8}, {"00:00:00:00:00:01", "Field", 9}});
    tick();
    // The supplicant already reports the loss, but a hidden page leaves its network line alone
    // while the same tick refills the list.
    EXPECT_EQ(status->networkLabel()->text(), "Field");
    EXPECT_EQ(rows(), (QStringList{"Field", "Next door"}));

    area->show();
    // Once the page is on show again, a tick brings the network line up to date.
    tick();
    EXPECT_EQ(status->networkLabel()->text(), "Not connected");
}

TEST_F(Wifi, WithoutASupplicantTheListStaysEmpty)
{
    build(false);
    tick();
    EXPECT_EQ(status->model()->rowCount(), 0);
    // With nobody to ask, the page reads the same as with a supplicant that has joined no network.
    EXPECT_EQ(status->networkLabel()->text(), "Not connected");
    EXPECT_TRUE(shownBars() == bars(0));
}

TEST_F(Wifi, TouchingARowOpensTheConnectionPageForItsNetwork)
{
    build();
    // Field is stronger and takes row 0, so Barn is row 1, the number used in the signals and
    // expected in the output.
    scan({{"00:00:00:00:00:01", "Field", 30, "[WPA2-PSK-CCMP][ESS]"}, {"00:00:00:00:00:02", "Barn", 20, "[WEP][ESS]"}});
    tick();
    testing::internal::CaptureStdout();
    // These three signals only print a line. The page changes on clicked, which choose() emits.
    emit status->listView()->pressed(status->model()->index(1, 0));
    emit status->listView()->activated(status->model()->index(1, 0));
    emit status->listView()->doubleClicked(status->model()->index(1, 0));
    EXPECT_EQ(area->currentIndex(), 0); // only their lines
    tick(); // the list is rebuilt between the touch and its release
    choose("Barn");
    const std::string out = testing::internal::GetCapturedStdout();
    for (const char* line : {"pressed\n", "activated\n", "double clicked\n", "row = 1\n", "ssid = |Barn|\n   0\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << " in " << out;

    EXPECT_EQ(area->currentIndex(), 1);
    EXPECT_EQ(area->header()->context(), "WiFi->Configure");
    EXPECT_EQ(connection->network().ssid, "Barn");
    // WEP does not show in the security, which stays open as for a network without a key. Only the
    // key mode tells the two apart.
    EXPECT_EQ(connection->network().security, WL::SecurityOpen);
    EXPECT_EQ(connection->network().keyMode, WL::CipherWep);
    EXPECT_TRUE(connection->network().passphrase.empty());
    // The list is remembered as the page to go back to.
    EXPECT_EQ(area->history(), QList<int>{0});
}

namespace
{
// key, user and wep each cover help labels with their fields, which show and hide together; user
// covers both name and password. add is the state of the button before anything is typed.
struct RowsCase
{
    const char* name;
    int security;
    int cipher;
    std::string ssid;
    bool key, user, wep, add;
};

class WifiRows : public Wifi, public ::testing::WithParamInterface<RowsCase>
{
};
} // namespace

TEST_P(WifiRows, EachKindShowsTheRowsItNeeds)
{
    const RowsCase& c = GetParam();
    build();
    WL::NetworkAssociationInfo info;
    info.ssid = c.ssid;
    info.setSecurity(c.security);
    info.setKeyMode(c.cipher);
    connection->setNetwork(info);
    // isVisible() is true only when the parents are on show too, so the page has to be opened
    // before its rows are checked.
    area->showPage(1);
    EXPECT_EQ(connection->keyHelp()->isVisible(), c.key);
    EXPECT_EQ(connection->keyField()->isVisible(), c.key);
    EXPECT_EQ(connection->nameHelp()->isVisible(), c.user);
    EXPECT_EQ(connection->nameField()->isVisible(), c.user);
    EXPECT_EQ(connection->passwordHelp()->isVisible(), c.user);
    EXPECT_EQ(connection->passwordField()->isVisible(), c.user);
    EXPECT_EQ(connection->wepKeyHelp()->isVisible(), c.wep);
    EXPECT_EQ(connection->wepKeyField()->isVisible(), c.wep);
    EXPECT_TRUE(connection->addButton()->isVisible());
    EXPECT_EQ(connection->addButton()->isEnabled(), c.add);
}

// Only the open network with a name can be added at once. The hidden one has no name to join by,
// and the others wait for a key or ask for a user. WEP comes as open security with its own key
// mode, which is why it gets a separate row.
INSTANTIATE_TEST_SUITE_P(
    Kinds, WifiRows,
    ::testing::Values(RowsCase{"wpa2", WL::SecurityWpa2Psk, WL::CipherCcmp, "Field", true, false, false, false},
                      RowsCase{"wpa", WL::SecurityWpaPsk, WL::CipherTkip, "Field", true, false, false, false},
                      RowsCase{"eap", WL::SecurityWpa2Eap, WL::CipherCcmp, "Field", false, true, false, false},
                      RowsCase{"wepAsScanned", WL::SecurityOpen, WL::CipherWep, "Field", false, false, true, false},
                      RowsCase{"open", WL::SecurityOpen, WL::CipherNone, "Field", false, false, false, true},
                      RowsCase{"openHidden", WL::SecurityOpen, WL::CipherNone, "", false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Wifi, KeyLengthInBytesDecidesAdd)
{
    build();
    WL::NetworkAssociationInfo info;
    info.setSsid("Field").setSecurity(WL::SecurityWpa2Psk);
    connection->setNetwork(info);
    struct KeyCase
    {
        QString key;
        bool add;
    };
    // The limits are 8 and 64 bytes of UTF-8, not letters. Four two-byte letters make 8 and pass,
    // while abc and one such letter make 5 and fail.
    const KeyCase cases[] = {{"1234567", false},
                             {"12345678", true},
                             {QString(64, 'k'), true},
                             {QString(65, 'k'), false},
                             {QString::fromUtf8("\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4"), true}, // 4 letters, 8 bytes
                             {QString::fromUtf8("abc\xc3\xa4"), false}};
    for (const KeyCase& c : cases)
    {
        // The same field is filled again and again, so each key has to replace the one before, and
        // the button has to turn off again as well as on.
        type(connection->keyField(), c.key);
        EXPECT_EQ(connection->network().passphrase, c.key.toUtf8().toStdString());
        EXPECT_EQ(connection->addButton()->isEnabled(), c.add) << c.key.toStdString();
    }
}

TEST_F(Wifi, KeysAreMaskedOnThePageAndInTheKeyboard)
{
    build();
    WL::NetworkAssociationInfo info;
    info.setSsid("Field").setSecurity(WL::SecurityWpa2Psk);
    connection->setNetwork(info);
    // The field is opened without typing, to see the keyboard as it first appears.
    emit connection->keyField()->takeAction();
    KeyboardWidget* keyboard = connection->keyboard();
    EXPECT_TRUE(keyboard->isVisible());
    EXPECT_EQ(keyboard->lineEdit()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(keyboard->lineEdit()->text().isEmpty());
    // Closed without accepting, so that type() opens it afresh.
    keyboard->hide();

    type(connection->keyField(), "  s3cret pass  "); // stored without the blanks
    EXPECT_EQ(connection->network().passphrase, "s3cret pass");
    // Eleven stars for the eleven characters left after trimming. The blank inside the key is
    // kept, those around it are not.
    EXPECT_EQ(connection->keyField()->text(), QString(11, '*'));

    // A network protected by EAP: the user name is no secret, the password is.
    info.setSecurity(WL::SecurityWpa2Eap);
    connection->setNetwork(info);
    type(connection->nameField(), "driver");
    EXPECT_EQ(connection->nameField()->text(), "driver");
    // The keyboard is shared and was last used for a key, so the plain field has to switch its
    // masking off again.
    EXPECT_EQ(keyboard->lineEdit()->echoMode(), QLineEdit::Normal);
    type(connection->passwordField(), "hunter22");
    EXPECT_EQ(connection->passwordField()->text(), "********");
    EXPECT_EQ(connection->network().identity, "driver");
    EXPECT_EQ(connection->network().password, "hunter22");
    EXPECT_FALSE(connection->addButton()->isEnabled()); // no way to join such a network
}

TEST_F(Wifi, WepKeyStartsFromItsPlaceholderAndNeedsThreeBytes)
{
    build();
    WL::NetworkAssociationInfo info;
    info.setSsid("Barn").setSecurity(WL::SecurityOpen);
    info.setKeyMode(WL::CipherWep);
    connection->setNetwork(info);
    emit connection->wepKeyField()->takeAction();
    EXPECT_EQ(connection->keyboard()->lineEdit()->text(), "zuk");
    // The placeholder is selected as a whole, so the first character typed replaces it.
    EXPECT_EQ(connection->keyboard()->lineEdit()->selectedText(), "zuk");
    EXPECT_EQ(connection->keyboard()->lineEdit()->echoMode(), QLineEdit::Password);
    connection->keyboard()->hide();

    type(connection->wepKeyField(), "ab");
    // Two bytes are too few and three are enough, a lower limit than the 8 for a WPA2 passphrase.
    EXPECT_FALSE(connection->addButton()->isEnabled());
    type(connection->wepKeyField(), "abc");
    EXPECT_TRUE(connection->addButton()->isEnabled());
    EXPECT_EQ(connection->wepKeyField()->text(), "***");
}

TEST_F(Wifi, OnlyTheRowOpenedLastHearsTheKeyboard)
{
    build();
    WL::NetworkAssociationInfo info;
    info.setSsid("Field").setSecurity(WL::SecurityWpa2Eap);
    connection->setNetwork(info);
    // The name row is opened and left without accepting. If it still listened, the Return typed
    // for the password would also fill the user name, which is shown in plain text.
    emit connection->nameField()->takeAction();
    type(connection->passwordField(), "only-password");
    EXPECT_TRUE(connection->network().identity.empty());
    EXPECT_EQ(connection->network().password, "only-password");
}

TEST_F(Wifi, AnotherNetworkStartsWithoutTheKeyTypedBefore)
{
    build();
    WL::NetworkAssociationInfo info;
    info.setSsid("Field").setSecurity(WL::SecurityWpa2Psk);
    connection->setNetwork(info);
    type(connection->keyField(), "password1");
    ASSERT_TRUE(connection->addButton()->isEnabled());

    // Only the name changes, so the old key would still have a fitting length. It must go all the
    // same, together with its stars on the page.
    info.setSsid("Shed");
    connection->setNetwork(info);
    EXPECT_TRUE(connection->network().passphrase.empty());
    EXPECT_FALSE(connection->addButton()->isEnabled());
    EXPECT_TRUE(connection->keyField()->text().isEmpty());
}

TEST_F(Wifi, HelpForEachRow)
{
    build();
    // The argument differs from row to row on purpose: the text depends on the row alone, so the
    // key rows show the same help for 0 and 3.
    emit connection->keyHelp()->takeAction(0);
    emit connection->nameHelp()->takeAction(1);
    emit connection->passwordHelp()->takeAction(2);
    emit connection->wepKeyHelp()->takeAction(3);
    EXPECT_EQ(services.shown, (QStringList{"info|Key|Key or passphrase for the access point",
                                           "info|User Name|Name used to connect to the wireless access point",
                                           "info|Password|Password used to connect with wireless access point",
                                           "info|Key|Key or passphrase for the access point"}));
}

TEST_F(Wifi, AddJoinsAWpa2NetworkAndReturnsToTheList)
{
    build();
    scan({{"00:00:00:00:00:01", "Field", 30, "[WPA2-PSK-CCMP][ESS]"}});
    tick();
    choose("Field");
    ASSERT_EQ(area->currentIndex(), 1);
    // Capturing starts before the typing, so a key printed by the field or the keyboard would be
    // found too, not only one printed by Add.
    testing::internal::CaptureStdout();
    type(connection->keyField(), "field pass 1");
    // The tick has already sent its queries, so counting here leaves just the commands that Add
    // sends.
    const size_t before = sup->commands().size();
    emit connection->addButton()->takeAction();
    const std::string out = testing::internal::GetCapturedStdout();
    // Taken once, so that both iterators below belong to the same vector.
    const std::vector<std::string> all = sup->commands();
    // The order matters to wpa_supplicant: a network has to be added before it can be set, is
    // enabled once its settings are complete, and is saved last. Field is 46 69 65 6c 64 in hex,
    // and WPA2 appears as proto RSN.
    const std::vector<std::string> sent(all.begin() + static_cast<long>(before), all.end());
    // The name goes hex-encoded, so no byte of it can end the command.
    EXPECT_EQ(sent, (std::vector<std::string>{"REMOVE_NETWORK 0", "ADD_NETWORK", "SET_NETWORK 0 ssid 4669656c64",
                                              "SET_NETWORK 0 key_mgmt WPA-PSK",
                                              "SET_NETWORK 0 psk \"field pass 1\"", "SET_NETWORK 0 pairwise CCMP",
                                              "SET_NETWORK 0 group CCMP", "SET_NETWORK 0 proto RSN",
                                              "ENABLE_NETWORK 0", "SAVE_CONFIG"}));
    EXPECT_EQ(out.find("field pass"), std::string::npos) << out;
    // The command is still printed with its result, but with stars in place of the key.
    EXPECT_NE(out.find("wpa_ctrl_command(SET_NETWORK 0 psk *****) -> CommandOkay"), std::string::npos) << out;
    EXPECT_EQ(area->currentIndex(), 0);
    // Back on the first page there is nothing left to go back to.
    EXPECT_TRUE(area->history().isEmpty());
}

TEST_F(Wifi, AddJoinsAWepNetworkAsTheScanReportsIt)
{
    build();
    scan({{"00:00:00:00:00:02", "Barn", 20, "[WEP][ESS]"}});
    tick();
    choose("Barn");
    testing::internal::CaptureStdout();
    // Ten hex digits, sent without quotes, which wpa_supplicant reads as the five bytes of a key
    // and not as text.
    type(connection->wepKeyField(), "0123456789");
    const size_t before = sup->commands().size();
    emit connection->addButton()->takeAction();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::vector<std::string> all = sup->commands();
    // A WEP network takes key_mgmt NONE and a numbered key, with the index of the key to send
    // with. None of the psk, cipher or proto settings of WPA2 may appear.
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
              (std::vector<std::string>{"REMOVE_NETWORK 0", "ADD_NETWORK", "SET_NETWORK 0 ssid 4261726e",
                                        "SET_NETWORK 0 key_mgmt NONE", "SET_NETWORK 0 wep_key0 0123456789",
                                        "SET_NETWORK 0 wep_tx_keyidx 0", "ENABLE_NETWORK 0", "SAVE_CONFIG"}));
    EXPECT_EQ(out.find("0123456789"), std::string::npos) << out;
    EXPECT_EQ(area->currentIndex(), 0);
}

TEST_F(Wifi, AddReturnsEvenWhenNothingCanBeSent)
{
    build();
    // A key the supplicant could not take safely, and an open network: nothing goes out.
    scan({{"00:00:00:00:00:01", "Field", 30, "[WPA2-PSK-CCMP][ESS]"}, {"00:00:00:00:00:03", "Cafe", 10}});
    tick();
    const size_t before = sup->commands().size();
    choose("Field");
    type(connection->keyField(), QString::fromUtf8("\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4"));
    // Four letters of two bytes each meet the length rule, so the button is enabled although no
    // command follows for this key.
    ASSERT_TRUE(connection->addButton()->isEnabled());
    emit connection->addButton()->takeAction();
    EXPECT_EQ(area->currentIndex(), 0);
    choose("Cafe");
    // An open network needs no typing, so Add can be pressed as soon as the page opens.
    ASSERT_TRUE(connection->addButton()->isEnabled());
    emit connection->addButton()->takeAction();
    EXPECT_EQ(area->currentIndex(), 0);
    const std::vector<std::string> all = sup->commands();
    // The status page may go on asking while the test runs, so its three kinds of query are let
    // through. Anything else, such as ADD_NETWORK, fails the check.
    for (size_t i = before; i < all.size(); ++i)
        EXPECT_TRUE(all[i] == "SCAN_RESULTS" || all[i].rfind("BSS ", 0) == 0 || all[i] == "STATUS") << all[i];
}

}  // namespace WifiPagesTestFile
