// The report's text grid: texts and ratios across resizes (the header-then-body pattern of the
// report), and what it draws: cell rectangles by weight, one unwrapped line per text, indented.
#include "Reports/CPDFReportTable.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace CPDFReportTableTestFile {

namespace
{

using TalvikReports::CPDFReportTable;

// Keeps every rectangle and text line the painter hands to the device.
class RecordingEngine : public QPaintEngine
{
public:
    // One text call as the painter issued it: `at` is the left end of the baseline, not the top of
    // the line, so y comparisons need a range rather than an exact value.
    struct SText
    {
        QPointF at;
        QString text;
    };

    // Must return true, because QPainter refuses to start on a device whose engine fails to begin,
    // and nothing would be recorded.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    Type type() const override { return User; }
    // Both overloads are overridden because the painter may use either one, and the base class
    // would break the rectangles into paths or polygons that nothing here records.
    void drawRects(const QRectF* rects, int count) override
    {
        rectangles.insert(rectangles.end(), rects, rects + count);
    }
    // Integer rectangles are widened to QRectF, so one vector keeps them in drawing order
    // whichever overload was used.
    void drawRects(const QRect* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            rectangles.emplace_back(rects[i]);
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override { texts.push_back({p, item.text()}); }

    std::vector<QRectF> rectangles;
    std::vector<SText> texts;
};

class RecordingDevice : public QPaintDevice
{
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    // Equal logical and physical resolutions and a pixel ratio of 1 keep device pixels and painter
    // units the same, so recorded positions compare directly with the rectangle passed to draw().
    int metric(PaintDeviceMetric m) const override
    {
        switch (m)
        {
        case PdmWidth:
        case PdmHeight:
            return 4000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        // Qt expects the ratio multiplied by its fixed scale here; returning the bare scale stands
        // for a ratio of exactly 1.0.
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 1000;
        }
    }
    // Mutable because paintEngine() is const yet has to give out a pointer to an engine that can
    // be changed.
    mutable RecordingEngine engine;
};

class ReportTable : public ::testing::Test
{
public:
    // Returns the engine inside the fixture's device, valid as long as the test runs. Its lists
    // are only added to, so a second draw() in the same test would append to the first one's
    // rectangles and texts.
    RecordingEngine& draw(const CPDFReportTable& table, const QRectF& rect, double indent = 5.0)
    {
        QPainter painter(&device);
        table.vDraw(&painter, indent, rect);
        painter.end();
        return device.engine;
    }

