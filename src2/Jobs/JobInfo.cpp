/*
 * Keeps a job's values as text under fixed keys in the inherited record and converts them to and
 * from typed values. A getter looks its key up, parses the text and falls back to a default when
 * the key is missing; a setter formats the value and hands it to setValue, so each pair must agree
 * on one text form. The XML class moves the whole record between that store and a device. Its read
 * also notes whether the file was only partly readable, and write later refuses to save such a
 * record.
 */
#include "Jobs/JobInfo.h"

#include "Tools/SvAssert.h"

#include <QLocale>
#include <QStringList>

namespace
{
// Getter and setter share these constants. A changed spelling would make values stored under the
// old key look missing, and the getters would quietly return their defaults.
const QString kClientName = QStringLiteral("ClientName");
const QString kFarmName = QStringLiteral("FarmName");
const QString kFieldName = QStringLiteral("FieldName");
const QString kJobName = QStringLiteral("JobName");
const QString kProduct = QStringLiteral("Product");
const QString kPointOfInterest = QStringLiteral("PointOfInterest");
const QString kReturnToPoint = QStringLiteral("ReturnToPoint");
const QString kAppliedArea = QStringLiteral("AppliedArea");
const QString kTankContents = QStringLiteral("TankContents");
const QString kGroundSpeedOverride = QStringLiteral("GroundSpeedOverride");
const QString kNozzleConstant = QStringLiteral("NozzleConstant");
const QString kProductDensity = QStringLiteral("ProductDensity");
const QString kSprayWidth = QStringLiteral("SprayWidth");
const QString kGuidanceWidth = QStringLiteral("GuidanceWidth");
const QString kAccumActiveTime = QStringLiteral("AccumActiveTime");
const QString kAccumAppliedTime = QStringLiteral("AccumAppliedTime");
const QString kStartDateTime = QStringLiteral("StartDateTime");
const QString kStopDateTime = QStringLiteral("StopDateTime");
const QString kApplicationUnit = QStringLiteral("ApplicationUnit");
const QString kOverlap = QStringLiteral("Overlap");
const QString kTargetRate = QStringLiteral("TargetRate");
const QString kRate = QStringLiteral("Rate");
// Used for both reading and writing, so a record is written with the same document type that read
// asks for.
const QString kDocType = QStringLiteral("JobInfo");

// Qt's text date form, written from the clock fields alone: Qt would add a zone for anything but
// local time, and converting to local time could move the fields across a daylight-saving gap.
const QString kTextDateFormat = QStringLiteral("ddd MMM d HH:mm:ss yyyy");

bool inRange(double lat, double lon)
{
    return lat >= -90.1 && lat <= 90.1 && lon >= -180.1 && lon <= 180.1;
}

// QString::number writes a decimal point in every language setting, so the commas can only be
// separators. Ten significant digits leave seven decimals for a longitude such as 123.4567891,
// about a centimetre on the ground; the altitude 1234.567 becomes 1234.57.
QString positionText(const CPosition& pos)
{
    return QStringLiteral("%1,%2,%3")
        .arg(QString::number(pos.dGetLat(), 'g', 10), QString::number(pos.dGetLong(), 'g', 10),
             QString::number(double(pos.fGetAltitude()), 'g', 6));
}

CPosition positionFromText(const QString& text)
{
    CPosition pos;
    // Empty parts are kept so that a stray comma is noticed: "45,,-93,200" gives four parts and is
    // refused, where skipping the empty one would let it pass as a position.
    const QStringList parts = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (parts.size() != 3)
        return pos;
    // What a cleared position is written as: nothing was ever stored.
    if (parts[0] == QLatin1String("0") && parts[1] == QLatin1String("0") && parts[2] == QLatin1String("0"))
        return pos;
    bool latOk = false;
    bool lonOk = false;
    bool altOk = false;
    // The parts are compared as text above, so "0,0,12" gets this far and counts as a real
    // position.
    const double lat = parts[0].toDouble(&latOk);
    const double lon = parts[1].toDouble(&lonOk);
    const float alt = parts[2].toFloat(&altOk);
    // Everything is checked before pos is touched, so one bad part gives the untouched default
    // position, never a half-filled one.
    if (!latOk || !lonOk || !altOk || !inRange(lat, lon))
        return pos;
    // The text holds no time, so the position gets a zero one.
    pos.vSetLatLonPos(CPosition::SLatLonPos(lat, lon, alt, timeval{}));
    return pos;
}

QString dateTimeText(const QDateTime& when)
{
    // An invalid time is stored as empty text, which dateTimeFromText turns back into a null time.
    if (!when.isValid())
        return {};
    // UTC is only a label here: the clock fields are taken over, not converted, and UTC has no
    // daylight-saving gaps, so 02:30 is written as 02:30 on any day. The C locale keeps day and
    // month names English whatever language is set.
    return QLocale::c().toString(QDateTime(when.date(), when.time(), Qt::UTC), kTextDateFormat);
}

QDateTime dateTimeFromText(const QString& text)
{
    const QDateTime parsed = QDateTime::fromString(text, Qt::TextDate);
    if (!parsed.isValid())
        return {};
    // Only the clock fields are taken over and read as local time, so 14:05 in the text stays
    // 14:05 even if the text names a zone.
    return QDateTime(parsed.date(), parsed.time());
}
} // namespace

