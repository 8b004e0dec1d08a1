// The texts both job reports print for a value in base units (square metres, metres, seconds,
// UTC date-times): metric or US standard units, translated. Numbers, dates and times follow the
// default locale the report driver installs, as the console's screens do. A value that
// is not a number, negative or larger than anything on the earth is not available: the text is
// empty, as for a value the job does not have.
#pragma once

#include <QDateTime>
#include <QString>

namespace ReportText
{
// Local time of day and local date, in the default locale's short formats.
QString strTime(const QDateTime& when);
QString strDate(const QDateTime& when);

// "1.0 (ha)" / "2.5 (ac)".
QString strArea(double areaM2, bool usUnits);
// Area per hour, two decimals; 0 when the time or the area is 0.
QString strAreaPerHour(double seconds, double areaM2, bool usUnits);
QString strAreaPerHour(const QDateTime& start, const QDateTime& end, double areaM2, bool usUnits);
// "10.00 m" / "32.81 ft".
QString strLength(double metres, bool usUnits);
// Minutes below half an hour, hours with one decimal from 1800 s on.
QString strDuration(int seconds);
} // namespace ReportText
