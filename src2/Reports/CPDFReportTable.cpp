/*
 * Keeps a grid of texts with relative row and column weights and draws it into whatever rectangle
 * the caller gives. Sizes become real only in vDraw, where edges() turns the weights into
 * positions, so the same table can be drawn at different sizes. The texts lie in one flat list
 * whose layout depends on the row count, which is why vResize has to move them.
 */
#include "Reports/CPDFReportTable.h"

#include "Tools/SvAssert.h"

#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <vector>

namespace TalvikReports
{

namespace
{
// Edges from start over the span, each part its weight's share.
std::vector<double> edges(double start, double span, const QList<double>& weights)
{
    // The list must hold at least one weight and the sum must be above 0; the constructor and the
    // ratio setters assert this.
    double sum = 0.0;
    for (double w : weights)
        sum += w;
    std::vector<double> out{start};
    double at = start;
    for (double w : weights)
    {
        // Weights 2, 1, 1 over a span of 400 from 0 give the edges 0, 200, 300, 400: one more edge
        // than there are weights.
        at += span * w / sum;
        out.push_back(at);
    }
    return out;
}
} // namespace

CPDFReportTable::CPDFReportTable(int rows, int columns) : m_iRows(rows), m_iColumns(columns)
{
    SV_ASSERT(rows > 0);
    SV_ASSERT(columns > 0);
    m_clWidthRatios = QList<double>(columns, 1.0);
    m_clHeightRatios = QList<double>(rows, 1.0);
    m_clTexts = QList<QString>(rows * columns);
}

CPDFReportTable::~CPDFReportTable() = default;

int CPDFReportTable::index(int row, int column) const
{
    SV_ASSERT(row >= 0 && row < m_iRows);
    SV_ASSERT(column >= 0 && column < m_iColumns);
    // With 4 rows, (1, 2) is at 1 + 4 * 2 = 9.
    return row + m_iRows * column;
}

void CPDFReportTable::vSetHeightRatio(int row, double heightRatio)
{
    SV_ASSERT(heightRatio > 0.0);
    SV_ASSERT(row >= 0 && row < m_iRows);
    m_clHeightRatios[row] = heightRatio;
}

void CPDFReportTable::vSetWidthRatio(int column, double widthRatio)
{
    SV_ASSERT(widthRatio > 0.0);
    SV_ASSERT(column >= 0 && column < m_iColumns);
    m_clWidthRatios[column] = widthRatio;
}

void CPDFReportTable::vSetText(int row, int column, const QString& text)
{
    m_clTexts[index(row, column)] = text;
}

QString CPDFReportTable::strText(int row, int column) const
{
    return m_clTexts[index(row, column)];
}

double CPDFReportTable::dWidthRatio(int column) const
{
    SV_ASSERT(column >= 0 && column < m_iColumns);
    return m_clWidthRatios[column];
}

double CPDFReportTable::dHeightRatio(int row) const
{
    SV_ASSERT(row >= 0 && row < m_iRows);
    return m_clHeightRatios[row];
}

// Only the texts go; size and ratios stay, so a header table can be reused for its body.
void CPDFReportTable::vClearText()
{
    for (QString& text : m_clTexts)
        text.clear();
}

void CPDFReportTable::vResetHeightRatios()
{
    m_clHeightRatios.fill(1.0);
}

void CPDFReportTable::vResetWidthRatios()
{
    m_clWidthRatios.fill(1.0);
}

void CPDFReportTable::vResize(int rows, int columns)
{
    SV_ASSERT(rows > 0);
    SV_ASSERT(columns > 0);
    QList<double> heights(rows, 1.0);
    QList<double> widths(columns, 1.0);
    // Cells outside the old size start empty, and new rows and columns start with weight 1.
    QList<QString> texts(rows * columns);
    const int keptRows = std::min(rows, m_iRows);
    const int keptColumns = std::min(columns, m_iColumns);
    for (int r = 0; r < keptRows; ++r)
        heights[r] = m_clHeightRatios[r];
    for (int c = 0; c < keptColumns; ++c)
        widths[c] = m_clWidthRatios[c];
    // Reads with the old row count and writes with the new one. Going from 1 x 3 to 4 x 3, the
    // text of (0, 2) moves from index 2 to index 8.
    for (int c = 0; c < keptColumns; ++c)
        for (int r = 0; r < keptRows; ++r)
            texts[r + rows * c] = m_clTexts[r + m_iRows * c];
    // Set only after the copy, which still needs the old row count.
    m_iRows = rows;
    m_iColumns = columns;
    m_clHeightRatios = heights;
    m_clWidthRatios = widths;
    m_clTexts = texts;
}

void CPDFReportTable::vDraw(QPainter* painter, double textIndent, const QRectF& rect) const
{
    SV_ASSERT(painter != nullptr);
    const std::vector<double> xs = edges(rect.left(), rect.width(), m_clWidthRatios);
    const std::vector<double> ys = edges(rect.top(), rect.height(), m_clHeightRatios);
    for (int r = 0; r < m_iRows; ++r)
    {
        for (int c = 0; c < m_iColumns; ++c)
        {
            // Neighbouring cells take their common border from the same edge value, so no gap can
            // open between them.
            const QRectF cell(QPointF(xs[static_cast<size_t>(c)], ys[static_cast<size_t>(r)]),
                              QPointF(xs[static_cast<size_t>(c) + 1], ys[static_cast<size_t>(r) + 1]));
            painter->drawRect(cell);
            // Only the left side moves in; the text area still reaches the right border.
            const QRectF textRect = cell.adjusted(textIndent, 0.0, 0.0, 0.0);
            painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              m_clTexts[r + m_iRows * c]);
        }
    }
}

} // namespace TalvikReports