JobInfo::~JobInfo() = default;

QString JobInfo::name() const
{
    return jobName();
}

// This macro and its siblings below each define a getter and setter for one key. item gives null
// for a missing key, hence the test before value is used. Doubles are written with six decimals,
// so 12.3456789 is kept as 12.345679 and anything under 0.0000005 becomes zero. Number text that
// can't be parsed reads as 0, the same as a missing key.
#define SV_JOB_TEXT(getter, setter, key)                                                                     \
    QString JobInfo::getter() const                                                                          \
    {                                                                                                        \
        const auto* found = item(key);                                                                       \
        return found ? found->value : QString();                                                             \
    }                                                                                                        \
    void JobInfo::setter(const QString& text) { setValue(key, text); }

// Text values are passed on unchanged in both directions; a missing key gives a null string.
SV_JOB_TEXT(clientName, setClientName, kClientName)
SV_JOB_TEXT(farmName, setFarmName, kFarmName)
SV_JOB_TEXT(fieldName, setFieldName, kFieldName)
SV_JOB_TEXT(jobName, setJobName, kJobName)
SV_JOB_TEXT(product, setProduct, kProduct)
#undef SV_JOB_TEXT

#define SV_JOB_DOUBLE(getter, setter, key)                                                                   \
    double JobInfo::getter() const                                                                           \
    {                                                                                                        \
        const auto* found = item(key);                                                                       \
        return found ? found->value.toDouble() : 0.0;                                                        \
    }                                                                                                        \
    void JobInfo::setter(double value) { setValue(key, QString::number(value, 'f', 6)); }

SV_JOB_DOUBLE(appliedArea, setAppliedArea, kAppliedArea)
SV_JOB_DOUBLE(tankContents, setTankContents, kTankContents)
SV_JOB_DOUBLE(groundSpeedOverride, setGroundSpeedOverride, kGroundSpeedOverride)
SV_JOB_DOUBLE(nozzleConstant, setNozzleConstant, kNozzleConstant)
SV_JOB_DOUBLE(productDensity, setProductDensity, kProductDensity)
SV_JOB_DOUBLE(sprayWidth, setSprayWidth, kSprayWidth)
SV_JOB_DOUBLE(guidanceWidth, setGuidanceWidth, kGuidanceWidth)
#undef SV_JOB_DOUBLE

#define SV_JOB_UINT(getter, setter, key)                                                                     \
    unsigned int JobInfo::getter() const                                                                     \
    {                                                                                                        \
        const auto* found = item(key);                                                                       \
        return found ? found->value.toUInt() : 0U;                                                           \
    }                                                                                                        \
    void JobInfo::setter(unsigned int value) { setValue(key, QString::number(value)); }

SV_JOB_UINT(accumActiveTime, setAccumActiveTime, kAccumActiveTime)
SV_JOB_UINT(accumAppliedTime, setAccumAppliedTime, kAccumAppliedTime)
#undef SV_JOB_UINT

#define SV_JOB_DATETIME(getter, setter, key)                                                                 \
    QDateTime JobInfo::getter() const                                                                        \
    {                                                                                                        \
        const auto* found = item(key);                                                                       \
        return found ? dateTimeFromText(found->value) : QDateTime();                                         \
    }                                                                                                        \
    void JobInfo::setter(const QDateTime& when) { setValue(key, dateTimeText(when)); }

SV_JOB_DATETIME(startDateTime, setStartDateTime, kStartDateTime)
SV_JOB_DATETIME(stopDateTime, setStopDateTime, kStopDateTime)
#undef SV_JOB_DATETIME

