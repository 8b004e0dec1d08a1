// The display page: which style sheet start-up applies for the display type, choosing a scheme,
// the scheme choice locked during a job, brightness and screenshot mode as settings, and the
// calibration question that repeats the calibration when it is not answered.
#include "ToolsPagesFixture.h"

#include "ConsoleAreaShots.h"

#include "ConfigSettings/ConsoleSettings.h"
#include "Widgets/COverlayTimer.h"
#include "Widgets/CFormWidget.h"
#include "Widgets/CPopupQuery.h"
#include "Widgets/CTouchScreenCalibration.h"
#include "Widgets/SettingWidgets.h"
#include "TestEnv.h"
#include "Tools/SvClock.h"
#include "ToolsPages/ToolsViewConsoleDisplay_MainPage.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace DisplayPageTestFile {

using ToolsViewWidgets::ToolsViewConsoleDisplay_MainPage;

namespace
{
// Runs the display page against four small style sheets written into a sandbox folder, and judges
// it by the stored settings, the style sheet installed in the application and the lines printed on
// standard output. build() writes the sheets, points the page at their folder and only then starts
// the application and makes the page. The sheet is not applied by the constructor but by a
// deferred step that runs with the next event processing, so tests of the start-up call
// runStartUp() after build(). The calibration test replaces the clock and the pointer calibration,
// so it needs neither real waiting nor a touch screen.
const char* const kSheets[] = {"quenmark_day_svga.qss", "quenmark_night_svga.qss", "quenmark_day_qvga.qss",
                               "quenmark_day_vga.qss"};

// Each sheet colours labels its own way, so the installed one can be told apart.
QString sheetText(const QString& name)
{
    // The hash is cut to 24 bits and printed as six hex digits with leading zeros: 0x12000abc
    // becomes 0x000abc and then "#000abc". Tests call this function again for the expected text,
    // so the colour itself does not matter.
    return QStringLiteral("QLabel { color: #%1; }").arg(qHash(name) & 0xffffff, 6, 16, QChar('0'));
}

class DisplayPage : public ToolsTest::Fixture
{
protected:
    void build(Geometry::DisplayTypes type = Geometry::SVGA)
    {
        folder = QString::fromStdString(TestEnv::root()) + "/sheets";
        QDir().mkpath(folder);
        for (const char* name : kSheets)
        {
            QFile f(folder + "/" + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(sheetText(name).toLatin1());
        }
        // Has to come before the page is made, so that its list and the start-up step look in the
        // sandbox folder.
        ToolsViewConsoleDisplay_MainPage::setStyleSheetFolderForTest(folder);
        start(type);
        page = std::make_unique<ToolsViewConsoleDisplay_MainPage>(nullptr);
        page->show();
    }
    // Runs the start-up's deferred step, returning what it wrote on standard output.
    std::string runStartUp()
    {
        testing::internal::CaptureStdout();
        // Handles the events pending at this moment, among them the deferred step; the capture
        // around it catches the lines that step prints.
        QCoreApplication::processEvents();
        return testing::internal::GetCapturedStdout();
    }
    QStringList comboTexts() const
    {
        QStringList out;
        for (int i = 0; i < page->colorSchemeCombo()->count(); ++i)
            out << page->colorSchemeCombo()->itemText(i);
        return out;
    }
    static QString stored() { return ConfigSettings::Console::styleSheetFilename()->value(); }

    QString folder;
    std::unique_ptr<ToolsViewConsoleDisplay_MainPage> page;
};

// Counts how often the word occurs. The search goes on one character after each hit, so
// overlapping hits count too: "aa" is found twice in "aaa".
size_t occurrences(const std::string& text, const std::string& word)
{
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}
} // namespace

TEST_F(DisplayPage, FirstStartAppliesTheFirstSheetOfTheDisplayType)
{
    build(Geometry::SVGA);
    // Still the default at this point, which shows that the sheet is chosen by the deferred step
    // and not while the page is built.
    EXPECT_EQ(stored(), "default");
    const std::string out = runStartUp();
    EXPECT_EQ(stored(), "quenmark_day_svga.qss");
    EXPECT_EQ(qApp->styleSheet(), sheetText("quenmark_day_svga.qss"));
    // The first count takes any sheet name, the second only the expected one. Both being 1 means
    // that exactly one change was made and no other sheet was tried before it.
    EXPECT_EQ(occurrences(out, "changeStyleSheet -> "), 1u) << out;
    EXPECT_EQ(occurrences(out, "changeStyleSheet -> quenmark_day_svga.qss\n"), 1u) << out;
    EXPECT_EQ(occurrences(out, "changeStyleSheet took "), 1u) << out;
    // The list shows numbered styles instead of file names; the two SVGA sheets give two entries,
    // with the day sheet first.
    EXPECT_EQ(comboTexts(), (QStringList{"Style 1", "Style 2"}));
    EXPECT_EQ(page->colorSchemeCombo()->currentText(), "Style 1");
}

// One start-up: the sheet name found in the settings, the display type, and the name that must be
// stored afterwards. The first field also becomes the test's name, so it may hold only letters,
// digits and underscores.
struct StartCase
{
    const char* name;
    Geometry::DisplayTypes type;
    const char* stored;
    const char* applied;
    bool listed; // whether the applied sheet is one of this display's, so the combo shows it
};

class DisplayPageStart : public DisplayPage, public ::testing::WithParamInterface<StartCase>
{
};

TEST_P(DisplayPageStart, StoredSheetIsKeptOnlyWhenItFitsTheDisplay)
{
    // Stored before build(), so that start-up already finds this name when it decides whether to
    // keep it.
    ConfigSettings::Console::styleSheetFilename()->setValue(GetParam().stored);
    build(GetParam().type);
    runStartUp();
    EXPECT_EQ(stored(), GetParam().applied);
    // The items carry the file name as data. With nothing selected the data is an invalid
    // QVariant, whose text is empty, and that is what an unlisted sheet is compared with.
    EXPECT_EQ(page->colorSchemeCombo()->currentData().toString(), GetParam().listed ? GetParam().applied : "");
}

// A stored sheet of another display type, or one with no file in the folder, gives way to the
// first sheet of the display. In the substring case the night SVGA sheet is kept on a VGA display
// but is missing from its list, so the list is chosen more strictly than the stored name is
// checked.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayPageStart,
    ::testing::Values(StartCase{"SameType", Geometry::SVGA, "quenmark_night_svga.qss", "quenmark_night_svga.qss", true},
                      StartCase{"OtherType", Geometry::SVGA, "quenmark_day_qvga.qss", "quenmark_day_svga.qss", true},
                      StartCase{"Missing", Geometry::SVGA, "quenmark_dusk_svga.qss", "quenmark_day_svga.qss", true},
                      // The type test is a substring test on the path: "svga" holds "vga".
                      StartCase{"SubstringOfVga", Geometry::VGA, "quenmark_night_svga.qss", "quenmark_night_svga.qss", false},
                      StartCase{"OnlyOneForQvga", Geometry::QVGA, "default", "quenmark_day_qvga.qss", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayPage, NoSheetForTheDisplayKeepsTheStoredNameAndAnEmptyList)
{
    ConfigSettings::Console::styleSheetFilename()->setValue("quenmark_day_svga.qss");
    // None of the four sheet names contains "hsvga", so there is nothing to list and nothing to
    // replace the stored name with.
    build(Geometry::HSVGA);
    const std::string out = runStartUp();
    EXPECT_EQ(stored(), "quenmark_day_svga.qss");
    EXPECT_EQ(page->colorSchemeCombo()->count(), 0);
    // The stored sheet is still applied, although it belongs to another display type.
    EXPECT_EQ(occurrences(out, "changeStyleSheet -> quenmark_day_svga.qss\n"), 1u) << out;
}

TEST_F(DisplayPage, ChoosingASchemeInstallsItAndAnUnreadableOneOnlyStoresItsName)
{
    build(Geometry::SVGA);
    runStartUp();
    // Captured only to keep the page's log lines out of the test output; the text is dropped.
    testing::internal::CaptureStdout();
    page->colorSchemeCombo()->setCurrentIndex(1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(stored(), "quenmark_night_svga.qss");
    EXPECT_EQ(qApp->styleSheet(), sheetText("quenmark_night_svga.qss"));

    // Removed after the list was filled, so the scheme can still be chosen although its file can
    // no longer be read.
    ASSERT_TRUE(QFile::remove(folder + "/quenmark_day_svga.qss"));
    testing::internal::CaptureStdout();
    page->colorSchemeCombo()->setCurrentIndex(0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(stored(), "quenmark_day_svga.qss");
    // The night sheet stays installed, so from here on the stored name and the visible style
    // differ.
    EXPECT_EQ(qApp->styleSheet(), sheetText("quenmark_night_svga.qss"));
}

TEST_F(DisplayPage, OnlyTheSchemeIsLockedWhileAJobRuns)
{
    build();
    // The fixture's services stand in for the job manager here; the page follows this signal in
    // both directions.
    emit services.jobStateChanged(true);
    EXPECT_FALSE(page->colorSchemeCombo()->isEnabled());
    EXPECT_TRUE(page->brightnessBox()->isEnabled());
    EXPECT_TRUE(page->screenShotCombo()->isEnabled());
    EXPECT_TRUE(page->calibrationButton()->isEnabled());
    emit services.jobStateChanged(false);
    EXPECT_TRUE(page->colorSchemeCombo()->isEnabled());
}

TEST_F(DisplayPage, BrightnessAndScreenshotAreStoredAndARebuildWritesNothing)
{
    build();
    SettingSpinBox* brightness = page->brightnessBox();
    EXPECT_EQ(brightness->minimum(), 1);
    EXPECT_EQ(brightness->maximum(), 100);
    // The value before anything has been stored, inside the allowed range of 1 to 100.
    EXPECT_EQ(brightness->value(), 50);
    brightness->setValue(80);
    EXPECT_EQ(ConfigSettings::Console::lcdBrightness()->value(), 80);

    SettingComboBox* shots = page->screenShotCombo();
    EXPECT_EQ(shots->currentText(), "Disabled");
    shots->setCurrentIndex(shots->findText("Enabled"));
    EXPECT_TRUE(ConfigSettings::Console::screenShotEnabled()->value());

    QSignalSpy writes(ConfigSettings::Console::screenShotEnabled(),
                      qOverload<bool>(&ConfigSettings::SettingsValueBool::changed));
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(page.get(), &change);
    // Refilling the list selects an item again, and that selection must not be written back as if
    // the operator had made it.
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(shots->currentText(), "Enabled");
    shots->setCurrentIndex(shots->findText("Disabled"));
    EXPECT_FALSE(ConfigSettings::Console::screenShotEnabled()->value());
}

TEST_F(DisplayPage, HelpButtonsExplainTheirSetting)
{
    build();
    // The ids follow the order of the settings: color scheme, brightness, calibration, screenshot.
    for (int id : {0, 1, 2, 3})
        emit page->helpButton(id)->takeAction(id);
    EXPECT_EQ(services.shown,
              (QStringList{"info|User Interface Color Scheme|Choose the color scheme that is easiest to read.",
                           "info|LCD Brightness|The brightness of the console display.",
                           "info|Touch Screen Calibration|This allows the touch screen to be properly calibrated.",
                           "info|Screenshot|Screenshot mode can be enabled to allow captures of the screen to be "
                           "saved to the USB drive."}));
}

namespace
{
// Counts the calibrations started; the dialog itself is closed as soon as it runs.
class CountingCalibration : public CTouchScreenCalibration::IPointerCalibration
{
public:
    void clearCalibration() override
    {
        ++runs;
        // A zero timer fires only once control is back in an event loop, so the dialog is closed
        // while it runs and not in the middle of the call that started it. The dialog is looked up
        // among the top-level widgets because this class holds no pointer to it.
        QTimer::singleShot(0, []
                           {
                               for (QWidget* w : QApplication::topLevelWidgets())
                                   if (auto* dialog = qobject_cast<CTouchScreenCalibration*>(w))
                                       dialog->reject();
                           });
    }
    bool calibrate(const CTouchScreenCalibration::CalibrationData&) override { return true; }
    int runs = 0;
};

// Pending events are handled first, since a question may be opened or closed by a deferred step.
// The result is null both when no overlay is current and when the current one is of another kind.
CPopupQuery* currentQuery()
{
    QCoreApplication::processEvents();
    return dynamic_cast<CPopupQuery*>(COverlayManager::pclGetInstance()->pclGetCurrent());
}

// Touches the question's button at that place, as the operator does.
void press(CPopupQuery* query, int index)
{
    // A failed assertion leaves only this helper, not the test that called it, but it does keep
    // the null pointer from being used below.
    ASSERT_NE(query, nullptr);
    QTest::mouseClick(query->pclGetForm()->pclGetButton(index), Qt::LeftButton);
    QCoreApplication::processEvents();
}
} // namespace

TEST_F(DisplayPage, CalibrationRepeatsUntilOkIsTouched)
{
    // Set up before any question opens, so that the question's time limit runs on this clock and
    // moves only with advance().
    SvClock::ScopedFakeClock clock;
    CountingCalibration calibration;
    CTouchScreenCalibration::setPointerCalibration(&calibration);
    build();
    window->show();

    emit page->calibrationButton()->takeAction(0);
    CPopupQuery* query = currentQuery();
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->pclGetForm()->text(), "Begin touch screen calibration?\n\nDuring calibration, carefully touch "
                                           "each crosshair icon as it appears on the screen.");
    EXPECT_EQ(query->pclGetForm()->pclGetButton(1)->text(), "No");
    // Index 1 is "No": the question closes and no calibration is started.
    press(query, 1);
    EXPECT_EQ(calibration.runs, 0);
    EXPECT_EQ(currentQuery(), nullptr);

    emit page->calibrationButton()->takeAction(0);
    press(currentQuery(), 0); // Yes
    EXPECT_EQ(calibration.runs, 1);
    query = currentQuery();
    ASSERT_NE(query, nullptr);
    EXPECT_TRUE(query->pclGetForm()->text().startsWith("Press OK to complete calibration."));

    // Not answered within 10 s: calibrated again, and asked again.
    clock.advance(std::chrono::milliseconds(9900));
    // At 9.9 s the limit has not been reached, so firing the due timers changes nothing. The next
    // step brings the clock to 9900 + 200 = 10100 ms, just past the 10 s.
    COverlayTimer::iFireDue();
    EXPECT_EQ(calibration.runs, 1);
    clock.advance(std::chrono::milliseconds(200));
    COverlayTimer::iFireDue();
    // Lets the repeated calibration run to its end, including the zero timer that closes its
    // dialog.
    QCoreApplication::processEvents();
    EXPECT_EQ(calibration.runs, 2);
    query = currentQuery();
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->pclGetForm()->pclGetButton(0)->text(), "OK");
    press(query, 0);
    // OK ends the cycle: the count stays at 2 and no further question appears.
    EXPECT_EQ(calibration.runs, 2);
    EXPECT_EQ(currentQuery(), nullptr);
    // The calibration object is local to this test, so the pointer to it is cleared before it goes
    // out of scope.
    CTouchScreenCalibration::setPointerCalibration(nullptr);
}

namespace
{
class DisplayShots : public ConsoleShots::AreaShot
{
};
} // namespace

TEST_P(DisplayShots, PageFitsItsScreen)
{
    // The member pointer names the menu button that leads to the display area; the returned
    // findings must be empty for each screen in the suite.
    const QStringList found = shoot("display", &ToolsViewWidgets::ToolsViewConsole::displayButton);
    EXPECT_TRUE(found.isEmpty()) << found.join("; ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Displays, DisplayShots, ConsoleShots::displays(), ConsoleShots::caseName);

}  // namespace DisplayPageTestFile
