// The typed setting values on a store of their own: range checks and their messages, text
// parsing, series repair and the order of the change signals.
#include "ConfigSettings/GuidanceSettings.h"
#include "ConfigSettings/RateSettings.h"
#include "ConfigSettings/SettingsValueBool.h"
#include "ConfigSettings/SettingsValueRange.h"
#include "ConfigSettings/SettingsValueSeries.h"
#include "ConfigSettings/SettingsValueString.h"
#include "QtConfig/SettingsManager.h"
#include "TestEnv.h"

#include <QDir>
#include <QSettings>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

namespace SettingsValuesTestFile {

using namespace ConfigSettings;

namespace
{
// Makes the folder on each call, because an ofstream does not create missing directories and
// writeSettings() would then write nothing.
QString settingsPath()
{
    const QString dir = QString::fromStdString(TestEnv::root()) + QStringLiteral("/data");
    QDir().mkpath(dir);
    return dir + QStringLiteral("/settings.conf");
}

// Replaces the whole file. Call it before the SettingsManager is built on the same path, so that
// the manager starts from this text; the stream is flushed and closed on return.
void writeSettings(const std::string& text)
{
    std::ofstream out(settingsPath().toStdString(), std::ios::trunc);
    out << text;
}

// Asks a separate QSettings rather than the value object, so a check sees what reached the store.
// A missing key reads as an empty string.
QString stored(const QString& key)
{
    return QSettings(settingsPath(), QSettings::IniFormat).value(key).toString();
}

// Records every signal of interest in the order it arrives.
struct Recorder
{
    QStringList events;
};
} // namespace

struct IntInitCase
{
    const char* storedText; // nullptr: key absent
    int minimum, maximum, defaultValue;
    // Expected both in memory after construction and in the store after commitAll().
    int expected;
    // The full captured output, line end included, so a second report of the same fault would fail
    // the case.
    const char* message; // "" for none
};

class IntInit : public testing::TestWithParam<IntInitCase>
{
};

TEST_P(IntInit, StoredValueIsCheckedOnce)
{
    const IntInitCase& c = GetParam();
    if (c.storedText)
        writeSettings(std::string("[G]\nk=") + c.storedText + "\n");
    SettingsManager m(settingsPath());
    // Capturing starts before the value is built, because the stored text is checked inside the
    // constructor.
    testing::internal::CaptureStdout();
    auto* v = new SettingsValueRangeInt(QStringLiteral("G/k"), c.minimum, c.maximum, c.defaultValue, &m, {}, {});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
    EXPECT_EQ(v->value(), c.expected);
    // Without a stored key the default must be written too: the nullptr case expects 5 in the
    // store after this commit.
    m.commitAll();
    EXPECT_EQ(stored(QStringLiteral("G/k")).toInt(), c.expected);
}

// The first two cases differ only in the default. 12 is outside 1..10, so the default 5 is taken;
// a default of 0 is itself outside, so the minimum 1 is used. "abc" reads as 0, which lies in
// 0..10, so it is accepted without a message instead of giving the default 5.
INSTANTIATE_TEST_SUITE_P(Cases, IntInit,
                         testing::Values(IntInitCase{"12", 1, 10, 5, 5, "Range G/k Failed init: 1 <= 12 <= 10\n"},
                                         IntInitCase{"12", 1, 10, 0, 1, "Range G/k Failed init: 1 <= 12 <= 10\n"},
                                         IntInitCase{"10", 1, 10, 5, 10, ""}, IntInitCase{"abc", 0, 10, 5, 0, ""},
                                         IntInitCase{nullptr, 1, 10, 5, 5, ""},
                                         // Beyond int: refused, not wrapped or read as 0.
                                         IntInitCase{"99999999999", 0, 10, 5, 5,
                                                     "Range G/k Failed init: 0 <= 99999999999 <= 10\n"}));

// A refused set returns false, prints one line with both bounds, keeps the old value and emits
// nothing. The four lines must come in the order of the four calls.
TEST(SettingsValueRange, OutOfRangeSetIsRefusedWithTheMessage)
{
    SettingsManager m(settingsPath());
    auto* i = new SettingsValueRangeInt(QStringLiteral("G/i"), 0, 10, 5, &m, {}, {});
    auto* d = new SettingsValueRangeDouble(QStringLiteral("G/d"), 0.0, 10.0, 1.0, &m, {}, {});
    int emitted = 0;
    QObject::connect(i, &SettingsValueBase::changed, [&] { ++emitted; });
    testing::internal::CaptureStdout();
    EXPECT_FALSE(i->setValue(11));
    EXPECT_FALSE(d->setValue(12.5));
    // NaN compares false with both bounds, so a check written as "below minimum or above maximum"
    // would let it through.
    EXPECT_FALSE(d->setValue(std::nan("")));
    // The text is too big for an int, and the message must still show the number as it was given,
    // not a wrapped one.
    EXPECT_FALSE(i->setStrValue(QStringLiteral("99999999999")));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Range G/i Failed setValue: 0 <= 11 <= 10\n"
                                                      "Range G/d Failed setValue: 0 <= 12.5 <= 10\n"
                                                      "Range G/d Failed setValue: 0 <= nan <= 10\n"
                                                      "Range G/i Failed setValue: 0 <= 99999999999 <= 10\n");
    EXPECT_EQ(i->value(), 5);
    EXPECT_EQ(d->value(), 1.0);
    EXPECT_EQ(emitted, 0);
    // Setting the value already held also returns false, so false means "nothing changed" and not
    // only "out of range".
    EXPECT_FALSE(i->setValue(5));
    EXPECT_EQ(emitted, 0);
}

