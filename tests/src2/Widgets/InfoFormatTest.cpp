/*
 * Checks the strings that InfoFormat makes for display, including unit conversion, rounding,
 * separators and the placeholders for absent values. The fixture registers a fake set of sources,
 * a test puts raw numbers into it, and the static text functions read them back through that
 * registration. Which unit system applies comes from the shared culture setting and the separators
 * from Qt's default locale, so a test has to set both before it compares text. Most cases sit in
 * one table that is run in metric and in US units.
 */
#include "ConfigSettings/CultureSettings.h"
#include "ConfigSettings/RateSettings.h"
#include "Geodetic/SpeedAndAngles.h"
#include "Widgets/InfoFormat.h"

#include <QCoreApplication>
#include <QLocale>
#include <gtest/gtest.h>

#include <functional>

namespace InfoFormatTestFile {

namespace
{
// Raw values as InfoFormat takes them, judging by the expected texts: speed in metres per second,
// areas in square metres, bearing in radians, pressure in bar, time in milliseconds. Overlap is
// derived as half the area and the active rate as twice the target, so a formatter that reads the
// wrong one of a pair gives a different number.
struct FakeSources : InfoFormat::Sources
{
    double speed() const override { return dSpeed; }
    double totalAppliedArea() const override { return dArea; }
    double totalOverlapArea() const override { return dArea / 2; }
    double singleAppliedArea() const override { return dArea; }
    unsigned long long accumAppliedTime() const override { return uMs; }
    bool haveSwathNumber() const override { return bSwath; }
    int swathNumber() const override { return iSwath; }
    bool haveMoved() const override { return bMoved; }
    double bearing() const override { return dBearing; }
    // Channel 0 carries the rate; another channel answers -1, so a formatter asking for the wrong
    // channel would not match the expected text.
    double targetRate(int channel) const override { return channel == 0 ? dRate : -1.0; }
    double activeRate(int channel) const override { return channel == 0 ? dRate * 2 : -1.0; }
    bool haveSystemPressureSensor() const override { return bSensor; }
    bool systemPressureSensorConnected() const override { return bConnected; }
    double systemPressure() const override { return dPressure; }
    int dropSize() const override { return iDrop; }

