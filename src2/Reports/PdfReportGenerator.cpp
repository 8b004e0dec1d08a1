/*
 * Builds the PDF report for one saved job and paints its coverage map. generate loads the job into
 * the shared map scene, fills a CPDFReport from the job summary and the settings, and registers
 * itself as the painter of the coverage. The paint methods ask the scene for the data extent, let
 * bFitMap place it in the frame and have the scene draw it. They therefore need a job loaded in
 * the scene, which generate ensures for as long as the report exists.
 */
#include "Reports/PdfReportGenerator.h"

#include "ConfigSettings/CultureSettings.h"
#include "ConfigSettings/JobSettings.h"
#include "Jobs/SavedJob.h"
#include "Reports/CPDFReport.h"
#include "Reports/JobSummary.h"
#include "Reports/ReportDriver.h"
#include "Reports/ReportMapViewDriver.h"
#include "VoRev/SuiteVersions.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace TalvikReports
{

namespace
{
// The cast drops the fraction toward zero: 12.9 becomes 12 and -1.5 becomes -1.
int truncated(double value)
{
    return static_cast<int>(value);
}

// The job's extent in local metres of the report map scene.
bool bMapExtent(QRectF* extent)
{
    *extent = MapView::MapViewDriver::instance().dataRect();
    return extent->width() > 0.0 && extent->height() > 0.0;
}

// The scene draws the source rectangle (local metres) into the destination.
void vPaintMap(QPainter* painter, const QRectF& source, const QRectF& destination)
{
    MapView::MapViewDriver::instance().paint(painter, source, destination);
}
} // namespace

PdfReportGenerator::PdfReportGenerator() = default;

PdfReportGenerator::~PdfReportGenerator() = default;

bool PdfReportGenerator::generate(const QString& outputDir, const SavedJob& job, EPaperSize paperSize, bool metric)
{
    const JobSummary summary(job);
    // The scene holds the job only while this report draws it.
    MapView::MapViewDriver& map = MapView::MapViewDriver::instance();
    map.load(job);
    // The scene would otherwise keep using a job its caller may destroy. The guard unloads on
    // every way out, exceptions included, and because it is declared before the report it is
    // destroyed after it.
    const struct SUnload
    {
        MapView::MapViewDriver& map;
        ~SUnload() { map.unload(); }
    } unload{map};

    // The constructor's flag is the inverse of metric.
    CPDFReport report(!metric);
    const QString company = ConfigSettings::Information::CompanyName()->value();
    const QString site = ConfigSettings::Information::CompanySite()->value();
    const QByteArray logo = ConfigSettings::Reports::pdfLogo()->value();
    if (logo.isEmpty())
    {
        report.vSetCompany(company, site, QStringLiteral(":/images/vaxmor_logo.png"));
    }
    else
    {
        // Data that do not decode leave the logo box empty.
        QPixmap pixmap;
        pixmap.loadFromData(logo);
        report.vSetCompany(company, site, pixmap);
    }
    report.vSetJobInfo(summary.clientName, summary.farmName, summary.fieldName, summary.jobName);

    QString footer = ConfigSettings::Information::ProductName()->value();
    if (SuiteVersions::bIsTaggedBuild())
        footer += QStringLiteral(" v") + QString::fromStdString(SuiteVersions::strGetVersionTag());
    else
        footer += QStringLiteral(" Development version");
    report.vSetFooterText(footer);
    report.vSetAppliedPainter(this);

    // Times, boundary area and position are passed on only when the summary has them, so a default
    // zero is not handed over as a real value. Applied area and width are set in any case.
    if (summary.haveTimes)
    {
        report.vSetTimes(summary.startTime, summary.stopTime);
        report.vSetAppTime(static_cast<int>(summary.appliedSeconds));
        report.vSetRunTime(static_cast<int>(summary.activeSeconds));
    }
    report.vSetAppliedArea(summary.appliedArea);
    report.vSetImplementWidth(summary.sprayWidth);
    if (summary.haveBoundary)
        report.vSetBoundaryArea(summary.boundedArea);
    if (summary.havePosition)
        report.vSetPosition(summary.latitude, summary.longitude);

    const QString file = reportFilePath(outputDir, QStringLiteral("report%1").arg(QStringLiteral(".pdf")));
    // The outcome is kept while sync() asks the system to write its buffers to disk, and returned
    // afterwards.
    const bool result = report.bOutput(file, paperSize);
    ::sync();
    return result;
}

bool PdfReportGenerator::bFitMap(const QRectF& data, const QRectF& frame, double pixelsPerMm, QRectF* source,
                                 QRectF* destination)
{
    // Written as negated comparisons so that a NaN size is refused as well as zero or negative
    // ones.
    if (!(data.width() > 0.0) || !(data.height() > 0.0))
        return false;
    const QRectF padded(data.x() - 3.0, data.y() - 3.0, data.width() + 6.0, data.height() + 6.0);
    const double availableW = frame.width() - 2.0 * pixelsPerMm;
    const double availableH = frame.height() - 2.0 * pixelsPerMm;
    // The smaller ratio makes both sides fit and keeps the proportions. Data of 94 by 44 m is
    // padded to 100 by 50 m; a 1020 by 820 frame at 10 pixels per mm leaves 1000 by 800. The
    // ratios are 10 and 16, so 10 is used: the map measures 1000 by 500 and starts 10 from the
    // left and 160 from the top.
    const double scale = std::min(availableW / padded.width(), availableH / padded.height());
    const double w = scale * padded.width();
    const double h = scale * padded.height();
    *source = padded;
    *destination = QRectF(truncated(frame.x() + (frame.width() - w) * 0.5), truncated(frame.y() + (frame.height() - h) * 0.5),
                          truncated(w), truncated(h));
    return true;
}

void PdfReportGenerator::vPaintApplied(QPainter* painter, const QRectF& rect, double pixelsPerMm)
{
    std::fputs("Rendering PDF Applied Data as Vectors.\n", stdout);
    std::fflush(stdout);
    QRectF data;
    bMapExtent(&data);
    QRectF source;
    QRectF destination;
    // An empty extent is caught here, so the result of bMapExtent need not be checked; the frame
    // then stays blank.
    if (!bFitMap(data, rect, pixelsPerMm, &source, &destination))
        return;
    vPaintMap(painter, source, destination);
}

void PdfReportGenerator::vPaintAppliedChunks(QPainter* painter, const QRectF& rect, double pixelsPerMm)
{
    std::fputs("Rendering PDF Applied Data as Image Chunks.\n", stdout);
    std::fflush(stdout);
    constexpr int kTile = 2400;
    // One image of half the tile's resolution serves all tiles: 1200 by 1200 pixels at 2 bytes
    // each, about 2.9 MB whatever the page size.
    QImage image(kTile / 2, kTile / 2, QImage::Format_RGB16);
    QRectF data;
    bMapExtent(&data);
    QRectF source;
    QRectF destination;
    if (!bFitMap(data, rect, pixelsPerMm, &source, &destination))
        return;
    const double wm = source.width();
    const double hm = source.height();
    const int x0 = truncated(destination.x());
    const int y0 = truncated(destination.y());
    const int pw = truncated(destination.width());
    const int ph = truncated(destination.height());
    if (pw <= 0)
        return;
    const double tileW = wm * kTile / pw;
    const double tileH = hm * kTile / ph;
    for (int c = 0; c < pw; c += kTile)
    {
        const int cw = std::min(pw - c, kTile);
        const double wx = wm * c / pw;
        // The last column is cut at the edge of the data. With pw = 3000 a full tile covers 0.8 of
        // the width; the second starts at 0.8 and gets the remaining 0.2, drawn 600 pixels wide.
        const double worldW = tileW + wx > wm ? wm - wx : tileW;
        // Rows count from the bottom of the destination: north up.
        for (int r = 0; r < ph; r += kTile)
        {
            const double wy = hm * r / ph;
            const double worldH = tileH + wy > hm ? static_cast<double>(truncated(hm)) - wy : tileH;
            // The image is reused, so the previous tile must be wiped to white first.
            image.fill(0xffffffffU);
            QPainter tile(&image);
            const int ch = std::min(ph - r, kTile);
            const QRectF part(0.0, 0.0, cw / 2, ch / 2);
            vPaintMap(&tile, QRectF(source.x() + wx, source.y() + wy, worldW, worldH), part);
            tile.end();
            // Each tile is drawn one pixel larger on every side so that neighbours overlap and no
            // seam shows between them.
            painter->drawImage(QRectF(x0 - 1 + c, y0 + ph - 1 - r - ch, cw + 2, ch + 2), image, part);
        }
    }
}

} // namespace TalvikReports
