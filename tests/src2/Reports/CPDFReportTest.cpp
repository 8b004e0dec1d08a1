// The PDF document as poppler reads it back: page count and paper, the form's captions and the
// values it fills in, the rules that leave a value out, the coverage page's frame, the logo's fit
// and a file that cannot be written.
#include "Reports/CPDFReport.h"
#include "PdfProbe.h"
#include "Reports/IPDFReportPainter.h"
#include "TestEnv.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

#include <cmath>

#include <cstdlib>
#include <string>

namespace CPDFReportTestFile {

namespace
{

using TalvikReports::CPDFReport;

// Stands in for the coverage map: it notes the frame and scale the report passes and draws a
// phrase that can be found again in the finished PDF.
class CoveragePainter : public TalvikReports::IPDFReportPainter
{
public:
    void vPaintApplied(QPainter* painter, const QRectF& rect, double pixelsPerMm) override
    {
        ++calls;
        frame = rect;
        mm = pixelsPerMm;
        painter->drawText(rect, Qt::AlignCenter, "coverage here");
    }
    // Counts the calls, so the test can tell a single painting from none or a repeated one.
    int calls = 0;
    QRectF frame;
    double mm = 0.0;
};

class PdfReport : public ::testing::Test
{
public:
    // The default locale belongs to the whole process and decides how dates and decimals are
    // written, so it is set before each test instead of relying on what an earlier one left.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    std::string path(const char* name = "report.pdf") const { return TestEnv::root() + "/" + name; }

    // QApplication holds references to these, so they are declared before it and destroyed after
    // it.
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    QApplication app{m_argc, m_argv};
};

// Without a coverage painter the report is one page.
TEST_F(PdfReport, OnePageOnLetterWithTheFormsCaptions)
{
    // True selects acres and feet, false hectares and metres, as the expected values in the later
    // tests show.
    CPDFReport report(true);
    report.vSetCompany("Acme Sprayers", "www.acme.example", QString());
    report.vSetJobInfo("Jones", "North Farm", "Field 7", "Oats");
    report.vSetFooterText("Velkanor Development version");
    ASSERT_TRUE(report.bOutput(QString::fromStdString(path()), TalvikReports::Letter));

    const PdfProbe::SInfo info = PdfProbe::info(path());
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.pages, 1);
    // Letter is 8.5 x 11 inches, and at 72 points an inch that makes 612 x 792.
    EXPECT_NEAR(info.width, 612.0, 0.5);
    EXPECT_NEAR(info.height, 792.0, 0.5);
    // The company name set above also ends up as the creator in the document's properties.
    EXPECT_EQ(info.creator, "Acme Sprayers");

