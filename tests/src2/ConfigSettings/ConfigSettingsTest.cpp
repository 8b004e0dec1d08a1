// The settings catalogue: creation of every key on first use, the default file read back by
// Python's configparser, stored texts and what they become, the culture series.
#include "ConfigSettings/ConfigSettings.h"
#include "ConfigSettings/AutoSteerSettings.h"
#include "ConfigSettings/ConsoleSettings.h"
#include "ConfigSettings/CultureSettings.h"
#include "ConfigSettings/GpsSettings.h"
#include "ConfigSettings/GuidanceSettings.h"
#include "ConfigSettings/ImplementSettings.h"
#include "ConfigSettings/JobSettings.h"
#include "ConfigSettings/RateSettings.h"
#include "PythonOracle.h"
#include "QtConfig/SettingsManager.h"
#include "TestEnv.h"
#include "Tools/AppPaths.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace ConfigSettingsTestFile {

namespace CS = ConfigSettings;

namespace
{
std::string settingsFile()
{
    return AppPaths::strDataDir() + "/settings.conf";
}

// Has to run before the catalogue is first used, because the stored texts are read when the
// settings are created.
void writeSettings(const std::string& text)
{
    QDir().mkpath(QString::fromStdString(AppPaths::strDataDir()));
    std::ofstream out(settingsFile(), std::ios::trunc);
    out << text;
}

// section -> key -> value, as Python's configparser reads the file (keys case-sensitive, no
// interpolation).
using IniMap = std::map<std::string, std::map<std::string, std::string>>;

// Reads the file with a parser independent of Qt, so a mistake shared by writing and reading
// cannot hide. The script prints section, key and value separated by tabs.
IniMap readWithConfigParser(const std::string& path)
{
    const std::string script = "import configparser,sys\n"
                               "c=configparser.ConfigParser(interpolation=None)\n"
                               "c.optionxform=str\n"
                               "c.read(sys.argv[1])\n"
                               "for s in c.sections():\n"
                               "  for k,v in c.items(s,raw=True):\n"
                               "    print(s+'\\t'+k+'\\t'+v)\n";
    IniMap out;
    for (const std::string& l : PythonOracle::runScript(script, {path}).lines())
    {
        const auto a = l.find('\t');
        const auto b = l.find('\t', a + 1);
        // Only the first two tabs separate, so a value may hold tabs itself. An empty value, such
        // as the country's, gives an empty string.
        out[l.substr(0, a)][l.substr(a + 1, b - a - 1)] = l.substr(b + 1);
    }
    return out;
}

// QSettings files keys without a slash under "General": "GPS/enablePrn120" gives "GPS",
// "appliedDataTolerance" gives "General".
std::string sectionOf(const QString& key)
{
    const qsizetype slash = key.indexOf('/');
    return slash < 0 ? "General" : key.left(slash).toStdString();
}

std::string keyOf(const QString& key)
{
    // Without a slash indexOf() gives -1, so mid(0) returns the whole name and no special case is
    // needed.
    return key.mid(key.indexOf('/') + 1).toStdString();
}

// Comparing bits is stricter than comparing floats, since 0.0 and -0.0 are equal as numbers. The
// copy avoids reading a float through a pointer of another type.
uint32_t bitsOf(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
} // namespace

TEST(ConfigSettings, FirstUseCreatesEveryKeyAndTheDefaultFile)
{
    // Asking for a single setting is enough to build the whole catalogue, which the count of 356
    // then confirms.
    CS::AutoSteer::enable();
    const QList<SettingsValueBase*> all = CS::settings();
    ASSERT_EQ(all.size(), 356);
    EXPECT_EQ(all.back()->name(), "appliedDataTolerance");
    EXPECT_EQ(all[all.size() - 2]->name(), "abscTestPointMultiplier");
    // Flushes the defaults, so that the file is complete before Python reads it.
    CS::commitAll();

    const IniMap ini = readWithConfigParser(settingsFile());
    EXPECT_EQ(ini.size(), 27u);
    ASSERT_EQ(ini.count("General"), 1u);
    EXPECT_EQ(ini.at("General").size(), 2u);
    size_t keys = 0;
    // Adds up the keys of all sections. Together with the check by name below, a total of 356
    // rules out both missing and surplus entries.
    for (const auto& [section, entries] : ini)
        keys += entries.size();
    EXPECT_EQ(keys, 356u);
    for (const SettingsValueBase* s : all)
        EXPECT_EQ(ini.count(sectionOf(s->name())) ? ini.at(sectionOf(s->name())).count(keyOf(s->name())) : 0u, 1u)
            << s->name().toStdString();

    const auto& boom = ini.at("BoomCommon");
    EXPECT_EQ(boom.at("boomSections"), "5");
    // The five default widths of 3.6576 add up to 18.288, the guidance width expected below.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(QString::fromStdString(boom.at("sectionWidth" + std::to_string(i))).toFloat(), 3.6576f);
    EXPECT_EQ(ini.at("StraightBoom").at("overlapMode"), "CSwathManager::Overlap50");
    // Floats are written with the digits of their value as a double, which is why 18.288 appears
    // with a long tail.
    EXPECT_EQ(ini.at("GenericGuidance").at("guidanceWidth"), "18.288000106811523");
    EXPECT_EQ(ini.at("LightBar").at("driveSensitivity"), "0.45720091462135315");
    // Both ends belong to the family, which makes 39 keys. The check after the loop makes sure
    // that 159 was not created.
    for (int prn = 120; prn <= 158; ++prn)
        EXPECT_EQ(ini.at("GPS").at("enablePrn" + std::to_string(prn)), "true") << prn;
    EXPECT_EQ(ini.at("GPS").count("enablePrn159"), 0u);
    EXPECT_EQ(ini.at("AutoSteer").at("valveFrequency"), "175");
    EXPECT_EQ(ini.at("Information").at("ProductName"), "Velkanor");
    EXPECT_EQ(ini.at("Cameras").at("activated0"), "true");
    EXPECT_EQ(ini.at("Cameras").at("activated1"), "false");
    EXPECT_EQ(ini.at("Culture").at("country"), "");
    EXPECT_EQ(ini.at("Culture").at("timezone"), "America/Denver");
    EXPECT_EQ(ini.at("General").at("abscTestPointMultiplier"), "0.16667");

    // Every float reads back from its text to the very same bits.
    int floats = 0;
    for (const SettingsValueBase* s : all)
    {
        // The cast gives null for settings of other types, and the loop passes over those.
        const auto* f = qobject_cast<const CS::SettingsValueRangeFloat*>(s);
        if (!f)
            continue;
        ++floats;
        const float back = QString::fromStdString(ini.at(sectionOf(s->name())).at(keyOf(s->name()))).toFloat();
        EXPECT_EQ(bitsOf(back), bitsOf(f->value())) << s->name().toStdString();
    }
    // Guards the loop itself: if the cast stopped matching, no float would be compared and the
    // test would pass without checking anything.
    EXPECT_GT(floats, 100);
    EXPECT_EQ(CS::LightBar::driveSensitivity()->value(), 0.45720091462135315f);
    // The default is not the float nearest to 0.4572, so shortening its text to four decimals
    // would change the value.
    EXPECT_NE(CS::LightBar::driveSensitivity()->value(), 0.4572f);
    EXPECT_EQ(CS::GenericGuidance::guidanceWidth()->value(), 18.288000106811523);
}

TEST(ConfigSettings, AccessorsGiveOneObjectPerKey)
{
    CS::SettingsValueRangeFloat* w7 = CS::BoomCommon::sectionWidth(7);
    EXPECT_EQ(CS::BoomCommon::sectionWidth(7), w7);
    // Lookup by name must lead to the same object as the typed accessor, or a change made through
    // one would be missed through the other.
    EXPECT_EQ(CS::setting(QStringLiteral("BoomCommon/sectionWidth7")), w7);
    // The family runs from 0 to 19. Asking by name for number 20 gives null, whereas the accessor
    // stops the program.
    EXPECT_EQ(CS::setting(QStringLiteral("BoomCommon/sectionWidth20")), nullptr);
    EXPECT_FALSE(CS::isSetting(QStringLiteral("BoomCommon/sectionWidth20")));
    EXPECT_EQ(CS::GPS::enablePrn(120)->name(), "GPS/enablePrn120");
    EXPECT_EQ(CS::RateCtrl::valveType(0)->name(), "RateCtrl/valveType0");
    EXPECT_EQ(CS::RateCtrl::targetRates(2)->name(), "RateCtrl/targetRates2");
    EXPECT_EQ(CS::Culture::timezone(), CS::Culture::timezone());
    EXPECT_TRUE(CS::Cameras::activated(0)->value());
    EXPECT_FALSE(CS::Cameras::activated(7)->value());
    EXPECT_EQ(CS::RateCtrl::applicationUnits(0)->value(), QRLDevice::DCM::Units::Volume);
    EXPECT_EQ(CS::RateCtrl::hardwareInterface()->value(), RateControl::Serial);

    const QString text = CS::toString(QString(), QStringLiteral(" -> "));
    // An empty name lists the whole catalogue, one line per setting, so the line ends count the
    // settings.
    EXPECT_EQ(text.count('\n'), 356);
    EXPECT_TRUE(text.endsWith("abscTestPointMultiplier -> 0.16667\nappliedDataTolerance -> 1\n"));
    EXPECT_TRUE(text.startsWith("AutoSteer/aggressiveness -> 25\n"));
}

TEST(ConfigSettingsDeathTest, IndexOutsideTheFamilyStops)
{
    EXPECT_DEATH(CS::BoomCommon::sectionWidth(20), "index");
    // The accessor takes the PRN number itself, not an offset from 0, so 119 is one below the
    // first valid argument.
    EXPECT_DEATH(CS::GPS::enablePrn(119), "index");
}

TEST(ConfigSettings, CultureSeriesHaveTheListedCodesInAFixedOrder)
{
    const CS::SettingsValueSeriesQstring* tz = CS::Culture::timezone();
    ASSERT_EQ(tz->seriesLength(), 397);
    EXPECT_EQ(tz->strSeries().first(), "Africa/Abidjan");
    EXPECT_EQ(tz->strSeries().at(1), "Africa/Accra");
    EXPECT_EQ(tz->strSeries().last(), "UTC");
    EXPECT_EQ(tz->series(), tz->strSeries());
    // The first 396 names are sorted and "UTC" stands after them as number 397, so it is left out
    // of the comparison.
    QStringList sorted = tz->strSeries().mid(0, 396);
    sorted.sort();
    EXPECT_EQ(sorted, tz->strSeries().mid(0, 396));

    const CS::SettingsValueSeriesQstring* lang = CS::Culture::language();
    EXPECT_EQ(lang->seriesLength(), 136);
    // The older codes are the valid ones here: "iw" is accepted while "he", for the same language,
    // is refused below. Case counts too, so "EN" fails although "en" is the default.
    for (const char* code : {"iw", "in", "ji", "jw", "mo", "sh", "mt"})
        EXPECT_TRUE(lang->validValue(QString::fromLatin1(code))) << code;
    for (const char* code : {"he", "id", "yi", "jv", "nb", "EN"})
        EXPECT_FALSE(lang->validValue(QString::fromLatin1(code))) << code;

    const CS::SettingsValueSeriesQstring* country = CS::Culture::country();
    EXPECT_EQ(country->seriesLength(), 241);
    // The empty text is a member of the series and also the default country, so an unset country
    // is a valid state.
    EXPECT_TRUE(country->validValue(QString()));
    for (const char* code : {"AN", "FX", "YU", "BM", "ER", "MT", "SC", "TJ"})
        EXPECT_TRUE(country->validValue(QString::fromLatin1(code))) << code;
    // The list is a fixed set, not whatever the installed Qt or system knows: "YU" is in it, "RS"
    // is not.
    for (const char* code : {"AX", "BL", "BQ", "CW", "GG", "IM", "JE", "ME", "MF", "RS", "SS", "SX"})
        EXPECT_FALSE(country->validValue(QString::fromLatin1(code))) << code;
}

// One stored text per case and what the setting holds once the catalogue is built.
struct StoredCase
{
    const char* section;
    const char* key;
    // Written to the file unquoted, exactly as it would stand after the equals sign.
    const char* storedText;
    const char* expected; // the value's text form
    const char* message;  // expected start of the printed line, "" for none
};

class StoredText : public testing::TestWithParam<StoredCase>
{
};

// Each row writes a file with one key, builds the catalogue and reads that one setting back as
// text. Writing has to come before initAll(), and the capture surrounds only the building, where
// refusals are printed.
TEST_P(StoredText, BecomesTheListedValue)
{
    const StoredCase& c = GetParam();
    writeSettings(std::string("[") + c.section + "]\n" + c.key + "=" + c.storedText + "\n");
    testing::internal::CaptureStdout();
    CS::initAll();
    const std::string out = testing::internal::GetCapturedStdout();
    const QString name = QStringLiteral("%1/%2").arg(c.section, c.key);
    EXPECT_EQ(CS::toString(name, QStringLiteral("=")).toStdString(), name.toStdString() + "=" + c.expected + "\n");
    // An empty message means silence is required. Otherwise the whole output is compared, so one
    // refused text must print exactly one line.
    if (*c.message)
        EXPECT_EQ(out, std::string(c.message) + "\n");
    else
        EXPECT_EQ(out, "");
}

// Range limits are inclusive: a guidance width of 75 stays, while 80 prints a message and gives
// way to the default. Series behave alike for texts they do not contain. Unknown enumeration names
// differ, as "RateControl::Bar" becomes the default "RateControl::PSI" without any message.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredText,
    testing::Values(
        StoredCase{"GenericGuidance", "guidanceWidth", "80", "18.288000106811523",
                   "Range GenericGuidance/guidanceWidth Failed init: 1 <= 80 <= 75"},
        StoredCase{"GenericGuidance", "guidanceWidth", "75", "75", ""},
        StoredCase{"GPS", "ggaFrequency", "25", "5", "Range GPS/ggaFrequency Failed init: 0 <= 25 <= 20"},
        StoredCase{"GPS", "ggaFrequency", "0", "0", ""},
        StoredCase{"Culture", "language", "he", "en", "Series Culture/language Failed init: \"he\" not in series."},
        StoredCase{"Culture", "language", "EN", "en", "Series Culture/language Failed init: \"EN\" not in series."},
        StoredCase{"Culture", "language", "iw", "iw", ""},
        StoredCase{"Culture", "country", "RS", "", "Series Culture/country Failed init: \"RS\" not in series."},
        StoredCase{"Culture", "country", "YU", "YU", ""},
        StoredCase{"Culture", "timezone", "Mars/Base", "America/Denver",
                   "Series Culture/timezone Failed init: \"Mars/Base\" not in series."},
        StoredCase{"Culture", "timezone", "utc", "America/Denver",
                   "Series Culture/timezone Failed init: \"utc\" not in series."},
        StoredCase{"Culture", "timezone", "Europe/Kiev", "Europe/Kiev", ""},
        StoredCase{"RateCtrl", "PWMFrequency0", "20000", "100",
                   "Range RateCtrl/PWMFrequency0 Failed init: 0 <= 20000 <= 15000"},
        StoredCase{"RateCtrl", "primarySensorAlarmDelay0", "121", "2",
                   "Range RateCtrl/primarySensorAlarmDelay0 Failed init: 0 <= 121 <= 120"},
        StoredCase{"RateCtrl", "pressAlarmUnits0", "RateControl::Bar", "RateControl::PSI", ""},
        StoredCase{"RateCtrl", "applicationUnits0", "QRLDevice::DCM::Units::Area", "QRLDevice::DCM::Units::Volume", ""},
        StoredCase{"GenericGuidance", "guidancePattern", "Circle", "Guidance::I_PATTERN_AB", ""},
        StoredCase{"GenericGuidance", "guidancePattern", "Guidance::I_PATTERN_NONE", "Guidance::I_PATTERN_NONE", ""},
        StoredCase{"LightBar", "driveSensitivity", "0.005", "0.45720091462135315",
                   "Range LightBar/driveSensitivity Failed init: 0.01 <= 0.005 <= 3"}),
    [](const testing::TestParamInfo<StoredCase>& info) { return "Case" + std::to_string(info.index); });

