// The rate-control model: per-channel rates that signal only on a real change, the pressure and
// sensor flags that start known, and the drop-size class that follows tip and pressure.
#include "Model/RateControlModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace RateControlModelTestFile {

using RateControlModel::Model;
using RateControlModel::model;

namespace
{

// Member pointers to one rate's setter, getter and signal, so that a single test body can run
// against all three kinds. The name becomes the suffix of the test's name.
struct RateSlot
{
    const char* name;
    void (Model::*set)(int, double);
    double (Model::*get)(int) const;
    void (Model::*changed)(int, double);
};

class RateChannels : public ::testing::TestWithParam<RateSlot>
{
};

// Six calls give four signals, because each channel's first value counts as a change even when it
// is 0.0, and repeats are silent. The channels must start unset, so an earlier rate of the same
// kind on channel 0 or 7 would upset the count.
TEST_P(RateChannels, EachChannelStartsUnsetAndSignalsOnlyRealChanges)
{
    const RateSlot& s = GetParam();
    Model& m = model();
    QSignalSpy spy(&m, s.changed);

    (m.*s.set)(0, 0.0); // unset: even the starting value is news
    (m.*s.set)(0, 0.0);
    (m.*s.set)(0, 12.5);
    (m.*s.set)(0, 12.5);
    (m.*s.set)(7, 0.0); // every channel keeps its own record
    (m.*s.set)(7, 3.25);
    ASSERT_EQ(spy.count(), 4);
    EXPECT_EQ(spy.at(0), (QList<QVariant>{0, 0.0}));
    EXPECT_EQ(spy.at(1), (QList<QVariant>{0, 12.5}));
    EXPECT_EQ(spy.at(2), (QList<QVariant>{7, 0.0}));
    EXPECT_EQ(spy.at(3), (QList<QVariant>{7, 3.25}));
    EXPECT_EQ((m.*s.get)(0), 12.5);
    EXPECT_EQ((m.*s.get)(7), 3.25);
    // A channel that was never set reads 0.0, so the getter alone cannot tell unset from a real
    // zero; only the signal on the first set shows the difference.
    EXPECT_EQ((m.*s.get)(3), 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RateChannels,
    ::testing::Values(RateSlot{"active", &Model::setActiveRate, &Model::activeRate, &Model::activeRateChanged},
                      RateSlot{"override", &Model::setTargetRateOverride, &Model::overrideTargetRate,
                               &Model::targetRateOverrideChanged},
                      RateSlot{"target", &Model::setTargetRate, &Model::targetRate, &Model::targetRateChanged}),
    [](const ::testing::TestParamInfo<RateSlot>& info) { return std::string(info.param.name); });

// Valid channels run from 0 to 7, so 8 is the first one past the end. Setters and getters alike
// must stop the process with the failed condition in the error output, which EXPECT_DEATH matches
// against the given text.
TEST(RateControlModelDeath, ChannelEightIsAProgrammingError)
{
    // The threadsafe style runs the test binary anew for each death check instead of continuing in
    // a bare fork, which matters once the process has other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(model().setActiveRate(8, 1.0), "chan < maxChannels");
    EXPECT_DEATH(model().setTargetRateOverride(8, 1.0), "chan < maxChannels");
    EXPECT_DEATH(model().setTargetRate(8, 1.0), "chan < maxChannels");
    EXPECT_DEATH(static_cast<void>(model().targetRate(8)), "chan < maxChannels");
    EXPECT_DEATH(static_cast<void>(model().activeRate(8)), "chan < maxChannels");
    EXPECT_DEATH(static_cast<void>(model().overrideTargetRate(8)), "chan < maxChannels");
}

// Pressure and the two flags begin with real values, 0.0 and false, so setting those again is
// silent. Trip area begins unset like the rates, so its first 0.0 signals: three calls, two
// signals.
TEST(RateControlModel, PressureAndSensorFlagsStartKnownTripAreaDoesNot)
{
    Model& m = model();
    QSignalSpy pressure(&m, &Model::systemPressureChanged);
    QSignalSpy have(&m, &Model::haveSystemPressureSensorChanged);
    QSignalSpy connected(&m, &Model::isSystemPressureSensorConnectedChanged);
    QSignalSpy trip(&m, &Model::tripHectaresChanged);

    m.setSystemPressure(0.0);
    m.setHaveSystemPressureSensor(false);
    m.setSystemPressureSensorConnected(false);
    EXPECT_EQ(pressure.count() + have.count() + connected.count(), 0);
    // A silent 0.0 does not count as a received pressure; the flag is true only after the change
    // to 2.75.
    EXPECT_FALSE(m.systemPressureReceived());

    m.setSystemPressure(2.75);
    m.setSystemPressure(2.75);
    m.setHaveSystemPressureSensor(true);
    m.setHaveSystemPressureSensor(true);
    m.setSystemPressureSensorConnected(true);
    ASSERT_EQ(pressure.count(), 1);
    EXPECT_EQ(pressure.at(0).at(0).toDouble(), 2.75);
    EXPECT_TRUE(m.systemPressureReceived());
    EXPECT_EQ(have.count(), 1);
    EXPECT_EQ(connected.count(), 1);
    EXPECT_TRUE(m.haveSystemPressureSensor());
    EXPECT_TRUE(m.isSystemPressureSensorConnected());

    m.setTripHectares(0.0);
    m.setTripHectares(0.0);
    m.setTripHectares(4.5);
    ASSERT_EQ(trip.count(), 2);
    EXPECT_EQ(trip.at(0).at(0).toDouble(), 0.0);
    EXPECT_EQ(m.tripHectares(), 4.5);
}

// A tip working from 1 to 6 bar: fine up to 2.5 bar, medium from there to 4, coarse above.
VaxmorTipTable::VaxmorTipInfo testTip()
{
    VaxmorTipTable::VaxmorTipInfo tip{};
    tip.iSeries = 3;
    tip.iSize = 4;
    tip.stTip.pacName = "TEST-04";
    tip.stTip.fMinPressure = 1.0f;
    tip.stTip.fMaxPressure = 6.0f;
    // Marks every class as absent before three are filled in, so the rest hold the no-band marker
    // and not the zeros left by the initializer.
    for (auto& band : tip.stTip.afBand)
        band[0] = band[1] = TipInfoCommon::F_NO_BAND;
    // A class's band sits at its enumerator minus one, with the lower edge in [0] and the upper in
    // [1]. Neighbouring bands share their edges, 2.5 and 4.0.
    tip.stTip.afBand[TipInfoCommon::F - 1][0] = 1.0f;
    tip.stTip.afBand[TipInfoCommon::F - 1][1] = 2.5f;
    tip.stTip.afBand[TipInfoCommon::M - 1][0] = 2.5f;
    tip.stTip.afBand[TipInfoCommon::M - 1][1] = 4.0f;
    tip.stTip.afBand[TipInfoCommon::C - 1][0] = 4.0f;
    tip.stTip.afBand[TipInfoCommon::C - 1][1] = 6.0f;
    return tip;
}

// Expects a model without a tip. The class is recomputed when either the tip or the pressure
// changes, and is signalled only when it differs from the last one.
TEST(RateControlModel, DropSizeFollowsTipAndPressure)
{
    Model& m = model();
    QSignalSpy tip(&m, &Model::tipChanged);
    QSignalSpy drop(&m, &Model::dropSizeChanged);

    // Without a tip the pressure alone gives no class.
    m.setSystemPressure(3.0);
    EXPECT_EQ(drop.count(), 0);
    EXPECT_FALSE(m.haveTip());

    m.setTipInfo(testTip());
    m.setTipInfo(testTip());
    EXPECT_EQ(tip.count(), 2); // always, even for the same tip
    // The tip is judged at the 3.0 bar set before it, which lies in the 2.5 to 4.0 band and gives
    // M. The second, identical tip signals tipChanged again but leaves the class alone.
    ASSERT_EQ(drop.count(), 1);
    EXPECT_EQ(drop.at(0).at(0).value<TipInfoCommon::DropSize>(), TipInfoCommon::M);
    EXPECT_TRUE(m.haveTip());
    EXPECT_STREQ(m.tipInfo().stTip.pacName, "TEST-04");

    m.setSystemPressure(3.5); // still medium
    m.setSystemPressure(1.5);
    m.setSystemPressure(5.0);
    m.setSystemPressure(7.0); // above the tip's range: no class
    // From M, 3.5 adds nothing, 1.5 gives F, 5.0 gives C and 7.0 passes the 6.0 maximum, so three
    // signals join the first. Losing the class is signalled like any other change.
    ASSERT_EQ(drop.count(), 4);
    EXPECT_EQ(drop.at(1).at(0).value<TipInfoCommon::DropSize>(), TipInfoCommon::F);
    EXPECT_EQ(drop.at(2).at(0).value<TipInfoCommon::DropSize>(), TipInfoCommon::C);
    EXPECT_EQ(drop.at(3).at(0).value<TipInfoCommon::DropSize>(), TipInfoCommon::NoDropSize);
    EXPECT_EQ(m.dropSize(), TipInfoCommon::NoDropSize);
}

TEST(RateControlModel, TipWithoutBandAtThePressureGivesNoClass)
{
    // In its working range but with no class data there: a tip that only lists coarse from 4 bar.
    VaxmorTipTable::VaxmorTipInfo tip = testTip();
    tip.stTip.afBand[TipInfoCommon::F - 1][0] = tip.stTip.afBand[TipInfoCommon::F - 1][1] = TipInfoCommon::F_NO_BAND;
    tip.stTip.afBand[TipInfoCommon::M - 1][0] = tip.stTip.afBand[TipInfoCommon::M - 1][1] = TipInfoCommon::F_NO_BAND;
    Model& m = model();
    QSignalSpy drop(&m, &Model::dropSizeChanged);
    // Needs a model with no tip yet: with the full test tip still set, 3.0 bar would give M and
    // the count of zero would not hold.
    m.setSystemPressure(3.0);
    m.setTipInfo(tip);
    EXPECT_EQ(drop.count(), 0);
    EXPECT_EQ(m.dropSize(), TipInfoCommon::NoDropSize);
    // Exactly the lower edge of the coarse band, so that edge is inclusive. With the medium band
    // cleared, no other class claims 4.0.
    m.setSystemPressure(4.0);
    ASSERT_EQ(drop.count(), 1);
    EXPECT_EQ(m.dropSize(), TipInfoCommon::C);
}

} // namespace

}  // namespace RateControlModelTestFile
