// Machine profiles and the live settings: what a new profile holds, each setting through a save and
// a load, the deliberate differences between the two directions, and profiles from a USB drive
// that were not written by this console.
#include "ConfigSettings/AutoSteerSettings.h"
#include "ConfigSettings/ConfigSettings.h"
#include "ConfigSettings/GpsSettings.h"
#include "ConfigSettings/GuidanceSettings.h"
#include "ConfigSettings/ImplementSettings.h"
#include "ConfigSettings/RateSettings.h"
#include "Jobs/VehicleManager.h"
#include "InfoFileCheck.h"
#include "TestEnv.h"
#include "Tools/AppPaths.h"
#include "boardsim/SimBoard.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace ProfileMappingTestFile {

namespace fs = std::filesystem;
namespace CS = ConfigSettings;
using namespace InfoFileCheck;

namespace
{
QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// The number in the folder name is also the key of the profile in the manager's internal list, so
// install(fixture, n), listed(n) and rewrite(n, ...) all mean the same profile.
std::string vehicleFolder(int n)
{
    return AppPaths::strDataDir() + "/Vehicle" + std::to_string(n);
}

// Looks a setting up by its catalogue path and gives its value as text. It returns a value, so it
// can only use EXPECT, not ASSERT; an unknown name is reported and then reads as an empty string
// instead of being dereferenced.
QString settingText(const char* name)
{
    SettingsValueBase* s = CS::setting(QString::fromLatin1(name));
    EXPECT_NE(s, nullptr) << name;
    return s ? s->variant().toString() : QString();
}

// A failed ASSERT here leaves only this helper, not the test that called it, so a loop over many
// settings goes on and reports each bad row by name.
void setSetting(const char* name, const char* text)
{
    SettingsValueBase* s = CS::setting(QString::fromLatin1(name));
    ASSERT_NE(s, nullptr) << name;
    // A false result from setStrValue is accepted when the setting already reads as the wanted
    // text, so a row whose value happens to be in place is no failure. A rejected text still
    // fails, because the value then reads differently.
    ASSERT_TRUE(s->setStrValue(QString::fromLatin1(text)) || s->variant().toString() == text) << name << " " << text;
}

// Gives the text of one item for the key, also where the profile holds several, as with
// SectionWidth. A missing key yields a default item instead of an error, so tests for absence ask
// dataList().contains() instead.
QString storedText(const VehicleInfo& p, const char* key)
{
    return p.dataList().value(QString::fromLatin1(key)).value;
}

// A profile whose keys can be given any text, as a file from elsewhere may hold.
struct RawProfile : VehicleInfoXml
{
    // Starts as a full copy of an existing profile, so an edit changes just the keys it names and
    // the ID stays the same. The using-declaration makes setValue public here, which lets the edit
    // lambdas store text that the typed setters would not produce.
    explicit RawProfile(const VehicleInfoXml& p) : VehicleInfoXml(p) {}
    using VehicleInfoXml::setValue;
};

// The settings are reached through global accessors while the manager belongs to the fixture.
// Tests change the settings, let the manager save or load, and then compare either the settings or
// the stored profile. Folder 0 is the one they work in.
class ProfileMapping : public testing::Test
{
protected:
    // Runs after the members are built, so the board and the application object already exist when
    // the settings are set up. No manager exists yet; the first call of manager() or install()
    // makes it, after the data folder is there.
    void SetUp() override
    {
        fs::create_directories(AppPaths::strDataDir());
        CS::initAll();
    }

    // A profile file into internal folder n, read by a new manager; its ID back.
    QString install(const char* fixture, int n = 0)
    {
        fs::create_directories(vehicleFolder(n));
        // overwrite_existing is needed because the crafted-profile test installs one fixture after
        // another into folder 0; without it copy_file throws on the second.
        fs::copy_file(dataFile((std::string("profiles/") + fixture).c_str()).toStdString(),
                      vehicleFolder(n) + "/Vehicle.info", fs::copy_options::overwrite_existing);
        // The manager is replaced only after the file is in place, since the new one is expected
        // to list the profile with no reload. Any reference taken from the previous manager's
        // lists ends here.
        m_manager = std::make_unique<VehicleManager::VehicleManager>();
        const auto& list = m_manager->internalItemList();
        // With the profile missing from the list, value(n) gives a default item and its ID is
        // returned, so the test goes on and fails at its own checks.
        EXPECT_TRUE(list.contains(n)) << fixture;
        return list.value(n).id();
    }

