// What the KML report of a saved job holds, and how the shape step fails: which folders appear and when, the boundary
// and guideline placemarks in order, and the summary balloon with the job's own texts kept as text.
#include "../../src1/Model/ModelTestSupport.h"
#include "DravelReports.h"
#include "KmlReport.h"
#include "PythonOracle.h"
#include "TestEnv.h"

#include "AgData/AppliedRegions.h"
#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideAdaptiveCurve.h"
#include "AgData/CGuideline.h"
#include "AgData/CPolygon.h"
#include "Jobs/JobInfo.h"
#include "Jobs/SavedJob.h"
#include "Define/CKeyword.h"
#include "Geometry/CompGeom/DoubleComparer.h"
#include "Reports/JobSummary.h"

#include <QApplication>
#include <QBuffer>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace KmlReportContentTestFile {

namespace
{

namespace fs = std::filesystem;
using ModelTest::kE0;
using ModelTest::kN0;

// The zone and quadrant are left unset and the time is zero, so these positions rely on the zone
// that the fixture's constructor sets up with vUseDriveZone.
CPosition utm(double east, double north)
{
    return CPosition(CDefine::UTM, xyz(east, north, 0.0), timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT);
}

// Rings given as (side, width, height), each placed 200 m east of the last.
std::unique_ptr<CGeoObjectSet> rings(const std::vector<std::tuple<int, double, double>>& list)
{
    // An interior ring lies beside the exterior one and not within it: sides and numbers are what
    // the tests vary, not nesting. The list order decides the numbers, starting at 1.
    auto set = std::make_unique<CGeoObjectSet>(0, 0);
    set->vSetFileType(CKeyword::I_FT_BND);
    unsigned id = 1;
    for (const auto& [side, w, h] : list)
    {
        auto p = std::make_unique<CPolygon>(0, 0);
        p->vSetID(id);
        p->vSetSide(side);
        // The number is raised here, after vSetID has used it. Ring 1 therefore starts at kE0 +
        // 200 and ring 2 at kE0 + 400, and rings narrower than 200 m do not touch.
        const double e = kE0 + 200.0 * id++;
        // Holes run the other way round, as the boundary files store them.
        const std::vector<xy> corners = side == CPolygon::I_SIDE_EXTERIOR
                                            ? std::vector<xy>{{0, 0}, {w, 0}, {w, h}, {0, h}}
                                            : std::vector<xy>{{0, 0}, {0, h}, {w, h}, {w, 0}};
        // The corner lists leave out the return to the first corner; vClose after the loop
        // completes the ring.
        for (const xy& q : corners)
            p->vAddElement(utm(e + q.x, kN0 + q.y));
        p->vClose();
        set->vAppendElement(std::move(p));
    }
    return set;
}

// Gives a 100 m line running due north with a 10 m boom. It is a template so that the straight
// guideline and the adaptive curve get identical points and differ in type and name alone, which
// is what the guideline test compares.
template <class T> std::unique_ptr<T> guide(const char* name)
{
    auto g = std::make_unique<T>(0, 0);
    g->vSetBoomWidth(10.0);
    g->vSetName(name);
    g->vAddElement(utm(kE0, kN0));
    g->vAddElement(utm(kE0, kN0 + 100));
    return g;
}

// Sets up Qt without a display, the UTM zone and a fixed number format, then offers an empty job
// that a test fills with boundaries or guidelines. Reports are written below TestEnv::root() and
// read back from there by a script, so the tests judge the finished file and not the writer's
// internals.
class KmlReportContent : public ::testing::Test
{
protected:
    KmlReportContent()
    {
        // Qt picks its platform plugin while QApplication is being constructed, so the variable
        // has to be set first. Creating the application in the body, and not in the initialiser
        // list, also ensures that m_argc and m_argv already have their values.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        app = std::make_unique<QApplication>(m_argc, m_argv);
        ModelTest::vUseDriveZone();
        // The expected texts contain numbers such as 60.00; with the C locale their decimal point
        // does not depend on the machine's settings.
        QLocale::setDefault(QLocale::c());
    }

