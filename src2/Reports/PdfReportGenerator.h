// Fills the PDF report from the saved job's summary and the console's settings, writes report.pdf,
// and paints the coverage page: the extent of the job's data, padded by 3 m, fitted into the page
// frame and drawn through the report map scene as vectors.
#pragma once

#include "ConfigSettings/ReportPaperSize.h"
#include "Reports/IPDFReportPainter.h"

#include <QRectF>
#include <QString>

class SavedJob;

namespace TalvikReports
{

class PdfReportGenerator : public IPDFReportPainter
{
public:
    PdfReportGenerator();
    ~PdfReportGenerator() override;

    // True when the file was written. The map scene draws the job while the report is made.
    bool generate(const QString& outputDir, const SavedJob& job, EPaperSize paperSize, bool metric);

    void vPaintApplied(QPainter* painter, const QRectF& rect, double pixelsPerMm) override;
    // The same picture in image tiles of bounded memory; kept for pages a vector map is too large for.
    void vPaintAppliedChunks(QPainter* painter, const QRectF& rect, double pixelsPerMm);

    // Where the data extent (local metres) goes in the frame: the extent padded by 3 m on every
    // side, scaled to fit inside a margin of one millimetre and centred, cut to whole device
    // pixels. False when the extent is empty.
    static bool bFitMap(const QRectF& data, const QRectF& frame, double pixelsPerMm, QRectF* source,
                        QRectF* destination);
};

} // namespace TalvikReports
