// The audio volume page: the speaker volume setting in steps of ten, each step stored at once and
// confirmed by the sound manager's tone at the new level.
#include "ToolsPagesFixture.h"

#include "ConsoleAreaShots.h"

#include "ConfigSettings/ConsoleSettings.h"
#include "Common/QuenmarkSoundManager.h"
#include "Widgets/SettingWidgets.h"
#include "ToolsPages/ToolsViewConsoleSound_MainPage.h"

#include <QSignalSpy>

namespace SoundPageTestFile {

using ToolsViewWidgets::ToolsViewConsoleSound_MainPage;

namespace
{
// Presses the up and down buttons of the volume page and checks the stored speaker volume together
// with the tones played. A press changes the setting, and the sound manager made in build() reacts
// to that change with a tone, so the tone tests depend on it existing before the first press. The
// tones come some time after the press and are waited for, while the stored value is checked at
// once. A second, parameterised suite draws the page on several displays.
class Sound : public ToolsTest::Fixture
{
protected:
    void build()
    {
        start();
        QMSoundManager::QuenmarkSoundManager::instance(); // follows the setting, as in the console
        page = std::make_unique<ToolsViewConsoleSound_MainPage>(nullptr);
        page->show();
    }
    void up() { emit page->volumeBox()->upButton()->takeAction(0); }
    void down() { emit page->volumeBox()->downButton()->takeAction(0); }

    std::unique_ptr<ToolsViewConsoleSound_MainPage> page;
};
} // namespace

TEST_F(Sound, OpensAtTheStoredVolumeAndStepsByTen)
{
    build();
    SettingSpinBox* box = page->volumeBox();
    EXPECT_EQ(box->text(), "60%");
    EXPECT_EQ(box->minimum(), 0);
    EXPECT_EQ(box->maximum(), 100);
    // Tones are counted from here, so any that sounded while the page was being set up do not
    // matter.
    const size_t before = rig.tones().size();
    up();
    EXPECT_EQ(ConfigSettings::Console::speakerVolume()->value(), 70);
    EXPECT_TRUE(TestEnv::bEventually([&] { return rig.tones().size() == before + 1; }));
    down();
    down();
    EXPECT_EQ(ConfigSettings::Console::speakerVolume()->value(), 50);
    // Three presses, three tones: 60 to 70, then 60, then 50.
    EXPECT_TRUE(TestEnv::bEventually([&] { return rig.tones().size() == before + 3; }));
}

TEST_F(Sound, OddStoredValueStaysUntilStepped)
{
    // Stored before build(), so the page opens on a value that is not a multiple of ten.
    ConfigSettings::Console::speakerVolume()->setValue(65);
    build();
    EXPECT_EQ(page->volumeBox()->value(), 65);
    EXPECT_EQ(ConfigSettings::Console::speakerVolume()->value(), 65);
    up();
    // The step is added to the value as it stands: 65 becomes 75, not 70 or 80.
    EXPECT_EQ(ConfigSettings::Console::speakerVolume()->value(), 75);
}

TEST_F(Sound, EndsOfTheRangeWriteNothing)
{
    struct Case
    {
        int stored;
        bool upwards;
    };
    for (const Case& c : {Case{100, true}, Case{0, false}})
    {
        ConfigSettings::Console::speakerVolume()->setValue(c.stored);
        // The application is started in the first round alone; the second round just replaces the
        // page, which then opens at the new stored value.
        if (!app)
            build();
        else
            page = std::make_unique<ToolsViewConsoleSound_MainPage>(nullptr);
        // The spy is attached after setValue(), so it counts nothing but writes caused by the
        // press. The overload has to be named because changed exists in more than one form.
        QSignalSpy writes(ConfigSettings::Console::speakerVolume(),
                          qOverload<int>(&ConfigSettings::SettingsValueRangeInt::changed));
        c.upwards ? up() : down();
        // At 100 a step up has nowhere to go, and the same holds for a step down at 0. Writing the
        // same value again would also count as a failure.
        EXPECT_EQ(writes.count(), 0) << c.stored;
        EXPECT_EQ(ConfigSettings::Console::speakerVolume()->value(), c.stored);
    }
}

TEST_F(Sound, LabelExplainsTheSetting)
{
    build();
    EXPECT_EQ(page->title(), "Audio Volume");
    EXPECT_EQ(page->helpButton()->text(), "Audio Volume");
    emit page->helpButton()->takeAction(0);
    EXPECT_EQ(services.shown, QStringList{"info|Audio Volume|The volume level of the audio speaker."});
}

namespace
{
// Adds nothing to its base; a class of its own gives these cases their own suite name.
class SoundShots : public ConsoleShots::AreaShot
{
};
} // namespace

TEST_P(SoundShots, PageFitsItsScreen)
{
    // The result lists what was found wrong with the page, so an empty list is a pass and the
    // entries become the failure message.
    const QStringList found = shoot("sound", &ToolsViewWidgets::ToolsViewConsole::soundButton);
    EXPECT_TRUE(found.isEmpty()) << found.join("; ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Displays, SoundShots, ConsoleShots::displays(), ConsoleShots::caseName);

}  // namespace SoundPageTestFile