CPosition JobInfo::pointOfInterest() const
{
    const auto* found = item(kPointOfInterest);
    return found ? positionFromText(found->value) : CPosition();
}

void JobInfo::setPointOfInterest(const CPosition& pos)
{
    // The caller must meet both conditions. A point outside the range would be written, but
    // positionFromText would refuse it and the point would read back as missing.
    SV_ASSERT(pos.bTestFlag(CPosition::BIT_HAVE_DATA));
    SV_ASSERT(inRange(pos.dGetLat(), pos.dGetLong()));
    setValue(kPointOfInterest, positionText(pos));
}

CPosition JobInfo::returnToPoint() const
{
    const auto* found = item(kReturnToPoint);
    return found ? positionFromText(found->value) : CPosition();
}

void JobInfo::setReturnToPoint(const CPosition& pos)
{
    // Has no checks, unlike the point of interest, because a cleared position is allowed here: it
    // is written as "0,0,0" and reads back as no position.
    setValue(kReturnToPoint, positionText(pos));
}

QRLDevice::DCM::Units::Dimension JobInfo::applicationUnit() const
{
    // Only the exact text "Mass" gives Mass. A missing key, "Volume" or any other spelling, even
    // "mass", gives Volume.
    const auto* found = item(kApplicationUnit);
    return found && found->value == QLatin1String("Mass") ? QRLDevice::DCM::Units::Mass
                                                          : QRLDevice::DCM::Units::Volume;
}

void JobInfo::setApplicationUnit(QRLDevice::DCM::Units::Dimension unit)
{
    // A further unit would need its own text here and in the getter, which would otherwise report
    // it as Volume.
    if (unit == QRLDevice::DCM::Units::Mass)
        setValue(kApplicationUnit, QStringLiteral("Mass"));
    else if (unit == QRLDevice::DCM::Units::Volume)
        setValue(kApplicationUnit, QStringLiteral("Volume"));
}

CSwathManager::EOverlapMode JobInfo::overlap() const
{
    const auto* found = item(kOverlap);
    // A missing key means half overlap, but text that isn't a number is read as 0 below and gives
    // Overlap0.
    if (!found)
        return CSwathManager::Overlap50;
    const int percent = found->value.toInt();
    // Sorts any percentage into the three modes: 19 gives Overlap0, 20 to 80 give Overlap50 and 81
    // gives Overlap100.
    if (percent < 20)
        return CSwathManager::Overlap0;
    if (percent <= 80)
        return CSwathManager::Overlap50;
    return CSwathManager::Overlap100;
}

void JobInfo::setOverlap(CSwathManager::EOverlapMode mode)
{
    // Each text lies inside the range the getter maps to the same mode, so a stored mode reads
    // back unchanged. A value outside these cases leaves the record alone.
    switch (mode)
    {
    case CSwathManager::Overlap0:
        setValue(kOverlap, QStringLiteral("0"));
        break;
    case CSwathManager::Overlap50:
        setValue(kOverlap, QStringLiteral("50"));
        break;
    case CSwathManager::Overlap100:
        setValue(kOverlap, QStringLiteral("100"));
        break;
    }
}

QList<double> JobInfo::targetRates() const
{
    // Reading and writing must name the same pair of keys, or the stored rates would not be found
    // again.
    return numberList(kTargetRate, kRate);
}

void JobInfo::setTargetRates(const QList<double>& rates)
{
    setNumberList(kTargetRate, kRate, rates);
}

JobInfoXml::~JobInfoXml() = default;

bool JobInfoXml::read(QIODevice* device)
{
    bool partial = false;
    QString problem;
    const bool ok = VaxmorInfoXML::read(device, &m_data, kDocType, &partial, &problem);
    // The flag changes only along with the data. After a failed read the old record is still held,
    // and so is the flag that describes it.
    if (ok)
        setPartial(partial);
    // Set on success as well, so a message from an earlier read doesn't linger.
    setReadProblem(problem);
    return ok;
}

bool JobInfoXml::write(QIODevice* device)
{
    // The mark stays until a later read succeeds in full; changing values with the setters doesn't
    // lift it.
    if (isPartial())
        return false;
    const ::VaxmorInfo::DataList copy = m_data;
    return VaxmorInfoXML::write(device, copy, kDocType, QStringLiteral("1.0"));
}
