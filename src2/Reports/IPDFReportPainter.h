// Paints the coverage page of the PDF report: the document hands over its painter and the page
// frame, the implementation draws inside it and leaves the painter usable.
#pragma once

class QPainter;
class QRectF;

namespace TalvikReports
{

class IPDFReportPainter
{
public:
    virtual void vPaintApplied(QPainter* painter, const QRectF& rect, double pixelsPerMm) = 0;
    virtual ~IPDFReportPainter() = default;
};

} // namespace TalvikReports