    // Made on first use. A test can therefore reset m_manager and get a fresh manager from the
    // next call, one that has to find its profiles on disk.
    VehicleManager::VehicleManager& manager()
    {
        if (!m_manager)
            m_manager = std::make_unique<VehicleManager::VehicleManager>();
        return *m_manager;
    }

    // n must be in the list: find() gives the end iterator for an unknown key, and that must not
    // be dereferenced. The reference points into the manager's own data, so callers copy what they
    // need past a save, a reload or a new manager, as they do with the ID.
    const VehicleInfoXml& listed(int n) { return manager().internalItemList().find(n).value(); }

    // Profile n changed on disk and read again, as the pages would find it.
    void rewrite(int n, const std::function<void(RawProfile&)>& edit)
    {
        // The edit works on a copy, so the manager's own entry stays as it was until the reload
        // below.
        RawProfile p(listed(n));
        edit(p);
        QFile file(qs(vehicleFolder(n) + "/Vehicle.info"));
        ASSERT_TRUE(p.write(&file));
        // The write went past the manager, through a separate object. Without this reload
        // listed(n) would still give the profile from before the edit.
        manager().reloadInternalItems();
    }

    // The order of these members matters, because they are destroyed from last to first: the
    // manager goes while the application object and the board still exist.
    BoardSim::CSimBoard m_board;
    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so both
    // are members declared before it, not locals or temporaries. The argument array ends in a null
    // pointer, as for main().
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    QCoreApplication m_app{m_argc, m_argv};
    std::unique_ptr<VehicleManager::VehicleManager> m_manager;
};
} // namespace

TEST_F(ProfileMapping, ANewProfileHoldsTheLiveSettingsAndFitsTheLayout)
{
    // The data folder holds no profile yet, so the first new one lands in folder 0.
    ASSERT_TRUE(manager().newVehicle("Sprayer"));
    const std::string path = vehicleFolder(0) + "/Vehicle.info";
    ASSERT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(dtdProblems(qs(path), "VehicleInfo.dtd"), "");

    VehicleInfoXml p;
    QFile file(qs(path));
    // The file is parsed into a separate object, so the checks below see what was written and not
    // what the manager holds in memory.
    ASSERT_TRUE(p.read(&file));
    EXPECT_EQ(p.vehicleName(), "Sprayer");
    // Numbers are stored with six decimals, so 3.81 becomes "3.810000"; whole-number settings such
    // as Sensitivity are stored plainly, as "9".
    EXPECT_EQ(storedText(p, "AntennaHeight"), "3.810000");
    EXPECT_EQ(p.sectionWidths().size(), 5);
    EXPECT_EQ(storedText(p, "SectionWidth"), "3.657600");
    EXPECT_EQ(p.dataList().count("Channel"), 1);
    // A channel is a nested item: its count is an attribute and its valve values are children, so
    // they are reached through the Channel item and not with storedText().
    EXPECT_EQ(p.dataList().value("Channel").attributes.value("Count"), "1");
    EXPECT_EQ(p.dataList().value("Channel").children.value("ValveType").value, "PWM");
    // The catalogue's defaults of the valve reactions are Resume, and so is what is stored.
    EXPECT_EQ(p.dataList().value("Channel").children.value("MasterSwitchResponse").value, "Resume");
    // Loading reads these, so saving writes them.
    EXPECT_EQ(storedText(p, "DefaultNozzleConstant"), "1.500000");
    EXPECT_EQ(storedText(p, "DefaultApplicationUnit"), "Volume");
    EXPECT_EQ(p.defaultTargetRates(), (QList<double>{5.0, 5.0, 5.0}));
    EXPECT_EQ(storedText(p, "ImplementBackset"), "0.000000");
    EXPECT_EQ(storedText(p, "AutosteerEnabled"), "True");
    EXPECT_EQ(storedText(p, "Sensitivity"), "9");
    // Keys that saving leaves out altogether. contains() is used because an absent key and an
    // empty one would look alike through storedText().
    for (const char* key : {"TankCapacity", "DefaultProductDensity", "DefaultGroundSpeedOverride", "DefaultProduct"})
        EXPECT_FALSE(p.dataList().contains(QString::fromLatin1(key))) << key;
    EXPECT_EQ(listed(0).id(), p.id());
}

