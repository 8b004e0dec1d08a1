/*
 * Turns values in base units into the printed texts. The numeric functions test their input first
 * and return an empty string when it cannot be shown; otherwise they scale it and pass number,
 * precision and unit to one helper that fills a translatable pattern. Date-times are moved to
 * local time before their date or time part is taken. Nothing is kept between calls, but the
 * output depends on the default QLocale and the installed translator at the time of the call.
 */
#include "Reports/ReportText.h"

#include <QLocale>
#include <QObject>

#include <cmath>

namespace ReportText
{

namespace
{
constexpr double kAcresPerM2 = 0.000247105381465;
constexpr double kHectaresPerM2 = 0.0001;
constexpr double kFeetPerMetre = 3.280839895;
// Nothing on the ground is larger than the earth: a value beyond it, below zero or not a number
// at all comes from a damaged record and is not shown.
constexpr double kEarthSurfaceM2 = 5.1e14;
constexpr double kEarthCircumferenceM = 4.01e7;

// Both bounds are inclusive, so zero is shown as a number and not left empty.
bool bShowable(double value, double largest)
{
    return std::isfinite(value) && value >= 0.0 && value <= largest;
}

QString areaPattern()
{
    return QObject::tr("%1 %2", "%1 is number of acres or hectares, %2 is the area units.  Both values are supplied by "
                                "program\nIn English the final string could be something like '45 acres'.  \nPlease "
                                "rearrange %1 and %2 if the your language places the units before the value");
}

QString areaUnit(bool usUnits)
{
    return usUnits ? QObject::tr("(ac)", "abbreviation for acre") : QObject::tr("(ha)", "abbreviation for hectare");
}

double areaFactor(bool usUnits)
{
    return usUnits ? kAcresPerM2 : kHectaresPerM2;
}

// The number in the default locale, as the console's screens write it ("2,10" in German).
QString filled(const QString& pattern, double number, int precision, const QString& unit)
{
    // The number is already localised text here, and the two-argument arg puts both strings in at
    // once, so neither is searched for place markers.
    return pattern.arg(QLocale().toString(number, 'f', precision), unit);
}

QDateTime local(const QDateTime& when)
{
    // The instant stays the same but the calendar day can change: 23:30 UTC is already the next
    // date at UTC+1.
    return when.toTimeSpec(Qt::LocalTime);
}
} // namespace

QString strTime(const QDateTime& when)
{
    return QLocale().toString(local(when).time(), QLocale::ShortFormat);
}

QString strDate(const QDateTime& when)
{
    return QLocale().toString(local(when).date(), QLocale::ShortFormat);
}

QString strArea(double areaM2, bool usUnits)
{
    if (!bShowable(areaM2, kEarthSurfaceM2))
        return {};
    return filled(areaPattern(), areaFactor(usUnits) * areaM2, 1, areaUnit(usUnits));
}

QString strAreaPerHour(double seconds, double areaM2, bool usUnits)
{
    if (!bShowable(areaM2, kEarthSurfaceM2) || !std::isfinite(seconds) || seconds < 0.0)
        return {};
    // The zero test keeps the division defined. For example, 10000 m² in 1800 s is 1 ha in 0.5 h,
    // giving 2.00.
    const double perHour = (areaM2 == 0.0 || seconds == 0.0) ? 0.0 : areaFactor(usUnits) * areaM2 / (seconds / 3600.0);
    return filled(areaPattern(), perHour, 2, areaUnit(usUnits));
}

QString strAreaPerHour(const QDateTime& start, const QDateTime& end, double areaM2, bool usUnits)
{
    // An end before the start makes secsTo negative, which the other overload turns into an empty
    // text.
    return strAreaPerHour(static_cast<double>(start.secsTo(end)), areaM2, usUnits);
}

QString strLength(double metres, bool usUnits)
{
    if (!bShowable(metres, kEarthCircumferenceM))
        return {};
    const QString unit =
        usUnits ? QObject::tr("ft", "abbreviation for feet") : QObject::tr("m", "abbreviation for meters");
    return filled(QObject::tr("%1 %2"), (usUnits ? kFeetPerMetre : 1.0) * metres, 2, unit);
}

QString strDuration(int seconds)
{
    if (seconds < 0)
        return {};
    // 1799 s still rounds up to 30 minutes, while 1800 s prints as 0.5 hours.
    if (seconds > 1799)
        return filled(QObject::tr("%1 %2"), seconds / 3600.0, 1, QObject::tr("(hours)"));
    return filled(QObject::tr("%1 %2"), seconds / 60.0, 0, QObject::tr("(minutes)"));
}

} // namespace ReportText
