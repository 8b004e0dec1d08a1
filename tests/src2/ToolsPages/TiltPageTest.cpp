// The tilt correction page: the enable choice, the rule for the Field Level button and the query
// buttons, and the two confirmed level steps on the log and on the bus.
#include "ToolsPagesFixture.h"

#include "ConfigSettings/AutoSteerSettings.h"
#include "HardwareQt/AutoSteerProvider.h"
#include "Widgets/CFormWidget.h"
#include "Widgets/CPopupMessage.h"
#include "Widgets/CPopupQuery.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Widgets/SettingWidgets.h"
#include "TestEnv.h"
#include "ToolsPages/ToolsViewConfigTilt.h"
#include "ToolsPages/ToolsViewConfigTilt_MainPage.h"
#include "boardsim/SimBoard.h"
#include "simmodules/SimSteeringController.h"

#include <QSignalSpy>

namespace TiltPageTestFile {

using namespace ToolsViewWidgets;

namespace
{
// Works the tilt correction page as an operator would: choose the enable setting, press Field
// Level and answer the two queries that follow. Most tests observe the result in services, which
// records tones, messages and level steps and also says whether levelling is allowed.
// overlayTexts() shows what is on the screen or waiting behind it. The last test replaces these
// records with a simulated steering controller and reads the commands that arrive there.
class Tilt : public ToolsTest::Fixture
{
protected:
    void build()
    {
        // The bus test calls start() itself, after its simulated module exists, so the application
        // must not be started a second time here.
        if (!app)
            start();
        page = std::make_unique<ToolsViewConfigTilt_MainPage>(nullptr);
        page->show();
    }
    void choose(const QString& text)
    {
        SettingComboBox* combo = page->enableComboBox();
        // An unknown text gives index -1, which clears the combo box instead of choosing an entry.
        combo->setCurrentIndex(combo->findText(text));
    }
    // Releases a button of a query, as the operator's finger does.
    static void answer(CPopupQuery* query, int index)
    {
        // A failed ASSERT leaves this helper but not the test that called it; here it keeps a
        // missing query from being used.
        ASSERT_NE(query, nullptr);
        QuenmarkPushButton* button = query->pclGetForm()->pclGetButton(index);
        emit button->Released(button->iId());
        // Work queued by the release is handled before returning, so the caller can look at the
        // next query straight away.
        QApplication::processEvents();
    }
    static bool okEnabled(CPopupQuery* query) { return query->pclGetForm()->pclGetButton(0)->isEnabled(); }
    // The texts of every message and query now waiting or on show.
    static QStringList overlayTexts()
    {
        QStringList out;
        COverlayManager* m = COverlayManager::pclGetInstance();
        QList<COverlayInterface*> all = m->pending();
        // The overlay on show is put before the waiting ones, so first() in the tests means the
        // one the operator sees.
        if (m->pclGetCurrent())
            all.prepend(m->pclGetCurrent());
        for (COverlayInterface* o : all)
        {
            // Queries and messages are separate classes with their own forms; other kinds of
            // overlay are left out of the list.
            if (auto* q = qobject_cast<CPopupQuery*>(o))
                out << q->pclGetForm()->text();
            else if (auto* p = qobject_cast<CPopupMessage*>(o))
                out << p->pclGetForm()->text();
        }
        return out;
    }