// Each setting a profile carries: set, saved, changed, loaded, and back to what was saved.
TEST_F(ProfileMapping, EverySettingComesBackThroughASaveAndALoad)
{
    // The saved and changed texts differ in each row, so a setting that loading ignores still
    // holds the changed text and fails.
    struct Row
    {
        const char* setting;
        const char* saved;
        const char* changed;
    };
    // The texts have to match exactly what the setting gives back, since the final comparison is
    // between strings: "2.5" would not equal "2.50", and enum values carry the qualified names
    // shown. With boomSections at 3, sectionWidth2 and sectionOffset2 belong to the last section
    // the profile stores, so the end of those lists is covered as well as the start.
    const Row rows[] = {
        {"Vehicle/antennaHeight", "2.5", "3.81"},
        {"BoomCommon/lateralImplementOffset", "-1.25", "0"},
        {"GenericGuidance/guidanceWidth", "12.5", "18"},
        {"BoomCommon/boomType", "AppliedPaths::StaggeredType", "AppliedPaths::StraightType"},
        {"BoomCommon/boomSections", "3", "5"},
        {"BoomCommon/sectionWidth0", "2.25", "1"},
        {"BoomCommon/sectionWidth2", "4.5", "1"},
        {"StraightBoom/delayOn", "2.5", "1"},
        {"StraightBoom/delayOff", "0.5", "1"},
        {"StraightBoom/implementBackset", "2.5", "0"},
        {"StraightBoom/implementBehindAntenna", "false", "true"},
        {"StraightBoom/overlapMode", "CSwathManager::Overlap100", "CSwathManager::Overlap50"},
        {"SpreaderBoom/setupType", "AppliedPaths::OEMSetup", "AppliedPaths::DefaultSetup"},
        {"SpreaderBoom/antennaToDispersalMechanismDistance", "3", "0"},
        {"SpreaderBoom/startDistance", "4", "0"},
        {"SpreaderBoom/stopDistance", "5", "0"},
        {"SpreaderBoom/sectionStartOffset1", "1.5", "0"},
        {"SpreaderBoom/sectionStopOffset2", "2.5", "0"},
        {"SpreaderBoom/delayOn", "0.25", "0"},
        {"SpreaderBoom/delayOff", "0.75", "0"},
        {"SpreaderBoom/spreadBackset", "-6.5", "0"},
        {"SpreaderBoom/sectionBackset0", "7", "0"},
        {"SpreaderBoom/sectionLength1", "8", "0"},
        {"SpreaderBoom/overlapMode", "CSwathManager::Overlap0", "CSwathManager::Overlap50"},
        {"StaggeredBoom/delayOn", "2", "1"},
        {"StaggeredBoom/delayOff", "3", "1"},
        {"StaggeredBoom/implementBackset", "4.5", "0"},
        {"StaggeredBoom/implementBehindAntenna", "false", "true"},
        {"StaggeredBoom/sectionOffset2", "-3.5", "0"},
        {"StaggeredBoom/overlapMode", "CSwathManager::Overlap100", "CSwathManager::Overlap0"},
        {"RateCtrl/applicationUnits0", "QRLDevice::DCM::Units::Mass", "QRLDevice::DCM::Units::Volume"},
        {"RateCtrl/targetRates0", "10", "5"},
        {"RateCtrl/targetRates2", "30", "5"},
        {"TipInfo/tipConstant", "2.5", "1.5"},
        {"RateCtrl/masterSwitchResponse0", "QRLDevice::DCM::PCM::ValveReactionHold",
         "QRLDevice::DCM::PCM::ValveReactionClose"},
        {"RateCtrl/statusSwitchResponse0", "QRLDevice::DCM::PCM::ValveReactionResume",
         "QRLDevice::DCM::PCM::ValveReactionClose"},
        {"RateCtrl/valveType0", "QRLDevice::DCM::CtrlDrivePwm", "QRLDevice::DCM::CtrlDriveServo"},
        {"RateCtrl/valveGain0", "2.5", "1"},
        {"RateCtrl/startupDutyCycle0", "60", "70"},
        {"RateCtrl/PWMFrequency0", "200", "100"},
        {"RateCtrl/PWMMinDutyCycle0", "20", "25"},
        {"RateCtrl/PWMMaxDutyCycle0", "80", "75"},
        {"RateCtrl/PWMRampTime0", "4", "3"},
        {"RateCtrl/PWMDither0", "40", "50"},
        {"RateCtrl/primarySensorType0", "QRLDevice::DCM::PCM::Sensor::Flow", "QRLDevice::DCM::PCM::Sensor::Mass"},
        {"RateCtrl/primarySensorInput0", "QRLDevice::DCM::InpDigB", "QRLDevice::DCM::InpDigD"},
        {"RateCtrl/primarySensorName0", "Flow", "x"},
        {"RateCtrl/primarySensorCalibration0", "650.5", "1"},
        {"RateCtrl/primarySensorCalBasis0", "pulses/gal", "y"},
        {"RateCtrl/primarySensorLowAlarm0", "1.5", "0"},
        {"RateCtrl/primarySensorHighAlarm0", "99", "0"},
        {"RateCtrl/primarySensorAlarmDelay0", "5", "2"},
        {"RateCtrl/monitor1SensorType0", "QRLDevice::DCM::PCM::Sensor::Shaft", "QRLDevice::DCM::PCM::Sensor::Status"},
        {"RateCtrl/monitor1Input0", "QRLDevice::DCM::InpDigC", "QRLDevice::DCM::InpDigD"},
        {"RateCtrl/monitor1Name0", "Shaft", "z"},
        {"RateCtrl/monitor1StatusAlarm0", "RateControl::High", "RateControl::Low"},
        {"RateCtrl/monitor1AlarmDelay0", "9", "2"},
        {"AutoSteer/enable", "false", "true"},
        {"AutoSteer/steerType", "Tracked", "FrontWheelSteer"},
        {"AutoSteer/valveType", "AnalogValve", "StandardValve"},
        {"AutoSteer/steerWheelSensorType", "DCSensor", "PulsedSensor"},
        {"AutoSteer/lookAhead", "6", "4"},
        {"AutoSteer/aggressiveness", "30", "25"},
        {"AutoSteer/sensitivity", "5", "9"},
        {"AutoSteer/valveGain", "35", "25"},
        {"AutoSteer/valveFrequency", "200", "175"},
        {"AutoSteer/maxDuty", "60", "50"},
        {"AutoSteer/minDutyLeft", "10", "20"},
        {"AutoSteer/minDutyRight", "15", "20"},
        {"AutoSteer/useAngleSensor", "true", "false"},
        {"TiltCorrection/enable", "true", "false"},
    };
    ASSERT_TRUE(manager().newVehicle("Before"));
    const QString id = listed(0).id();
    // The profile was made before these values were set, so it still holds the earlier ones, and
    // only the save below can bring the new ones into the file.
    for (const Row& row : rows)
        setSetting(row.setting, row.saved);
    ASSERT_TRUE(manager().saveVehicle(id));
    for (const Row& row : rows)
        setSetting(row.setting, row.changed);
    // This setting has no row in the table. It is set to true so that finding it false at the end
    // shows that loading cleared it.
    CS::BoomCommon::symmetricBoom()->setValue(true);

    // Loaded from the file by a new manager, so nothing comes from memory alone.
    m_manager.reset();
    ASSERT_TRUE(manager().loadVehicle(id));
    for (const Row& row : rows)
        EXPECT_EQ(settingText(row.setting), QString::fromLatin1(row.saved)) << row.setting;
    EXPECT_FALSE(CS::BoomCommon::symmetricBoom()->value());
}