TEST(SettingsValueRange, ChangeSignalsComeAfterTheStoreInOrder)
{
    SettingsManager m(settingsPath());
    auto* v = new SettingsValueRangeInt(QStringLiteral("G/i"), 0, 10, 5, &m, {}, {});
    QStringList events;
    // The handler reads the store while the signal is being delivered, so "manager:7" shows that 7
    // was stored before any listener heard of it.
    QObject::connect(&m, &SettingsManager::settingChanged, [&] { events << "manager:" + stored("G/i"); });
    QObject::connect(v, &SettingsValueBase::changed, [&] { events << "changed()"; });
    QObject::connect(v, qOverload<int>(&SettingsValueRangeInt::changed),
                     [&](int n) { events << QStringLiteral("changed(%1)").arg(n); });
    QObject::connect(v, qOverload<int, int>(&SettingsValueRangeInt::changed),
                     [&](int a, int b) { events << QStringLiteral("changed(%1,%2)").arg(a).arg(b); });
    EXPECT_TRUE(v->setStrValue(QStringLiteral("7")));
    // The manager speaks first, then the value's three signals: without arguments, with the new
    // value, and with old and new, here 5 and 7.
    EXPECT_EQ(events, (QStringList{"manager:7", "changed()", "changed(7)", "changed(5,7)"}));
}

TEST(SettingsValueRange, FloatBoundsAreInclusiveAndExact)
{
    SettingsManager m(settingsPath());
    auto* area =
        new SettingsValueRangeFloat(QStringLiteral("Counters/areaCounter0"), 0.0f, 100000000.0f, 0.0f, &m, {}, {});
    EXPECT_TRUE(area->setValue(100000000.0f));
    // Floats near 100000000 are 8 apart, so this is 100000008, the smallest float that breaks the
    // bound.
    const float above = std::nextafter(100000000.0f, std::numeric_limits<float>::infinity());
    testing::internal::CaptureStdout();
    // An area counter past its range at power-down is refused, never fatal.
    EXPECT_FALSE(area->setValue(above));
    EXPECT_FALSE(area->setValue(std::numeric_limits<float>::infinity()));
    // 1e39 is above the largest float, about 3.4e38. The message has to show 1e+39, so the number
    // must be checked before it is narrowed to infinity.
    EXPECT_FALSE(area->setStrValue(QStringLiteral("1e39")));
    const std::string out = testing::internal::GetCapturedStdout();
    // Six significant digits print the value and the bound alike. The line looks as if it were in
    // range, though 100000008 was refused.
    EXPECT_NE(out.find("Range Counters/areaCounter0 Failed setValue: 0 <= 1e+08 <= 1e+08\n"), std::string::npos);
    EXPECT_NE(out.find("Failed setValue: 0 <= 1e+39 <= 1e+08\n"), std::string::npos);
    EXPECT_EQ(area->value(), 100000000.0f);
}

// Narrowed to float, the stored 1e39 would be infinity. It has to be reported with its own size
// and replaced by the default 2.5.
TEST(SettingsValueRange, StoredFloatBeyondTheFloatRangeFallsBackToTheDefault)
{
    writeSettings("[G]\nf=1e39\n");
    SettingsManager m(settingsPath());
    testing::internal::CaptureStdout();
    auto* f = new SettingsValueRangeFloat(QStringLiteral("G/f"), 0.0f, 10.0f, 2.5f, &m, {}, {});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Range G/f Failed init: 0 <= 1e+39 <= 10\n");
    EXPECT_EQ(f->value(), 2.5f);
}

