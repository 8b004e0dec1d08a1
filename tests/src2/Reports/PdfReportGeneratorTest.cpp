// The PDF report's content from the settings and the job summary (logo, creator, footer, units),
// and how the coverage map is fitted into the page frame.
#include "PdfProbe.h"
#include "TestEnv.h"

#include "ConfigSettings/ConfigSettings.h"
#include "ConfigSettings/CultureSettings.h"
#include "Jobs/JobInfo.h"
#include "Jobs/SavedJob.h"
#include "Reports/PdfReportGenerator.h"

#include <QApplication>
#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QLocale>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace PdfReportGeneratorTestFile {

namespace
{

using TalvikReports::PdfReportGenerator;

TEST(PdfMapFit, TheDataExtentIsPaddedScaledAndCentredInWholePixels)
{
    // Data and source are in metres, frame and destination in pixels, and mm is the number of
    // pixels in a millimetre.
    struct SCase
    {
        const char* what;
        QRectF data;
        QRectF frame;
        double mm;
        QRectF source;
        QRectF destination;
    };
    // The source is the data extent with 3 m added on each side, and the frame loses 1 mm, here 10
    // pixels, on each side. Fractions are cut: in the wide case 1980 / 106 x 56 gives 1046.04, so
    // height 1046, and the offset (2780 - 1046.04) / 2 = 866.98 becomes 866, plus 10 is 876. In
    // the tall case 2780 / 206 x 56 = 755.73 becomes 755.
    const SCase cases[] = {
        // 106 x 56 m into 1980 x 2780: the width decides, 18.68 pixels a metre.
        {"wide field", QRectF(0, 0, 100, 50), QRectF(0, 0, 2000, 2800), 10.0, QRectF(-3, -3, 106, 56),
         QRectF(10, 876, 1980, 1046)},
        // 56 x 206 m: the height decides.
        {"tall field", QRectF(500, -20, 50, 200), QRectF(100, 50, 2000, 2800), 10.0, QRectF(497, -23, 56, 206),
         QRectF(722, 60, 755, 2780)},
    };
    for (const SCase& c : cases)
    {
        QRectF source;
        QRectF destination;
        ASSERT_TRUE(PdfReportGenerator::bFitMap(c.data, c.frame, c.mm, &source, &destination)) << c.what;
        EXPECT_EQ(source, c.source) << c.what;
        EXPECT_EQ(destination, c.destination) << c.what;
    }
    QRectF source;
    QRectF destination;
    // An extent with no width or no height is refused, although the padding alone would make it 6
    // m across: the check concerns the data itself.
    EXPECT_FALSE(
        PdfReportGenerator::bFitMap(QRectF(0, 0, 0, 50), QRectF(0, 0, 2000, 2800), 10.0, &source, &destination));
    EXPECT_FALSE(
        PdfReportGenerator::bFitMap(QRectF(0, 0, 50, 0), QRectF(0, 0, 2000, 2800), 10.0, &source, &destination));
}

class PdfGenerator : public ::testing::Test
{
public:
    // Set for each test because the default locale is shared by the whole process and the expected
    // numbers use a decimal point.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Returns the path of the written PDF. The path is the same on every call, so a new report
    // replaces the previous one, which must be examined first.
    std::string generate(const SavedJob& job, bool metric)
    {
        const QString folder = QString::fromStdString(TestEnv::root() + "/out");
        std::filesystem::create_directories(folder.toStdString());
        PdfReportGenerator generator;
        // EXPECT rather than ASSERT, since ASSERT can only be used in functions that return
        // nothing.
        EXPECT_TRUE(generator.generate(folder, job, TalvikReports::A4, metric));
        return folder.toStdString() + "/report.pdf";
    }

    // Red pixels in the top band of page 1, where the logo goes.
    static int logoPixels(const std::string& pdf, const std::string& scratch, QColor colour)
    {
        // At 36 dpi an A4 page is about 298 x 421 pixels, so the loops look at a corner of roughly
        // 99 x 84.
        const QImage page = PdfProbe::page(pdf, 1, 36, scratch);
        int n = 0;
        for (int y = 0; y < page.height() / 5; ++y)
            for (int x = 0; x < page.width() / 3; ++x)
            {
                const QColor c = page.pixelColor(x, y);
                // The differences of the three channels are summed before the comparison. Slight
                // colour shifts from rendering still count, while white is 510 away from pure red.
                n += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                                 std::abs(c.blue() - colour.blue()) <
                             60
                         ? 1
                         : 0;
            }
        return n;
    }