    std::unique_ptr<ToolsViewConfigTilt_MainPage> page;
};
} // namespace

TEST_F(Tilt, EnableChoiceAndStatusBitRuleTheFieldLevelButton)
{
    build();
    EXPECT_EQ(page->enableComboBox()->currentText(), "Disabled");
    EXPECT_FALSE(page->fieldLevelButton()->isEnabled());
    EXPECT_EQ(page->fieldLevelButton()->text(), "Field Level");
    EXPECT_EQ(page->title(), "Tilt Correction");

    choose("Enabled");
    EXPECT_TRUE(ConfigSettings::TiltCorrection::enable()->value());
    // One choice gives one tone. The count is checked again below to show that refilling the page
    // adds none.
    EXPECT_EQ(services.tones, 1);
    EXPECT_TRUE(page->fieldLevelButton()->isEnabled());

    // Bit 12 set: the button follows at the next status report.
    services.levelAllowed = false;
    // The mask sent is the same empty one in both reports. What changes the button is
    // services.levelAllowed; the signal just makes the page look at it again.
    emit services.autoSteerStatusChanged(CantrelProtocol::ULStatusMask{});
    EXPECT_FALSE(page->fieldLevelButton()->isEnabled());
    services.levelAllowed = true;
    emit services.autoSteerStatusChanged(CantrelProtocol::ULStatusMask{});
    EXPECT_TRUE(page->fieldLevelButton()->isEnabled());

    // A change made elsewhere shows only after the page is filled again.
    ConfigSettings::TiltCorrection::enable()->setValue(false);
    EXPECT_EQ(page->enableComboBox()->currentText(), "Enabled");
    // Sending a language change is the way to have the page refilled here. sendEvent() delivers it
    // at once, so the next line already sees the result.
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(page.get(), &change);
    EXPECT_EQ(page->enableComboBox()->currentText(), "Disabled");
    EXPECT_EQ(services.tones, 1);

    emit page->enableHelpButton()->takeAction(0);
    ASSERT_EQ(services.shown.size(), 1);
    EXPECT_TRUE(services.shown.first().startsWith("info|Tilt Correction|When a Steering Control Module"));
}

TEST_F(Tilt, TwoConfirmedStepsAreLoggedSentAndReported)
{
    ConfigSettings::TiltCorrection::enable()->setValue(true);
    build();
    // The capture covers both steps and must be ended with GetCapturedStdout() before another can
    // begin.
    testing::internal::CaptureStdout();
    emit page->fieldLevelButton()->takeAction(0);
    ASSERT_NE(page->step1Query(), nullptr);
    EXPECT_TRUE(overlayTexts().first().startsWith("Level Tilt Position One\n\nPosition the vehicle"));
    EXPECT_EQ(page->step1Query()->pclGetForm()->pclGetButton(0)->text(), "OK");
    EXPECT_EQ(page->step1Query()->pclGetForm()->pclGetButton(1)->text(), "Cancel");
    // Opening the first query sends nothing; step 1 goes out when OK is released.
    EXPECT_TRUE(services.tiltSteps.isEmpty());

    answer(page->step1Query(), 0);
    EXPECT_EQ(services.tiltSteps, QList<int>{1});
    // The second query is made by the first one's OK, so it can be checked and answered directly
    // afterwards.
    ASSERT_NE(page->step2Query(), nullptr);
    EXPECT_TRUE(overlayTexts().first().startsWith("Level Tilt Position Two\n\nTurn the vehicle 180 degrees"));
    answer(page->step2Query(), 0);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(services.tiltSteps, (QList<int>{1, 2}));
    EXPECT_NE(log.find("$DUDO,DBG,Set level step 1\n"), std::string::npos) << log;
    EXPECT_NE(log.find("$DUDO,DBG,Set level step 2\n"), std::string::npos) << log;
    // The closing message may stand behind other overlays, so the whole list is searched and not
    // just its first entry.
    EXPECT_TRUE(overlayTexts().contains("Tilt Calibration Completed")) << overlayTexts().join('|').toStdString();
}

TEST_F(Tilt, CancelEndsTheCalibrationAndOkFollowsTheRule)
{
    ConfigSettings::TiltCorrection::enable()->setValue(true);
    build();
    testing::internal::CaptureStdout();
    emit page->fieldLevelButton()->takeAction(0);
    answer(page->step1Query(), 1);
    EXPECT_TRUE(services.tiltSteps.isEmpty());
    // Cancel at position one stops before the second query is even made, and no step has been
    // sent.
    EXPECT_EQ(page->step2Query(), nullptr);

    // A cancelled run leaves nothing behind that blocks a new one; this second run gets as far as
    // position two.
    emit page->fieldLevelButton()->takeAction(0);
    answer(page->step1Query(), 0);
    // Bit 12 set while position two is asked: OK waits, Cancel still ends it.
    services.levelAllowed = false;
    emit services.autoSteerStatusChanged(CantrelProtocol::ULStatusMask{});
    EXPECT_FALSE(okEnabled(page->step2Query()));
    EXPECT_FALSE(okEnabled(page->step1Query())); // closed queries follow too
    EXPECT_TRUE(page->step2Query()->pclGetForm()->pclGetButton(1)->isEnabled());
    services.levelAllowed = true;
    emit services.autoSteerStatusChanged(CantrelProtocol::ULStatusMask{});
    EXPECT_TRUE(okEnabled(page->step2Query()));
    answer(page->step2Query(), 1);
    const std::string log = testing::internal::GetCapturedStdout();
    // Cancel at position two does not take back step 1, which was sent when the first query was
    // confirmed. Step 2 is neither sent nor logged.
    EXPECT_EQ(services.tiltSteps, QList<int>{1});
    EXPECT_EQ(log.find("Set level step 2"), std::string::npos);
    EXPECT_FALSE(overlayTexts().contains("Tilt Calibration Completed"));
}

// The level steps reach the steering controller on the simulated bus, each twice.
TEST_F(Tilt, LevelStepsGoToTheSteeringControllerTwice)
{
    // The board comes first because the module works in its folder, and both exist before start(),
    // so the module is there when the application begins to look for it.
    BoardSim::CSimBoard board;
    SimModules::CSimSteeringController module(board.folder());
    start();
    services.realAutoSteer = true;
    VaxmorModules::AutoSteerProvider* provider = VaxmorModules::autoSteer();
    QSignalSpy probes(provider, &VaxmorModuleInterface_Qt::probeFinished);
    // Handles Qt events for up to 10 ms at every try. Waiting without this would stall the signals
    // and timers that the awaited result depends on.
    const auto loopUntil = [](const std::function<bool()>& done)
    {
        return TestEnv::bEventually(
            [&]
            {
                QApplication::processEvents(QEventLoop::AllEvents, 10);
                return done();
            });
    };
    // The level steps wait for a finished probe, so that the controller has been looked for before
    // anything is sent to it.
    ASSERT_TRUE(loopUntil([&] { return probes.count() >= 1; }));
    ConfigSettings::TiltCorrection::enable()->setValue(true);
    build();
    emit page->fieldLevelButton()->takeAction(0);
    answer(page->step1Query(), 0);
    answer(page->step2Query(), 0);
    // Keeps the commands whose first byte is 81, in order of arrival. Other traffic to the module
    // is ignored, and empty commands are skipped before their first byte is read.
    const auto levels = [&]
    {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& c : module.commands())
            if (!c.empty() && c[0] == 81)
                out.push_back(c);
        return out;
    };
    // Two steps sent twice make four commands, so the wait ends at the fourth.
    ASSERT_TRUE(loopUntil([&] { return levels().size() >= 4; }));
    const std::vector<std::vector<uint8_t>> expected{{81, 1}, {81, 1}, {81, 2}, {81, 2}};
    // The full comparison also fixes the order: both copies of step 1 arrive before step 2.
    EXPECT_EQ(levels(), expected);
}

}  // namespace TiltPageTestFile