    double dSpeed = 0, dArea = 0, dBearing = 0, dRate = 0, dPressure = 0;
    unsigned long long uMs = 0;
    bool bSwath = false, bMoved = false, bSensor = false, bConnected = false;
    int iSwath = 0, iDrop = 0;
};

class Formatters : public testing::Test
{
protected:
    Formatters()
    {
        // The expected texts use a comma for thousands and a point for decimals, so the machine's
        // own locale must not leak in. Setting it for each test also undoes the German locale that
        // one test leaves behind.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The cutoff is compared in metres per second: 0.1 falls below 0.2 and reads 0.0, although
        // it is 0.36 km/h and would otherwise print as 0.4.
        vSetDisplaySpeedMin(0.2);
        InfoFormat::setSources(&src);
    }
    // Unregisters the sources while src still exists, since members are destroyed after this body
    // has run.
    ~Formatters() override { InfoFormat::setSources(nullptr); }
    // QCoreApplication keeps a reference to argc and uses argv for its whole life, so these are
    // members and stand before app, which is built from them.
    int argc = 1;
    char arg0[8] = "test";
    char* argv[2] = {arg0, nullptr};
    QCoreApplication app{argc, argv};
    FakeSources src;
};

struct FormatCase
{
    const char* name;
    // Changes just the fields the case needs; the runner hands it sources that are back at their
    // defaults.
    std::function<void(FakeSources&)> set;
    QString (*text)();
    const char* metric;
    const char* us;
};

// Decimals depend on the converted number: 1e6 square metres is 100.00 ha with two, but 247.1 ac
// with one, and 2,000 has none. Durations are cut to whole minutes, so 59999 ms reads 00:00, and
// hours run past 24. A bearing of 6.2831 is 359.995 degrees, which rounds to 360 and must read 0.
// Rates keep six significant digits: 617.28395 doubles to 1234.5679, shown as 1,234.57 gal/ac or,
// times 9.35396, 11,548.1 L/ha. Drop size 8 still has a name, while 0 and 9 give dashes.
const FormatCase kCases[] = {
    {"speed", [](FakeSources& s) { s.dSpeed = 10.0; }, InfoFormat::speedText, "36.0", "22.4"},
    {"reverseSpeedIsAbsolute", [](FakeSources& s) { s.dSpeed = -10.0; }, InfoFormat::speedText, "36.0", "22.4"},
    {"speedBelowCutoff", [](FakeSources& s) { s.dSpeed = 0.1; }, InfoFormat::speedText, "0.0", "0.0"},
    {"area", [](FakeSources& s) { s.dArea = 15000; }, InfoFormat::appliedAreaText, "1.50", "3.71"},
    {"area200ha", [](FakeSources& s) { s.dArea = 2e6; }, InfoFormat::appliedAreaText, "200.0", "494.2"},
    {"area2000ha", [](FakeSources& s) { s.dArea = 2e7; }, InfoFormat::appliedAreaText, "2,000", "4,942"},
    {"areaExactly100", [](FakeSources& s) { s.dArea = 1e6; }, InfoFormat::singleAppliedAreaText, "100.00", "247.1"},
    {"overlap", [](FakeSources& s) { s.dArea = 30000; }, InfoFormat::overlapAreaText, "1.50", "3.71"},
    {"durationHour", [](FakeSources& s) { s.uMs = 3600000; }, InfoFormat::durationText, "01:00", "01:00"},
    {"durationUnderMinute", [](FakeSources& s) { s.uMs = 59999; }, InfoFormat::durationText, "00:00", "00:00"},
    {"durationSeven", [](FakeSources& s) { s.uMs = 7 * 60000 + 5; }, InfoFormat::durationText, "00:07", "00:07"},
    {"durationPastDay", [](FakeSources& s) { s.uMs = 25ull * 3600000 + 60000; }, InfoFormat::durationText, "25:01",
     "25:01"},
    {"noPass", [](FakeSources&) {}, InfoFormat::swathText, "--", "--"},
    {"passZero", [](FakeSources& s) { s.bSwath = true; }, InfoFormat::swathText, "0", "0"},
    {"passFive", [](FakeSources& s) { s.bSwath = true, s.iSwath = 5; }, InfoFormat::swathText, "+5", "+5"},
    {"passMinusTwo", [](FakeSources& s) { s.bSwath = true, s.iSwath = -2; }, InfoFormat::swathText, "-2", "-2"},
    {"headingUnmoved", [](FakeSources& s) { s.dBearing = 1.0; }, InfoFormat::headingText, "--", "--"},
    {"headingUnitUnmoved", [](FakeSources&) {}, InfoFormat::headingUnitText, "", ""},
    {"heading360", [](FakeSources& s) { s.bMoved = true, s.dBearing = 6.2831; }, InfoFormat::headingText, "0", "0"},
    {"heading1", [](FakeSources& s) { s.bMoved = true, s.dBearing = 0.0175; }, InfoFormat::headingText, "1", "1"},
    {"headingUnit", [](FakeSources& s) { s.bMoved = true; }, InfoFormat::headingUnitText, "deg", "deg"},
    // The controllers count gallons per acre; one is 9.35396 L/ha.
    {"targetRate", [](FakeSources& s) { s.dRate = 12.5; }, InfoFormat::targetRateText, "116.924", "12.5"},
    {"activeRateSixDigits", [](FakeSources& s) { s.dRate = 617.28395; }, InfoFormat::activeRateText, "11,548.1",
     "1,234.57"},
    {"rateUnit", [](FakeSources&) {}, InfoFormat::targetRateUnitText, "L/ha", "gal/ac"},
    {"activeRateUnit", [](FakeSources&) {}, InfoFormat::activeRateUnitText, "L/ha", "gal/ac"},
    {"noSensor", [](FakeSources& s) { s.dPressure = 3; }, InfoFormat::pressureText, "?", "?"},
    {"sensorNotConnected", [](FakeSources& s) { s.bSensor = true, s.dPressure = 3; }, InfoFormat::pressureText, "?",
     "?"},
    {"pressure", [](FakeSources& s) { s.bSensor = s.bConnected = true, s.dPressure = 3.04; },
     InfoFormat::pressureText, "3.0", "44"},
    {"pressureUnitWithoutSensor", [](FakeSources&) {}, InfoFormat::pressureUnitText, "bar", "psi"},
    {"speedUnit", [](FakeSources&) {}, InfoFormat::speedUnitText, "km/h", "mph"},
    {"areaUnit", [](FakeSources&) {}, InfoFormat::areaUnitText, "ha", "ac"},
    {"dropNone", [](FakeSources&) {}, InfoFormat::dropSizeText, "--", "--"},
    {"dropFine", [](FakeSources& s) { s.iDrop = 3; }, InfoFormat::dropSizeText, "F ", "F "},
    {"dropFineLong", [](FakeSources& s) { s.iDrop = 3; }, InfoFormat::dropSizeDescriptionText, "Fine", "Fine"},
    {"dropUltraLong", [](FakeSources& s) { s.iDrop = 8; }, InfoFormat::dropSizeDescriptionText, "Ultra Coarse",
     "Ultra Coarse"},
    {"dropZeroLong", [](FakeSources&) {}, InfoFormat::dropSizeDescriptionText, "--", "--"},
    {"dropAboveLong", [](FakeSources& s) { s.iDrop = 9; }, InfoFormat::dropSizeDescriptionText, "--", "--"},
};

TEST_F(Formatters, TableInMetricAndUsUnits)
{
    for (const FormatCase& c : kCases)
    {
        for (bool metric : {true, false})
        {
            // Assigns in place, so the address registered with InfoFormat stays valid while the
            // values of the case before are wiped.
            src = FakeSources();
            c.set(src);
            ConfigSettings::Culture::metric()->setValue(metric);
            // Stops the whole table if the setting did not take, as the comparisons after it would
            // then be made against the wrong column.
            ASSERT_EQ(InfoFormat::isMetric(), metric);
            EXPECT_EQ(c.text().toStdString(), metric ? c.metric : c.us) << c.name << (metric ? " metric" : " us");
        }
    }
}

// A product measured by mass: pounds per acre, one of which is 1.12085 kg/ha.
TEST_F(Formatters, RatesOfAProductByMassReadInPoundsOrKilograms)
{
    // The unit kind belongs to channel 0, the one the fake answers for. The same 12.5 now counts
    // as pounds per acre: 12.5 times 1.12085 gives 14.0106 kg/ha, and the doubled active rate
    // gives 28.0213.
    ConfigSettings::RateCtrl::applicationUnits(0)->setValue(QRLDevice::DCM::Units::Mass);
    src.dRate = 12.5;
    ConfigSettings::Culture::metric()->setValue(true);
    EXPECT_EQ(InfoFormat::targetRateText(), "14.0106");
    EXPECT_EQ(InfoFormat::activeRateText(), "28.0213");
    EXPECT_EQ(InfoFormat::rateUnitText(), "kg/ha");
    EXPECT_EQ(InfoFormat::rateText(8000), "8,966.81");
    ConfigSettings::Culture::metric()->setValue(false);
    EXPECT_EQ(InfoFormat::targetRateText(), "12.5");
    EXPECT_EQ(InfoFormat::rateUnitText(), "lb/ac");
    // The fixture does not reset this setting, so it is put back here. The checks above do not end
    // the test on failure, so this line is still reached.
    ConfigSettings::RateCtrl::applicationUnits(0)->setValue(QRLDevice::DCM::Units::Volume);
}

TEST_F(Formatters, IdleWithoutSources)
{
    // With no sources registered the formatters must still return text: zeros for speed and area,
    // placeholders for pass and pressure. The clock needs no source.
    InfoFormat::setSources(nullptr);
    ConfigSettings::Culture::metric()->setValue(true);
    EXPECT_EQ(InfoFormat::speedText(), "0.0");
    EXPECT_EQ(InfoFormat::appliedAreaText(), "0.00");
    EXPECT_EQ(InfoFormat::swathText(), "--");
    EXPECT_EQ(InfoFormat::pressureText(), "?");
    EXPECT_FALSE(InfoFormat::currentTimeText().isEmpty());
}

TEST_F(Formatters, LocaleDecidesTheSeparators)
{
    // Changed after the fixture has set up, so the formatters have to follow the default locale of
    // the moment. In "2.000" the point groups thousands (2e7 square metres is 2000 ha); it is not
    // a decimal point.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ConfigSettings::Culture::metric()->setValue(true);
    src.dArea = 2e7;
    EXPECT_EQ(InfoFormat::appliedAreaText(), "2.000");
    src.dSpeed = 10.0;
    EXPECT_EQ(InfoFormat::speedText(), "36,0");
}
} // namespace

}  // namespace InfoFormatTestFile