TEST_F(ProfileMapping, BacksetSignsTravelInTheBehindAntennaFlags)
{
    // The profile has no key for the flag: a backset in front of the antenna is stored as a
    // negative number, one behind as a positive number. 2.5 with the flag false becomes -2.500000,
    // and loading splits that again into 2.5 and false.
    ASSERT_TRUE(manager().newVehicle("Signs"));
    const QString id = listed(0).id();
    CS::StraightBoom::implementBackset()->setValue(2.5F);
    CS::StraightBoom::implementBehindAntenna()->setValue(false);
    CS::SpreaderBoom::antennaToDispersalMechanismDistance()->setValue(3.0F);
    CS::StaggeredBoom::implementBackset()->setValue(1.25F);
    CS::StaggeredBoom::implementBehindAntenna()->setValue(true);
    ASSERT_TRUE(manager().saveVehicle(id));
    EXPECT_EQ(storedText(listed(0), "ImplementBackset"), "-2.500000");
    // The disks' distance takes the straight boom's sign.
    EXPECT_EQ(storedText(listed(0), "DistanceToDisks"), "-3.000000");
    EXPECT_EQ(storedText(listed(0), "StaggeredBackset"), "1.250000");

    // Both flags are turned round while the distances stay, so loading has to restore the flags
    // from the signs and must also drop the sign: a raw copy would give -2.5 and -3.0 below.
    CS::StraightBoom::implementBehindAntenna()->setValue(true);
    CS::StaggeredBoom::implementBehindAntenna()->setValue(false);
    ASSERT_TRUE(manager().loadVehicle(id));
    EXPECT_FALSE(CS::StraightBoom::implementBehindAntenna()->value());
    EXPECT_EQ(CS::StraightBoom::implementBackset()->value(), 2.5F);
    EXPECT_EQ(CS::SpreaderBoom::antennaToDispersalMechanismDistance()->value(), 3.0F);
    // The staggered boom follows its own sign: it comes back true from 1.25 while the straight
    // boom's flag comes back false.
    EXPECT_TRUE(CS::StaggeredBoom::implementBehindAntenna()->value());

    // Beyond the backset's range the flag still follows the sign; the backset keeps its value.
    rewrite(0, [](RawProfile& p) { p.setImplementBackset(60.0); });
    // The flag is false from the load before, so the change to true can only come from the sign of
    // 60.0.
    ASSERT_TRUE(manager().loadVehicle(id));
    EXPECT_TRUE(CS::StraightBoom::implementBehindAntenna()->value());
    EXPECT_EQ(CS::StraightBoom::implementBackset()->value(), 2.5F);
}