    // One line per folder: its name, then its placemarks' names. With a record, of a job that
    // holds only that record.
    std::vector<std::string> folders(bool metric = true, const JobInfoXml* record = nullptr)
    {
        // Declared at function level because job below may refer to it until the report is
        // written. When a record is given, the boundaries and guidelines in saved play no part.
        SavedJob withRecord;
        if (record != nullptr)
            withRecord.setRecord(*record);
        const SavedJob& job = record != nullptr ? withRecord : saved;
        EXPECT_TRUE(DravelReports::makeKmlReport(QString::fromStdString(TestEnv::root()), metric, job));
        // xmllint runs first with check=True, so malformed XML makes the script fail before
        // anything is listed. The script then walks the direct children of Document: a loose
        // placemark prints as "Placemark Job Summary", a folder as "Boundaries: External Boundary,
        // Virtual Boundary". A document with neither gives no lines, which is why the tests expect
        // an empty vector for "nothing shown".
        const PythonOracle::SResult r = PythonOracle::runScript(
            "import sys, subprocess, xml.dom.minidom as m\n"
            "subprocess.run(['xmllint', '--noout', sys.argv[1]], check=True)\n"
            "def name(e):\n"
            "    n = [c for c in e.childNodes if c.nodeName == 'name']\n"
            "    return ''.join(t.data for t in n[0].childNodes) if n else ''\n"
            "doc = m.parse(sys.argv[1]).documentElement.getElementsByTagName('Document')[0]\n"
            "for e in doc.childNodes:\n"
            "    if e.nodeName == 'Placemark': print('Placemark', name(e))\n"
            "    if e.nodeName == 'Folder':\n"
            "        print(name(e) + ':', ', '.join(name(p) for p in e.childNodes if p.nodeName == 'Placemark'))\n",
            {TestEnv::root() + "/report.kml"}, PythonOracle::SOptions{"", true});
        EXPECT_TRUE(r.bOk()) << r.text;
        return r.lines();
    }

    // Takes the record through a SavedJob that holds nothing else, so values that would come from
    // boundaries stay empty, as the Working Area and Internal Area rows expect.
    static JobSummary summaryOf(const JobInfoXml& record)
    {
        SavedJob job;
        job.setRecord(record);
        return JobSummary(job);
    }

