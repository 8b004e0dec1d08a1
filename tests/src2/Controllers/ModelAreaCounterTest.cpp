// The area counters on the field application model: they follow the model's applied area, keep
// their readings when a job's applied data are cleared, and are saved at power-down stage 5 only,
// within their settings' range.
#include "../../src1/Model/ModelTestSupport.h"

#include "ConfigSettings/JobSettings.h"
#include "ConfigSettings/SettingsValueRange.h"
#include "Controllers/ModelAreaCounter.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelCoverage.h"
#include "Jobs/QMDataController.h"
#include "TextPattern.h"

#include <QObject>
#include <gtest/gtest.h>

namespace ModelAreaCounterTestFile {

using FieldApplicationModel::model;
using FieldApplicationModel::boomPart;
using FieldApplicationModel::coveragePart;
using TalvikAreaCounter::AreaCounter;
using TalvikAreaCounter::ModelAreaCounter;

namespace
{

// Stands in for the power notifier.
class PowerSource : public QObject
{
    Q_OBJECT

signals:
    // Emitted by the tests with the stage number; the counter is given this object when the
    // fixture is built.
    void powerDown(int stage);
};

class AreaCounters : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ModelTest::vUseDriveZone();
        // Ten sections of 1.0, all switched on below, so that a straight drive applies area.
        ModelTest::vSetBoom(std::vector<double>(10, 1.0));
        boomPart().setPvaMode(FieldApplicationModel::AllOn);
    }

    double reading(AreaCounter::CounterName c) const { return counter.area(c); }
    // Settings hold floats while readings are doubles, hence the F constants in the comparisons.
    static float stored(int i) { return ConfigSettings::Counters::areaCounter(i)->value(); }

    SvClock::ScopedFakeClock clock;
    ModelTest::JournalDrain drain;
    PowerSource power;
    // Declared last: it is built after the power source it is handed and destroyed before it.
    ModelAreaCounter counter{FieldApplicationModel::coveragePart(), &power};
};

} // namespace

TEST_F(AreaCounters, ReadingsFollowTheModelAndNeverDropWhenAJobIsCleared)
{
    ModelTest::StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, 0.0, 3.0);
    drive.vDrive(60);
    // Kept in a local because the clear below sets the model's total back to zero.
    const double first = coveragePart().totalAppliedArea();
    ASSERT_GT(first, 50.0);
    EXPECT_DOUBLE_EQ(reading(AreaCounter::Counter0), first);
    // From here the two counters differ: Counter0 goes on from first, while Counter1 counts only
    // what is applied after the reset.
    counter.resetAreaCounter(AreaCounter::Counter1);
    EXPECT_DOUBLE_EQ(reading(AreaCounter::Counter1), 0.0);

    // The job manager's stop clears the job's data.
    QuenmarkDataController::dataController()->clearAllData();
    EXPECT_EQ(coveragePart().totalAppliedArea(), 0.0);
    EXPECT_DOUBLE_EQ(reading(AreaCounter::Counter0), first);
    EXPECT_DOUBLE_EQ(reading(AreaCounter::Counter1), 0.0);
    // Cleared again with nothing applied: still no drop.
    coveragePart().clearAppliedData();
    EXPECT_DOUBLE_EQ(reading(AreaCounter::Counter0), first);

    drive.vDrive(60);
    // The model's total restarted at the clear, so this is the second drive's area alone. Counter0
    // must show both drives, Counter1 just this one.
    const double second = coveragePart().totalAppliedArea();
    ASSERT_GT(second, 50.0);
    EXPECT_NEAR(reading(AreaCounter::Counter0), first + second, 1e-6);
    EXPECT_NEAR(reading(AreaCounter::Counter1), second, 1e-6);
}

TEST_F(AreaCounters, OnlyPowerDownStageFiveSavesAndLogsTheTime)
{
    counter.setInitialArea(AreaCounter::Counter0, 1234.0);
    counter.setInitialArea(AreaCounter::Counter1, 55.0);
    // Both settings start at 7, unlike either reading, so an early save would show.
    ASSERT_TRUE(ConfigSettings::Counters::areaCounter(0)->setValue(7.0F));
    ASSERT_TRUE(ConfigSettings::Counters::areaCounter(1)->setValue(7.0F));
    testing::internal::CaptureStdout();
    for (int stage : {10, 9, 8, 7, 6})
        emit power.powerDown(stage);
    // Results go into locals and are checked after the capture ends, since a failure message
    // printed by gtest would otherwise land in the captured log.
    const bool untouched = stored(0) == 7.0F && stored(1) == 7.0F;
    emit power.powerDown(5);
    const float saved0 = stored(0);
    const float saved1 = stored(1);
    // A different reading after the save: if one of stages 4 to 0 saved again, the stored 1234
    // would become 99.
    counter.setInitialArea(AreaCounter::Counter0, 99.0);
    for (int stage : {4, 3, 2, 1, 0})
        emit power.powerDown(stage);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(untouched);
    EXPECT_EQ(saved0, 1234.0F);
    EXPECT_EQ(saved1, 55.0F);
    EXPECT_EQ(stored(0), 1234.0F);
    // Counts matches over all eleven stages, so a second timing line fails as surely as a missing
    // one.
    const auto n = TestEnv::CTextPattern(R"(\$DUDO,Area counter save: [0-9.e+-]+ seconds\n)").all(log).size();
    EXPECT_EQ(n, 1U) << log;
}

TEST_F(AreaCounters, AReadingBeyondTheSettingsRangeIsStoredAtItsEndAndLogged)
{
    struct SCase
    {
        double reading;
        float stored;
        bool logged;
    };
    // 2.5e8 is stored as 1e8 and logged, and -5 as 0 and logged. Exactly 1e8 is still within range
    // and gives no error line; 4321.5 is stored unchanged.
    const SCase cases[] = {{2.5e8, 1e8F, true}, {1e8, 1e8F, false}, {-5.0, 0.0F, true}, {4321.5, 4321.5F, false}};
    for (const SCase& c : cases)
    {
        // The same counter serves every case, so the reading is set anew before stage 5 saves it.
        counter.setInitialArea(AreaCounter::Counter0, c.reading);
        testing::internal::CaptureStdout();
        emit power.powerDown(5);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(stored(0), c.stored) << c.reading;
        EXPECT_EQ(log.find("$DUDO,ERR,Area counter 0 reading") != std::string::npos, c.logged) << log;
    }
}

}  // namespace ModelAreaCounterTestFile

#include "ModelAreaCounterTest.moc"