TEST_F(ProfileMapping, ValuesOutsideASettingsRangeAreSkippedAndBoundsAreTaken)
{
    ASSERT_TRUE(manager().newVehicle("Ranges"));
    const QString id = listed(0).id();
    struct Case
    {
        double guidanceWidth;
        double expected;
        int overlap;
        CSwathManager::EOverlapMode mode;
    };
    // The order of the rows counts. Guidance widths 1.0 and 75.0 are the bounds and are taken; the
    // later three lie outside, so they leave the 75.0 of the second row in place. The stored
    // overlap number is sorted into three modes: 19 and -1 give Overlap0, 20 and 80 give
    // Overlap50, 81 gives Overlap100.
    const Case cases[] = {
        {1.0, 1.0, 19, CSwathManager::Overlap0},     {75.0, 75.0, 20, CSwathManager::Overlap50},
        {0.999, 75.0, 80, CSwathManager::Overlap50}, {75.001, 75.0, 81, CSwathManager::Overlap100},
        {1e300, 75.0, -1, CSwathManager::Overlap0},
    };
    for (const Case& c : cases)
    {
        rewrite(0,
                [&c](RawProfile& p)
                {
                    p.setGuidanceWidth(c.guidanceWidth);
                    // 0 to 10: a huge number must not reach the float setting on the way.
                    p.setAntennaHeight(c.guidanceWidth);
                    // Written as raw text through RawProfile, so numbers between and outside the
                    // three modes, such as 19 or -1, can be stored.
                    p.setValue("DefaultOverlap", QString::number(c.overlap));
                });
        ASSERT_TRUE(manager().loadVehicle(id));
        EXPECT_EQ(CS::GenericGuidance::guidanceWidth()->value(), c.expected) << c.guidanceWidth;
        EXPECT_EQ(CS::StraightBoom::overlapMode()->value(), c.mode) << c.overlap;
    }
    // The height got the same numbers as the width but has the range 0 to 10: 1.0 is taken, 75.0
    // skipped, 0.999 taken, 75.001 and 1e300 skipped, which leaves 0.999.
    EXPECT_EQ(CS::Vehicle::antennaHeight()->value(), 0.999F);
    // An ID that is in no list makes both directions return false.
    EXPECT_FALSE(manager().loadVehicle("00000000-0000-4000-8000-00000000dead"));
    EXPECT_FALSE(manager().saveVehicle("00000000-0000-4000-8000-00000000dead"));
}

