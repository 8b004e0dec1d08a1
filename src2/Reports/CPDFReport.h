// The application report as a PDF of one or two pages. Page 1 is a form: job identification,
// statistics and applied area filled in, the other cells left blank for handwriting. Page 2,
// present only with an applied painter, holds the coverage map inside the same frame and footer.
// Sections never move to another page; the notes box takes the height that is left.
#pragma once

#include "ConfigSettings/ReportPaperSize.h"

#include <QBrush>
#include <QDateTime>
#include <QFont>
#include <QPen>
#include <QPixmap>
#include <QRectF>
#include <QString>

#include <ctime>

class QPainter;

namespace TalvikReports
{

class CPDFReportTable;
class IPDFReportPainter;

class CPDFReport
{
public:
    explicit CPDFReport(bool usUnits);
    ~CPDFReport();
    CPDFReport(const CPDFReport&) = delete;
    CPDFReport& operator=(const CPDFReport&) = delete;

    // The name becomes the PDF's creator; the logo file is loaded when the page is drawn.
    void vSetCompany(const QString& name, const QString& site, const QString& logoFile);
    void vSetCompany(const QString& name, const QString& site, const QPixmap& logo);
    void vSetJobInfo(const QString& client, const QString& farm, const QString& field, const QString& job);
    void vSetFooterText(const QString& text);
    // Not owned; null leaves the report at one page.
    void vSetAppliedPainter(IPDFReportPainter* painter);
    // Both taken as UTC clock values, not converted.
    void vSetTimes(const QDateTime& start, const QDateTime& end);
    void vSetTimes(const time_t& start, const time_t& end);
    void vSetAppTime(int seconds);
    void vSetRunTime(int seconds);
    void vSetAppliedArea(double squareMetres);
    void vSetBoundaryArea(double squareMetres);
    void vSetImplementWidth(double metres);
    void vSetPosition(double latitude, double longitude);

    // False when the file cannot be written or the printer ends in error; nothing is printed.
    bool bOutput(const QString& fileName, EPaperSize paper);

private:
    double mm(double millimetres) const { return millimetres * m_dPixelsPerMm; }
    double dSectionGap(double y) const;
    void vDrawHeader(CPDFReportTable& table, double y);
    void vDrawBody(CPDFReportTable& table, double y);
    void vDrawHeaderTable(CPDFReportTable& table, const QRectF& rect);
    void vDrawTable(CPDFReportTable& table, const QRectF& rect);
    double dDrawTitle();
    double dDrawParties(double y);
    double dDrawStatistics(double y);
    double dDrawProducts(double y);
    double dDrawConditions(double y);
    void vDrawNotes(double y);
    void vDrawPageFrame(int page);
    void vDrawAppliedImage();

    int m_bUSUnits;
    QString m_strLogoFile;
    QPixmap m_clLogo;
    QString m_strSite;
    QString m_strCreator;
    QString m_strFooter;
    QString m_strClient;
    QString m_strFarm;
    QString m_strField;
    QString m_strJob;
    IPDFReportPainter* m_pclAppliedPainter = nullptr;
    bool m_bImplementWidth = false;
    double m_dImplementWidth = 0.0;
    bool m_bBoundaryArea = false;
    double m_dBoundaryArea = 0.0;
    bool m_bAppliedArea = false;
    double m_dAppliedArea = 0.0;
    bool m_bTimes = false;
    QDateTime m_clStart;
    QDateTime m_clEnd;
    bool m_bAppTime = false;
    int m_iAppTime = 0;
    bool m_bRunTime = false;
    int m_iRunTime = 0;
    bool m_bPosition = false;
    double m_dLatitude = 0.0;
    double m_dLongitude = 0.0;
    QPainter* m_pclPainter = nullptr;
    double m_dPixelsPerMm = 0.0;
    double m_dRowHeight = 0.0;
    QPen m_clFramePen;
    QPen m_clLinePen;
    QPen m_clThinPen;
    QBrush m_clBoxBrush;
    QBrush m_clHeaderBrush;
    QBrush m_clBodyBrush;
    QFont m_clFont;
    QFont m_clTitleFont;
    QRectF m_clRect;
};

} // namespace TalvikReports
