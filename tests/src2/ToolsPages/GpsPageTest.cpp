// The GPS configuration page: the two PRN choices against the 39 PRN settings, the receiver
// restart after a PRN change, the GLONASS type that only one receiver offers, and the job lock.
#include "ToolsPagesFixture.h"

#include "ConfigSettings/ConfigSettings.h"
#include "ConfigSettings/GpsSettings.h"
#include "QtConfig/SettingsManager.h"
#include "Widgets/CFormWidget.h"
#include "Widgets/CPopupQuery.h"
#include "Widgets/CWaitMessage.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/CommandRunner.h"
#include "ToolsPages/ToolsViewConfigGps.h"
#include "ToolsPages/ToolsViewConfigGps_MainPage.h"
#include "ToolsPages/ToolsViewConfigGps_ProgramGps.h"

#include <QFile>
#include <QRegularExpression>

namespace GpsPageTestFile {

using namespace ToolsViewWidgets;
using Argv = std::vector<std::string>;

namespace
{
// Records each run together with the settings file as it was at that moment.
class FileCheckingRunner : public ICommandRunner
{
public:
    // Adds one entry to each of the three lists on every run, with an empty text when the file
    // can't be read or no wait message is up. The same index therefore describes the same run in
    // all of them. Returning 0 reports success to the page.
    int iRun(const Argv& argv) override
    {
        calls.push_back(argv);
        QFile file(ConfigSettings::manager()->fileName());
        files << (file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString());
        auto* wait = qobject_cast<CWaitMessage*>(COverlayManager::pclGetInstance()->pclGetCurrent());
        waits << (wait ? wait->pclGetForm()->text() : QString());
        return 0;
    }
    std::vector<Argv> calls;
    QStringList files;
    QStringList waits; // the wait message on show while each ran
};

// The exact argument list expected for a receiver restart; tests compare whole lists of runs, so
// an extra or changed argument fails them.
const Argv kRestart{"/etc/init.d/S96-tovrin", "restart"};

// Shows the page alone with a recording runner in place of real commands, so a PRN change can be
// checked by the settings it leaves and the restarts it asks for.
class Gps : public ToolsTest::Fixture
{
protected:
    void SetUp() override { setCommandRunner(&runner); }
    void TearDown() override
    {
        // The page goes while the runner is still installed, so a command run during its
        // destruction would still be recorded and not reach a removed runner.
        page.reset();
        setCommandRunner(nullptr);
        Fixture::TearDown();
    }
    void build()
    {
        start();
        page = std::make_unique<ToolsViewConfigGps_MainPage>(nullptr);
        page->show();
    }
    static void pick(QComboBox* combo, const QString& text)
    {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
    }
    // Lists the enabled PRNs in ascending order whatever order they were chosen in; expected lists
    // must be sorted the same way.
    static QList<int> enabledPrns()
    {
        QList<int> out;
        for (int prn = 120; prn <= 158; ++prn)
            if (ConfigSettings::GPS::enablePrn(prn)->value())
                out << prn;
        return out;
    }
    // Writes the settings directly, past the page, and turns off each PRN that isn't in the list.
    // The page's combos are brought in line by retranslate().
    static void setPrns(const QList<int>& prns)
    {
        for (int prn = 120; prn <= 158; ++prn)
            ConfigSettings::GPS::enablePrn(prn)->setValue(prns.contains(prn));
    }
    // A language change makes the page refill its combos from the settings. sendEvent delivers it
    // at once, so the result can be checked on the next line.
    void retranslate()
    {
        QEvent change(QEvent::LanguageChange);
        QApplication::sendEvent(page.get(), &change);
    }
    static QStringList items(QComboBox* combo)
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }

    FileCheckingRunner runner;
    std::unique_ptr<ToolsViewConfigGps_MainPage> page;
};
} // namespace

