// The video page: which cameras it offers for each probe result, and what a toggle writes.
#include "ToolsPagesFixture.h"

#include "ConfigSettings/ConsoleSettings.h"
#include "Widgets/SettingWidgets.h"
#include "ToolsPages/ToolsViewConfigVideo_MainPage.h"

#include <QGroupBox>
#include <QSignalSpy>

namespace VideoPageTestFile {

using ToolsViewWidgets::ToolsViewConfigVideo_MainPage;

namespace
{
// Checks how many camera boxes the video page shows after a selector probe and which settings its
// toggles write. The number of inputs is not an argument of the probe signal, so a test sets it on
// the services object first and emits the signal afterwards. Toggle tests compare settings by
// camera index and count the tones played.
class Video : public ToolsTest::Fixture
{
protected:
    void build()
    {
        start();
        page = std::make_unique<ToolsViewConfigVideo_MainPage>(nullptr);
        page->show();
    }
    // Returns the index of the last shown box plus one, so boxes 0 to 3 give 4 and no box gives 0.
    // A gap would not lower the result, which is why the probe test also checks each box.
    // isHidden() looks at the box's own state, whether or not its parents are on show.
    int shownCameras() const
    {
        int count = 0;
        for (int i = 0; i < ToolsViewConfigVideo_MainPage::kCameras; ++i)
            if (!page->cameraBox(i)->isHidden())
                count = i + 1; // the shown ones are always the first
        return count;
    }

    std::unique_ptr<ToolsViewConfigVideo_MainPage> page;
};

struct ProbeCase
{
    const char* name;
    bool found;
    bool compatible;
    int inputs;
    int cameras;
};

class VideoProbe : public Video, public ::testing::WithParamInterface<ProbeCase>
{
};
} // namespace

TEST_P(VideoProbe, CamerasFollowTheSelectorsInputs)
{
    const ProbeCase& c = GetParam();
    build();
    EXPECT_EQ(shownCameras(), 8); // before the first probe result
    services.selectorInputs = c.inputs;
    emit services.cameraSelectorProbeFinished(c.found, c.compatible);
    EXPECT_EQ(shownCameras(), c.cameras);
    for (int i = 0; i < c.cameras; ++i)
        EXPECT_FALSE(page->cameraBox(i)->isHidden()) << i;
}

// Without a compatible selector one camera remains, even with 8 inputs reported. Counts of 4 and 8
// are followed, while 6 leaves the 8 boxes shown before the probe.
INSTANTIATE_TEST_SUITE_P(Selector, VideoProbe,
                         ::testing::Values(ProbeCase{"none", false, false, 0, 1},
                                           ProbeCase{"incompatible", true, false, 8, 1},
                                           ProbeCase{"fourInputs", true, true, 4, 4},
                                           ProbeCase{"eightInputs", true, true, 8, 8},
                                           ProbeCase{"otherCountKeepsAll", true, true, 6, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Video, AnOddInputCountKeepsTheLastChoice)
{
    build();
    services.selectorInputs = 4;
    emit services.cameraSelectorProbeFinished(true, true);
    // Going from 4 to 2 tells keeping the last choice apart from falling back to the 8 boxes of
    // the start.
    services.selectorInputs = 2;
    emit services.cameraSelectorProbeFinished(true, true);
    EXPECT_EQ(shownCameras(), 4);
}

TEST_F(Video, TogglesWriteTheirCamerasSettings)
{
    // Written before the page exists, so the toggle can only have it from the stored setting.
    ConfigSettings::Cameras::flipped(5)->setValue(true);
    build(); // building writes nothing
    EXPECT_TRUE(page->flipToggle(5)->isChecked());
    EXPECT_FALSE(page->mirrorToggle(2)->isChecked());
    // Loading the toggles from the settings must not sound like a touch.
    EXPECT_EQ(services.tones, 0);

    page->mirrorToggle(2)->setChecked(true);
    EXPECT_TRUE(ConfigSettings::Cameras::mirrored(2)->value());
    EXPECT_FALSE(ConfigSettings::Cameras::flipped(2)->value());
    page->mirrorToggle(2)->setChecked(false);
    EXPECT_FALSE(ConfigSettings::Cameras::mirrored(2)->value());
    page->flipToggle(7)->setChecked(true);
    EXPECT_TRUE(ConfigSettings::Cameras::flipped(7)->value());
    page->flipToggle(0)->setChecked(true);
    EXPECT_TRUE(ConfigSettings::Cameras::flipped(0)->value());
    // One tone for each of the four changes: mirror 2 on and off, flip 7 on, flip 0 on.
    EXPECT_EQ(services.tones, 4);
}

}  // namespace VideoPageTestFile
