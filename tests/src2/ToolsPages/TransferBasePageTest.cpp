// The two-list transfer page on its own, over stores kept in memory: which store the right list
// shows, the selection rules that enable the arrows and the trash can, and the delete question.
#include "ToolsPagesFixture.h"
#include "TransferTestSupport.h"

#include "Common/CThumbDriveWatcher.h"
#include "Widgets/SettingWidgets.h"
#include "ToolsPages/ToolsViewManage_TransferBase.h"

#include <QEvent>
#include <QLabel>

namespace TransferBasePageTestFile {

using ToolsViewWidgets::ToolsViewManage_TransferBase;
using namespace TransferTest;

namespace
{
// Runs the shared transfer page over three in-memory maps: a small subclass supplies the stores,
// and a fixture builds and shows the page. The page pulls its rows through the item-name
// overrides, so a changed map shows only once the list is filled again. Tests select rows or emit
// a control's signal by hand, then read back the list texts and the three buttons as a string of
// ones and zeros. build() has to come first in each test, because the page pointer is empty until
// then.
class MemoryTransferPage : public ToolsViewManage_TransferBase
{
public:
    // Called from this body and not from the base constructor: only now are the maps below
    // initialised and the overrides in force, which a virtual call made while the base is
    // constructed would not reach.
    explicit MemoryTransferPage(QWidget* parent) : ToolsViewManage_TransferBase(parent) { initializeLists(); }
    QString title() const override { return QStringLiteral("Transfer"); }

    // Each entry is an id and its shown name. Two ids share the name Barley and the entries are
    // not in name order, so sorting and identity can both be checked.
    ItemNames internal{{"i3", "Wheat"}, {"i1", "Barley"}, {"i2", "Barley"}};
    ItemNames usb{{"u1", "Usb Oats"}};
    ItemNames wifi{{"w1", "Wifi Rye"}, {"w2", "Wifi Beans"}};
    int retranslations = 0;
    using ToolsViewManage_TransferBase::isWifiDestination;

protected:
    ItemNames internalItemNames() const override { return internal; }
    ItemNames externalItemNames() const override { return usb; }
    ItemNames wifiItemNames() const override { return wifi; }
    // Removes by the id in UserRole, so one Barley can go while the other stays. The refill waits
    // until the loop is done, because the item pointers being read belong to the list.
    void deleteSelectedInternalItems() override
    {
        for (const QListWidgetItem* item : internalList()->selectedItems())
            internal.remove(item->data(Qt::UserRole).toString());
        populateInternalListWidget(); // as a store's list signal would
    }
    void retranslate() override
    {
        ++retranslations;
        internalHeader()->setText(QStringLiteral("Internal"));
        retranslateDestinationChoice();
    }
    // Both moves are left empty: the tests here judge when the arrows are enabled and do not press
    // them.
    void moveToInternal() override {}
    void moveToExternal() override {}
};

class TransferBase : public ToolsTest::Fixture
{
protected:
    // The WLAN flag has to be set before the page is constructed. False gives a fixed header and a
    // null destinationChoice(), true gives the choice and a null externalHeader().
    void build(bool wlan)
    {
        services.wlan = wlan;
        start();
        page = std::make_unique<MemoryTransferPage>(nullptr);
        page->show();
    }
    QListWidget* internal() const { return page->internalList(); }
    QListWidget* external() const { return page->externalList(); }
    // Enabled state of left arrow, right arrow, trash can.
    std::string buttons() const
    {
        std::string out;
        // The casts give the braced list one element type, which the loop needs when the buttons'
        // classes differ.
        for (const QWidget* b : {static_cast<QWidget*>(page->moveToInternalButton()),
                                 static_cast<QWidget*>(page->moveToExternalButton()),
                                 static_cast<QWidget*>(page->deleteButton())})
            out += b->isEnabled() ? '1' : '0';
        return out;
    }
    // Looks the entry up by its data, not its row: USB is row 1 but carries 0. Use it only after
    // build(true), as otherwise the choice is null.
    void chooseUsb() { page->destinationChoice()->setCurrentIndex(page->destinationChoice()->findData(0)); }