TEST_F(Gps, PrnChoicesRewriteAllPrnSettingsAndRestartTheReceiver)
{
    build();
    EXPECT_EQ(page->prn1Combo()->currentText(), "Automatic");
    EXPECT_EQ(page->prn2Combo()->currentText(), "None");
    EXPECT_FALSE(page->prn2Combo()->isVisible());
    // "Automatic" and the 39 PRNs from 120 to 158 make 40 rows. Row n holds PRN 119 + n, so row 39
    // is 158.
    EXPECT_EQ(page->prn1Combo()->count(), 40);
    EXPECT_EQ(page->prn1Combo()->itemText(39), "158");

    // Leaving "Automatic" turns off all PRNs but the chosen one, and only then does the second
    // combo appear.
    pick(page->prn1Combo(), "133");
    EXPECT_EQ(enabledPrns(), QList<int>{133});
    EXPECT_TRUE(page->prn2Combo()->isVisible());
    ASSERT_EQ(runner.calls, std::vector<Argv>{kRestart});
    // The service reads the file: it must hold the choice when the restart runs.
    EXPECT_TRUE(runner.files.at(0).contains("enablePrn133=true")) << runner.files.at(0).toStdString();
    EXPECT_TRUE(runner.files.at(0).contains("enablePrn120=false"));
    EXPECT_EQ(runner.waits.at(0), "Initializing GPS receiver, please wait...");
    EXPECT_EQ(COverlayManager::pclGetInstance()->pclGetCurrent(), nullptr); // gone once done

    pick(page->prn2Combo(), "122");
    EXPECT_EQ(enabledPrns(), (QList<int>{122, 133}));
    // "Automatic" is stored as all 39 PRNs enabled, so the alternate 122 has no meaning of its own
    // any more and its combo hides.
    pick(page->prn1Combo(), "Automatic");
    EXPECT_EQ(enabledPrns().size(), 39);
    EXPECT_FALSE(page->prn2Combo()->isVisible());
    // One restart for each of the three picks: 133, 122 and "Automatic". Index 2 below is the last
    // of them.
    EXPECT_EQ(runner.calls.size(), 3u);
    EXPECT_FALSE(runner.files.at(2).contains(QRegularExpression("enablePrn\\d+=false")));
    // The hide finds nothing pending.
    page->hide();
    EXPECT_EQ(runner.calls.size(), 3u);
}

TEST_F(Gps, ChoicesAreDerivedFromTheSettingsWithoutWriting)
{
    build();
    pick(page->prn1Combo(), "135");
    pick(page->prn2Combo(), "122");
    EXPECT_EQ(enabledPrns(), (QList<int>{122, 135}));
    retranslate();
    // The settings hold which PRNs are on but not which was chosen first. After a refill the lower
    // number takes the first combo, so 135 and 122 change places.
    EXPECT_EQ(page->prn1Combo()->currentText(), "122");
    EXPECT_EQ(page->prn2Combo()->currentText(), "135");

    struct Case
    {
        QList<int> prns;
        const char* prn;
        const char* alternate;
    };
    // No PRN at all reads as "Automatic", a single one leaves the alternate at "None", and of
    // three the two lowest are shown: 158, 121, 130 gives 121 and 130.
    const Case cases[] = {
        {{}, "Automatic", "None"},
        {{140}, "140", "None"},
        {{158, 121, 130}, "121", "130"},
    };
    const size_t runsBefore = runner.calls.size();
    for (const Case& c : cases)
    {
        setPrns(c.prns);
        retranslate();
        EXPECT_EQ(page->prn1Combo()->currentText(), c.prn);
        EXPECT_EQ(page->prn2Combo()->currentText(), c.alternate);
        // The settings must still hold exactly what was put in, including the third PRN that
        // neither combo can show.
        EXPECT_EQ(enabledPrns(), [&] { auto s = c.prns; std::sort(s.begin(), s.end()); return s; }());
    }
    // Refilling wrote nothing and restarted nothing.
    EXPECT_EQ(runner.calls.size(), runsBefore);
    EXPECT_EQ(services.tones, 0);
    // A change of either combo rewrites all 39: the third PRN goes.
    pick(page->prn2Combo(), "131");
    EXPECT_EQ(enabledPrns(), (QList<int>{121, 131}));
}

