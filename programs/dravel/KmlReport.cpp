/*
 * Turns a saved job into report.kml. makeKmlReport first fills a KMLMaker through vBuild and only
 * then opens the output file and writes the maker's content to it. vBuild asks the job what it
 * holds and adds the summary point, applied area, boundaries and guidelines in that order, with
 * helpers that walk the job's object sets. jobSummaryHtml makes the table for the summary point
 * and needs only a JobSummary, no maker or file.
 */
#include "KmlReport.h"

#include "AgData/AppliedRegions.h"
#include "AgData/CGeoObjectSet.h"
#include "AgData/CPolygon.h"
#include "Convert/KmlStreamWriter.h"
#include "Convert/VaxmorKML.h"
#include "Jobs/SavedJob.h"
#include "Reports/JobSummary.h"
#include "Reports/ReportDriver.h"
#include "Reports/ReportText.h"

#include <QObject>

#include <fstream>
#include <iostream>
#include <new>
#include <unistd.h>

namespace DravelReports
{

namespace
{

// The maker gets its names and HTML as UTF-8, so translated labels keep their accents whatever the
// locale; the output path uses the local encoding instead.
std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// Closed polygons of the region's rings, in ring order; exterior rings only when asked.
void vAddBoundary(VaxmorKML::KMLMaker& maker, const SavedJob& job, bool field, bool exteriorOnly,
                  const QString& virtualName)
{
    CGeoObjectSet set(0, 0);
    job.addBoundaryPolygonsTo(field, &set);
    const std::string external = utf8(QObject::tr("External Boundary"));
    const std::string internal = utf8(QObject::tr("Internal Boundary"));
    const std::string named = utf8(virtualName);
    for (auto it = set.begin(0); it != set.end(); ++it)
    {
        const auto* polygon = dynamic_cast<const CPolygon*>(it.pclGet());
        if (polygon == nullptr || polygon->eGetState() != CGeoData::I_DATA_CLOSED)
            continue;
        const bool exterior = polygon->iGetSide() == CPolygon::I_SIDE_EXTERIOR;
        if (exteriorOnly && !exterior)
            continue;
        // The field pass labels a ring by its side; the virtual pass has only exterior rings left
        // here and gives them the caller's name. The reference points at strings that outlive the
        // loop, so c_str() stays valid.
        const std::string& name = exteriorOnly ? named : (exterior ? external : internal);
        // An object type the maker refuses costs only that object; the loop goes on with the next
        // one.
        try
        {
            maker.vAddGeoData(polygon, name.c_str(), nullptr, nullptr);
        }
        catch (const VaxmorKML::UnhandledDataType&)
        {
        }
    }
}

// A null set counts as empty, so both guide sets can be passed unchecked: haveGuidelines needs
// just one of them to hold something.
void vAddAll(VaxmorKML::KMLMaker& maker, const CGeoObjectSet* set)
{
    if (set == nullptr)
        return;
    for (auto it = set->begin(0); it != set->end(); ++it)
    {
        try
        {
            maker.vAddGeoData(it.pclGet(), nullptr, nullptr, nullptr);
        }
        catch (const VaxmorKML::UnhandledDataType&)
        {
        }
    }
}

// Counts only guidelines, guide turns and guide circles, so a set with nothing but other objects
// opens no folder.
bool haveGuidelines(const SavedJob& job)
{
    const CGeoObjectSet* lines = job.guidelines();
    const CGeoObjectSet* circles = job.guideCircles();
    return (lines != nullptr && (lines->uiGetObjCount(CGeoData::I_CLASS_GUIDELINE) > 0 ||
                                 lines->uiGetObjCount(CGeoData::I_CLASS_GUIDETURN) > 0)) ||
           (circles != nullptr && circles->uiGetObjCount(CGeoData::I_CLASS_GUIDECIRCLE) > 0);
}

// Each folder is closed before the next section starts, which keeps the folders side by side; the
// summary point is added before any folder is open and so lies outside them.
void vBuild(VaxmorKML::KMLMaker& maker, bool metric, const SavedJob& job)
{
    const JobSummary summary(job);
    if (summary.havePosition)
    {
        const std::string html = utf8(jobSummaryHtml(summary, metric));
        maker.vAddPointPlacemark(summary.latitude, summary.longitude, utf8(QObject::tr("Job Summary")).c_str(),
                                 html.c_str());
    }

    // count() is tested first because empty(0) asks about the region at index 0, which must exist.
    const AppliedRegions::AppliedRegions& applied = job.appliedRegions();
    if (applied.count() > 0 && !applied.empty(0))
    {
        std::cout << "have applied regions data!" << std::endl;
        maker.vOpenFolder(utf8(QObject::tr("Applied")));
        maker.vAddAppliedRegions(&applied, utf8(QObject::tr("Applied Data")).c_str(), nullptr, nullptr);
        maker.vCloseFolder();
    }

    // The virtual boundary is shown only with a valid field boundary.
    if (job.haveValidBoundedRegion())
    {
        maker.vOpenFolder(utf8(QObject::tr("Boundaries")));
        vAddBoundary(maker, job, true, false, QString());
        if (job.haveValidVirtualBoundedRegion())
            vAddBoundary(maker, job, false, true, QObject::tr("Virtual Boundary"));
        maker.vCloseFolder();
    }

    if (haveGuidelines(job))
    {
        maker.vOpenFolder(utf8(QObject::tr("Guidelines")));
        vAddAll(maker, job.guidelines());
        vAddAll(maker, job.guideCircles());
        maker.vCloseFolder();
    }
}

} // namespace

// The table has the same rows for every job: without times or a boundary the strings stay empty,
// and the row shows its label with no value.
QString jobSummaryHtml(const JobSummary& s, bool metric)
{
    const bool us = !metric;
    QString start, startTime, end, endTime, run, app, rate;
    if (s.haveTimes)
    {
        start = ReportText::strDate(s.startTime);
        startTime = ReportText::strTime(s.startTime);
        end = ReportText::strDate(s.stopTime);
        endTime = ReportText::strTime(s.stopTime);
        run = ReportText::strDuration(static_cast<int>(s.activeSeconds));
        app = ReportText::strDuration(static_cast<int>(s.appliedSeconds));
        // The rate rests on appliedSeconds, not activeSeconds: with 1800 applied seconds in a
        // 3600-second run, the area counts for half an hour.
        rate = ReportText::strAreaPerHour(static_cast<double>(s.appliedSeconds), s.appliedArea, us);
    }
    const QString width = ReportText::strLength(s.sprayWidth, us);
    const QString area = ReportText::strArea(s.appliedArea, us);
    QString working, field, internal;
    if (s.haveBoundary)
    {
        working = ReportText::strArea(s.boundedArea, us);
        field = ReportText::strArea(s.outerBoundaryArea, us);
        internal = ReportText::strArea(s.innerBoundaryArea, us);
    }

    // The job's own texts become balloon text, never markup.
    const QString rows[] = {
        QObject::tr("Client: %1").arg(s.clientName.toHtmlEscaped()),
        QObject::tr("Farm: %1").arg(s.farmName.toHtmlEscaped()),
        QObject::tr("Field: %1").arg(s.fieldName.toHtmlEscaped()),
        QObject::tr("Job: %1").arg(s.jobName.toHtmlEscaped()),
        QObject::tr("Start Date: %1").arg(start),
        QObject::tr("Start Time: %1").arg(startTime),
        QObject::tr("End Date: %1").arg(end),
        QObject::tr("End Time: %1").arg(endTime),
        QObject::tr("Total Run Time: %1").arg(run),
        QObject::tr("Total App Time: %1").arg(app),
        QObject::tr("Implement Width: %1").arg(width),
        QObject::tr("Applied Area: %1").arg(area),
        QObject::tr("Area/Hr: %1").arg(rate),
        QObject::tr("Working Area: %1").arg(working),
        QObject::tr("Field Area: %1").arg(field),
        QObject::tr("Internal Area: %1").arg(internal),
    };
    QString html = QStringLiteral(" <b> %1 </b>").arg(QObject::tr("Job Summary").toHtmlEscaped());
    html += QStringLiteral(" <table>");
    // The row enters as the argument of arg(), not as its pattern, so a "%1" typed in a farm name
    // stays as it is.
    for (const QString& row : rows)
        html += QStringLiteral("  <tr valign=top><td> %1 </td></tr>").arg(row);
    html += QStringLiteral(" </table>");
    return html;
}

bool makeKmlReport(const QString& outputDir, bool metric, const SavedJob& job)
{
    try
    {
        VaxmorKML::KMLMaker maker;
        vBuild(maker, metric, job);
        const QString path =
            TalvikReports::reportFilePath(outputDir, QStringLiteral("report%1").arg(QStringLiteral(".kml")));
        bool result = false;
        {
            std::ofstream out(path.toLocal8Bit().toStdString(), std::ios::out | std::ios::trunc);
            ::sync();
            if (!out)
                std::cerr << "Failed to save Google data, couldn't open output stream." << std::endl;
            else
                result = VaxmorKML::bWriteKml(maker, out, false);
            // A write the stream only recorded (a full disk) is a failed report too.
            if (out.is_open())
            {
                // close() flushes the remaining buffer and sets the fail state if that goes wrong,
                // so the stream has to be tested after it.
                out.close();
                if (!out)
                    result = false;
            }
        }
        ::sync();
        return result;
    }
    catch (const std::bad_alloc&)
    {
        std::cerr << "Could not save Google data" << std::endl;
        return false;
    }
}

} // namespace DravelReports