// Only "false" in any letter case, "0" and the empty text give false. Any other text is true, and
// that includes "no".
TEST(SettingsValueBool, TextsParseAsTheVariantDoes)
{
    SettingsManager m(settingsPath());
    auto* b = new SettingsValueBool(QStringLiteral("G/b"), true, &m, {}, {});
    EXPECT_EQ(b->strSeries(), (QStringList{"true", "false"}));
    const struct
    {
        const char* text;
        bool expected;
    } cases[] = {{"false", false}, {"FaLsE", false}, {"0", false}, {"", false},
                 {"yes", true},    {"no", true},     {"1", true},  {"true", true}};
    for (const auto& c : cases)
    {
        // Starts from the opposite value, so each text has to cause a change; a text that was
        // ignored would otherwise pass on the value left by the case before.
        b->setValue(!c.expected);
        b->setStrValue(QString::fromLatin1(c.text));
        EXPECT_EQ(b->value(), c.expected) << c.text;
    }
    // "true" equals a true value after conversion: nothing changes.
    b->setValue(true);
    EXPECT_FALSE(b->setVariant(QVariant(QStringLiteral("true"))));
}

TEST(SettingsValueByteArray, TextIsStoredAsUtf8)
{
    SettingsManager m(settingsPath());
    auto* b = new SettingsValueByteArray(QStringLiteral("G/bytes"), QByteArray(), &m, {}, {});
    // One character, two bytes in UTF-8: c3 a9. A Latin-1 conversion would store the single byte
    // e9 and fail the next check.
    EXPECT_TRUE(b->setStrValue(QString::fromUtf8("\xc3\xa9")));
    EXPECT_EQ(b->value(), QByteArray("\xc3\xa9"));
    m.commitAll();
    const std::string text = TestEnv::readFile(settingsPath().toStdString());
    // QSettings writes a byte array in an INI file as @ByteArray(...) with bytes beyond ASCII as
    // \x escapes. The doubled backslashes here stand for single ones in the file.
    EXPECT_NE(text.find("bytes=@ByteArray(\\xc3\\xa9)"), std::string::npos);
}

namespace
{
// Text and value are the same in each row. The row order matters to the tests: "red" at index 0 is
// the last fallback, "green" is index 1 and "blue" index 2.
SeriesTable<QString> colours()
{
    return {{"red", "red"}, {"green", "green"}, {"blue", "blue"}};
}
} // namespace

// Matching is case-sensitive, so "Red" is not "red" and the default "green" replaces it. The
// repair is expected in the store straight away, without commitAll().
TEST(SettingsValueSeriesQstring, StoredTextOutsideTheSeriesIsReportedAndRepaired)
{
    writeSettings("[G]\ns=Red\n");
    SettingsManager m(settingsPath());
    testing::internal::CaptureStdout();
    auto* s = new SettingsValueSeriesQstring(QStringLiteral("G/s"), colours(), QStringLiteral("green"), &m, {}, {});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Series G/s Failed init: \"Red\" not in series.\n");
    EXPECT_EQ(s->value(), "green");
    EXPECT_EQ(stored("G/s"), "green");

    int emitted = 0;
    QObject::connect(s, &SettingsValueBase::changed, [&] { ++emitted; });
    EXPECT_FALSE(s->setStrValue(QStringLiteral("purple")));
    EXPECT_FALSE(s->setValue(QStringLiteral("GREEN")));
    EXPECT_FALSE(s->setIndex(-1));
    // Valid indexes run from 0 to length - 1, so with three colours 3 is the first one too high.
    EXPECT_FALSE(s->setIndex(s->seriesLength()));
    EXPECT_FALSE(s->setIndex(1)); // already green
    EXPECT_EQ(emitted, 0);
    EXPECT_TRUE(s->setIndex(2));
    EXPECT_EQ(s->value(), "blue");
    EXPECT_EQ(emitted, 1);
}

// Nothing is stored, so it is the default itself that fails the check. With no usable default
// left, the value falls to row 0, "red", and that is stored at once.
TEST(SettingsValueSeriesQstring, DefaultOutsideTheSeriesGivesTheFirstEntry)
{
    SettingsManager m(settingsPath());
    testing::internal::CaptureStdout();
    auto* s = new SettingsValueSeriesQstring(QStringLiteral("G/s"), colours(), QStringLiteral("black"), &m, {}, {});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Series G/s Failed init: \"black\" not in series.\n");
    EXPECT_EQ(s->value(), "red");
    EXPECT_EQ(stored("G/s"), "red");
}

