// The machine settings pages: the way in, and the management of the internal profiles through
// the questions and the keyboard, each answer acting on the profile of the row current then.
#include "ManagePagesFixture.h"

#include "ConfigSettings/GpsSettings.h"
#include "Jobs/VehicleInfo.h"
#include "Jobs/VehicleManager.h"
#include "Widgets/KeyboardWidget.h"
#include "ShotDir.h"
#include "ToolsPages/ToolsViewManageVehicle.h"
#include "ToolsPages/ToolsViewManageVehicle_Data.h"
#include "ToolsPages/ToolsViewManageVehicle_MainPage.h"

#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>

#include <memory>

namespace ManageVehiclePageTestFile {

using namespace ToolsViewWidgets;
using ManageTest::dataDir;
using ManageTest::usbDir;

namespace
{
// A profile in internal folder Vehicle<folder>; its ID back.
QString makeProfile(int folder, const QString& name, double antennaHeight = 2.0)
{
    const QString path = dataDir() + QStringLiteral("/Vehicle%1").arg(folder);
    QDir().mkpath(path);
    VehicleInfoXml record;
    record.setVehicleName(name);
    record.setAntennaHeight(antennaHeight);
    QFile file(path + "/Vehicle.info");
    EXPECT_TRUE(record.write(&file));
    return record.id();
}

// The internal profiles as the manager lists them: name and ID, in folder order.
QList<std::pair<QString, QString>> profiles()
{
    QList<std::pair<QString, QString>> out;
    const auto& list = VehicleManager::manager().internalItemList();
    for (auto it = list.cbegin(); it != list.cend(); ++it)
        out << std::make_pair(it.value().vehicleName(), it.value().id());
    return out;
}

int profilesNamed(const QString& name)
{
    const auto all = profiles();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const auto& p) { return p.first == name; }));
}

class ManageVehicle : public ManageTest::Fixture
{
protected:
    void build()
    {
        start();
        area = std::make_unique<ToolsViewManageVehicle>(nullptr, nullptr);
        area->resize(Geometry::screenWidth(), Geometry::screenHeight());
        area->show();
        page = qobject_cast<ToolsViewManageVehicle_Data*>(area->getPage(area->pageCount() - 1));
        ASSERT_NE(page, nullptr);
        area->showPage(ToolsViewManageVehicle::ManagePage);
    }

    void TearDown() override
    {
        area.reset();
        ManageTest::Fixture::TearDown();
    }

    // Types into the keyboard and accepts as the Return key does.
    void type(const QString& text)
    {
        ASSERT_TRUE(page->keyboard()->isVisible());
        page->keyboard()->lineEdit()->setText(text);
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(page->keyboard(), &event);
        passes();
    }

    // Enabled state of Save, Load, New, Copy, Delete as one word of 0 and 1.
    QString enabled() const
    {
        QString out;
        for (QuenmarkPushButton* b :
             {page->saveButton(), page->loadButton(), page->newButton(), page->copyButton(), page->deleteButton()})
            out += b->isEnabled() ? '1' : '0';
        return out;
    }

    void jobRunning(bool running)
    {
        services.job = running;
        emit services.jobStateChanged(running);
    }

    std::unique_ptr<ToolsViewManageVehicle> area;
    ToolsViewManageVehicle_Data* page = nullptr;
};
} // namespace

TEST_F(ManageVehicle, MainPageLeadsToItsPages)
{
    build();
    area->resetStack(ToolsViewBase::RetreatThroughHistory);
    auto* main = qobject_cast<ToolsViewManageVehicle_MainPage*>(area->getPage(0));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->title(), "Machine Settings");
    EXPECT_EQ(main->transferButton()->text(), "Transfer");
    EXPECT_EQ(main->manageButton()->text(), "Manage");
    press(main->transferButton());
    EXPECT_EQ(area->currentIndex(), 1);
    EXPECT_EQ(area->getPage(1)->title(), "Transfer");
    area->retreatToPreviousPage();
    press(main->manageButton());
    EXPECT_EQ(area->pageStack()->currentWidget(), page);
    EXPECT_EQ(page->title(), "Manage");
}