TEST_F(ProfileMapping, ANearlyEmptyProfileZeroesWhatHasNoPresenceTest)
{
    // The live settings get values unlike those a missing key would give, so that below a setting
    // that was overwritten can be told from one that was left alone.
    CS::GenericGuidance::guidanceWidth()->setValue(12.0);
    CS::BoomCommon::boomSections()->setValue(7);
    CS::BoomCommon::boomType()->setValue(AppliedPaths::SpreaderType);
    CS::StraightBoom::implementBehindAntenna()->setValue(false);
    CS::StraightBoom::implementBackset()->setValue(4.0F);
    CS::RateCtrl::applicationUnits(0)->setValue(QRLDevice::DCM::Units::Mass);
    CS::RateCtrl::targetRates(1)->setValue(42.0);
    CS::RateCtrl::valveGain(0)->setValue(6.0);
    CS::AutoSteer::sensitivity()->setValue(3);
    CS::TiltCorrection::enable()->setValue(true);
    const QString id = install("near-empty.info");
    ASSERT_TRUE(manager().loadVehicle(id));

    // A missing number reads as 0. Zero lies within the antenna height's range, so it is taken
    // like any stored value and replaces the height that was there.
    EXPECT_EQ(CS::Vehicle::antennaHeight()->value(), 0.0F);
    EXPECT_EQ(CS::StraightBoom::delayOn()->value(), 0.0);
    EXPECT_EQ(CS::StaggeredBoom::delayOff()->value(), 0.0);
    EXPECT_EQ(CS::StraightBoom::implementBackset()->value(), 0.0F);
    // The missing backset reads as 0, and zero counts as behind the antenna, so the flag turns
    // from false to true although the file says nothing about it.
    EXPECT_TRUE(CS::StraightBoom::implementBehindAntenna()->value());
    EXPECT_TRUE(CS::StaggeredBoom::implementBehindAntenna()->value());
    EXPECT_EQ(CS::TipInfo::tipConstant()->value(), 0.0);
    // Missing texts also have a fixed reading: the boom type becomes straight and the unit Volume,
    // replacing the spreader type and Mass set above.
    EXPECT_EQ(CS::BoomCommon::boomType()->value(), AppliedPaths::StraightType);
    EXPECT_EQ(CS::RateCtrl::applicationUnits(0)->value(), QRLDevice::DCM::Units::Volume);
    EXPECT_FALSE(CS::BoomCommon::symmetricBoom()->value());
    // What a missing key cannot give a valid value for keeps its value.
    EXPECT_EQ(CS::GenericGuidance::guidanceWidth()->value(), 12.0);
    // The section count is not derived from the missing widths; otherwise it would drop from 7 to
    // 0.
    EXPECT_EQ(CS::BoomCommon::boomSections()->value(), 7);
    EXPECT_EQ(CS::RateCtrl::targetRates(1)->value(), 42.0);
    EXPECT_EQ(CS::RateCtrl::valveGain(0)->value(), 6.0);
    EXPECT_EQ(CS::AutoSteer::sensitivity()->value(), 3);
    EXPECT_TRUE(CS::TiltCorrection::enable()->value());
}

TEST_F(ProfileMapping, OnlyTheRolesWithSettingsAreLoadedAndSavedChannelsHoldTheConfiguredSensors)
{
    ASSERT_TRUE(manager().newVehicle("Monitors"));
    const QString id = listed(0).id();
    // Nothing configured: a channel without sensors.
    EXPECT_TRUE(listed(0).channels().first().Sensors.isEmpty());

    RateControl::Channel channel;
    RateControl::Channel::Sensor monitor;
    // The Id decides the role, not the position in the channel: this sensor comes first but fills
    // the settings of monitor 1. The secondary, with Id 1, has no settings to go to.
    monitor.Id = 2;
    monitor.Input = QRLDevice::DCM::InpDigD;
    monitor.Type = QRLDevice::DCM::PCM::Sensor::Status;
    monitor.StatusAlarm = RateControl::Low;
    RateControl::Channel::Sensor secondary;
    secondary.Id = 1;
    secondary.Input = QRLDevice::DCM::InpAnaE;
    secondary.Type = QRLDevice::DCM::PCM::Sensor::Flow;
    secondary.Name = "secondary";
    channel.addSensor(monitor);
    channel.addSensor(secondary);
    rewrite(0, [&channel](RawProfile& p) { p.setChannels({channel}); });
    // Marker names for two roles the profile does not contain; loading must leave them as they
    // are.
    CS::RateCtrl::primarySensorName(0)->setValue("kept");
    CS::RateCtrl::monitor2Name(0)->setValue("kept too");
    ASSERT_TRUE(manager().loadVehicle(id));
    EXPECT_EQ(CS::RateCtrl::monitor1Input(0)->value(), QRLDevice::DCM::InpDigD);
    EXPECT_EQ(CS::RateCtrl::monitor1SensorType(0)->value(), QRLDevice::DCM::PCM::Sensor::Status);
    EXPECT_EQ(CS::RateCtrl::monitor1StatusAlarm(0)->value(), RateControl::Low);
    EXPECT_EQ(CS::RateCtrl::primarySensorName(0)->value(), "kept");
    // Would read InpAnaE if the secondary sensor had been taken for the primary one.
    EXPECT_EQ(CS::RateCtrl::primarySensorInput(0)->value(), QRLDevice::DCM::InpDigA);
    EXPECT_EQ(CS::RateCtrl::monitor2Name(0)->value(), "kept too");

    // Saved back: the configured first monitor only, no secondary.
    ASSERT_TRUE(manager().saveVehicle(id));
    // A copy, so the checks do not depend on the manager's list staying as it is.
    const QList<RateControl::Channel> saved = listed(0).channels();
    // Ends the test on a wrong size, because first() must not be called on an empty list.
    ASSERT_EQ(saved.size(), 1);
    // The primary sensor and monitor 2 still carry their marker names, yet neither is saved: a
    // name alone does not make a sensor configured.
    ASSERT_EQ(saved.first().Sensors.size(), 1);
    EXPECT_EQ(saved.first().Sensors.first().Id, 2);
    // Widths and offsets are stored for the live section count, not for the number of settings
    // that exist.
    EXPECT_EQ(listed(0).sectionWidths().size(), CS::BoomCommon::boomSections()->value());
    EXPECT_EQ(listed(0).sectionOffsets().size(), CS::BoomCommon::boomSections()->value());
}