// Unlike the text series, an enum prints nothing when the stored text is unknown. "Circle" lacks
// the "Guidance::I_PATTERN_" part of the row's text, so the default is taken and written back as
// its full text.
TEST(SettingsValueEnum, StoredTextOutsideTheSeriesSilentlyTakesTheDefault)
{
    writeSettings("[G]\np=Circle\n");
    SettingsManager m(settingsPath());
    testing::internal::CaptureStdout();
    SeriesTable<Guidance::EGuidePattern> series{{"Guidance::I_PATTERN_NONE", Guidance::I_PATTERN_NONE},
                                                {"Guidance::I_PATTERN_AB", Guidance::I_PATTERN_AB},
                                                {"Guidance::I_PATTERN_CIRCLE", Guidance::I_PATTERN_CIRCLE}};
    auto* p =
        new SettingsValueEnumGuidanceEGuidePattern(QStringLiteral("G/p"), series, Guidance::I_PATTERN_AB, &m, {}, {});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(p->value(), Guidance::I_PATTERN_AB);
    EXPECT_EQ(stored("G/p"), "Guidance::I_PATTERN_AB");

    QStringList events;
    QObject::connect(p, &SettingsValueBase::changed, [&] { events << "changed()"; });
    // Reads the store inside the handler, to show that the new text is already there when the
    // typed signal arrives.
    QObject::connect(p, qOverload<Guidance::EGuidePattern>(&SettingsValueEnumGuidanceEGuidePattern::changed),
                     [&](Guidance::EGuidePattern v)
                     { events << QStringLiteral("new %1 %2").arg(v).arg(stored("G/p")); });
    QObject::connect(
        p,
        qOverload<Guidance::EGuidePattern, Guidance::EGuidePattern>(&SettingsValueEnumGuidanceEGuidePattern::changed),
        [&](Guidance::EGuidePattern a, Guidance::EGuidePattern b)
        { events << QStringLiteral("old %1 new %2").arg(a).arg(b); });
    EXPECT_TRUE(p->setValue(Guidance::I_PATTERN_NONE));
    // The enums print as their numbers: AB is 0 and NONE is -1, so the step from AB to NONE reads
    // "old 0 new -1".
    EXPECT_EQ(events, (QStringList{"changed()", "new -1 Guidance::I_PATTERN_NONE", "old 0 new -1"}));
    EXPECT_FALSE(p->setValue(Guidance::I_PATTERN_NONE));
    EXPECT_FALSE(p->setValue(Guidance::I_PATTERN_NEXTROW)); // not in this series
    EXPECT_FALSE(p->setStrValue(QStringLiteral("guidance::I_PATTERN_AB")));
    EXPECT_TRUE(p->setStrValue(QStringLiteral("Guidance::I_PATTERN_CIRCLE")));
    EXPECT_EQ(p->value(), Guidance::I_PATTERN_CIRCLE);
    EXPECT_EQ(p->toString(Guidance::I_PATTERN_AB), "Guidance::I_PATTERN_AB");
    EXPECT_EQ(p->toEnumeration(QStringLiteral("Guidance::I_PATTERN_NONE")), Guidance::I_PATTERN_NONE);
    // Three signals for each of the two accepted changes. The refused sets in between added none.
    EXPECT_EQ(events.size(), 6);
}

// KV9100 has no row in this table, so the only row, Varno, is used and stored.
TEST(SettingsValueEnum, DefaultOutsideTheSeriesGivesTheFirstEntry)
{
    SettingsManager m(settingsPath());
    SeriesTable<RateControl::Protocol> series{{"RateControl::Varno", RateControl::Varno}};
    auto* p = new SettingsValueEnumRateControlProtocol(QStringLiteral("G/p"), series, RateControl::KV9100, &m, {}, {});
    EXPECT_EQ(p->value(), RateControl::Varno);
    EXPECT_EQ(stored("G/p"), "RateControl::Varno");
}

// Text and value must each be unique, or toString() and toEnumeration() could not undo each other.
// EXPECT_DEATH runs the constructor in a child process, so the manager here lives on for the next
// check. The patterns match the text of the failed condition, with the brackets escaped for the
// regular expression.
TEST(SettingsValueEnumDeathTest, TableThatIsNotOneToOneStops)
{
    SettingsManager m(settingsPath());
    SeriesTable<RateControl::Protocol> twice{{"a", RateControl::Varno}, {"b", RateControl::Varno}};
    EXPECT_DEATH(new SettingsValueEnumRateControlProtocol(QStringLiteral("G/p"), twice, RateControl::Varno, &m, {}, {}),
                 "m_series\\[i\\] != m_series\\[j\\]");
    SeriesTable<RateControl::Protocol> sameText{{"a", RateControl::Varno}, {"a", RateControl::KV9100}};
    EXPECT_DEATH(
        new SettingsValueEnumRateControlProtocol(QStringLiteral("G/q"), sameText, RateControl::Varno, &m, {}, {}),
        "strSeries\\(\\)\\[i\\] != strSeries\\(\\)\\[j\\]");
    // Bounds the wrong way round, 5 above 1, stop the program too, even though the default 3 lies
    // between them.
    EXPECT_DEATH(new SettingsValueRangeInt(QStringLiteral("G/r"), 5, 1, 3, &m, {}, {}), "m_maximum >= m_minimum");
}

}  // namespace SettingsValuesTestFile