// Save, Load, Copy and Delete need a selected profile; Load also a stopped job; New always works.
TEST_F(ManageVehicle, ButtonsFollowSelectionAndJob)
{
    build();
    EXPECT_EQ(enabled(), "00100"); // no profiles

    makeProfile(0, "Tractor");
    VehicleManager::manager().loadInternalItems();
    EXPECT_EQ(enabled(), "00100");
    jobRunning(true);
    select(page->listWidget(), "Tractor");
    EXPECT_EQ(enabled(), "10111");
    jobRunning(false);
    EXPECT_EQ(enabled(), "11111");
    jobRunning(true);
    EXPECT_EQ(enabled(), "10111");
}

TEST_F(ManageVehicle, ListIsSortedByNameAndCarriesTheIds)
{
    const QString zulu = makeProfile(0, "Zulu");
    const QString alpha = makeProfile(4, "Alpha");
    build();
    ASSERT_EQ(rows(page->listWidget()), (QStringList{"Alpha", "Zulu"}));
    EXPECT_EQ(page->listWidget()->item(0)->data(Qt::UserRole).toString(), alpha);
    EXPECT_EQ(page->listWidget()->item(1)->data(Qt::UserRole).toString(), zulu);
    EXPECT_EQ(page->listWidget()->currentRow(), -1);
}

// Save writes the live settings into the profile of the row, Load brings them back; "No" does
// nothing and the questions quote the profile's name.
TEST_F(ManageVehicle, SaveAndLoadGoThroughTheirQuestions)
{
    makeProfile(0, "Sprayer", 2.0);
    build();
    auto* height = ConfigSettings::Vehicle::antennaHeight();
    height->setValue(3.25F);

    select(page->listWidget(), "Sprayer");
    press(page->saveButton());
    EXPECT_EQ(overlays().value(0).section('|', 1), "Do you want to save the current settings to Sprayer?");
    answer(1); // No
    EXPECT_DOUBLE_EQ(VehicleManager::manager().internalItemList().value(0).antennaHeight(), 2.0);

    press(page->saveButton());
    answer(0); // Yes
    EXPECT_DOUBLE_EQ(VehicleManager::manager().internalItemList().value(0).antennaHeight(), 3.25);
    EXPECT_EQ(page->listWidget()->currentItem()->text(), "Sprayer"); // saving keeps the selection

    height->setValue(1.5F);
    press(page->loadButton());
    EXPECT_EQ(overlays().value(0).section('|', 1), "Do you want to load Sprayer into the current settings?");
    answer(0);
    EXPECT_FLOAT_EQ(height->value(), 3.25F);
}

// A job started while the load question was open must not get its settings changed.
TEST_F(ManageVehicle, LoadAnsweredAfterAJobStartedChangesNothing)
{
    makeProfile(0, "Sprayer", 2.0);
    build();
    ConfigSettings::Vehicle::antennaHeight()->setValue(3.0F);
    select(page->listWidget(), "Sprayer");
    press(page->loadButton());
    jobRunning(true);
    answer(0);
    EXPECT_FLOAT_EQ(ConfigSettings::Vehicle::antennaHeight()->value(), 3.0F);
}

TEST_F(ManageVehicle, DeleteRemovesTheProfileAndClearsTheSelection)
{
    makeProfile(0, "Old");
    const QString keep = makeProfile(1, "Keep");
    build();
    select(page->listWidget(), "Old");
    press(page->deleteButton());
    EXPECT_EQ(overlays().value(0).section('|', 1), "Do you want to delete Old?");
    answer(0);
    closeAll();
    EXPECT_FALSE(QDir(dataDir() + "/Vehicle0").exists());
    EXPECT_EQ(rows(page->listWidget()), QStringList{"Keep"});
    EXPECT_EQ(enabled(), "00100");
    EXPECT_EQ(page->listWidget()->item(0)->data(Qt::UserRole).toString(), keep);
}

// An answer that arrives after the list was rebuilt has no row to act on.
TEST_F(ManageVehicle, AnswerWithoutACurrentRowDoesNothing)
{
    makeProfile(0, "Sprayer");
    build();
    select(page->listWidget(), "Sprayer");
    press(page->deleteButton());
    VehicleManager::manager().loadInternalItems(); // rebuilt while the question is open
    answer(0);
    EXPECT_TRUE(QDir(dataDir() + "/Vehicle0").exists());
    EXPECT_EQ(profilesNamed("Sprayer"), 1);
}