    std::unique_ptr<QApplication> app;
    SavedJob saved;

private:
    // QApplication keeps a reference to the count and uses the argument array for as long as it
    // lives, so both are members and not locals of the constructor. The name sits in a writable
    // array because argv is not const, and the array ends with a null pointer as argv must.
    int m_argc = 1;
    char m_arg0[16] = "test_dravel";
    char* m_argv[2] = {m_arg0, nullptr};
};

// The field boundary decides whether the folder exists at all, and the virtual one merely adds to
// it. A 5 by 10 m field ring has 50 m2 and is not enough, so even a 100 by 100 m virtual ring
// beside it yields no folder.
TEST_F(KmlReportContent, BoundaryFoldersFollowTheValidityOfTheFieldBoundary)
{
    constexpr int ext = CPolygon::I_SIDE_EXTERIOR;
    constexpr int in = CPolygon::I_SIDE_INTERIOR;
    using Rings = std::vector<std::tuple<int, double, double>>;
    struct SCase
    {
        const char* what;
        Rings field;
        Rings offset;
        std::vector<std::string> expected;
    };
    // In the last case the virtual set has an outer ring of 90 by 90 m and a hole; the hole must
    // leave no placemark, while a hole of the field's own set is listed as an internal boundary.
    const SCase cases[] = {
        {"no boundary", {}, {}, {}},
        {"exactly 50 m2 is not a boundary", {{ext, 5, 10}}, {}, {}},
        {"a virtual boundary alone is not shown", {{ext, 5, 10}}, {{ext, 100, 100}}, {}},
        {"rings in number order",
         {{ext, 100, 100}, {in, 10, 10}, {ext, 20, 20}},
         {},
         {"Boundaries: External Boundary, Internal Boundary, External Boundary"}},
        {"the virtual boundary's outer rings only, after the field's",
         {{ext, 100, 100}},
         {{ext, 90, 90}, {in, 10, 10}},
         {"Boundaries: External Boundary, Virtual Boundary"}},
    };
    for (const SCase& c : cases)
    {
        // Both sets are handed over in each round, null where the list is empty, so that a case
        // does not inherit rings from the one before.
        saved.setBoundaries(c.field.empty() ? nullptr : rings(c.field), c.offset.empty() ? nullptr : rings(c.offset));
        EXPECT_EQ(folders(), c.expected) << c.what;
    }
}

// The condition is on the set and not on the single line: an adaptive curve alone produces no
// folder, yet the same curve is listed once an AB line stands beside it.
TEST_F(KmlReportContent, GuidelinesNeedAnABLineACurvedLineOrACircle)
{
    auto set = std::make_unique<CGeoObjectSet>(0, 0);
    set->vSetFileType(CKeyword::I_FT_GLN);
    set->vAppendElement(guide<CGuideAdaptiveCurve>("Headland"));
    saved.setGuidelines(std::move(set));
    EXPECT_EQ(folders(), std::vector<std::string>{}) << "an adaptive curve alone";

    // The first set was moved into the job, so a new one is built and given its file type again.
    set = std::make_unique<CGeoObjectSet>(0, 0);
    set->vSetFileType(CKeyword::I_FT_GLN);
    set->vAppendElement(guide<CGuideline>("AB 1"));
    set->vAppendElement(guide<CGuideAdaptiveCurve>("Headland"));
    saved.setGuidelines(std::move(set));
    EXPECT_EQ(folders(), std::vector<std::string>({"Guidelines: AB 1, Headland"}));
    // This is the report that the folders call just above wrote. The two widths tell the line
    // styles apart: 4 for the AB line and 1 for the curve.
    const std::string kml = TestEnv::readFile(TestEnv::root() + "/report.kml");
    EXPECT_NE(kml.find("<width>4</width>"), std::string::npos) << "the AB line";
    EXPECT_NE(kml.find("<width>1</width>"), std::string::npos) << "the adaptive curve";
}

// The client name carries tags and an ampersand, which must not act as markup in the balloon. The
// job name carries "]]>", the sequence that ends a CDATA section, so unescaped it could cut the
// balloon's text short.
TEST_F(KmlReportContent, TheSummaryBalloonKeepsTheJobsTextsAsText)
{
    JobInfoXml job;
    job.setClientName("<b>Smith</b> & Sons");
    job.setJobName("x]]>y");
    // The values are metric and chosen to come out round in US units: 18.288 m / 0.3048 = 60.00
    // ft, and 40468.56 m2 / 4046.856 = 10.0 acres. In metric the same area is 4.046856 ha, shown
    // as 4.0.
    job.setSprayWidth(18.288);
    job.setAppliedArea(40468.56);
    job.setPointOfInterest(utm(kE0, kN0));
    job.setStartDateTime(QDateTime(QDate(2024, 6, 12), QTime(9, 0), Qt::UTC));
    job.setAccumAppliedTime(3600 * 1000);

    // No stop time: the times, durations and the rate stay empty.
    const JobSummary summary = summaryOf(job);
    const QString us = DravelReports::jobSummaryHtml(summary, false);
    // The pieces include the blanks around the cells, so the layout is fixed along with the texts.
    // The first one pins the heading and opening of the table, the last its closing row.
    for (const char* piece :
         {" <b> Job Summary </b> <table>  <tr valign=top><td> Client: &lt;b&gt;Smith&lt;/b&gt; &amp; Sons </td></tr>",
          "<td> Job: x]]&gt;y </td>", "<td> Start Date:  </td>", "<td> Total App Time:  </td>", "<td> Area/Hr:  </td>",
          "<td> Implement Width: 60.00 ft </td>", "<td> Applied Area: 10.0 (ac) </td>",
          "<td> Working Area:  </td></tr>  <tr", "<td> Internal Area:  </td></tr> </table>"})
        EXPECT_TRUE(us.contains(QString::fromUtf8(piece))) << piece << "\n" << us.toStdString();
    // Rows with an empty value still count, so missing data must not shorten the table.
    EXPECT_EQ(us.count(QStringLiteral("<tr valign=top>")), 16);
    const QString metric = DravelReports::jobSummaryHtml(summary, true);
    EXPECT_TRUE(metric.contains(QStringLiteral("Implement Width: 18.29 m"))) << metric.toStdString();
    EXPECT_TRUE(metric.contains(QStringLiteral("Applied Area: 4.0 (ha)"))) << metric.toStdString();

    // In the file the balloon reads back as the same HTML; without a record there is no summary.
    EXPECT_EQ(folders(true, &job), std::vector<std::string>({"Placemark Job Summary"}));
    // The parser may hand the text over as several nodes, so they are joined before comparing. The
    // script writes no line end of its own, because the result has to equal the HTML exactly.
    const PythonOracle::SResult r = PythonOracle::runScript("import sys, xml.dom.minidom as m\n"
                                                            "t = m.parse(sys.argv[1]).getElementsByTagName('text')[0]\n"
                                                            "sys.stdout.write(''.join(n.data for n in t.childNodes))\n",
                                                            {TestEnv::root() + "/report.kml"});
    EXPECT_EQ(QString::fromStdString(r.text), metric);
    // In this test saved was left untouched, so the report is made from a job with neither record
    // nor geometry.
    EXPECT_EQ(folders(true, nullptr), std::vector<std::string>{});
}

// The record is well-formed XML with impossible values, and reading it must still succeed. The
// stop time lies an hour before the start, which would give a duration of -1 h, and 4000000000 ms
// is above 2147483647, the largest signed 32-bit number.
TEST_F(KmlReportContent, NumbersOfADamagedRecordAreLeftOutOfTheSummary)
{
    QByteArray doc = "<JobInfo formatVersion=\"1.0\"><JobName>Oats</JobName><AppliedArea>nan</AppliedArea>"
                     "<SprayWidth>inf</SprayWidth><PointOfInterest>nan,1e300,0</PointOfInterest>"
                     "<StartDateTime>Wed Jun 12 09:00:00 2024</StartDateTime>"
                     "<StopDateTime>Wed Jun 12 08:00:00 2024</StopDateTime>"
                     "<AccumAppliedTime>4000000000</AccumAppliedTime></JobInfo>";
    QBuffer buffer(&doc);
    JobInfoXml job;
    ASSERT_TRUE(job.read(&buffer));
    const JobSummary summary = summaryOf(job);
    // These two checks show that the bad values do reach the summary: the area is still NaN and
    // both times were accepted. Hiding them is therefore the work of jobSummaryHtml, which the
    // loop then examines in both unit systems.
    ASSERT_TRUE(std::isnan(summary.appliedArea));
    ASSERT_TRUE(summary.haveTimes);
    for (const bool metric : {false, true})
    {
        const QString html = DravelReports::jobSummaryHtml(summary, metric);
        for (const char* piece : {"<td> Applied Area:  </td>", "<td> Implement Width:  </td>", "<td> Area/Hr:  </td>",
                                  "<td> Job: Oats </td>", "<td> Start Date: "})
            EXPECT_TRUE(html.contains(QString::fromUtf8(piece))) << piece << "\n" << html.toStdString();
        // The search covers the whole HTML, so a label or date format containing a hyphen or one
        // of these letter groups would fail here too.
        for (const char* hidden : {"nan", "inf", "-"})
            EXPECT_FALSE(html.contains(QString::fromUtf8(hidden))) << hidden << "\n" << html.toStdString();
    }
    // The record's position is no place on the earth, so the summary has no placemark.
    EXPECT_EQ(folders(true, &job), std::vector<std::string>{});
}

// The directory "missing" is not created, so the output file cannot be opened. The call has to
// report that by returning false and printing the message.
TEST_F(KmlReportContent, AFileThatCannotBeOpenedFailsWithItsMessage)
{
    testing::internal::CaptureStderr();
    EXPECT_FALSE(DravelReports::makeKmlReport(QString::fromStdString(TestEnv::root() + "/missing"), true, SavedJob()));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Failed to save Google data, couldn't open output stream."),
              std::string::npos);
}

} // namespace