    // Kept as members ahead of the application, which refers to them until it is destroyed.
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    QApplication app{m_argc, m_argv};
};

TEST_F(PdfGenerator, TheJobAndTheConsolesCompanyFillTheReport)
{
    ConfigSettings::Information::CompanyName()->setStrValue("Acme Sprayers");
    ConfigSettings::Information::CompanySite()->setStrValue("www.acme.example");
    ConfigSettings::Information::ProductName()->setStrValue("Velkanor");
    JobInfoXml record;
    record.setClientName("Jones");
    record.setJobName("Oats");
    record.setAppliedArea(40468.564224); // 10 acres
    // 10 m divided by 0.3048 is 32.81 ft.
    record.setSprayWidth(10.0);
    SavedJob job;
    job.setRecord(record);
    const std::string pdf = generate(job, false);

    const PdfProbe::SInfo info = PdfProbe::info(pdf);
    // The job has no coverage data at all, and the second page is still made.
    EXPECT_EQ(info.pages, 2) << "the coverage page is always there";
    EXPECT_EQ(info.creator, "Acme Sprayers");
    const std::string text = PdfProbe::text(pdf);
    for (const char* value : {"Client: Jones", "Job: Oats", "10.0 (ac)", "Implement Width: 32.81 ft",
                              "www.acme.example", "Velkanor Development version"})
        EXPECT_NE(text.find(value), std::string::npos) << value << "\n" << text;
    EXPECT_EQ(text.find("Area of Boundary: 0"), std::string::npos) << "no boundary, no area";
    EXPECT_EQ(text.find("Start Date: 1"), std::string::npos) << "no times without both";

    // The same job in metric units: 40468.56 square metres are 4.047 ha, shown as 4.0. This call
    // overwrites the first PDF, whose text has already been read.
    const std::string metric = generate(job, true);
    EXPECT_NE(PdfProbe::text(metric).find("4.0 (ha)"), std::string::npos);
}

TEST_F(PdfGenerator, TheLogoSettingReplacesTheBuiltInLogo)
{
    // An empty job is enough, because the logo comes from the settings and not from the job.
    const SavedJob none;
    const std::string builtIn = generate(none, true);
    // The built-in logo's dark green.
    EXPECT_GT(logoPixels(builtIn, TestEnv::root() + "/p1", QColor(29, 107, 52)), 20);
    EXPECT_EQ(logoPixels(builtIn, TestEnv::root() + "/p2", QColor(255, 0, 0)), 0);

    QImage red(200, 80, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    // The setting holds the encoded bytes of a picture file, so the image is written as PNG into
    // memory first.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(red.save(&buffer, "PNG"));
    ASSERT_TRUE(ConfigSettings::setting("Reports/pdfLogo")->setVariant(png));
    const std::string own = generate(none, true);
    EXPECT_GT(logoPixels(own, TestEnv::root() + "/p3", QColor(255, 0, 0)), 20);
    // The dark green has to be gone, so the configured logo takes the place of the built-in one
    // and is not drawn beside it.
    EXPECT_EQ(logoPixels(own, TestEnv::root() + "/p4", QColor(29, 107, 52)), 0);

    // Bytes that are no picture: no logo, the report still made.
    ASSERT_TRUE(ConfigSettings::setting("Reports/pdfLogo")->setVariant(QByteArray("not a picture")));
    // generate() itself checks that the report was written; the two counts then show that neither
    // the red logo nor the built-in one is used in its place.
    const std::string broken = generate(none, true);
    EXPECT_EQ(logoPixels(broken, TestEnv::root() + "/p5", QColor(255, 0, 0)), 0);
    EXPECT_EQ(logoPixels(broken, TestEnv::root() + "/p6", QColor(29, 107, 52)), 0);
}

} // namespace

}  // namespace PdfReportGeneratorTestFile
