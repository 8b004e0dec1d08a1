/*
 * Checks that each area counter reads as its own offset against one shared running total. The
 * fixture owns that total and hands it to the counter through a callback, so a test moves the
 * readings by assigning a number. Clearing the total, saving and restoring must each leave the
 * readings as they were, apart from the rounding to float in the settings.
 */
#include "Controllers/AreaCounter.h"

#include "ConfigSettings/JobSettings.h"
#include "ConfigSettings/SettingsValueRange.h"

#include <QMetaObject>

#include <gtest/gtest.h>

namespace AreaCounterTestFile {

using TalvikAreaCounter::AreaCounter;

namespace
{
struct Fixture
{
    double total = 0.0;
    AreaCounter counter{[this] { return total; }};
};
} // namespace

TEST(AreaCounter, CountersRunWithTheTotalAndResetOneByOne)
{
    Fixture f;
    f.total = 1000.0;
    EXPECT_DOUBLE_EQ(f.counter.area(AreaCounter::Counter0), 1000.0);
    f.counter.resetAreaCounter(AreaCounter::Counter1);
    EXPECT_DOUBLE_EQ(f.counter.area(AreaCounter::Counter1), 0.0);
    EXPECT_DOUBLE_EQ(f.counter.area(AreaCounter::Counter0), 1000.0);
    f.total = 1500.0;
    EXPECT_DOUBLE_EQ(f.counter.area(AreaCounter::Counter1), 500.0);
    EXPECT_DOUBLE_EQ(f.counter.area(AreaCounter::Counter0), 1500.0);

    f.counter.setInitialArea(AreaCounter::Counter0, 20.0);
    f.counter.setZeroArea(AreaCounter::Counter0, 100.0);
    // 1500 total + 20 initial - 100 zero = 1420.
    EXPECT_DOUBLE_EQ(f.counter.area(AreaCounter::Counter0), 1420.0);
}

TEST(AreaCounter, ClearingTheAppliedDataKeepsBothReadings)
{
    Fixture f;
    f.total = 12500.0;
    f.counter.resetAreaCounter(AreaCounter::Counter1);
    f.total = 13000.0;
    const double before0 = f.counter.area(AreaCounter::Counter0);
    const double before1 = f.counter.area(AreaCounter::Counter1);
    // The field model clears 13 000 m² and says so.
    f.total = 0.0;
    // Invoked by name through the meta-object, with the area that was cleared. Counter1 had its
    // zero at 12500 and read 500; with the total back at 0 it must still read 500, and 510 after
    // 10 more.
    ASSERT_TRUE(QMetaObject::invokeMethod(&f.counter, "handleAppliedAreaCleared", Q_ARG(double, 13000.0)));
    EXPECT_DOUBLE_EQ(f.counter.area(AreaCounter::Counter0), before0);
    EXPECT_DOUBLE_EQ(f.counter.area(AreaCounter::Counter1), before1);
    f.total = 10.0;
    EXPECT_DOUBLE_EQ(f.counter.area(AreaCounter::Counter1), before1 + 10.0);
}

TEST(AreaCounter, SavedReadingsComeBackAtFloatPrecision)
{
    Fixture f;
    f.total = 0.0;
    f.counter.setInitialArea(AreaCounter::Counter0, 12345.678901);
    f.counter.setInitialArea(AreaCounter::Counter1, 77.0);
    f.counter.saveAreaCounters();
    EXPECT_FLOAT_EQ(ConfigSettings::Counters::areaCounter(0)->value(), 12345.678901F);

    Fixture g;
    g.total = 300.0;
    // The second fixture shares only the settings with the first. Its total is already 300, yet
    // Counter1 must come back as 77 and not 377.
    g.counter.restoreAreaCounters();
    EXPECT_DOUBLE_EQ(g.counter.area(AreaCounter::Counter0), static_cast<double>(12345.678901F));
    EXPECT_NE(g.counter.area(AreaCounter::Counter0), 12345.678901);
    EXPECT_DOUBLE_EQ(g.counter.area(AreaCounter::Counter1), 77.0);
    g.total = 400.0;
    EXPECT_DOUBLE_EQ(g.counter.area(AreaCounter::Counter1), 177.0);
}

TEST(AreaCounter, AReadingOutsideTheSettingsRangeIsNotStored)
{
    Fixture f;
    f.counter.setInitialArea(AreaCounter::Counter0, 500.0);
    f.counter.saveAreaCounters();
    // Below the setting's range, so the second save is refused and the 500 of the first one stays.
    f.counter.setInitialArea(AreaCounter::Counter0, -5.0);
    f.counter.saveAreaCounters();
    EXPECT_FLOAT_EQ(ConfigSettings::Counters::areaCounter(0)->value(), 500.0F);
}

}  // namespace AreaCounterTestFile