TEST_F(ProfileMapping, CraftedProfilesLoadWhatTheyCanAndLogWhatTheySkip)
{
    // logged is a part of the expected message, not the whole line. check holds what is particular
    // to the fixture and runs after the checks that all cases share.
    struct Case
    {
        const char* fixture;
        const char* logged;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"too-many-sections.info", "SectionWidth items 21 to 25 skipped",
         []
         {
             // The surplus widths do not raise the section count, which stays 5, while positions
             // beyond the count are still filled: sectionWidth(19) is the twentieth and last
             // setting. The message counts from 1 and the settings from 0.
             EXPECT_EQ(CS::BoomCommon::boomSections()->value(), 5);
             EXPECT_EQ(CS::BoomCommon::sectionWidth(0)->value(), 1.5F);
             EXPECT_EQ(CS::BoomCommon::sectionWidth(19)->value(), 20.5F);
         }},
        {"too-many-rates.info", "DefaultTargetRate items 4 to 5 skipped",
         []
         {
             // There are settings for three rates, so items 1 to 3 land in indexes 0 to 2 and
             // items 4 and 5 are reported.
             EXPECT_EQ(CS::RateCtrl::targetRates(0)->value(), 10.0);
             EXPECT_EQ(CS::RateCtrl::targetRates(2)->value(), 30.0);
         }},
        {"two-channels.info", "channels 2 to 2 skipped",
         []
         {
             // The channel written first: a PWM valve.
             EXPECT_EQ(CS::RateCtrl::valveType(0)->value(), QRLDevice::DCM::CtrlDrivePwm);
             EXPECT_EQ(CS::RateCtrl::valveGain(0)->value(), 3.0);
         }},
        {"duplicate-input.info", "repeats an input or role",
         []
         {
             EXPECT_EQ(CS::RateCtrl::monitor1Name(0)->value(), "Second");
             EXPECT_EQ(CS::RateCtrl::primarySensorName(0)->value(), "");
         }},
        {"no-valve-type.info", "valve type skipped",
         []
         {
             // Servo is what the loop below set before loading, so it shows that the valve type
             // was left alone. Hold differs from the default Resume and so comes from the file:
             // the channel's other values load even without a valve type.
             EXPECT_EQ(CS::RateCtrl::valveType(0)->value(), QRLDevice::DCM::CtrlDriveServo);
             EXPECT_EQ(CS::RateCtrl::masterSwitchResponse(0)->value(), QRLDevice::DCM::PCM::ValveReactionHold);
         }},
        {"unknown-valve-type.info", "unknown valve type \"Hydraulic\" skipped",
         []
         {
             // An unknown text is treated like a missing one: the previous valve type stays and
             // the rest of the channel loads. The message quotes the text that was found.
             EXPECT_EQ(CS::RateCtrl::valveType(0)->value(), QRLDevice::DCM::CtrlDriveServo);
             EXPECT_EQ(CS::RateCtrl::masterSwitchResponse(0)->value(), QRLDevice::DCM::PCM::ValveReactionHold);
         }},
        {"bad-positions.info", "4 SectionWidth items without a usable Section skipped",
         []
         {
             // A width is placed by the Section it names, so an item without a usable one has no
             // setting to go to. The section count stays as it was.
             EXPECT_EQ(CS::BoomCommon::boomSections()->value(), 5);
             EXPECT_EQ(CS::BoomCommon::sectionWidth(0)->value(), 4.0F);
             EXPECT_EQ(CS::BoomCommon::sectionWidth(1)->value(), 0.0F);
         }},
        {"monitor-count.info", "monitor count \"2147483647\" skipped",
         [] { EXPECT_EQ(CS::RateCtrl::monitor1Name(0)->value(), ""); }},
    };
    for (const Case& c : cases)
    {
        // Names the fixture in each failure message; the checks in the lambdas would otherwise not
        // tell which case they belong to.
        SCOPED_TRACE(c.fixture);
        // Every case starts from the same settings.
        for (SettingsValueBase* s : CS::settings())
            s->setDefault();
        // Set after the defaults, and different from the PWM that a new profile gets, so the two
        // valve type cases can see that loading left it untouched.
        CS::RateCtrl::valveType(0)->setValue(QRLDevice::DCM::CtrlDriveServo);
        const QString id = install(c.fixture);
        // Only the load is captured, since reading the profile in install() may print too. The
        // result is kept in a variable and checked after the capture has ended, so that no check
        // stands between its start and its end.
        testing::internal::CaptureStdout();
        const bool loaded = manager().loadVehicle(id);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(loaded);
        EXPECT_NE(log.find("$DUDO,ERR,Machine profile: "), std::string::npos) << log;
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        // The rest of the profile loads.
        EXPECT_EQ(CS::Vehicle::antennaHeight()->value(), 2.0F);
        c.check();
    }
}

