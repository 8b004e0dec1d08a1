// Fills the PDF report from the job summary and the console's settings, writes report.pdf, and
// paints the coverage page: the extent of the job's data, padded by 3 m, fitted into the page
// frame and drawn through the report map scene as vectors.
#pragma once

#include "ConfigSettings/ReportPaperSize.h"
#include "Reports/IPDFReportPainter.h"

#include <QRectF>
#include <QString>

struct JobSummary;

namespace TalvikReports
{

class PdfReportGenerator : public IPDFReportPainter
{
public:
    PdfReportGenerator();
    ~PdfReportGenerator() override;

    // True when the file was written.
    bool generate(const QString& outputDir, const JobSummary& summary, EPaperSize paperSize, bool metric);

    void vPaintApplied(QPainter* painter, const QRectF& rect, double pixelsPerMm) override;
    // The same picture in image tiles of bounded memory; kept for pages a vector map is too large for.
    void vPaintAppliedChunks(QPainter* painter, const QRectF& rect, double pixelsPerMm);

    // Makes the report map scene, which must follow the model's data signals while the job loads.
    static void vPrepareMap();

    // Where the data extent (local metres) goes in the frame: the extent padded by 3 m on every
    // side, scaled to fit inside a margin of one millimetre and centred, cut to whole device
    // pixels. False when the extent is empty.
    static bool bFitMap(const QRectF& data, const QRectF& frame, double pixelsPerMm, QRectF* source,
                        QRectF* destination);
};

} // namespace TalvikReports