namespace
{

// With nothing to write, the shape step says what is wrong with the coverage file.
TEST_F(KmlReportContent, NothingForShapeFilesNamesTheCoverageFileAndItsFault)
{
    const std::string job = TestEnv::root() + "/job";
    const std::string file = job + "/applied0.ard";
    fs::create_directories(job);
    std::vector<std::uint8_t> empty;
    {
        // Serialising a store without regions gives a valid file that holds no area. The damaged
        // variants below are made from these bytes, so each has just the fault its case names.
        const epsilonDoubleComparer cmp(0.1);
        AppliedRegions::AppliedRegions store(&cmp, 1, false);
        store.serializeKeyFrame(0, std::back_inserter(empty));
    }
    // The cases patch bytes up to offset 23 and cut at 30, so the size is asserted before any of
    // them touches the vector.
    ASSERT_GT(empty.size(), 56U);
    // Works on a copy, leaving the valid bytes unchanged for the next case. The caller must keep
    // the offset plus the number of new bytes within the size.
    const auto changed = [&empty](std::size_t at, std::initializer_list<std::uint8_t> bytes)
    {
        std::vector<std::uint8_t> b = empty;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    // make brings the file into the faulty state, and said is the part of the message expected
    // after the file's path.
    struct SCase
    {
        const char* what;
        std::function<void()> make;
        const char* said;
    };
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the file is examined.
    const auto put = [&file](const std::vector<std::uint8_t>& b)
    { std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size())); };
    const SCase cases[] = {
        {"missing", [] {}, " is missing"},
        {"empty", [&] { put({}); }, " is empty"},
        {"a folder", [&] { fs::create_directory(file); }, " is not a file"},
        {"cut inside the header", [&] { put(std::vector<std::uint8_t>(empty.begin(), empty.begin() + 30)); },
         " is damaged: it ends inside a record"},
        {"newer version", [&] { put(changed(14, {'0', '2'})); }, " is damaged: its format version is not 01_00"},
        {"zone 99", [&] { put(changed(20, {0, 99})); }, " is damaged: its UTM zone is outside 1..60"},
        {"hemisphere 7", [&] { put(changed(22, {0, 7})); }, " is damaged: its hemisphere is neither south nor north"},
        {"no area", [&] { put(empty); }, " holds no applied area"},
    };
    for (const SCase& c : cases)
    {
        // One case leaves a directory under this name, which a later write could not replace, so
        // remove_all is used: it takes files and directories and accepts that nothing is there.
        fs::remove_all(file);
        c.make();
        EXPECT_EQ(DravelReports::strAppliedFileProblem(job), file + c.said) << c.what;
    }

    // The step's own message carries it.
    fs::remove_all(file);
    put({});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(DravelReports::reportSteps(QString::fromStdString(job)).shp(QString::fromStdString(TestEnv::root()),
                                                                            SavedJob()));
    // The whole error output is compared, so the step may print nothing besides this one line.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "dravel: the job holds nothing for shape files: " + file + " is empty\n");
}

// The writers' exceptions end a report kind with a message and a failed status, never an abort.
TEST_F(KmlReportContent, AShapefileThatCannotBeCreatedFailsTheStepWithItsName)
{
    // The field ring of 10000 m2 gives the step something to write. The directory made next
    // occupies the name of the shapefile, so creating the file fails.
    saved.setBoundaries(rings({{CPolygon::I_SIDE_EXTERIOR, 100, 100}}), nullptr);
    fs::create_directories(TestEnv::root() + "/report_boundedregion.shp");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(DravelReports::reportSteps().shp(QString::fromStdString(TestEnv::root()), saved));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("dravel: shape files failed: CCouldNotCreate"),
              std::string::npos);
}

} // namespace

}  // namespace KmlReportContentTestFile