TEST(ConfigSettings, AreaCounterPastItsRangeIsRefusedNotFatal)
{
    CS::SettingsValueRangeFloat* counter = CS::Counters::areaCounter(1);
    testing::internal::CaptureStdout();
    // Twice the upper limit of 1e+08: the call returns false, prints the range and leaves the
    // counter at 0.
    EXPECT_FALSE(counter->setValue(2.0e8f));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Range Counters/areaCounter1 Failed setValue: 0 <= 2e+08 <= 1e+08\n");
    EXPECT_EQ(counter->value(), 0.0f);
    // The upper limit itself is still accepted.
    EXPECT_TRUE(counter->setValue(1.0e8f));
    // Already written by the change itself; commitAll() only flushes.
    EXPECT_FALSE(CS::commitAll());
    EXPECT_EQ(readWithConfigParser(settingsFile()).at("Counters").at("areaCounter1"), "1e+08");
}

TEST(ConfigSettings, ManagerBuiltAfterTheApplicationBacksUpAfterOneSecond)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    // Comes before the first use of the catalogue, because the manager is built at that moment and
    // gets its timer only if an application exists.
    QCoreApplication app(argc, argv);
    SettingsManager* m = CS::manager();
    EXPECT_TRUE(m->bHasTimer());
    EXPECT_EQ(m->iBackupDelayMs(), 1000);
    EXPECT_EQ(m->fileName().toStdString(), settingsFile());
    EXPECT_EQ(m->backupFileName().toStdString(), settingsFile() + ".back");
}

}  // namespace ConfigSettingsTestFile
