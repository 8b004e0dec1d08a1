/*
 * Checks what the sound manager sends by reading the bytes that reach the rig. Volumes and tones
 * share one stream: 35 is a volume, 103 the Alarm1 tone. The first call of instance() sends the
 * volume from the settings, so tests set that value beforehand and count the extra byte. Bytes
 * arrive with a delay, so each check waits for a number of them.
 */
#include "ConfigSettings/ConsoleSettings.h"
#include "Common/QuenmarkSoundManager.h"
#include "SoundTestRig.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace QuenmarkSoundManagerTestFile {

using QMSoundManager::QuenmarkSoundManager;

namespace
{
class SoundManager : public testing::Test
{
protected:
    SoundTestRig rig;
    int argc = 1;
    char arg0[8] = "test";
    char* argv[2] = {arg0, nullptr};
    // Declared last because it refers to argc and argv, and members are built in order of
    // declaration.
    QCoreApplication app{argc, argv};
};

TEST_F(SoundManager, StartsAtTheSettingsVolumeWithoutABeep)
{
    ConfigSettings::Console::speakerVolume()->setValue(35);
    QuenmarkSoundManager::instance();
    // A tone behind it shows that nothing else was queued first.
    QuenmarkSoundManager::instance()->play(QMSoundManager::Alarm1);
    EXPECT_EQ(rig.waitFor(2), (std::vector<unsigned char>{35, 103}));
}

TEST_F(SoundManager, SoundIdsMapToTheThreeTones)
{
    QuenmarkSoundManager* sounds = QuenmarkSoundManager::instance();
    // Waiting for the volume byte first fixes the starting count: 1 byte before and 8 tones make
    // 9. Ids without a tone still return true.
    const size_t before = rig.waitFor(1).size(); // the start-up volume
    for (int id = -1; id <= 11; ++id)
        EXPECT_TRUE(sounds->play(id)) << id;
    // ids 2..9 sound; 4 and 5 (warning, error) give the same tone, 1 and 10 give none.
    const std::vector<int> expected = {0, 0, 1, 1, 1, 1, 2, 2};
    EXPECT_TRUE(TestEnv::bEventually([&] { return rig.bytes().size() >= before + expected.size(); }));
    EXPECT_EQ(rig.tones(), expected);
    EXPECT_EQ(QMSoundManager::toneFor(4), QMSoundManager::toneFor(5));
}

TEST_F(SoundManager, VolumeSettingChangeSetsAndConfirms)
{
    ConfigSettings::Console::speakerVolume()->setValue(60);
    QuenmarkSoundManager::instance();
    // Changing the setting is enough; the manager follows it without being called.
    ConfigSettings::Console::speakerVolume()->setValue(0);
    // Muted, and the confirmation tone is still queued after it.
    EXPECT_EQ(rig.waitFor(3), (std::vector<unsigned char>{60, 0, 101}));
    QuenmarkSoundManager::instance()->setVolume(250, false);
    EXPECT_EQ(rig.waitFor(4).back(), 100); // the platform clamps
}

// The first argument true always allows the change. With false, only a null path does.
TEST(SoundManagerRule, DevelopmentRunsLeaveTheDeviceVolumeAlone)
{
    EXPECT_TRUE(QMSoundManager::bMayChangeDeviceVolume(true, "/root"));
    EXPECT_TRUE(QMSoundManager::bMayChangeDeviceVolume(true, nullptr));
    EXPECT_TRUE(QMSoundManager::bMayChangeDeviceVolume(false, nullptr));
    EXPECT_FALSE(QMSoundManager::bMayChangeDeviceVolume(false, "/home/someone"));
}

// The death test runs the call in a child process, so no manager is left behind in this one.
TEST(SoundManagerDeathTest, SoundFilesAreNotSupported)
{
    EXPECT_DEATH(QuenmarkSoundManager::instance()->load("click.wav", QMSoundManager::ButtonClick, "click"), "0");
}
} // namespace

}  // namespace QuenmarkSoundManagerTestFile
