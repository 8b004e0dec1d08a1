// Text grid for the PDF pages. It uses the caller's pen, brush and font, so header and body rows
// need no separate classes; sizes are relative weights.
#pragma once

#include <QList>
#include <QString>

class QPainter;
class QRectF;

namespace TalvikReports
{

class CPDFReportTable
{
public:
    CPDFReportTable(int rows, int columns);
    ~CPDFReportTable();

    int iRows() const { return m_iRows; }
    int iColumns() const { return m_iColumns; }

    void vSetHeightRatio(int row, double heightRatio);
    void vSetWidthRatio(int column, double widthRatio);
    void vSetText(int row, int column, const QString& text);
    QString strText(int row, int column) const;
    double dWidthRatio(int column) const;
    double dHeightRatio(int row) const;
    void vClearText();
    void vResetHeightRatios();
    void vResetWidthRatios();
    // Cells, texts and ratios inside both the old and the new size stay where they were.
    void vResize(int rows, int columns);

    // Every cell drawn whole, its text on one line, left-aligned textIndent in from the border
    // and centred vertically; a text longer than its cell is neither wrapped nor shrunk.
    void vDraw(QPainter* painter, double textIndent, const QRectF& rect) const;

private:
    int index(int row, int column) const;

    int m_iRows;
    int m_iColumns;
    QList<double> m_clWidthRatios;
    QList<double> m_clHeightRatios;
    // Column by column: (row, column) is at row + rows * column.
    QList<QString> m_clTexts;
};

} // namespace TalvikReports
