// The about page: the console's lines, one block per module that answers on the simulated bus in
// the fixed order and form (the boom section module without a protocol version), the incompatible
// mark, and the saved version files on the USB drive.
#include "ToolsPagesFixture.h"

#include "ConsoleAreaShots.h"

#include "ConfigSettings/ConsoleSettings.h"
#include "HardwareQt/AutoSteerProvider.h"
#include "HardwareQt/CameraSelector.h"
#include "HardwareQt/OrmskerryHandler.h"
#include "HardwareQt/PvaProvider.h"
#include "HardwareQt/VorraProvider.h"
#include "Widgets/QuenmarkPushButton.h"
#include "TestEnv.h"
#include "Tools/SvClock.h"
#include "ToolsPages/ToolsViewConsoleAbout_MainPage.h"
#include "boardsim/SimBoard.h"
#include "simmodules/SimIoModule.h"
#include "simmodules/SimSectionModule.h"
#include "simmodules/SimSteeringController.h"
#include "simmodules/SimVideoSelector.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>

namespace AboutPageTestFile {

using ToolsViewWidgets::ToolsViewConsoleAbout_MainPage;

namespace
{
QString usb()
{
    return QString::fromStdString(TestEnv::usbRoot());
}

// A file that cannot be opened reads as empty, so a missing file shows up in a test as a failed
// comparison.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The tests call start(), probe() and build() themselves because their order matters: a page built
// before the probes have ended shows no modules until it is opened again.
class About : public ToolsTest::Fixture
{
protected:
    // Makes the providers and waits until each has reported its first probe.
    void probe()
    {
        std::vector<VaxmorModuleInterface_Qt*> providers = {
            VaxmorModules::pvaProvider(), VaxmorModules::autoSteer(), VaxmorModules::ormskerryHandler(),
            VaxmorModules::cameraSelector(), VaxmorModules::vorraProvider()};
        // The page finds its modules through the services, so the list has to be filled before a
        // page is shown.
        services.modules = {providers[0], providers[1], providers[2], providers[3], providers[4]};
        // A spy counts only what is emitted after it was made, so all of them are in place before
        // the loop below runs any events. They are held by pointer because a QSignalSpy cannot be
        // copied or moved into a vector.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (VaxmorModuleInterface_Qt* p : providers)
            spies.push_back(std::make_unique<QSignalSpy>(p, &VaxmorModuleInterface_Qt::probeFinished));
        const bool done = TestEnv::bEventually(
            [&]
            {
                // The probe results arrive through the event loop, so each poll runs it for at
                // most 10 ms before the spies are looked at. A single spy still at zero keeps the
                // wait going.
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                for (const auto& s : spies)
                    if (s->count() == 0)
                        return false;
                return true;
            });
        ASSERT_TRUE(done);
    }
    void build()
    {
        page = std::make_unique<ToolsViewConsoleAbout_MainPage>(nullptr);
        page->show();
    }
    QString modules() const { return page->moduleLabel()->text(); }

