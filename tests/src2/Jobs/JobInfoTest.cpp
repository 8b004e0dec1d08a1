// The job record's typed values: the text each key is stored as, what comes back through a file, the
// value of a missing key, and how texts written by hand or by other tools are taken.
#include "Jobs/JobInfo.h"
#include "InfoFileCheck.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace JobInfoTestFile {

using namespace InfoFileCheck;

namespace
{
using Unit = QRLDevice::DCM::Units::Dimension;

// Builds the positions the accessor table stores. A refused coordinate fails the test through the
// non-fatal EXPECT, but the position is still returned, so the caller goes on and may report
// further failures caused by it.
CPosition fromLatLon(double lat, double lon, float alt)
{
    CPosition pos;
    EXPECT_TRUE(pos.vSetLatLonPos(CPosition::SLatLonPos(lat, lon, alt, timeval{})));
    return pos;
}

// Tells a missing position from a real one by its flag, not by its coordinates, because latitude 0
// and longitude 0 can also be a real place.
bool hasData(const CPosition& pos)
{
    return pos.bTestFlag(CPosition::BIT_HAVE_DATA);
}

// Compares by absolute difference, the limit included. The default of 1e-7 degrees is about a
// centimetre on the ground. A NaN on either side makes the comparison false, so it can't pass as
// near.
bool near(double a, double b, double tolerance = 1e-7)
{
    return std::fabs(a - b) <= tolerance;
}

// Looks at the raw item below the typed getters, so a test can tell what is stored from what a
// getter makes of it. A missing key gives the text of a default-built item, so a test that cares
// about presence has to ask the list itself.
QString storedText(const JobInfo& job, const char* key)
{
    return job.dataList().value(QString::fromLatin1(key)).value;
}

// The record as it comes back from a Job.info written from it; the file must fit the layout.
JobInfoXml throughFile(JobInfoXml& job, const char* dtd = "JobInfo.dtd")
{
    // Each call uses this same path, so a second call replaces the first file. The result is
    // returned by value and does not depend on the file afterwards.
    const QString path = sandboxFile("Job.info");
    QFile out(path);
    // The file is handed over unopened, so write has to open it. The layout check and the second
    // QFile then go by the path while this object still exists, so the content has to be on disk
    // when write returns.
    EXPECT_TRUE(job.write(&out));
    EXPECT_EQ(dtdProblems(path, dtd), "");
    JobInfoXml back;
    QFile in(path);
    EXPECT_TRUE(back.read(&in));
    return back;
}

// A record read from a file holding one key with the given text.
JobInfoXml withText(const char* key, const char* text)
{
    QBuffer buffer;
    // Key and text are pasted in as they stand, so a caller must escape characters such as & and <
    // itself or the document will not parse. The record made here has no ID element.
    buffer.setData(QByteArray("<JobInfo formatVersion=\"1.0\"><") + key + ">" + text + "</" + key + "></JobInfo>");
    JobInfoXml job;
    EXPECT_TRUE(job.read(&buffer));
    return job;
}

// One row per key for the accessor test. The two predicates get the record as a const JobInfo, so
// they can only use its getters.
struct AccessorCase
{
    const char* key;
    std::function<void(JobInfo&)> set;
    // Compared character for character, so it fixes the number of decimals, the date form and the
    // separators as well as the value.
    const char* text;
    // Asked three times over in effect: of the record just set and of the one read back from a
    // file, so it must name the value after rounding to the stored text, not the value passed to
    // the setter.
    std::function<bool(const JobInfo&)> holdsSetValue;
    // Asked of a new record before the setter runs, when the key is absent.
    std::function<bool(const JobInfo&)> holdsDefault;
};

// GoogleTest finds this overload by the argument's type and uses it to show the parameter. Without
// it a failing row would be shown as the raw bytes of the struct.
void PrintTo(const AccessorCase& c, std::ostream* os)
{
    *os << c.key;
}

// Adds nothing to the base class. It gives the parameterized test below its suite name and its
// parameter type.
class JobAccessor : public testing::TestWithParam<AccessorCase>
{
};

// Takes one key through its whole life in a fixed order: the default first, while the key is still
// absent, then the stored text and the getter, then a second set, and last the same two checks on
// a record that has been through a file.
TEST_P(JobAccessor, StoresItsTextReadsBackAndDefaultsWhenMissing)
{
    const AccessorCase& c = GetParam();
    JobInfoXml job;
    EXPECT_TRUE(c.holdsDefault(job)) << "missing key";
    c.set(job);
    EXPECT_EQ(storedText(job, c.key).toStdString(), c.text);
    // The count matters because the list can hold several items under one key, as the target rates
    // do. A setter that only inserted would still give the right text here and be caught by the
    // repeated set below.
    EXPECT_EQ(job.dataList().count(QString::fromLatin1(c.key)), 1);
    EXPECT_TRUE(c.holdsSetValue(job));

    // Setting again replaces the item rather than adding one.
    c.set(job);
    EXPECT_EQ(job.dataList().count(QString::fromLatin1(c.key)), 1);

    // Reading into a fresh record shows that the value comes from the file and not from anything
    // the first record kept in memory.
    const JobInfoXml back = throughFile(job);
    EXPECT_EQ(storedText(back, c.key).toStdString(), c.text);
    EXPECT_TRUE(c.holdsSetValue(back));
}

// The single-digit day and the hours, minutes and seconds below ten show the padding rule: the day
// is stored as 4, the time as 06:07:08.
const QDateTime kStart(QDate(2026, 5, 4), QTime(6, 7, 8));
const QDateTime kStop(QDate(2026, 12, 31), QTime(23, 59, 59));

// Numbers are stored with six decimals, and the rows show what that costs: 1.23456789 comes back
// as 1.234568, and 1e-7 becomes 0.000000, which the getter can't tell from a missing key.
// 4294967295 is the largest 32-bit unsigned value. The client name holds &, < and >, so it also
// tests the escaping on the way through the file. Each key names its test, so a key may appear in
// one row only and must suit a GoogleTest name.
INSTANTIATE_TEST_SUITE_P(
    Keys, JobAccessor,
    testing::Values(
        AccessorCase{"ClientName", [](JobInfo& j) { j.setClientName("Acre & Sons <Ltd>"); }, "Acre & Sons <Ltd>",
                     [](const JobInfo& j) { return j.clientName() == "Acre & Sons <Ltd>"; },
                     [](const JobInfo& j) { return j.clientName().isEmpty(); }},
        AccessorCase{"FarmName", [](JobInfo& j) { j.setFarmName("Hill farm"); }, "Hill farm",
                     [](const JobInfo& j) { return j.farmName() == "Hill farm"; },
                     [](const JobInfo& j) { return j.farmName().isEmpty(); }},
        AccessorCase{"FieldName", [](JobInfo& j) { j.setFieldName("Twenty acre"); }, "Twenty acre",
                     [](const JobInfo& j) { return j.fieldName() == "Twenty acre"; },
                     [](const JobInfo& j) { return j.fieldName().isEmpty(); }},
        AccessorCase{"JobName", [](JobInfo& j) { j.setJobName("Spring dose"); }, "Spring dose",
                     [](const JobInfo& j) { return j.jobName() == "Spring dose" && j.name() == "Spring dose"; },
                     [](const JobInfo& j) { return j.jobName().isEmpty() && j.name().isEmpty(); }},
        AccessorCase{"Product", [](JobInfo& j) { j.setProduct("Urea 46%"); }, "Urea 46%",
                     [](const JobInfo& j) { return j.product() == "Urea 46%"; },
                     [](const JobInfo& j) { return j.product().isEmpty(); }},
        AccessorCase{"AppliedArea", [](JobInfo& j) { j.setAppliedArea(12.5); }, "12.500000",
                     [](const JobInfo& j) { return j.appliedArea() == 12.5; },
                     [](const JobInfo& j) { return j.appliedArea() == 0.0; }},
        AccessorCase{"TankContents", [](JobInfo& j) { j.setTankContents(1.23456789); }, "1.234568",
                     [](const JobInfo& j) { return j.tankContents() == 1.234568; },
                     [](const JobInfo& j) { return j.tankContents() == 0.0; }},
        AccessorCase{"GroundSpeedOverride", [](JobInfo& j) { j.setGroundSpeedOverride(1e-7); }, "0.000000",
                     [](const JobInfo& j) { return j.groundSpeedOverride() == 0.0; },
                     [](const JobInfo& j) { return j.groundSpeedOverride() == 0.0; }},
        AccessorCase{"NozzleConstant", [](JobInfo& j) { j.setNozzleConstant(-3.25); }, "-3.250000",
                     [](const JobInfo& j) { return j.nozzleConstant() == -3.25; },
                     [](const JobInfo& j) { return j.nozzleConstant() == 0.0; }},
        AccessorCase{"ProductDensity", [](JobInfo& j) { j.setProductDensity(1e9); }, "1000000000.000000",
                     [](const JobInfo& j) { return j.productDensity() == 1e9; },
                     [](const JobInfo& j) { return j.productDensity() == 0.0; }},
        AccessorCase{"SprayWidth", [](JobInfo& j) { j.setSprayWidth(24.0); }, "24.000000",
                     [](const JobInfo& j) { return j.sprayWidth() == 24.0; },
                     [](const JobInfo& j) { return j.sprayWidth() == 0.0; }},
        AccessorCase{"GuidanceWidth", [](JobInfo& j) { j.setGuidanceWidth(23.75); }, "23.750000",
                     [](const JobInfo& j) { return j.guidanceWidth() == 23.75; },
                     [](const JobInfo& j) { return j.guidanceWidth() == 0.0; }},
        AccessorCase{"AccumActiveTime", [](JobInfo& j) { j.setAccumActiveTime(4294967295U); }, "4294967295",
                     [](const JobInfo& j) { return j.accumActiveTime() == 4294967295U; },
                     [](const JobInfo& j) { return j.accumActiveTime() == 0U; }},
        AccessorCase{"AccumAppliedTime", [](JobInfo& j) { j.setAccumAppliedTime(3600U); }, "3600",
                     [](const JobInfo& j) { return j.accumAppliedTime() == 3600U; },
                     [](const JobInfo& j) { return j.accumAppliedTime() == 0U; }},
        AccessorCase{"StartDateTime", [](JobInfo& j) { j.setStartDateTime(kStart); }, "Mon May 4 06:07:08 2026",
                     [](const JobInfo& j) { return j.startDateTime() == kStart; },
                     [](const JobInfo& j) { return j.startDateTime().isNull(); }},
        AccessorCase{"StopDateTime",
                     // The clock fields are what is stored, whatever zone the value was made in.
                     [](JobInfo& j) { j.setStopDateTime(QDateTime(kStop.date(), kStop.time(), Qt::OffsetFromUTC, 3600)); },
                     "Thu Dec 31 23:59:59 2026",
                     [](const JobInfo& j) { return j.stopDateTime().date() == kStop.date() && j.stopDateTime().time() == kStop.time(); },
                     [](const JobInfo& j) { return j.stopDateTime().isNull(); }},
        AccessorCase{"ApplicationUnit", [](JobInfo& j) { j.setApplicationUnit(QRLDevice::DCM::Units::Mass); }, "Mass",
                     [](const JobInfo& j) { return j.applicationUnit() == QRLDevice::DCM::Units::Mass; },
                     [](const JobInfo& j) { return j.applicationUnit() == QRLDevice::DCM::Units::Volume; }},
        AccessorCase{"Overlap", [](JobInfo& j) { j.setOverlap(CSwathManager::Overlap100); }, "100",
                     [](const JobInfo& j) { return j.overlap() == CSwathManager::Overlap100; },
                     [](const JobInfo& j) { return j.overlap() == CSwathManager::Overlap50; }},
        AccessorCase{"ReturnToPoint", [](JobInfo& j) { j.setReturnToPoint(fromLatLon(52.1234567891, -1.5, 87.25F)); },
                     "52.12345679,-1.5,87.25",
                     [](const JobInfo& j) {
                         // The position set has latitude 52.1234567891 and the text keeps
                         // 52.12345679. The difference is far below the tolerance, so the
                         // predicate holds both before and after the file. The altitude is
                         // compared exactly because 87.25 has an exact float value.
                         const CPosition p = j.returnToPoint();
                         return hasData(p) && near(p.dGetLat(), 52.12345679) && near(p.dGetLong(), -1.5) &&
                                p.fGetAltitude() == 87.25F;
                     },
                     [](const JobInfo& j) { return !hasData(j.returnToPoint()); }},
        AccessorCase{"PointOfInterest", [](JobInfo& j) { j.setPointOfInterest(fromLatLon(-33.5, 151.25, -4.0F)); },
                     "-33.5,151.25,-4",
                     [](const JobInfo& j) {
                         // Covers a southern latitude and a negative altitude. The altitude -4.0
                         // is stored without decimals, as -4, and still has to come back as the
                         // same float.
                         const CPosition p = j.pointOfInterest();
                         return hasData(p) && near(p.dGetLat(), -33.5) && near(p.dGetLong(), 151.25) &&
                                p.fGetAltitude() == -4.0F;
                     },
                     [](const JobInfo& j) { return !hasData(j.pointOfInterest()); }}),
    [](const testing::TestParamInfo<AccessorCase>& info) { return std::string(info.param.key); });

// Writes a record nobody has set anything on and reads it back, to show that defaults come from
// the getters and are not written out as elements.
TEST(JobRecord, NewRecordHoldsOnlyItsIdAndEveryDefault)
{
    JobInfoXml job;
    const QString path = sandboxFile("Job.info");
    QFile file(path);
    ASSERT_TRUE(job.write(&file));
    EXPECT_EQ(dtdProblems(path), "");
    JobInfoXml back;
    // The same QFile object serves for writing and then reading, so write must leave it in a state
    // from which read can start again at the beginning.
    ASSERT_TRUE(back.read(&file));
    EXPECT_EQ(back.dataList().keys(), QStringList({QStringLiteral("ID")}));
    // The second record was built separately, so equal identities mean that read replaced whatever
    // ID it had with the one in the file.
    EXPECT_EQ(back.id(), job.id());
    EXPECT_TRUE(back.targetRates().isEmpty());
    EXPECT_TRUE(back.startDateTime().isNull());
    EXPECT_EQ(back.overlap(), CSwathManager::Overlap50);
    EXPECT_EQ(back.applicationUnit(), QRLDevice::DCM::Units::Volume);
}

// An element without a getter of its own must keep its attributes, its children and their
// attributes when another value is changed and the record is saved. Otherwise a save would drop
// what other tools have added.
TEST(JobRecord, UnknownElementSurvivesReadAndWrite)
{
    JobInfoXml job;
    QFile fixture(dataFile("JobWithWeather.info"));
    ASSERT_TRUE(job.read(&fixture));
    EXPECT_EQ(job.jobName(), QStringLiteral("North strip"));
    job.setJobName(QStringLiteral("North strip, second pass"));

    // The written file is checked against the extended layout here, not the default one that
    // throughFile uses for the other records.
    const JobInfoXml back = throughFile(job, "JobInfoExtended.dtd");
    const VaxmorInfo::DataItem weather = back.dataList().value(QStringLiteral("Weather"));
    EXPECT_EQ(weather.attributes.value(QStringLiteral("Source")), QStringLiteral("cab station"));
    EXPECT_EQ(weather.attributes.value(QStringLiteral("Taken")), QStringLiteral("morning"));
    EXPECT_EQ(weather.children.value(QStringLiteral("Wind")).value, QStringLiteral("12.5"));
    EXPECT_EQ(weather.children.value(QStringLiteral("Wind")).attributes.value(QStringLiteral("Unit")), QStringLiteral("km/h"));
    // The ampersand has to be escaped when the child element is written and turned back when it is
    // read, so this also covers the text of nested items.
    EXPECT_EQ(weather.children.value(QStringLiteral("Sky")).value, QStringLiteral("overcast & dry"));
    EXPECT_EQ(back.jobName(), QStringLiteral("North strip, second pass"));
    // A changed job name must not give the record a new identity: the ID is still the one that
    // came with the fixture.
    EXPECT_EQ(back.id(), QStringLiteral("3f2c8e1a-5b7d-4c9e-a1f0-6d2b8c4e9a70"));
}

// One row per text found in a file. Several rows share a key, so the row carries its own label.
struct TextCase
{
    const char* key;
    const char* text;
    std::function<bool(const JobInfo&)> expected;
    // Becomes the test's name, so it must be unique in the table and hold only letters, digits and
    // underscores.
    const char* what;
};

class JobText : public testing::TestWithParam<TextCase>
{
};

// The record comes from a document with this one element, so what the getter returns depends on
// the text alone. The message repeats key and text because this row type has no printer of its
// own.
TEST_P(JobText, IsTakenAsTheRecordTakesIt)
{
    const TextCase& c = GetParam();
    EXPECT_TRUE(c.expected(withText(c.key, c.text))) << c.key << " = \"" << c.text << "\"";
}

// The overlap rows sit on both sides of each limit: 19 gives 0, 20 to 80 give 50, and 81 gives
// 100. A word counts as 0 and so gives Overlap0, unlike a missing key, which gives Overlap50.
// Numbers that do not parse as a whole give 0, as does 4294967296, one more than 32 bits hold. A
// point needs exactly three numeric parts within the coordinate limits, otherwise it has no data.
INSTANTIATE_TEST_SUITE_P(
    FromFiles, JobText,
    testing::Values(
        TextCase{"Overlap", "19", [](const JobInfo& j) { return j.overlap() == CSwathManager::Overlap0; }, "overlap_19"},
        TextCase{"Overlap", "20", [](const JobInfo& j) { return j.overlap() == CSwathManager::Overlap50; }, "overlap_20"},
        TextCase{"Overlap", "80", [](const JobInfo& j) { return j.overlap() == CSwathManager::Overlap50; }, "overlap_80"},
        TextCase{"Overlap", "81", [](const JobInfo& j) { return j.overlap() == CSwathManager::Overlap100; }, "overlap_81"},
        TextCase{"Overlap", "half", [](const JobInfo& j) { return j.overlap() == CSwathManager::Overlap0; }, "overlap_word"},
        TextCase{"Overlap", "-40", [](const JobInfo& j) { return j.overlap() == CSwathManager::Overlap0; }, "overlap_negative"},
        TextCase{"ApplicationUnit", "mass", [](const JobInfo& j) { return j.applicationUnit() == QRLDevice::DCM::Units::Volume; }, "unit_lower_case"},
        TextCase{"ApplicationUnit", "Weight", [](const JobInfo& j) { return j.applicationUnit() == QRLDevice::DCM::Units::Volume; }, "unit_other_word"},
        TextCase{"AppliedArea", "12,5", [](const JobInfo& j) { return j.appliedArea() == 0.0; }, "double_with_comma"},
        TextCase{"AppliedArea", "ten", [](const JobInfo& j) { return j.appliedArea() == 0.0; }, "double_word"},
        TextCase{"AppliedArea", "2.5e1", [](const JobInfo& j) { return j.appliedArea() == 25.0; }, "double_exponent"},
        TextCase{"AccumActiveTime", "-1", [](const JobInfo& j) { return j.accumActiveTime() == 0U; }, "uint_negative"},
        TextCase{"AccumActiveTime", "12x", [](const JobInfo& j) { return j.accumActiveTime() == 0U; }, "uint_letters"},
        TextCase{"AccumActiveTime", "4294967296", [](const JobInfo& j) { return j.accumActiveTime() == 0U; }, "uint_too_big"},
        TextCase{"StartDateTime", "2026-05-04T06:07:08", [](const JobInfo& j) { return j.startDateTime().isNull(); }, "date_iso"},
        TextCase{"StartDateTime", "yesterday", [](const JobInfo& j) { return j.startDateTime().isNull(); }, "date_word"},
        TextCase{"PointOfInterest", "0,0,0", [](const JobInfo& j) { return !hasData(j.pointOfInterest()); }, "point_zeros"},
        TextCase{"PointOfInterest", "0.0,0.0,0", [](const JobInfo& j) {
                     // The text 0,0,0 stands for no position, while the same numbers written with
                     // decimals are a real point at zero. The mark is therefore the text itself,
                     // not the parsed values.
                     const CPosition p = j.pointOfInterest();
                     return hasData(p) && near(p.dGetLat(), 0.0) && near(p.dGetLong(), 0.0);
                 }, "point_zeros_with_decimals"},
        TextCase{"PointOfInterest", "51.5,-0.1", [](const JobInfo& j) { return !hasData(j.pointOfInterest()); }, "point_two_parts"},
        TextCase{"PointOfInterest", "51.5,-0.1,3,4", [](const JobInfo& j) { return !hasData(j.pointOfInterest()); }, "point_four_parts"},
        TextCase{"PointOfInterest", "51.5,-0.1,", [](const JobInfo& j) { return !hasData(j.pointOfInterest()); }, "point_empty_part"},
        TextCase{"PointOfInterest", "5l.5,-0.1,3", [](const JobInfo& j) { return !hasData(j.pointOfInterest()); }, "point_letter"},
        TextCase{"PointOfInterest", "91,-0.1,3", [](const JobInfo& j) { return !hasData(j.pointOfInterest()); }, "point_latitude_91"},
        TextCase{"ReturnToPoint", "10,180.2,3", [](const JobInfo& j) { return !hasData(j.returnToPoint()); }, "point_longitude_180_2"},
        TextCase{"TargetRate", "5", [](const JobInfo& j) { return j.targetRates() == QList<double>{0.0}; }, "rate_without_position"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.what); });

// Starts from values that differ from the missing-key defaults, Mass and Overlap0, so a setter
// that removed the item or wrote a default for an unknown enumerator would show. The valid values
// set afterwards show that a refused one leaves the setter working.
TEST(JobRecord, EnumerationsOutsideTheStoredSetLeaveTheRecordAlone)
{
    JobInfo job;
    job.setApplicationUnit(QRLDevice::DCM::Units::Mass);
    job.setApplicationUnit(static_cast<Unit>(2));
    EXPECT_EQ(storedText(job, "ApplicationUnit"), QStringLiteral("Mass"));
    job.setApplicationUnit(QRLDevice::DCM::Units::Volume);
    EXPECT_EQ(storedText(job, "ApplicationUnit"), QStringLiteral("Volume"));

    job.setOverlap(CSwathManager::Overlap0);
    job.setOverlap(static_cast<CSwathManager::EOverlapMode>(7));
    EXPECT_EQ(storedText(job, "Overlap"), QStringLiteral("0"));
    job.setOverlap(CSwathManager::Overlap50);
    EXPECT_EQ(storedText(job, "Overlap"), QStringLiteral("50"));
}

// The stored zeros are the same text that reads back as no position, so a return point without
// data makes the round trip unchanged.
TEST(JobRecord, PositionsWithoutDataAreWrittenAsZeros)
{
    JobInfo job;
    job.setReturnToPoint(CPosition());
    EXPECT_EQ(storedText(job, "ReturnToPoint"), QStringLiteral("0,0,0"));
    EXPECT_FALSE(hasData(job.returnToPoint()));
}

// The death check runs its statement in a child process and matches the text that process prints,
// so this job stays as it was. Unlike the return point, which may be cleared this way, a point of
// interest without data stops the program.
TEST(JobRecordDeathTest, PointOfInterestMustBeARealPosition)
{
    JobInfo job;
    EXPECT_DEATH(job.setPointOfInterest(CPosition()), "BIT_HAVE_DATA");
}

TEST(JobRecord, TargetRatesKeepTheirPositionsWhateverTheElementOrder)
{
    JobInfoXml job;
    // Three rates so that the order shows, with a fraction below one as the last.
    job.setTargetRates({150.0, 200.0, 0.5});
    const QByteArray doc = [&] {
        QBuffer b;
        EXPECT_TRUE(job.write(&b));
        return b.data();
    }();
    // Positions count from 1 in the file, though the list counts from 0: the first rate, 150.0,
    // carries Rate 1 and is written with six decimals.
    EXPECT_TRUE(doc.contains("<TargetRate Rate=\"1\">150.000000</TargetRate>")) << doc.toStdString();
    EXPECT_EQ(dtdProblemsOf(doc), "");
    EXPECT_EQ(throughFile(job).targetRates(), (QList<double>{150.0, 200.0, 0.5}));

    // Written in any order by another tool, and after a second load-and-save cycle.
    QBuffer reversed;
    reversed.setData("<JobInfo formatVersion=\"1.0\"><TargetRate Rate=\"2\">200</TargetRate>"
                     "<TargetRate Rate=\"1\">150</TargetRate></JobInfo>");
    JobInfoXml other;
    ASSERT_TRUE(other.read(&reversed));
    // The position attribute decides the order. Rate 2 comes first in the document but ends up
    // second in the list.
    EXPECT_EQ(other.targetRates(), (QList<double>{150.0, 200.0}));
    // Kept in a named variable because throughFile takes a non-const reference. The second cycle
    // would show an order that is turned round on each save.
    JobInfoXml twice = throughFile(other);
    EXPECT_EQ(throughFile(twice).targetRates(), (QList<double>{150.0, 200.0}));

    // An empty list takes every rate element away.
    other.setTargetRates({});
    EXPECT_FALSE(other.dataList().contains(QStringLiteral("TargetRate")));
    EXPECT_TRUE(throughFile(other).targetRates().isEmpty());
}

// The list is as long as the number of rate elements, here four, and each element fills the slot
// its position names. Position 3 puts 7 third and position 2 puts 10 second. Positions 0 and x
// name no slot, so their values 8 and 9 are dropped, yet both elements count towards the length.
// Slots nobody fills hold 0.0, giving 0, 10, 7, 0.
TEST(JobRecord, RatePositionsOutsideTheListAreIgnored)
{
    QBuffer buffer;
    buffer.setData("<JobInfo formatVersion=\"1.0\"><TargetRate Rate=\"3\">7</TargetRate>"
                   "<TargetRate Rate=\"0\">8</TargetRate><TargetRate Rate=\"x\">9</TargetRate>"
                   "<TargetRate Rate=\"2\">10</TargetRate></JobInfo>");
    JobInfoXml job;
    ASSERT_TRUE(job.read(&buffer));
    EXPECT_EQ(job.targetRates(), (QList<double>{0.0, 10.0, 7.0, 0.0}));
}

// A read that can't open its file must leave the record untouched, identity included, so a caller
// can go on using it after a false result.
TEST(JobRecord, FailedReadKeepsWhatTheRecordHeld)
{
    JobInfoXml job;
    job.setFarmName(QStringLiteral("Kept"));
    const QString id = job.id();
    QFile missing(sandboxFile("nowhere/Job.info"));
    EXPECT_FALSE(job.read(&missing));
    EXPECT_EQ(job.id(), id);
    EXPECT_EQ(job.farmName(), QStringLiteral("Kept"));
}
} // namespace

}  // namespace JobInfoTestFile
