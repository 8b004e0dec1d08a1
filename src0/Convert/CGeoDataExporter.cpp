/*
 * Writes field objects to shapefile sets that share one base path and differ in suffix. Each set
 * is created on first use and kept in a member, so later calls add to it rather than start again.
 * For every object the points are added first, and vWriteShapeAndRow then completes the shape with
 * its attribute row. The small info classes and widthRow build those rows, and their field lists
 * must match the ones the file was created with.
 */
#include "Convert/CGeoDataExporter.h"

#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideCircle.h"
#include "AgData/CGuidelineBase.h"
#include "AgData/CPolygon.h"
#include "AgData/CPolygonBoundary.h"
#include "AgData/CPolyline.h"
#include "AgData/CPolylineRecord.h"
#include "Convert/CStandardRecordPointInfo.h"
#include "Convert/WorkingZone.h"

#include <cmath>

namespace VaxmorShape::GeoData
{

namespace
{
const char* const kWidth = "Width_m";
const char* const kOuterRing = "OuterRing";
const char* const kArea = "Area_ha";
const char* const kName = "Name";
constexpr std::size_t kNameBytes = 50;

const std::vector<SFieldDef>& widthFields()
{
    static const std::vector<SFieldDef> fields{{kWidth, 13, 8, eDouble}};
    return fields;
}

// Supplies the name column for guidelines and circles alike. vSetName has to run before
// clGetRecord for each object, or the row carries the previous name.
class CGuidelineInfo
{
public:
    // A std::string must not be built from a null pointer, so a missing name is stored as empty
    // text.
    void vSetName(const char* name) { m_strName = name != nullptr ? name : ""; }
    const std::vector<SFieldDef>& astGetFields() const { return m_astFields; }
    CRecord clGetRecord() const
    {
        CRecord row(m_astFields);
        // Cut to the 50 bytes of the column, counted in bytes rather than characters.
        row.attribute(kName).vSetString(strCutUtf8(m_strName, kNameBytes));
        return row;
    }

private:
    std::string m_strName;
    std::vector<SFieldDef> m_astFields{{kName, 50, 0, eString}};
};

// Borrows the polygon without owning it, so it must outlive the call of clGetRecord. The field
// list can be asked for before a polygon is set, which is how the file is created.
class CPolygonInfo
{
public:
    void vSetPolygon(CPolygon* polygon) { m_pclPolygon = polygon; }
    const std::vector<SFieldDef>& astGetFields() const { return m_astFields; }
    CRecord clGetRecord() const
    {
        CRecord row(m_astFields);
        row.attribute(kOuterRing).vSetInteger(m_pclPolygon->iGetSide() == CPolygon::I_SIDE_EXTERIOR ? 1 : 0);
        const auto area = static_cast<float>(m_pclPolygon->dGetArea());
        // Converts square metres to hectares: 25000 gives 2.5.
        row.attribute(kArea).vSetDouble(static_cast<double>(area) * 0.0001);
        return row;
    }

private:
    CPolygon* m_pclPolygon = nullptr;
    std::vector<SFieldDef> m_astFields{{kOuterRing, 1, 0, eInteger}, {kArea, 15, 2, eDouble}};
};

CRecord widthRow(const CPolylineRecord& record)
{
    CRecord row(widthFields());
    row.attribute(kWidth).vSetDouble(static_cast<double>(record.m_fWidth));
    return row;
}

// Every step of the circle, then its first point again.
void vAddCircle(CPositionShapeFile& file, const CGuideCircle& circle)
{
    const xy centre = circle.stGetCenterXY();
    const double radius = circle.dGetRadius();
    const CPosition first = VaxmorGeo::clPositionInZone(xy(centre.x + radius, centre.y));
    // 370 steps of 0.017 radians end at 369 * 0.017 = 6.273, just short of the full turn of 6.283.
    // The first point, added again after the loop, closes that gap and makes 371 points.
    for (int i = 0; i < 370; ++i)
    {
        const double a = 0.017 * i;
        file.vAddPoint(
            VaxmorGeo::clPositionInZone(xy(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a))), 0.0);
    }
    file.vAddPoint(first, 0.0);
}
} // namespace