TEST_F(Gps, GlonassIsOfferedOnlyByItsReceiver)
{
    // The receiver type and the requirement are set before build(), so the page already finds them
    // when it first fills the type list.
    services.receiverType = 7;
    ConfigSettings::GPS::requirement()->setValue(LibPlatform::GPS::GpsPlusGlonass);
    build();
    EXPECT_EQ(items(page->gpsTypeCombo()), (QStringList{"GPS only", "GPS + GLONASS", "GPS/DGPS", "DGPS only"}));
    EXPECT_EQ(page->gpsTypeCombo()->currentText(), "GPS + GLONASS");
    EXPECT_FALSE(page->prn1Combo()->isVisible());
    EXPECT_FALSE(page->prn2Combo()->isVisible());

    // Another receiver within a check: the type has no item left and the PRN row comes back.
    services.receiverType = 3;
    // Runs the check by name instead of waiting for the ten-second timer. The name is resolved at
    // run time, so a renamed slot fails here and not when compiling.
    ASSERT_TRUE(QMetaObject::invokeMethod(page.get(), "checkReceiver"));
    EXPECT_EQ(items(page->gpsTypeCombo()), (QStringList{"GPS only", "GPS/DGPS", "DGPS only"}));
    // With no matching item the combo shows nothing, but the stored requirement must stay:
    // refilling the list is not a choice by the operator.
    EXPECT_EQ(page->gpsTypeCombo()->currentIndex(), -1);
    EXPECT_EQ(ConfigSettings::GPS::requirement()->value(), LibPlatform::GPS::GpsPlusGlonass);
    EXPECT_TRUE(page->prn1Combo()->isVisible());
    EXPECT_FALSE(page->prn2Combo()->isVisible());
    EXPECT_EQ(page->receiverCheckTimer()->interval(), 10000);
    EXPECT_TRUE(page->receiverCheckTimer()->isActive());

    // Choosing a type writes it and sounds; the restart is the setting controller's.
    pick(page->gpsTypeCombo(), "DGPS only");
    EXPECT_EQ(ConfigSettings::GPS::requirement()->value(), LibPlatform::GPS::GpsDiffOnly);
    pick(page->gpsPortCombo(), "External");
    EXPECT_EQ(ConfigSettings::GPS::port()->value(), LibPlatform::GPS::External);
    // One tone for the type and one for the port; the refill caused by the receiver check made
    // none.
    EXPECT_EQ(services.tones, 2);
    EXPECT_TRUE(runner.calls.empty());
}

TEST_F(Gps, JobLocksTheChoicesAndStatusStillShows)
{
    services.gpsStatus = "GGA Rate: 5 Hz\nHDOP: 0.9";
    build();
    // The page follows the signal, so the lock must take effect on a page that is already open.
    emit services.jobStateChanged(true);
    for (QWidget* w : std::initializer_list<QWidget*>{page->gpsTypeCombo(), page->gpsPortCombo(), page->prn1Combo(),
                                                     page->prn2Combo(), page->startButton()})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(page->viewStatusButton()->isEnabled());
    // Viewing the status changes nothing, so it stays available during a job; the pop-up must
    // carry the status text unchanged, line break included.
    emit page->viewStatusButton()->takeAction(0);
    auto* query = qobject_cast<CPopupQuery*>(COverlayManager::pclGetInstance()->pclGetCurrent());
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->pclGetForm()->text(), "GGA Rate: 5 Hz\nHDOP: 0.9");
    emit services.jobStateChanged(false);
    EXPECT_TRUE(page->startButton()->isEnabled());

    // Pressing the label brings up its help, recorded by the services as kind, title and text
    // joined by bars.
    emit page->prn2Label()->takeAction(0);
    ASSERT_EQ(services.shown.size(), 1);
    EXPECT_EQ(services.shown.first(),
              "info|PRN|Select the alternate SBAS PRN that will provide GNSS differential correction data.");
}

TEST_F(Gps, StartOpensTheReceiverTerminal)
{
    // Needs the whole area and not just the main page, because the button's effect is a page
    // change. The new page is recognised by its type, so its index may change freely.
    start();
    ToolsViewConfigGps area(nullptr, nullptr);
    area.show();
    auto* main = qobject_cast<ToolsViewConfigGps_MainPage*>(area.getPage(0));
    ASSERT_NE(main, nullptr);
    emit main->startButton()->takeAction(0);
    EXPECT_NE(qobject_cast<ToolsViewConfigGps_ProgramGps*>(area.getPage(area.currentIndex())), nullptr);
}

}  // namespace GpsPageTestFile