    // The application object keeps references to argc and argv, so they are members declared
    // before it and outlive it.
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    QGuiApplication app{m_argc, m_argv};
    RecordingDevice device;
};

TEST_F(ReportTable, ResizeKeepsTextsAndRatiosWhereRowsAndColumnsSurvive)
{
    CPDFReportTable table(1, 3);
    table.vSetText(0, 0, "Customer");
    table.vSetText(0, 1, "Applicator");
    table.vSetText(0, 2, "Supervisor");
    table.vSetWidthRatio(1, 2.5);

    // Only rows are added, so the first row has to survive whole while the three new rows start
    // empty and with weight 1.0.
    table.vResize(4, 3);
    ASSERT_EQ(table.iRows(), 4);
    EXPECT_EQ(table.strText(0, 0), "Customer");
    EXPECT_EQ(table.strText(0, 1), "Applicator");
    EXPECT_EQ(table.strText(0, 2), "Supervisor");
    for (int r = 1; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_TRUE(table.strText(r, c).isEmpty()) << r << "," << c;
    EXPECT_EQ(table.dWidthRatio(1), 2.5);
    EXPECT_EQ(table.dHeightRatio(3), 1.0);

    // A text found again at its cell although its place in the column-by-column list moved.
    table.vSetText(2, 1, "middle");
    table.vSetHeightRatio(2, 3.0);
    // In a column-by-column list the cell (2, 1) moves from index 1 * 4 + 2 = 6 with four rows to
    // 1 * 5 + 2 = 7 with five, so copying the list index by index would lose it.
    table.vResize(5, 2);
    EXPECT_EQ(table.strText(2, 1), "middle");
    EXPECT_EQ(table.strText(0, 1), "Applicator");
    EXPECT_EQ(table.dHeightRatio(2), 3.0);

    table.vClearText();
    EXPECT_TRUE(table.strText(2, 1).isEmpty());
    EXPECT_EQ(table.dWidthRatio(1), 2.5) << "clearing keeps the ratios";

    // The clearing emptied this cell too, so it is filled again to give the shrink to a single
    // cell something to keep.
    table.vSetText(0, 0, "kept");
    table.vResize(1, 1);
    EXPECT_EQ(table.strText(0, 0), "kept");
    EXPECT_EQ(table.iColumns(), 1);
}

TEST_F(ReportTable, OneCellFillsTheRectangle)
{
    // The cell has no text, yet its frame is drawn all the same; a single weight takes the full
    // share, so the rectangle matches exactly.
    const CPDFReportTable table(1, 1);
    const QRectF rect(10.0, 20.0, 300.0, 40.0);
    const RecordingEngine& e = draw(table, rect);
    ASSERT_EQ(e.rectangles.size(), 1U);
    EXPECT_EQ(e.rectangles[0], rect);
}

TEST_F(ReportTable, ColumnsAndRowsTakeTheirWeightsShare)
{
    CPDFReportTable table(2, 6);
    table.vSetWidthRatio(0, 2.04);
    table.vSetWidthRatio(1, 1.76);
    table.vSetHeightRatio(1, 3.0);
    // The untouched columns weigh 1.0 each, so the sum is 2.04 + 1.76 + 4 = 7.8 and 780 gives 100
    // per unit: widths of 204, 176 and four times 100. The rows weigh 1 + 3, which splits 100 into
    // 25 and 75.
    const double w = 780.0;
    const RecordingEngine& e = draw(table, QRectF(0.0, 0.0, w, 100.0));
    ASSERT_EQ(e.rectangles.size(), 12U);
    // Row by row, left to right.
    const double widths[] = {w * 2.04 / 7.8, w * 1.76 / 7.8, w / 7.8, w / 7.8, w / 7.8, w / 7.8};
    double x = 0.0;
    for (int c = 0; c < 6; ++c)
    {
        EXPECT_NEAR(e.rectangles[static_cast<size_t>(c)].left(), x, 1e-9) << c;
        EXPECT_NEAR(e.rectangles[static_cast<size_t>(c)].width(), widths[c], 1e-9) << c;
        EXPECT_NEAR(e.rectangles[static_cast<size_t>(c)].height(), 25.0, 1e-9);
        EXPECT_NEAR(e.rectangles[6 + static_cast<size_t>(c)].top(), 25.0, 1e-9);
        EXPECT_NEAR(e.rectangles[6 + static_cast<size_t>(c)].height(), 75.0, 1e-9);
        x += widths[c];
    }
    // The last column has to end on the right edge, so the shares leave neither gap nor overhang.
    EXPECT_NEAR(e.rectangles[5].right(), w, 1e-9);
}

TEST_F(ReportTable, TextsStartAtTheIndentOnOneLineCentredInTheirCell)
{
    CPDFReportTable table(2, 2);
    const QString longText = QString("A text far longer than its narrow cell ").repeated(4);
    table.vSetText(0, 1, "Farm:");
    table.vSetText(1, 0, longText);
    // The 400 x 80 area splits into cells of 200 x 40, so column 1 starts at x = 300 and row 1 at
    // y = 240; adding the indent of 7 gives the expected 307 and 107.
    const RecordingEngine& e = draw(table, QRectF(100.0, 200.0, 400.0, 80.0), 7.0);
    ASSERT_EQ(e.texts.size(), 2U) << "one line each, the long text unwrapped";
    // Texts come row by row: cell (0, 1) precedes (1, 0), which a column-by-column walk would
    // reverse.
    EXPECT_EQ(e.texts[0].text, "Farm:");
    EXPECT_NEAR(e.texts[0].at.x(), 300.0 + 7.0, 0.5);
    EXPECT_GT(e.texts[0].at.y(), 200.0);
    EXPECT_LT(e.texts[0].at.y(), 240.0);
    // Trimmed on both sides, since the repeated text ends in a space that layout may treat
    // separately.
    EXPECT_EQ(e.texts[1].text.trimmed(), longText.trimmed());
    EXPECT_NEAR(e.texts[1].at.x(), 107.0, 0.5);
    EXPECT_GT(e.texts[1].at.y(), 240.0);
    EXPECT_LT(e.texts[1].at.y(), 280.0);
}

} // namespace

}  // namespace CPDFReportTableTestFile