    const std::string text = PdfProbe::text(path());
    // Each caption is looked up by itself, so the test does not depend on where the form puts it;
    // a failure prints the whole page text.
    for (const char* caption : {"Application",
                                "Report",
                                "Report Created:",
                                "Customer",
                                "Applicator",
                                "Supervisor",
                                "Client: Jones",
                                "Farm: North Farm",
                                "Field: Field 7",
                                "Job: Oats",
                                "Application Statistics",
                                "Product Name",
                                "EPA Reg#",
                                "Target Rate",
                                "Area Applied",
                                "Total Amount",
                                "Acc. Distance",
                                "Weather",
                                "Crop",
                                "Soil Conditions",
                                "Wind Speed:",
                                "Temp/Humidity:",
                                "Growth:",
                                "Tillage:",
                                "Condition:",
                                "Additional Notes",
                                "Num. Products:",
                                "www.acme.example",
                                "Velkanor Development version"})
        EXPECT_NE(text.find(caption), std::string::npos) << caption << "\n" << text;
}

TEST_F(PdfReport, StatisticsShowWhatIsSetInTheChosenUnits)
{
    ::setenv("TZ", "XXX-2", 1);
    ::tzset();
    CoveragePainter coverage;
    CPDFReport report(false);
    // The report is handed a pointer, so the painter is declared before the report and outlives
    // it. Setting it is what adds the second page.
    report.vSetAppliedPainter(&coverage);
    // The specification says local time, but the clock digits are taken as UTC. In a POSIX zone
    // string the minus sign means east, so XXX-2 is UTC+2 and 9:00 and 11:00 appear as 11:00 and
    // 1:00.
    report.vSetTimes(QDateTime(QDate(2024, 6, 12), QTime(9, 0), Qt::LocalTime),
                     QDateTime(QDate(2024, 6, 12), QTime(11, 0), Qt::LocalTime));
    report.vSetAppTime(3600);
    // Start and end lie two hours apart, but the run time set here wins: 5400 s is printed as 1.5
    // hours, not 2.0.
    report.vSetRunTime(5400);
    // 25000 square metres are 2.5 ha; divided by the application time of 3600 s, one hour, they
    // give the rate of 2.50 ha.
    report.vSetAppliedArea(25000.0);
    report.vSetImplementWidth(18.288);
    // 12.3456 ha, printed with one decimal as 12.3.
    report.vSetBoundaryArea(123456.0);
    report.vSetPosition(38.398765, -98.6012345);
    ASSERT_TRUE(report.bOutput(QString::fromStdString(path()), TalvikReports::A4));

    const PdfProbe::SInfo info = PdfProbe::info(path());
    EXPECT_EQ(info.pages, 2);
    // Qt writes the page box in whole points: 595.28 x 841.89 becomes 595 x 842.
    EXPECT_NEAR(info.width, 595.28, 0.5);
    EXPECT_NEAR(info.height, 841.89, 0.5);

    const std::string text = PdfProbe::text(path(), 1);
    // The times are UTC clock values, shown two hours later.
    for (const char* value :
         {"Start Date: 6/12/24", "Start Time: 11:00", "End Time: 1:00", "Total Run Time: 1.5 (hours)",
          "Total App Time: 1.0 (hours)", "Latitude: 38.3988", "Longitude: -98.6012", "Implement Width: 18.29 m",
          "Area of Boundary: 12.3 (ha)", "Applied Area / Hr: 2.50 (ha)", "2.5 (ha)"})
        EXPECT_NE(text.find(value), std::string::npos) << value << "\n" << text;

    ASSERT_EQ(coverage.calls, 1);
    // The scale corresponds to 1200 dots an inch: 1200 / 25.4 is about 47.24 pixels per
    // millimetre.
    EXPECT_NEAR(coverage.mm, 1200.0 / 25.4, 0.05);
    EXPECT_EQ(coverage.frame.topLeft(), QPointF(0.0, 0.0));
    // A4 is 297 mm high, so more than 250 mm, about 11811 pixels, must be left to the map after
    // margins and footer.
    EXPECT_GT(coverage.frame.height(), 250.0 * coverage.mm) << "the frame fills the page above the footer";
    const std::string second = PdfProbe::text(path(), 2);
    EXPECT_NE(second.find("coverage here"), std::string::npos) << second;
    // Customer is a caption of the form, so finding it here would mean the form had run on to the
    // second page.
    EXPECT_EQ(second.find("Customer"), std::string::npos) << "page 2 holds the coverage alone";
}

TEST_F(PdfReport, AValueIsLeftOutUnlessEverythingItNeedsIsSet)
{
    CPDFReport report(true);
    // Times and area but no application time: no area rate; the run time comes from the times.
    report.vSetTimes(QDateTime(QDate(2024, 6, 12), QTime(9, 0), Qt::UTC),
                     QDateTime(QDate(2024, 6, 12), QTime(11, 0), Qt::UTC));
    // 10000 square metres are 2.47 acres, shown as 2.5.
    report.vSetAppliedArea(10000.0);
    ASSERT_TRUE(report.bOutput(QString::fromStdString(path()), TalvikReports::Letter));
    const std::string text = PdfProbe::text(path());
    // No run time was set, so it is taken from the two times: 11:00 less 9:00 is 2.0 hours.
    EXPECT_NE(text.find("Total Run Time: 2.0 (hours)"), std::string::npos) << text;
    EXPECT_EQ(text.find("/ Hr: 0"), std::string::npos) << text;
    EXPECT_EQ(text.find("(ac)/"), std::string::npos);
    // The caption belongs to the form and is printed even when its value is missing; the checks
    // around it make sure that no number follows.
    EXPECT_NE(text.find("Applied Area / Hr:"), std::string::npos);
    EXPECT_EQ(text.find("Applied Area / Hr: 2"), std::string::npos) << text;
    EXPECT_EQ(text.find("Latitude: 0"), std::string::npos) << "no position set";
    EXPECT_NE(text.find("2.5 (ac)"), std::string::npos) << "the applied area in acres";
}

TEST_F(PdfReport, NumbersOfADamagedRecordAreLeftOut)
{
    CPDFReport report(true);
    report.vSetTimes(QDateTime(QDate(2024, 6, 12), QTime(9, 0), Qt::UTC),
                     QDateTime(QDate(2024, 6, 12), QTime(11, 0), Qt::UTC));
    // With a valid application time, only the area can keep the rate from being shown.
    report.vSetAppTime(3600);
    report.vSetAppliedArea(std::nan(""));
    report.vSetImplementWidth(HUGE_VAL);
    // Finite, so a test for nan and infinity alone would let it through and print a number
    // hundreds of digits long.
    report.vSetBoundaryArea(1e300);
    ASSERT_TRUE(report.bOutput(QString::fromStdString(path()), TalvikReports::Letter));
    const std::string text = PdfProbe::text(path());
    // The captions must stay although their values are dropped, which shows that the form itself
    // was still drawn in full.
    for (const char* shown : {"Implement Width:", "Area of Boundary:", "Applied Area / Hr:"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    for (const char* hidden : {"nan", "inf", "000000000"})
        EXPECT_EQ(text.find(hidden), std::string::npos) << hidden << "\n" << text;
    EXPECT_NE(text.find("Total App Time: 1.0 (hours)"), std::string::npos) << "sound values stay" << text;
}

TEST_F(PdfReport, AWideLogoIsFittedByWidthAndCentredInTheLeftBox)
{
    // Eight times as wide as high, so the width of the box is what limits its size.
    QImage logo(800, 100, QImage::Format_RGB32);
    logo.fill(QColor(255, 0, 0));
    CPDFReport report(false);
    report.vSetCompany("Acme", "", QPixmap::fromImage(logo));
    ASSERT_TRUE(report.bOutput(QString::fromStdString(path()), TalvikReports::A4));

    // At 72 dpi one pixel is one point, so an A4 page comes out about 595 pixels wide.
    const QImage page = PdfProbe::page(path(), 1, 72, TestEnv::root() + "/page1");
    ASSERT_FALSE(page.isNull());
    // The box starts inside out, so the first red pixel sets all four sides; if none is found,
    // right stays at -1 and the check after the loop catches it.
    int left = page.width(), right = -1, top = page.height(), bottom = -1;
    for (int y = 0; y < page.height() / 3; ++y)
        for (int x = 0; x < page.width(); ++x)
        {
            const QColor c = page.pixelColor(x, y);
            // Accepts nearly pure red and skips edge pixels blended strongly with the white paper,
            // which would make the logo look larger.
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    ASSERT_GE(right, 0) << "no logo drawn";
    // At 72 dpi a millimetre is 2.83 pixels: the logo spans the left third less 4 mm.
    const double third = page.width() / 3.0;
    const double mm = 72.0 / 25.4;
    // With a third of about 198 pixels and 12 mm being 34, the logo has to be wider than about 164
    // pixels.
    EXPECT_GT(right - left + 1, third - 12.0 * mm) << "fitted by width";
    EXPECT_LT(right, third) << "inside the left box";
    // The tolerance covers rounding to whole pixels: a logo 187 pixels wide should be 23.4 high,
    // and 23 rows give a ratio of 8.1, 24 rows 7.8.
    EXPECT_NEAR((right - left + 1) / static_cast<double>(bottom - top + 1), 8.0, 0.8) << "the logo keeps its shape";
    const double boxCentre = left + (right - left) / 2.0;
    EXPECT_GT(boxCentre, third * 0.4);
    EXPECT_LT(boxCentre, third * 0.6);
}

TEST_F(PdfReport, AFileThatCannotBeWrittenIsAFailure)
{
    // The parent folders do not exist and the report is not expected to make them; the failure has
    // to come back as the result of bOutput().
    CPDFReport report(false);
    EXPECT_FALSE(
        report.bOutput(QString::fromStdString(TestEnv::root() + "/no/such/folder/report.pdf"), TalvikReports::A4));
}

} // namespace

}  // namespace CPDFReportTestFile