std::string strCutUtf8(const std::string& text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // The text is longer than maxBytes here, so text[end] is a valid index. For "abcé", five
    // bytes, and a limit of 4, byte 4 is a continuation byte; end steps back to 3, the start of
    // the é, and "abc" is returned.
    std::size_t end = maxBytes;
    // Step back over continuation bytes to the start of the character cut in two.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

CGeoDataExporter::CGeoDataExporter(std::string basePath) : m_strBasePath(std::move(basePath)) {}

CGeoDataExporter::~CGeoDataExporter() = default;

bool CGeoDataExporter::bExportBoundedRegion(const CGeoObjectSet& set)
{
    CPolygonInfo info;
    // Created before the loop, so a set without closed polygons still gets its file.
    if (!m_pclBoundedRegion)
        m_pclBoundedRegion = std::make_unique<CPositionShapeFile>(m_strBasePath + "_boundedregion", eOverwrite,
                                                                  ePolygonM, info.astGetFields());
    for (auto it = set.begin(0); it != set.end(); ++it)
    {
        auto* polygon = dynamic_cast<CPolygon*>(it.pclGet());
        if (polygon == nullptr || polygon->eGetState() != CGeoData::I_DATA_CLOSED)
            continue;
        info.vSetPolygon(polygon);
        const int side = polygon->iGetSide();
        const int orientation = polygon->iGetOrientation();
        // Outer rings clockwise, holes counter-clockwise, as the format has them.
        const bool asStored = (side == CPolygon::I_SIDE_EXTERIOR && orientation == CPolygon::I_CLOCKWISE) ||
                              (side == CPolygon::I_SIDE_INTERIOR && orientation == CPolygon::I_COUNTER_CLOCKWISE) ||
                              (side != CPolygon::I_SIDE_EXTERIOR && side != CPolygon::I_SIDE_INTERIOR);
        // Holes are also written as a record of their own with eRing; the OuterRing column tells
        // them from outer rings.
        m_pclBoundedRegion->vStartPart(eRing);
        // An exterior ring stored counter-clockwise as A B C is written as C B A. A polygon whose
        // side is neither exterior nor interior keeps its stored order.
        if (asStored)
        {
            for (auto p = polygon->begin(); p != polygon->end(); ++p)
                m_pclBoundedRegion->vAddPoint(*p, 0.0);
        }
        else if (polygon->begin() != polygon->end())
        {
            // The loop steps back before it reads, because end() refers to no point. It therefore
            // needs at least one point, which the condition above ensures, and it still writes the
            // first one before stopping.
            auto p = polygon->end();
            do
            {
                --p;
                m_pclBoundedRegion->vAddPoint(*p, 0.0);
            } while (p != polygon->begin());
        }
        vWriteShapeAndRow(*m_pclBoundedRegion, info.clGetRecord());
    }
    return true;
}

// Guidelines and circles go into the same line file, told apart by nothing but their names. Either
// set may be null and is then skipped.
bool CGeoDataExporter::bExportGuidelines(const CGeoObjectSet* guidelines, const CGeoObjectSet* circles)
{
    CGuidelineInfo info;
    if (!m_pclGuidelines)
        m_pclGuidelines =
            std::make_unique<CPositionShapeFile>(m_strBasePath + "_guidelines", eOverwrite, eArcM, info.astGetFields());
    if (guidelines != nullptr)
        for (auto it = guidelines->begin(0); it != guidelines->end(); ++it)
        {
            const auto* guideline = dynamic_cast<const CGuidelineBase*>(it.pclGet());
            if (guideline == nullptr)
                continue;
            info.vSetName(guideline->pcGetName());
            for (auto p = guideline->begin(); p != guideline->end(); ++p)
                m_pclGuidelines->vAddPoint(*p, 0.0);
            vWriteShapeAndRow(*m_pclGuidelines, info.clGetRecord());
        }
    if (circles != nullptr)
        for (auto it = circles->begin(0); it != circles->end(); ++it)
        {
            const auto* circle = dynamic_cast<const CGuideCircle*>(it.pclGet());
            if (circle == nullptr)
                continue;
            info.vSetName(circle->pcGetName());
            vAddCircle(*m_pclGuidelines, *circle);
            vWriteShapeAndRow(*m_pclGuidelines, info.clGetRecord());
        }
    return true;
}

bool CGeoDataExporter::bExportObject(const CGeoData* data)
{
    if (dynamic_cast<const CGuidelineBase*>(data) != nullptr)
        return false;
    const auto* record = dynamic_cast<const CPolylineRecord*>(data);
    // The extra casts keep out records that are also a polyline, polygon or guide circle, so that
    // just the remaining kinds are drawn as a region.
    if (record != nullptr && dynamic_cast<const CPolyline*>(data) == nullptr &&
        dynamic_cast<const CPolygon*>(data) == nullptr && dynamic_cast<const CGuideCircle*>(data) == nullptr)
        vExportRegion(*record);
    return false;
}

void CGeoDataExporter::vExportRegion(const CPolylineRecord& record)
{
    if (!m_pclRegion)
        m_pclRegion =
            std::make_unique<CPositionShapeFile>(m_strBasePath + "_region", eOverwrite, ePolygonM, widthFields());
    for (const xy& p : VaxmorGeo::recordOutline(record))
        m_pclRegion->vAddPoint(p);
    vWriteShapeAndRow(*m_pclRegion, widthRow(record));
}

// Fills two files in one pass over the record: its points form a single line, while each point
// with a mark adds a separate short line to the hash file.
void CGeoDataExporter::vExportRecordLines(const CPolylineRecord& record)
{
    CStandardRecordPointInfo info(record);
    if (!m_pclLines)
        m_pclLines = std::make_unique<CPositionShapeFile>(m_strBasePath + "_lines", eOverwrite, eArcM, widthFields());
    if (!m_pclHash)
        m_pclHash =
            std::make_unique<CPositionShapeFile>(m_strBasePath + "_hash", eOverwrite, eArcM, info.astGetFields());
    for (auto it = record.begin(); it != record.end(); ++it)
    {
        const CPosition& p = *it;
        m_pclLines->vAddPoint(p, 0.0);
        const CRecord row = info.clGetRecord(p);
        const std::vector<CPosition>& mark = info.aclGetMark(p);
        if (mark.empty())
            continue;
        // Every point of a mark carries the time stamp of the record point it belongs to as its
        // measure; the line file gets 0 instead.
        const double measure = p.dGetTimeStamp();
        for (const CPosition& end : mark)
            m_pclHash->vAddPoint(end, measure);
        vWriteShapeAndRow(*m_pclHash, row);
    }
    // Written after the loop, since the line is complete only when all points have been added.
    vWriteShapeAndRow(*m_pclLines, widthRow(record));
}

} // namespace VaxmorShape::GeoData