TEST_F(ProfileMapping, ListenersSeeTheValuesArriveOneAfterAnother)
{
    ASSERT_TRUE(manager().newVehicle("Order"));
    const QString id = listed(0).id();
    // Each of the four values differs from the live one, for example 2.0 against an antenna height
    // of 3.81. This matters because the handlers below run only when a setting changes.
    rewrite(0,
            [](RawProfile& p)
            {
                p.setAntennaHeight(2.0);
                p.setImplementOffset(1.0);
                p.setAutosteerEnabled(false);
                p.setTiltEnabled(true);
            });
    // Connected after rewrite(), whose reload would otherwise be counted. The file's content is
    // taken at this point for the same reason.
    QSignalSpy listChanged(&manager(), &DataManagement::DataManagerObject::internalItemListChanged);
    const std::string before = TestEnv::readFile(vehicleFolder(0) + "/Vehicle.info");
    // Seen from inside each change: the earlier rows are in, the later ones not yet.
    float offsetSeenByAntenna = -99.0F;
    // Starts with the opposite of what is expected, as does the -99 above, so a handler that never
    // runs fails the test instead of passing it.
    bool autosteerSeenByTilt = true;
    // qOverload picks the float version of the overloaded signal. A lambda connected without a
    // context object runs directly inside the emission, so it reads the other setting while
    // loading is still under way.
    QObject::connect(CS::Vehicle::antennaHeight(), qOverload<float>(&CS::SettingsValueRangeFloat::changed),
                     [&](float) { offsetSeenByAntenna = CS::BoomCommon::lateralImplementOffset()->value(); });
    QObject::connect(CS::TiltCorrection::enable(), &CS::SettingsValueBool::changed,
                     [&](bool) { autosteerSeenByTilt = CS::AutoSteer::enable()->value(); });
    ASSERT_TRUE(manager().loadVehicle(id));
    // The antenna height arrives before the offset: its handler still sees the old 0.0, although
    // the profile holds 1.0 and the setting has it once loading is done.
    EXPECT_EQ(offsetSeenByAntenna, 0.0F);
    // Here the order is the other way round: autosteer has already become false by the time the
    // tilt setting reports its change.
    EXPECT_FALSE(autosteerSeenByTilt);
    EXPECT_EQ(CS::BoomCommon::lateralImplementOffset()->value(), 1.0F);
    // Loading neither writes the profile nor touches the lists.
    EXPECT_EQ(TestEnv::readFile(vehicleFolder(0) + "/Vehicle.info"), before);
    EXPECT_EQ(listChanged.count(), 0);
}

}  // namespace ProfileMappingTestFile