    // Declared before the page, so it is destroyed after it.
    BoardSim::CSimBoard board; // the bus the modules answer on
    std::unique_ptr<ToolsViewConsoleAbout_MainPage> page;
};
} // namespace

TEST_F(About, WithoutModulesTheConsoleAloneIsShownAndSavedFilesAreNumbered)
{
    // The saved file carries the time, so the clock is held still: 1700000000 seconds is
    // 2023-11-14T22:13:20 in UTC, the text expected in the files below.
    SvClock::ScopedFakeClock clock;
    clock.setWall({1700000000, 0});
    start();
    probe();
    build();
    EXPECT_EQ(page->consoleLabel()->text(), "Velkanor QVGA\r\nDevelopment version");
    EXPECT_EQ(modules(), "");
    EXPECT_EQ(page->saveButton()->text(), "Save");
    ASSERT_TRUE(page->saveButton()->isEnabled());

    // An earlier file is kept: the second and third save go to about(2).txt and about(3).txt. With
    // the clock standing still and no modules, all three hold the same text, an empty module part,
    // a line break and the time.
    for (int i = 0; i < 3; ++i)
        emit page->saveButton()->takeAction(0);
    for (const char* name : {"about.txt", "about(2).txt", "about(3).txt"})
        EXPECT_EQ(readAll(usb() + "/" + name), "\r\n2023-11-14T22:13:20") << name;
    // One notice for each of the three saves.
    EXPECT_EQ(services.shown, QStringList(3, "notice||Saved version information to USB drive."));
}

TEST_F(About, DemoModeIsNamedFirstOnTheNextOpening)
{
    start();
    probe();
    build();
    // The setting changes while the page is open; the test then hides and shows the page, since
    // the text is only expected to be current after an opening.
    ConfigSettings::Misc::demoModeEnabled()->setValue(true);
    page->hide();
    page->show();
    EXPECT_TRUE(page->consoleLabel()->text().startsWith("Demonstration Mode!\r\nVelkanor QVGA\r\n"));
}

TEST_F(About, EveryModuleOnTheBusGetsItsBlockInTheFixedOrder)
{
    // The simulators are made in another order than the blocks appear in, which shows that the
    // order does not come from the bus. Four of them face five providers, and the provider without
    // an answer gets no block.
    SimModules::CSimVideoSelector selector(board.folder());
    SimModules::CSimIoModule io(board.folder());
    SimModules::CSimSteeringController steering(board.folder());
    SimModules::CSimSectionModule sections(board.folder(), 180);
    start();
    // Set here by hand because the page opens before probe(), which would otherwise fill the list.
    // The providers exist at this point but have not reported.
    services.modules = {VaxmorModules::pvaProvider(), VaxmorModules::autoSteer(), VaxmorModules::ormskerryHandler(),
                        VaxmorModules::cameraSelector(), VaxmorModules::vorraProvider()};
    build(); // opened before the probes end: nothing yet
    EXPECT_EQ(modules(), "");
    probe();
    page->hide();
    page->show(); // opened again: the modules are there without any other step

    // Each block begins with its own line break, so the text starts with an empty line. The
    // section module's line ends after the application version, while the others add "Pro:".
    const QString expected = "\r\n(SDM) Section Driver Module\r\n  App: v3.00b\r\n"
                             "\r\n(SCM/TGM) Steering Control Module/Tilt Gyro Module\r\n  App: v2.05b, Pro: v1.10\r\n"
                             "\r\n(VSM) Video Selector Module\r\n  App: v2.05c, Pro: v1.10\r\n"
                             "\r\n(IOM) Input Output Module\r\n  App: v1.05b, Pro: v1.0\r\n";
    EXPECT_EQ(modules(), expected);
    EXPECT_FALSE(modules().contains("Incompatible"));

    emit page->saveButton()->takeAction(0);
    // Only the start is compared, because the time that follows the module text is not fixed in
    // this test.
    const QByteArray saved = readAll(usb() + "/about.txt");
    EXPECT_TRUE(saved.startsWith(expected.toLatin1() + "\r\n")) << saved.toStdString();
}

TEST_F(About, UnsupportedSteeringControllerIsMarked)
{
    SimModules::CSimSteeringController::SFaults faults;
    // Only the major protocol number differs from the usual simulator: v1.10 becomes v2.10, and
    // the application version stays v2.05b.
    faults.protocolMajor = 2;
    SimModules::CSimSteeringController steering(board.folder(), 208, faults);
    start();
    probe();
    build();
    // Name and description are taken from the module itself, so this test checks the form of the
    // block and the place of the mark, right after the protocol version.
    ModuleInfo* first = VaxmorModules::autoSteer()->moduleInfo();
    EXPECT_EQ(modules(), QStringLiteral("\r\n(%1) %2\r\n  App: v2.05b, Pro: v2.10, Incompatible Device!\r\n")
                             .arg(QString::fromStdString(first->name()), QString::fromStdString(first->description())));
}

TEST_F(About, SaveFollowsTheDriveAndAFailedSaveIsReported)
{
    start();
    probe();
    build();
    EXPECT_TRUE(page->saveButton()->isEnabled());
    // The watcher's signal is sent by hand while the folder stays in place, so the button is seen
    // to follow the signal alone.
    emit page->usbWatcher()->Changed(false);
    EXPECT_FALSE(page->saveButton()->isEnabled());
    emit page->usbWatcher()->Changed(true);
    EXPECT_TRUE(page->saveButton()->isEnabled());

    // A name that cannot be written as a file.
    ASSERT_TRUE(QDir().mkpath(usb() + "/about.txt"));
    // A folder now holds the file's name, and the save has to end in the error message.
    emit page->saveButton()->takeAction(0);
    EXPECT_EQ(services.shown, QStringList{"error|Failed to save version information."});

    // A drive that fills up while the file is written: reported, and no partial file left.
    ASSERT_TRUE(QDir(usb() + "/about.txt").removeRecursively());
    // Opening /dev/full works but writing to it fails as on a full disk, so the failure comes
    // after the file is open. The step is left out on systems without that device.
    if (QFileInfo("/dev/full").exists())
    {
        ASSERT_TRUE(QFile::link("/dev/full", usb() + "/about.txt"));
        emit page->saveButton()->takeAction(0);
        EXPECT_EQ(services.shown.size(), 2);
        EXPECT_EQ(services.shown.last(), "error|Failed to save version information.");
        // isSymLink() looks at the link and not at its target, so false means that the entry
        // itself is gone from the drive.
        EXPECT_FALSE(QFileInfo(usb() + "/about.txt").isSymLink());
    }

    // No drive when the page is made: Save is off from the start.
    ASSERT_TRUE(QDir(usb()).removeRecursively());
    // A second page is needed because this checks the state read at construction, not a later
    // change signal.
    ToolsViewConsoleAbout_MainPage without(nullptr);
    EXPECT_FALSE(without.saveButton()->isEnabled());
}

namespace
{
// Adds nothing to its base; its own type gives these cases their own suite name.
class AboutShots : public ConsoleShots::AreaShot
{
};
} // namespace

TEST_P(AboutShots, PageFitsItsScreen)
{
    // The list holds what was found wrong on the page, so an empty one passes and the entries
    // become the failure message.
    const QStringList found = shoot("about", &ToolsViewWidgets::ToolsViewConsole::aboutButton);
    EXPECT_TRUE(found.isEmpty()) << found.join("; ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Displays, AboutShots, ConsoleShots::displays(), ConsoleShots::caseName);

}  // namespace AboutPageTestFile