// The name is trimmed, a blank one makes nothing, and an exact repeat asks first.
TEST_F(ManageVehicle, NewProfileNames)
{
    makeProfile(0, "Bravo");
    build();
    press(page->newButton());
    type("  Sprayer  ");
    EXPECT_EQ(profilesNamed("Sprayer"), 1);
    EXPECT_EQ(rows(page->listWidget()), (QStringList{"Bravo", "Sprayer"}));
    EXPECT_EQ(enabled(), "00100");

    press(page->newButton());
    type("   ");
    EXPECT_EQ(profiles().size(), 2);
    EXPECT_FALSE(page->keyboard()->isVisible());

    // Letter case makes another name.
    press(page->newButton());
    type("bravo");
    EXPECT_TRUE(overlays().isEmpty());
    EXPECT_EQ(profilesNamed("bravo"), 1);

    press(page->newButton());
    type("Bravo");
    EXPECT_EQ(overlays().value(0).section('|', 1),
              "Machine settings named Bravo already exist.  Do you want to create a duplicate?");
    answer(1);
    EXPECT_EQ(profilesNamed("Bravo"), 1);

    press(page->newButton());
    type("Bravo");
    answer(0);
    EXPECT_EQ(profilesNamed("Bravo"), 2);
    const auto all = profiles();
    QStringList ids;
    for (const auto& p : all)
        if (p.first == "Bravo")
            ids << p.second;
    EXPECT_NE(ids.value(0), ids.value(1));
}

// A copy takes any name without asking; the keyboard hands the name only to the action that
// opened it last.
TEST_F(ManageVehicle, CopyNeverAsksAndTheKeyboardServesOneActionAtATime)
{
    const QString source = makeProfile(0, "Combine", 1.75);
    build();
    press(page->newButton());
    page->keyboard()->hide();
    select(page->listWidget(), "Combine");
    press(page->copyButton());
    EXPECT_EQ(page->keyboard()->lineEdit()->text(), QString());
    type("Combine");
    EXPECT_TRUE(overlays().isEmpty());
    ASSERT_EQ(profilesNamed("Combine"), 2);
    EXPECT_EQ(profiles().size(), 2); // the copy only, no new profile from the live settings
    const auto copy = VehicleManager::manager().internalItemList().value(1);
    EXPECT_NE(copy.id(), source);
    EXPECT_DOUBLE_EQ(copy.antennaHeight(), 1.75);
    EXPECT_EQ(enabled(), "00100");
}

class ManageVehicleShots : public ManageVehicle,
                           public ::testing::WithParamInterface<std::pair<const char*, Geometry::DisplayTypes>>
{
};

TEST_P(ManageVehicleShots, PagesFitTheScreen)
{
    makeProfile(0, "Sprayer 24 m");
    makeProfile(1, "Spreader");
    const auto tab = dataTab(GetParam().second);
    press(tab->dataMenu()->vehicleButton());
    ToolsViewBase* vehicle = tab->dataMenu()->vehicleArea();
    for (int index = 0; index < vehicle->pageCount(); ++index)
    {
        vehicle->pageStack()->setCurrentIndex(index);
        EXPECT_TRUE(shoot(tab.get(), QStringLiteral("ManageVehicle_%1_%2").arg(index).arg(GetParam().first)));
        for (auto* b : vehicle->getPage(index)->findChildren<QuenmarkPushButton*>())
        {
            if (!b->isVisible() || b->text().isEmpty())
                continue;
            EXPECT_TRUE(tab->rect().contains(QRect(b->mapTo(tab.get(), QPoint(0, 0)), b->size())))
                << b->text().toStdString();
            EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), b->width()) << b->text().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, ManageVehicleShots,
                         ::testing::Values(std::make_pair("qvga", Geometry::QVGA),
                                           std::make_pair("svga", Geometry::SVGA)),
                         [](const auto& info) { return std::string(info.param.first); });

}  // namespace ManageVehiclePageTestFile
