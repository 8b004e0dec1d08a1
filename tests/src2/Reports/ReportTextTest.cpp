// The value texts both reports print: units, rounding, the cut between minutes and hours, no
// division by zero, numbers and dates in the default locale, and dates in local time.
#include "Reports/ReportText.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

namespace
{

// Each row holds its call unevaluated, so the text is made inside the test's loop, under the
// default locale in force at that moment, and a failure prints the row's name.
struct SCase
{
    const char* what;
    std::function<QString()> text;
    const char* expected;
};

TEST(ReportText, ValuesInMetricAndUsUnits)
{
    using namespace ReportText;
    // Areas come in as square metres and print with one decimal, rates with two. 10000 m² is 1 ha
    // or 2.471 ac, which prints as 2.5; the same area in 1800 s doubles to 4.94 ac per hour. Zero
    // seconds gives a rate of 0.00. Durations switch unit at 1800 s: 1799 s is 29.98 minutes and
    // rounds to 30 (minutes), while 1800 s already prints as 0.5 (hours).
    const SCase cases[] = {
        {"1 ha metric", [] { return strArea(10000.0, false); }, "1.0 (ha)"},
        {"1 ha in acres", [] { return strArea(10000.0, true); }, "2.5 (ac)"},
        {"no area", [] { return strArea(0.0, false); }, "0.0 (ha)"},
        {"ha per hour", [] { return strAreaPerHour(3600.0, 10000.0, false); }, "1.00 (ha)"},
        {"ac per half hour", [] { return strAreaPerHour(1800.0, 10000.0, true); }, "4.94 (ac)"},
        {"no time", [] { return strAreaPerHour(0.0, 10000.0, false); }, "0.00 (ha)"},
        {"no area per hour", [] { return strAreaPerHour(3600.0, 0.0, true); }, "0.00 (ac)"},
        {"area per hour from two times",
         []
         {
             // The overload with two times takes the seconds between them: 3 ha in 7200 s is 1.50
             // ha per hour.
             const QDateTime start(QDate(2024, 6, 12), QTime(9, 0), Qt::UTC);
             return strAreaPerHour(start, start.addSecs(7200), 30000.0, false);
         },
         "1.50 (ha)"},
        {"metres", [] { return strLength(10.0, false); }, "10.00 m"},
        {"feet", [] { return strLength(10.0, true); }, "32.81 ft"},
        {"just under half an hour", [] { return strDuration(1799); }, "30 (minutes)"},
        {"half an hour", [] { return strDuration(1800); }, "0.5 (hours)"},
        {"an hour and a half", [] { return strDuration(5400); }, "1.5 (hours)"},
        {"nothing", [] { return strDuration(0); }, "0 (minutes)"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.text().toStdString(), c.expected) << c.what;
}

TEST(ReportText, ValuesNoRecordCanHoldAreNotAvailable)
{
    // A damaged Job.info reads as these; they print as a missing value does, not as "nan (ac)".
    // Numbers as the C locale writes them, without a thousands separator.
    QLocale::setDefault(QLocale::c());
    using namespace ReportText;
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    // The 1e300 rows are finite, so a check for nan and infinity alone would let them through. The
    // upper bound on an area lies between 1.5e14 m², which still prints, and 6e14 m², which is
    // more than the whole surface of the earth, about 5.1e14 m². Zero is a valid value and has its
    // rows in the test above; only negative values are refused here.
    const SCase cases[] = {
        {"area nan", [nan] { return strArea(nan, true); }, ""},
        {"area inf", [inf] { return strArea(inf, false); }, ""},
        {"area of 300 digits", [] { return strArea(1e300, true); }, ""},
        {"area larger than the earth", [] { return strArea(6e14, false); }, ""},
        {"negative area", [] { return strArea(-1.0, false); }, ""},
        {"the earth's land is still an area", [] { return strArea(1.5e14, false); }, "15000000000.0 (ha)"},
        {"width nan", [nan] { return strLength(nan, true); }, ""},
        {"width -inf", [inf] { return strLength(-inf, false); }, ""},
        {"width beyond the earth", [] { return strLength(1e300, true); }, ""},
        {"rate of a nan area", [nan] { return strAreaPerHour(3600.0, nan, false); }, ""},
        {"rate of a huge area", [] { return strAreaPerHour(3600.0, 1e300, false); }, ""},
        {"rate over nan seconds", [nan] { return strAreaPerHour(nan, 10000.0, false); }, ""},
        {"rate over negative seconds", [] { return strAreaPerHour(-3600.0, 10000.0, false); }, ""},
        {"negative duration", [] { return strDuration(-60); }, ""},
    };
    // A null QString and an empty one both convert to an empty std::string, so either passes as
    // the missing value.
    for (const SCase& c : cases)
        EXPECT_EQ(c.text().toStdString(), c.expected) << c.what;
}

// The report writes its numbers as the console's screens do: "2,10" on a German console, with
// the locale's thousands separator, and dates beside them in the same locale.
TEST(ReportText, NumbersTakeTheDefaultLocalesMarks)
{
    using namespace ReportText;
    // Adds the locale that must be the default while the row's text is made.
    struct SLocaleCase
    {
        QLocale locale;
        std::function<QString()> text;
        const char* expected;
    };
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // The conversions by hand: 209222 m² is 51.70 ac, 18.288 m is 60 ft, and 1.5e14 m² is 15
    // thousand million ha. That last value appears under both German and C, because the C locale
    // writes no thousands separator while the German one groups with points.
    const SLocaleCase cases[] = {
        {german, [] { return strArea(10000.0, false); }, "1,0 (ha)"},
        {german, [] { return strArea(209222.0, true); }, "51,7 (ac)"},
        {german, [] { return strAreaPerHour(1800.0, 10000.0, true); }, "4,94 (ac)"},
        {german, [] { return strLength(18.288, true); }, "60,00 ft"},
        {german, [] { return strDuration(5400); }, "1,5 (hours)"},
        {german, [] { return strArea(1.5e14, false); }, "15.000.000.000,0 (ha)"},
        {us, [] { return strArea(10000.0, false); }, "1.0 (ha)"},
        {us, [] { return strLength(1234.5, false); }, "1,234.50 m"},
        {QLocale::c(), [] { return strArea(1.5e14, false); }, "15000000000.0 (ha)"},
    };
    for (const SLocaleCase& c : cases)
    {
        // Must come before c.text(), since the functions take no locale argument and use the
        // default one.
        QLocale::setDefault(c.locale);
        EXPECT_EQ(c.text().toStdString(), c.expected) << c.locale.name().toStdString();
    }
    // The default locale belongs to the whole process, so it goes back to C; otherwise a later
    // test would print with the marks of the last row's locale.
    QLocale::setDefault(QLocale::c());
}

// The times go in as UTC and must come out in the zone of the process. A fixed offset without
// summer time makes the expected texts the same on every machine, whatever its own zone is.
TEST(ReportText, DatesAndTimesAreShownInLocalTimeInTheDefaultLocale)
{
    // Two hours east of UTC all year (POSIX counts the offset the other way round).
    ::setenv("TZ", "XXX-2", 1);
    ::tzset();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QDateTime noon(QDate(2024, 6, 12), QTime(12, 0), Qt::UTC);
    EXPECT_EQ(ReportText::strTime(noon).toStdString(), "14:00");
    EXPECT_EQ(ReportText::strDate(noon).toStdString(), "12.06.24");
    // 23:30 UTC is 01:30 on the next day two hours further east, so a date taken before the
    // conversion would show the 12th.
    const QDateTime late(QDate(2024, 6, 12), QTime(23, 30), Qt::UTC);
    EXPECT_EQ(ReportText::strDate(late).toStdString(), "13.06.24") << "the local date, not the UTC one";

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The expected text is built by QLocale from the converted time, 14:00, because the exact
    // characters around PM differ between releases of the locale data.
    EXPECT_EQ(ReportText::strTime(noon).toStdString(),
              QLocale().toString(QTime(14, 0), QLocale::ShortFormat).toStdString());
    EXPECT_EQ(ReportText::strDate(noon).toStdString(), "6/12/24");
    QLocale::setDefault(QLocale::c());
}

} // namespace
