/*
 * Collects report values through setters and lays them out as a PDF in bOutput. The setters only
 * store, most measured values together with a flag that says they were given. bOutput derives the
 * scale, page rectangle, pens and fonts from the paper, then calls the section methods from top to
 * bottom; each takes the y where it starts, and those with a section after them return the y where
 * they end. Most sections draw a one-row header table, then resize the same table for the body.
 * The section methods need m_pclPainter, which is set only while bOutput runs.
 */
#include "Reports/CPDFReport.h"

#include "Reports/CPDFReportTable.h"
#include "Reports/IPDFReportPainter.h"
#include "Reports/ReportText.h"
#include "Tools/SvAssert.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QObject>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <memory>

namespace TalvikReports
{

namespace
{
// Cuts to a whole device pixel; at 1200 dpi that is about 0.02 mm.
int trunc(double value)
{
    return static_cast<int>(value);
}

// The width is in device pixels, so callers convert it with mm() first.
QPen pen(double width)
{
    return QPen(QBrush(Qt::black, Qt::SolidPattern), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// A header row's texts, then the body rows below it with the header's column ratios.
void vToBody(CPDFReportTable& table, int rows, int columns)
{
    // Resizing keeps the ratios of existing columns, so the body lines up with its header. It also
    // keeps the texts of row 0, which would show up again in the first body row unless cleared.
    table.vResize(rows, columns);
    table.vClearText();
}
} // namespace

CPDFReport::CPDFReport(bool usUnits) : m_bUSUnits(usUnits ? 1 : 0) {}

CPDFReport::~CPDFReport() = default;

void CPDFReport::vSetCompany(const QString& name, const QString& site, const QString& logoFile)
{
    m_strCreator = name;
    m_strSite = site;
    // Only the path is stored. dDrawTitle loads it while m_clLogo is null, so a pixmap from the
    // other overload takes precedence.
    m_strLogoFile = logoFile;
}

void CPDFReport::vSetCompany(const QString& name, const QString& site, const QPixmap& logo)
{
    m_strCreator = name;
    m_strSite = site;
    m_clLogo = logo;
}

void CPDFReport::vSetJobInfo(const QString& client, const QString& farm, const QString& field, const QString& job)
{
    m_strClient = client;
    m_strFarm = farm;
    m_strField = field;
    m_strJob = job;
}

void CPDFReport::vSetFooterText(const QString& text)
{
    m_strFooter = text;
}

void CPDFReport::vSetAppliedPainter(IPDFReportPainter* painter)
{
    m_pclAppliedPainter = painter;
}

void CPDFReport::vSetTimes(const QDateTime& start, const QDateTime& end)
{
    m_clStart = start;
    m_clEnd = end;
    // Changes the time spec but keeps the clock digits: 14:30 stays 14:30. With both ends in UTC,
    // the run time derived from them is the plain difference of the two clock readings, even
    // across a daylight saving change.
    m_clStart.setTimeSpec(Qt::UTC);
    m_clEnd.setTimeSpec(Qt::UTC);
    m_bTimes = true;
}

void CPDFReport::vSetTimes(const time_t& start, const time_t& end)
{
    // fromSecsSinceEpoch gives local time, so the local clock digits are the ones the other
    // overload keeps.
    vSetTimes(QDateTime::fromSecsSinceEpoch(start), QDateTime::fromSecsSinceEpoch(end));
}

void CPDFReport::vSetAppTime(int seconds)
{
    m_iAppTime = seconds;
    // The flag decides whether the cell is filled, so 0 counts as a given value. The setters below
    // work the same way.
    m_bAppTime = true;
}

void CPDFReport::vSetRunTime(int seconds)
{
    m_iRunTime = seconds;
    m_bRunTime = true;
}

void CPDFReport::vSetAppliedArea(double squareMetres)
{
    m_dAppliedArea = squareMetres;
    m_bAppliedArea = true;
}

void CPDFReport::vSetBoundaryArea(double squareMetres)
{
    m_dBoundaryArea = squareMetres;
    m_bBoundaryArea = true;
}

void CPDFReport::vSetImplementWidth(double metres)
{
    m_dImplementWidth = metres;
    m_bImplementWidth = true;
}

void CPDFReport::vSetPosition(double latitude, double longitude)
{
    m_dLatitude = latitude;
    m_dLongitude = longitude;
    // One flag covers both coordinates, so they are printed together or not at all.
    m_bPosition = true;
}

bool CPDFReport::bOutput(const QString& fileName, EPaperSize paper)
{
    QPdfWriter printer(fileName);
    // The resolution the report's geometry was laid out for: about 47 device pixels a millimetre.
    printer.setResolution(1200);
    // Every paper size other than A4 is laid out as Letter.
    printer.setPageSize(QPageSize(paper == A4 ? QPageSize::A4 : QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Portrait);
    if (!m_strCreator.isEmpty())
        printer.setCreator(m_strCreator);

    const QPageLayout layout = printer.pageLayout();
    const double paperMm = layout.fullRect(QPageLayout::Millimeter).width();
    // Converts millimetres to font points, about 2.83 per mm, so the 3 mm body font below is about
    // 8.5 points.
    const double pointsPerMm = layout.fullRect(QPageLayout::Point).width() / paperMm;
    // Must be set before the first mm() call, which multiplies by it. At about 47 pixels per mm, a
    // 7 mm row is about 331 pixels high.
    m_dPixelsPerMm = layout.fullRectPixels(printer.resolution()).width() / paperMm;
    m_dRowHeight = mm(7.0);

    // The painter's origin is the top-left corner of the printable area.
    const QRect page = layout.paintRectPixels(printer.resolution());
    // One row is held back at the bottom of the page; vDrawPageFrame puts the footer there, below
    // m_clRect.
    m_clRect = QRectF(0.0, 0.0, page.width(), page.height() - m_dRowHeight);

    m_clFramePen = pen(mm(1.0));
    m_clLinePen = pen(mm(0.5));
    m_clThinPen = pen(mm(0.25));
    m_clBoxBrush = QBrush(Qt::NoBrush);
    m_clHeaderBrush = QBrush(Qt::lightGray, Qt::SolidPattern);
    m_clBodyBrush = QBrush(Qt::NoBrush);
    m_clFont = QGuiApplication::font();
    m_clFont.setPointSizeF(3.0 * pointsPerMm);
    m_clTitleFont = QGuiApplication::font();
    m_clTitleFont.setPointSizeF(6.0 * pointsPerMm);

    QPainter painter;
    // Fails before m_pclPainter is set, so the early return leaves no pointer to the local painter
    // behind.
    if (!painter.begin(&printer))
        return false;
    m_pclPainter = &painter;
    bool result = true;

    // The order of these calls is the order on the page. The four tables take 5, 5, 6 and 5 rows,
    // together 147 mm, and the five gaps 20 mm, so the notes start 167 mm below the title band.
    double y = dDrawTitle();
    y = dDrawParties(dSectionGap(y));
    y = dDrawStatistics(dSectionGap(y));
    y = dDrawProducts(dSectionGap(y));
    y = dDrawConditions(dSectionGap(y));
    vDrawNotes(dSectionGap(y));
    // Drawn after the sections so that its 1 mm line lies on top of the thinner table borders
    // along the edge.
    vDrawPageFrame(1);

    if (m_pclAppliedPainter != nullptr)
    {
        if (!printer.newPage())
        {
            // The failure is only remembered, so that the painter is still ended below and page 1
            // completed.
            result = false;
        }
        else
        {
            vDrawAppliedImage();
            vDrawPageFrame(2);
        }
    }
    const bool ended = painter.end();
    // The painter is a local of this call, so the member must not outlive it.
    m_pclPainter = nullptr;
    // The writer reports a file it could not write only through its painter.
    return ended && result;
}

double CPDFReport::dSectionGap(double y) const
{
    return y + mm(4.0);
}

void CPDFReport::vDrawHeader(CPDFReportTable& table, double y)
{
    // The header has to be drawn before vToBody gives the table its body rows.
    SV_ASSERT(table.iRows() == 1);
    vDrawHeaderTable(table, QRectF(m_clRect.left(), y, m_clRect.width(), m_dRowHeight));
}

void CPDFReport::vDrawBody(CPDFReportTable& table, double y)
{
    // Here y is the top of the header, not of the body. The header's row is added here, so callers
    // pass the same y to vDrawHeader and vDrawBody.
    vDrawTable(table, QRectF(m_clRect.left(), y + m_dRowHeight, m_clRect.width(), m_dRowHeight * table.iRows()));
}

void CPDFReport::vDrawHeaderTable(CPDFReportTable& table, const QRectF& rect)
{
    m_pclPainter->setPen(m_clThinPen);
    m_pclPainter->setBrush(m_clHeaderBrush);
    m_pclPainter->setFont(m_clFont);
    table.vDraw(m_pclPainter, mm(1.0), rect);
}

void CPDFReport::vDrawTable(CPDFReportTable& table, const QRectF& rect)
{
    m_pclPainter->setPen(m_clLinePen);
    m_pclPainter->setBrush(m_clBodyBrush);
    m_pclPainter->setFont(m_clFont);
    table.vDraw(m_pclPainter, mm(1.0), rect);
}

// Measures the texts before drawing anything, because the height of the band, and with it the
// three boxes and the room for the logo, follows from where the creation line ends.
double CPDFReport::dDrawTitle()
{
    const QRectF& f = m_clRect;
    const QRect r1(trunc(f.left() + 2.0 * f.width() / 3.0), trunc(f.top()), trunc(f.width() / 3.0), trunc(f.height()));
    const QString title = QObject::tr("Application\nReport\n");
    // Measured against the PDF device, since a point size covers far more pixels at 1200 dpi than
    // on a screen.
    const QRect b1 = QFontMetrics(m_clTitleFont, m_pclPainter->device()).boundingRect(r1, Qt::AlignHCenter, title);

    const QLocale locale;
    const QString created = QObject::tr("Report Created: %1 at %2")
                                .arg(locale.toString(QDate::currentDate(), QLocale::ShortFormat))
                                .arg(locale.toString(QTime::currentTime(), QLocale::ShortFormat));
    // The creation line starts where the title ends, 1 mm in from the left edge of the right
    // third.
    const QRect r2(QPoint(trunc(r1.left() + mm(1.0)), b1.bottom()), QPoint(r1.right(), r1.bottom()));
    const QRect b2 = QFontMetrics(m_clFont, m_pclPainter->device()).boundingRect(r2, Qt::AlignLeft, created);

    const QRectF band(f.left(), f.top(), f.width(), (b2.bottom() + mm(1.0)) - f.top());

    m_pclPainter->setBrush(m_clBoxBrush);
    m_pclPainter->setPen(m_clThinPen);
    for (int i = 0; i < 3; ++i)
        m_pclPainter->drawRect(QRectF(f.left() + f.width() * i / 3.0, f.top(), f.width() / 3.0, band.height()));

    if (m_clLogo.isNull() && !m_strLogoFile.isEmpty())
        m_clLogo.load(m_strLogoFile);
    // A file that could not be loaded leaves the pixmap null, and the left box stays empty.
    if (!m_clLogo.isNull())
    {
        // Leaves 2 mm free on each side of the logo.
        const double aw = f.width() / 3.0 - mm(4.0);
        const double ah = band.height() - mm(4.0);
        const double lw = m_clLogo.width();
        const double lh = m_clLogo.height();
        double dw = aw;
        double dh = lh * aw / lw;
        // Uses the smaller of the two scales, so the logo fits and keeps its proportions. A 400 x
        // 200 logo in a 1000 x 300 space has scales of 2.5 and 1.5; it first gets 1000 x 500, then
        // 600 x 300 here.
        if (ah / lh < aw / lw)
        {
            dh = ah;
            dw = lw * ah / lh;
        }
        // Half of the unused width and height goes on each side, which centres the logo in the
        // left third.
        const QRect target(trunc(f.left() + (f.width() / 3.0 - dw) * 0.5), trunc(f.top() + (band.height() - dh) * 0.5),
                           trunc(dw), trunc(dh));
        m_pclPainter->drawPixmap(target, m_clLogo);
    }

    m_pclPainter->setBrush(Qt::NoBrush);
    m_pclPainter->setPen(m_clLinePen);
    m_pclPainter->drawRect(band);
    m_pclPainter->setFont(m_clTitleFont);
    m_pclPainter->drawText(b1, Qt::AlignHCenter, title);
    m_pclPainter->setFont(m_clFont);
    m_pclPainter->drawText(b2, Qt::AlignLeft, created);
    return band.top() + band.height();
}

double CPDFReport::dDrawParties(double y)
{
    CPDFReportTable table(1, 3);
    table.vSetText(0, 0, QObject::tr("Customer"));
    table.vSetText(0, 1, QObject::tr("Applicator"));
    table.vSetText(0, 2, QObject::tr("Supervisor"));
    vDrawHeader(table, y);
    vToBody(table, 4, 3);
    table.vSetText(0, 0, QObject::tr("Client:") + " " + m_strClient);
    table.vSetText(1, 0, QObject::tr("Farm:") + " " + m_strFarm);
    table.vSetText(2, 0, QObject::tr("Field:") + " " + m_strField);
    table.vSetText(3, 0, QObject::tr("Job:") + " " + m_strJob);
    vDrawBody(table, y);
    // One header row plus the four body rows; this factor must follow the row count given to
    // vToBody.
    return y + m_dRowHeight * 5;
}

double CPDFReport::dDrawStatistics(double y)
{
    CPDFReportTable table(1, 1);
    table.vSetText(0, 0, QObject::tr("Application Statistics"));
    vDrawHeader(table, y);
    // The single header column becomes three of equal weight, so each body column is a third of
    // the width.
    vToBody(table, 4, 3);
    const bool us = m_bUSUnits != 0;
    // Blanks a value that was never set. The text is built before the flag is looked at, so the
    // formatters also run on defaults such as an invalid date or 0 seconds.
    const auto value = [](bool set, const QString& text) { return set ? text : QString(); };
    // The label must contain %1, in translations too. An empty text leaves just the label, with
    // room to write by hand.
    const auto cell = [&table](int row, int column, const QString& label, const QString& text)
    { table.vSetText(row, column, label.arg(text)); };

    cell(0, 0, QObject::tr("Start Date: %1"), value(m_bTimes, ReportText::strDate(m_clStart)));
    cell(1, 0, QObject::tr("Start Time: %1"), value(m_bTimes, ReportText::strTime(m_clStart)));
    cell(2, 0, QObject::tr("End Date: %1"), value(m_bTimes, ReportText::strDate(m_clEnd)));
    cell(3, 0, QObject::tr("End Time: %1"), value(m_bTimes, ReportText::strTime(m_clEnd)));

    QString runTime;
    // A run time that was set wins; otherwise it is the span from start to end, so 08:00 to 09:30
    // gives 5400 seconds. With neither the cell stays blank.
    if (m_bRunTime)
        runTime = ReportText::strDuration(m_iRunTime);
    else if (m_bTimes)
        runTime = ReportText::strDuration(static_cast<int>(m_clStart.secsTo(m_clEnd)));
    cell(0, 1, QObject::tr("Total Run Time: %1"), runTime);
    cell(1, 1, QObject::tr("Total App Time: %1"), value(m_bAppTime, ReportText::strDuration(m_iAppTime)));
    // Six significant digits, with the locale's decimal mark like every other number here.
    const QLocale locale;
    cell(2, 1, QObject::tr("Latitude: %1"), value(m_bPosition, locale.toString(m_dLatitude, 'g', 6)));
    cell(3, 1, QObject::tr("Longitude: %1"), value(m_bPosition, locale.toString(m_dLongitude, 'g', 6)));

    cell(0, 2, QObject::tr("Implement Width: %1"),
         value(m_bImplementWidth, ReportText::strLength(m_dImplementWidth, us)));
    cell(1, 2, QObject::tr("Area of Boundary: %1"), value(m_bBoundaryArea, ReportText::strArea(m_dBoundaryArea, us)));
    // The rate is shown only when the times, the applied area and the application time have all
    // been given.
    cell(2, 2, QObject::tr("Applied Area / Hr: %1"),
         value(m_bTimes && m_bAppliedArea && m_bAppTime,
               ReportText::strAreaPerHour(static_cast<double>(m_iAppTime), m_dAppliedArea, us)));
    table.vSetText(3, 2, QObject::tr("Num. Products:"));
    vDrawBody(table, y);
    return y + m_dRowHeight * 5;
}

double CPDFReport::dDrawProducts(double y)
{
    CPDFReportTable table(1, 6);
    // The other four columns keep weight 1, so the sum is 7.8: the name gets 2.04 / 7.8, about 26
    // % of the width, the next column about 23 % and the rest about 13 % each.
    table.vSetWidthRatio(0, 2.04);
    table.vSetWidthRatio(1, 1.76);
    table.vSetText(0, 0, QObject::tr("Product Name", "Name of fertilizer/herbicide/pesticide/product"));
    table.vSetText(0, 1, QObject::tr("EPA Reg#", "chemical registration number given by local regulatory agencies"));
    table.vSetText(0, 2,
                   QObject::tr("Target Rate", "Amount per unit of time or distance that should have been applied"));
    table.vSetText(0, 3, QObject::tr("Area Applied", "Area (acres/hectares) where product was applied"));
    table.vSetText(0, 4, QObject::tr("Total Amount", "Amount of product used"));
    table.vSetText(0, 5, QObject::tr("Acc. Distance", "Accumulated distance driven"));
    vDrawHeader(table, y);
    vToBody(table, 5, 6);
    // Only the first of the five product rows gets a value, the total applied area.
    if (m_bAppliedArea)
        table.vSetText(0, 3, ReportText::strArea(m_dAppliedArea, m_bUSUnits != 0));
    vDrawBody(table, y);
    return y + m_dRowHeight * 6;
}

double CPDFReport::dDrawConditions(double y)
{
    CPDFReportTable table(1, 3);
    table.vSetText(0, 0, QObject::tr("Weather"));
    table.vSetText(0, 1, QObject::tr("Crop"));
    table.vSetText(0, 2, QObject::tr("Soil Conditions"));
    vDrawHeader(table, y);
    vToBody(table, 4, 3);
    table.vSetText(0, 0, QObject::tr("Wind Speed:"));
    table.vSetText(1, 0, QObject::tr("Wind Dir:"));
    table.vSetText(2, 0, QObject::tr("Temp/Humidity:"));
    table.vSetText(3, 0, QObject::tr("Sky:"));
    table.vSetText(0, 1, QObject::tr("Name:"));
    table.vSetText(1, 1, QObject::tr("Growth:"));
    table.vSetText(0, 2, QObject::tr("Moisture:"));
    table.vSetText(1, 2, QObject::tr("Texture:"));
    table.vSetText(2, 2, QObject::tr("Tillage:"));
    table.vSetText(3, 2, QObject::tr("Condition:"));
    vDrawBody(table, y);
    return y + m_dRowHeight * 5;
}

void CPDFReport::vDrawNotes(double y)
{
    CPDFReportTable table(1, 1);
    table.vSetText(0, 0, QObject::tr("Additional Notes"));
    vDrawHeader(table, y);
    // The table stays at one cell, so clearing the heading is enough to reuse it as the empty box.
    table.vClearText();
    const double top = y + m_dRowHeight;
    // vDrawBody would make the box one row high; this rectangle runs down to the bottom of the
    // frame instead.
    vDrawTable(table, QRectF(m_clRect.left(), top, m_clRect.width(), m_clRect.bottom() - top));
}

void CPDFReport::vDrawPageFrame(int page)
{
    m_pclPainter->setPen(m_clFramePen);
    m_pclPainter->setBrush(Qt::NoBrush);
    m_pclPainter->drawRect(m_clRect);

    m_pclPainter->setPen(m_clLinePen);
    m_pclPainter->setFont(m_clFont);
    // The strip that bOutput held back below the frame, inset 2 mm on both sides. All three footer
    // texts share it and differ only in alignment.
    const QRectF footer(m_clRect.left() + mm(2.0), m_clRect.bottom(), m_clRect.width() - mm(4.0), m_dRowHeight);
    if (!m_strSite.isEmpty())
        m_pclPainter->drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, m_strSite);
    if (!m_strFooter.isEmpty())
        m_pclPainter->drawText(footer, Qt::AlignCenter, m_strFooter);
    m_pclPainter->drawText(footer, Qt::AlignRight | Qt::AlignVCenter, QString::number(page));
}

void CPDFReport::vDrawAppliedImage()
{
    SV_ASSERT(m_pclAppliedPainter != nullptr);
    // Gives the applied painter a known pen, brush and font instead of those left over from page
    // 1. vDrawPageFrame afterwards sets just these three again, so a transform or clip that the
    // applied painter leaves behind would also affect the frame and footer.
    m_pclPainter->setPen(m_clLinePen);
    m_pclPainter->setBrush(Qt::NoBrush);
    m_pclPainter->setFont(m_clFont);
    m_pclAppliedPainter->vPaintApplied(m_pclPainter, m_clRect, m_dPixelsPerMm);
}

} // namespace TalvikReports