    std::unique_ptr<MemoryTransferPage> page;
};
} // namespace

TEST_F(TransferBase, WithoutWifiTheRightListIsTheUsbDrive)
{
    build(false);
    EXPECT_EQ(page->destinationChoice(), nullptr);
    // An ASSERT, because the next line reads through the pointer and a null would end the whole
    // run.
    ASSERT_NE(page->externalHeader(), nullptr);
    EXPECT_EQ(page->externalHeader()->text(), "USB Storage");
    EXPECT_EQ(page->internalHeader()->text(), "Internal");
    EXPECT_FALSE(page->isWifiDestination());
    EXPECT_EQ(texts(external()), QStringList{"Usb Oats"});
    EXPECT_EQ(buttons(), "000");
}

TEST_F(TransferBase, RowsAreSortedByNameAndCarryTheirIds)
{
    build(false);
    // Two items of one name stay two rows, told apart by id.
    EXPECT_EQ(texts(internal()), (QStringList{"Barley", "Barley", "Wheat"}));
    QStringList ids;
    for (int i = 0; i < internal()->count(); ++i)
        ids << internal()->item(i)->data(Qt::UserRole).toString();
    // Sorting by name fixes only Wheat's place at row 2. The order of the two Barley rows is left
    // open, so their ids are checked without regard to position.
    EXPECT_EQ(ids.mid(2), QStringList{"i3"});
    EXPECT_TRUE(ids.contains("i1") && ids.contains("i2"));
    EXPECT_EQ(internal()->currentRow(), -1);
    EXPECT_EQ(external()->currentRow(), -1);
}

TEST_F(TransferBase, TheListFollowsTheDestinationChoiceAlsoAfterRetranslation)
{
    build(true);
    SettingComboBox* choice = page->destinationChoice();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(page->externalHeader(), nullptr);
    ASSERT_EQ(choice->count(), 2);
    EXPECT_EQ(choice->itemText(0), "WiFi");
    EXPECT_EQ(choice->itemData(0).toInt(), 1);
    EXPECT_EQ(choice->itemText(1), "USB Storage");
    EXPECT_EQ(choice->itemData(1).toInt(), 0);
    // Built with WiFi current: the list must show the WiFi store, not the USB items it was
    // first filled with.
    EXPECT_TRUE(page->isWifiDestination());
    EXPECT_EQ(texts(external()), (QStringList{"Wifi Beans", "Wifi Rye"}));

    chooseUsb();
    EXPECT_FALSE(page->isWifiDestination());
    EXPECT_EQ(texts(external()), QStringList{"Usb Oats"});

    // A language or unit change rebuilds the choice with WiFi current: the list goes along.
    const int before = page->retranslations;
    // USB was chosen just before, so WiFi being current afterwards can only come from this event.
    // It is handled before sendEvent() returns.
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(page.get(), &change);
    EXPECT_GT(page->retranslations, before);
    EXPECT_TRUE(page->isWifiDestination());
    // Still two entries: the rebuild replaces the old ones and does not add to them.
    EXPECT_EQ(choice->count(), 2);
    EXPECT_EQ(texts(external()), (QStringList{"Wifi Beans", "Wifi Rye"}));

    // The rebuilt choice still drives the list.
    chooseUsb();
    EXPECT_EQ(texts(external()), QStringList{"Usb Oats"});
}

TEST_F(TransferBase, SelectingInOneListClearsTheOtherAndSetsTheButtons)
{
    build(false);
    selectRows(internal(), {0});
    EXPECT_EQ(buttons(), "011") << "drive present: right arrow and trash can";

    // setCurrentRow() also selects the row, so it works like a touch here.
    external()->setCurrentRow(0);
    EXPECT_EQ(buttons(), "100");
    EXPECT_TRUE(internal()->selectedItems().isEmpty());
    // Checked apart from the selection, because in Qt clearing a selection leaves the current row
    // as it was.
    EXPECT_EQ(internal()->currentRow(), -1);

    internal()->setCurrentRow(2);
    EXPECT_EQ(buttons(), "011");
    EXPECT_TRUE(external()->selectedItems().isEmpty());
}

// One run of the arrow test: the state at the build, the changes after it and the expected right
// arrow.
struct ArrowCase
{
    const char* name;
    bool wlanAtStart;
    bool chooseUsb;
    bool drivePresent;
    // The WLAN state at the time of the selection, which may differ from the one the page was
    // built with.
    bool wlanLater;
    bool rightArrow;
};

class RightArrow : public TransferBase, public ::testing::WithParamInterface<ArrowCase>
{
};

TEST_P(RightArrow, FollowsTheChosenDestination)
{
    const ArrowCase& c = GetParam();
    build(c.wlanAtStart);
    if (c.chooseUsb)
        chooseUsb();
    if (!c.drivePresent)
        fs::remove_all(TestEnv::usbRoot());
    // Flag and drive change before the selection, because the selection makes the page judge the
    // arrow and the test announces neither change.
    services.wlan = c.wlanLater;
    selectRows(internal(), {0});
    EXPECT_TRUE(page->deleteButton()->isEnabled());
    EXPECT_EQ(page->moveToExternalButton()->isEnabled(), c.rightArrow);
}

// What counts is the chosen store alone: WifiGone has a drive and still gets no arrow, while
// WifiWithoutDrive gets one.
INSTANTIATE_TEST_SUITE_P(
    Destinations, RightArrow,
    ::testing::Values(ArrowCase{"UsbWithDrive", false, false, true, false, true},
                      ArrowCase{"UsbWithoutDrive", false, false, false, false, false},
                      ArrowCase{"ChosenUsbWithoutDrive", true, true, false, true, false},
                      ArrowCase{"WifiWithoutDrive", true, false, false, true, true},
                      ArrowCase{"WifiGone", true, false, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransferBase, ChangingTheDestinationRefillsAndRejudgesTheRightArrow)
{
    build(true);
    fs::remove_all(TestEnv::usbRoot());
    selectRows(internal(), {1});
    EXPECT_TRUE(page->moveToExternalButton()->isEnabled());
    // No row is touched again: the change of destination alone turns the arrow off, and the trash
    // can staying on shows that the left selection survives.
    chooseUsb();
    EXPECT_FALSE(page->moveToExternalButton()->isEnabled());
    EXPECT_TRUE(page->deleteButton()->isEnabled());
}

TEST_F(TransferBase, DriveChangeClearsBothListsAndDisablesEveryButton)
{
    build(false);
    selectRows(internal(), {0, 1});
    ASSERT_EQ(buttons(), "011");
    // The lists are cleared even though the signal says true and the drive folder is still there.
    emit page->thumbDriveWatcher()->Changed(true);
    EXPECT_EQ(buttons(), "000");
    EXPECT_EQ(internal()->currentRow(), -1);
    EXPECT_EQ(external()->currentRow(), -1);
}

TEST_F(TransferBase, DeleteAsksForOneOrForTheSelection)
{
    build(false);
    emit page->deleteButton()->takeAction(0);
    EXPECT_TRUE(queries().isEmpty()) << "nothing selected: no question";

    internal()->setCurrentRow(2);
    emit page->deleteButton()->takeAction(0);
    EXPECT_EQ(questionText(), "Do you want to delete Wheat?");
    // The deletion hangs on the answer, not on the button: until then the question is only open.
    answer(1);
    EXPECT_EQ(page->internal.size(), 3) << "No deletes nothing";
    EXPECT_EQ(texts(internal()).size(), 3);

    // Rows 0 and 2 are one Barley and Wheat, so the other Barley must be what remains.
    selectRows(internal(), {0, 2});
    emit page->deleteButton()->takeAction(0);
    EXPECT_EQ(questionText(), "Do you want to delete the selected items?");
    answer(0);
    EXPECT_EQ(texts(internal()), QStringList{"Barley"});
    // The first remaining row is selected again.
    EXPECT_EQ(internal()->currentRow(), 0);
    EXPECT_EQ(selectedTexts(internal()), QStringList{"Barley"});
    EXPECT_EQ(buttons(), "011");

    emit page->deleteButton()->takeAction(0);
    answer(0);
    EXPECT_EQ(internal()->count(), 0);
    EXPECT_EQ(internal()->currentRow(), -1);
    EXPECT_FALSE(page->deleteButton()->isEnabled());
}

}  // namespace TransferBasePageTestFile
