/*
 * Builds a KML element tree from geo data objects, applied regions and marker points. KMLMaker
 * keeps a stack whose bottom is the document and whose top is the container that receives the next
 * feature; opening and closing folders moves that top. For geo data, the object's runtime type
 * selects a default style and a placemark builder, and the finished placemark goes to the top
 * container through vAppend. Positions in zone metres are converted to latitude and longitude on
 * the way into a coordinates element. Style objects are made anew for each default, since an
 * element can have only one parent.
 */
#include "Convert/VaxmorKML.h"

#include "AgData/AppliedRegions.h"
#include "AgData/AppliedRegionsContours.h"
#include "AgData/CAgPoint.h"
#include "AgData/CAgPointBase.h"
#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideAdaptiveCurve.h"
#include "AgData/CGuideCircle.h"
#include "AgData/CGuideCurvedAB.h"
#include "AgData/CGuidePolygon.h"
#include "AgData/CGuideline.h"
#include "AgData/CGuidelineBase.h"
#include "AgData/CPolygon.h"
#include "AgData/CPolygonBoundary.h"
#include "AgData/CPolyline.h"
#include "AgData/CPolylineInterval.h"
#include "AgData/CPolylineRecord.h"
#include "Convert/WorkingZone.h"
#include "Tools/SvAssert.h"

#include <kml/convenience/convenience.h>

#include <new>

namespace VaxmorKML
{

namespace
{

using kmlbase::Color32;

// The library owns this single shared factory; callers must not delete it.
kmldom::KmlFactory* factory()
{
    return kmldom::KmlFactory::GetFactory();
}

// KML colours are written alpha, blue, green, red. ff00ffff is thus opaque yellow (blue 00, green
// ff, red ff), and 400000ff is red at about a quarter opacity, 64 of 255.
const Color32 kBlack("ff000000");
const Color32 kWhite("ffffffff");
const Color32 kYellow("ff00ffff");
const Color32 kFill("400000ff");
const Color32 kBlue("ffff0000");
const Color32 kGreen("ff00ff00");
const Color32 kRed("ff0000ff");
const Color32 kMarkerText("ffcc00ff");
const Color32 kMarkerBackground("ffffffbb");

kmldom::LineStylePtr makeLineStyle(const Color32& colour, double width)
{
    kmldom::LineStylePtr style = factory()->CreateLineStyle();
    style->set_color(colour);
    style->set_width(width);
    return style;
}

kmldom::PolyStylePtr makePolyStyle(bool outline, bool fill, const Color32& colour)
{
    kmldom::PolyStylePtr style = factory()->CreatePolyStyle();
    style->set_color(colour);
    style->set_fill(fill);
    style->set_outline(outline);
    return style;
}

// Library default colours stay unset, so they are not written.
kmldom::BalloonStylePtr makeBalloonStyle(const char* text, const Color32& textColour, const Color32& bgColour)
{
    kmldom::BalloonStylePtr style = factory()->CreateBalloonStyle();
    style->set_text(text);
    if (textColour != kBlack)
        style->set_textcolor(textColour);
    if (bgColour != kWhite)
        style->set_bgcolor(bgColour);
    return style;
}

// Takes the parts by reference and fills in the missing ones, so a caller's empty pointer refers
// to the new default afterwards. The default is a yellow line of width 1 and a translucent red
// fill with outline.
kmldom::StylePtr makeStyle(kmldom::LineStylePtr& line, kmldom::PolyStylePtr& poly, kmldom::BalloonStylePtr& balloon)
{
    if (!line)
        line = makeLineStyle(kYellow, 1.0);
    if (!poly)
        poly = makePolyStyle(true, true, kFill);
    if (!balloon)
        balloon = makeBalloonStyle("", kBlack, kWhite);
    kmldom::StylePtr style = factory()->CreateStyle();
    style->set_linestyle(line);
    style->set_polystyle(poly);
    style->set_balloonstyle(balloon);
    return style;
}

// The parameters are copies, so the defaults makeStyle fills in stay inside this call. Passing
// nullptr for the line asks for the default line.
kmldom::StylePtr styleWith(kmldom::LineStylePtr line, kmldom::PolyStylePtr poly = nullptr)
{
    kmldom::BalloonStylePtr balloon;
    return makeStyle(line, poly, balloon);
}

kmldom::StylePtr appliedRegionStyle()
{
    return styleWith(makeLineStyle(kRed, 2.0), makePolyStyle(true, true, kFill));
}

// A null pointer gives false for every type.
template <class T> bool is(const CGeoData* data)
{
    return dynamic_cast<const T*>(data) != nullptr;
}

// The first matching test decides, so the order matters: an object that is both CGuideline and
// CGuidelineBase gets the line of width 4, not the default one. An object that matches nothing,
// null included, gets the default style.
kmldom::StylePtr styleForGeoData(const CGeoData* data)
{
    if (is<CAgPoint>(data) || is<CAgPointBase>(data))
        return styleWith(nullptr);
    if (is<CGuideline>(data) || is<CGuideCurvedAB>(data))
        return styleWith(makeLineStyle(kYellow, 4.0));
    if (is<CGuidelineBase>(data) || is<CGuidePolygon>(data))
        return styleWith(nullptr);
    if (is<CPolygonBoundary>(data))
        return styleWith(makeLineStyle(kBlue, 2.0), makePolyStyle(true, true, kFill));
    if (const auto* polygon = dynamic_cast<const CPolygon*>(data))
    {
        // Both sides are drawn as outline only. Fill is off, so the black given to the polygon
        // style does not show, and blue or green lines tell exterior from interior.
        if (polygon->iGetSide() == CPolygon::I_SIDE_EXTERIOR)
            return styleWith(makeLineStyle(kBlue, 4.0), makePolyStyle(true, false, kBlack));
        if (polygon->iGetSide() == CPolygon::I_SIDE_INTERIOR)
            return styleWith(makeLineStyle(kGreen, 4.0), makePolyStyle(true, false, kBlack));
        return styleWith(nullptr);
    }
    if (is<CGuideCircle>(data))
        return styleWith(makeLineStyle(kYellow, 4.0));
    return styleWith(nullptr);
}

// Appends (longitude, latitude, altitude) tuples to a coordinates element.
class PositionAppender
{
public:
    PositionAppender(kmldom::CoordinatesPtr coordinates, bool fixedAltitude, double altitude)
        : m_coordinates(std::move(coordinates)), m_fixedAltitude(fixedAltitude), m_altitude(altitude)
    {
    }

    void operator()(const CPosition& position)
    {
        // With a fixed altitude the position's own altitude is ignored.
        const double altitude = m_fixedAltitude ? m_altitude : static_cast<double>(position.fGetAltitude());
        // The library call takes latitude first, the reverse of the order in KML text.
        m_coordinates->add_latlngalt(position.dGetLat(), position.dGetLong(), altitude);
        m_started = true;
    }
    // A point in zone metres is converted and passed to the overload above, so the fixed altitude
    // applies to it as well.
    void operator()(const xy& point) { (*this)(VaxmorGeo::clPositionInZone(point)); }

    bool bStarted() const { return m_started; }

private:
    kmldom::CoordinatesPtr m_coordinates;
    bool m_fixedAltitude;
    double m_altitude;
    bool m_started = false;
};

kmldom::PlacemarkPtr placemark(const char* name, const char* description, const kmldom::StylePtr& style)
{
    // The name must not be null, as it becomes a string; a null description is allowed and leaves
    // the element out.
    kmldom::PlacemarkPtr mark = factory()->CreatePlacemark();
    mark->set_name(name);
    if (description != nullptr)
        mark->set_description(description);
    // An element has one parent: a style already used elsewhere is refused and left out.
    if (style && style->GetParent() == nullptr)
        mark->set_styleselector(style);
    return mark;
}

kmldom::PlacemarkPtr polylinePlacemark(const CGeoDataSet* data, const char* name, const char* description,
                                       const kmldom::StylePtr& style)
{
    kmldom::LineStringPtr lineString = factory()->CreateLineString();
    lineString->set_extrude(true);
    lineString->set_tessellate(true);
    lineString->set_altitudemode(kmldom::ALTITUDEMODE_CLAMPTOGROUND);
    kmldom::CoordinatesPtr coordinates = factory()->CreateCoordinates();
    // The line is clamped to the ground, so recorded altitudes have no use and are replaced by 0.
    PositionAppender append(coordinates, true, 0.0);
    for (auto it = data->begin(); it != data->end(); ++it)
        append(*it);
    lineString->set_coordinates(coordinates);
    kmldom::PlacemarkPtr mark = placemark(name, description, style);
    mark->set_geometry(lineString);
    return mark;
}

// Wraps the ring in the nesting KML requires: coordinates in a linear ring, the ring in an outer
// boundary, the boundary in the polygon. The ring must already be closed by the caller. Holes can
// be added to the result later, as vAddAppliedRegions does.
kmldom::PolygonPtr polygonOf(const kmldom::CoordinatesPtr& outer, kmldom::AltitudeModeEnum mode)
{
    kmldom::LinearRingPtr ring = factory()->CreateLinearRing();
    ring->set_coordinates(outer);
    kmldom::OuterBoundaryIsPtr boundary = factory()->CreateOuterBoundaryIs();
    boundary->set_linearring(ring);
    kmldom::PolygonPtr polygon = factory()->CreatePolygon();
    polygon->set_extrude(false);
    polygon->set_tessellate(false);
    polygon->set_altitudemode(mode);
    polygon->set_outerboundaryis(boundary);
    return polygon;
}

kmldom::PlacemarkPtr polygonPlacemark(const CGeoDataSet* data, const char* name, const char* description,
                                      const kmldom::StylePtr& style)
{
    kmldom::CoordinatesPtr coordinates = factory()->CreateCoordinates();
    // The altitude of 1 is written but has no effect on display, because the polygon is clamped to
    // the ground.
    PositionAppender append(coordinates, true, 1.0);
    // Written as stored: no closing tuple is added.
    for (auto it = data->begin(); it != data->end(); ++it)
        append(*it);
    kmldom::PlacemarkPtr mark = placemark(name, description, style);
    mark->set_geometry(polygonOf(coordinates, kmldom::ALTITUDEMODE_CLAMPTOGROUND));
    return mark;
}

kmldom::PlacemarkPtr circlePlacemark(const CGuideCircle* circle, const char* name, const char* description,
                                     const kmldom::StylePtr& style)
{
    // The library computes the circle from a centre in degrees and a radius in metres, so only the
    // centre is converted. The ring is approximated by 360 segments, one per degree.
    const CPosition centre = VaxmorGeo::clPositionInZone(circle->stGetCenterXY());
    kmldom::LineStringPtr lineString = factory()->CreateLineString();
    lineString->set_extrude(true);
    lineString->set_tessellate(true);
    lineString->set_altitudemode(kmldom::ALTITUDEMODE_CLAMPTOGROUND);
    lineString->set_coordinates(
        kmlconvenience::CreateCoordinatesCircle(centre.dGetLat(), centre.dGetLong(), circle->dGetRadius(), 360));
    // placemarkForGeoData may pass on a null name from the circle itself; this fallback catches
    // it.
    kmldom::PlacemarkPtr mark = placemark(name != nullptr ? name : "guidecircle", description, style);
    mark->set_geometry(lineString);
    return mark;
}

kmldom::PlacemarkPtr recordPlacemark(const CPolylineRecord* record, const char* name, const kmldom::StylePtr& style)
{
    const std::list<xy> outline = VaxmorGeo::recordOutline(*record);
    // A record without an outline gives no placemark; vAppend ignores the null result, so the
    // record simply does not appear.
    if (outline.empty())
        return nullptr;
    kmldom::CoordinatesPtr coordinates = factory()->CreateCoordinates();
    PositionAppender append(coordinates, true, 1.0);
    for (const xy& p : outline)
        append(p);
    kmldom::PlacemarkPtr mark = placemark(name != nullptr ? name : "applied", nullptr, style);
    // Unlike the other polygons this one is relative to the ground, so its altitude of 1 counts
    // and the area lies one metre above the terrain.
    mark->set_geometry(polygonOf(coordinates, kmldom::ALTITUDEMODE_RELATIVETOGROUND));
    return mark;
}

kmldom::PlacemarkPtr pointPlacemark(const CAgPointBase* point)
{
    // The point's own attribute serves as its name; a null or empty one becomes "Point". Name,
    // description and style given to placemarkForGeoData are not used for points.
    const char* attribute = point->pcGetAttribute();
    const CPosition& position = point->clGetPosition();
    return kmlconvenience::CreatePointPlacemark(attribute != nullptr && *attribute != '\0' ? attribute : "Point",
                                                position.dGetLat(), position.dGetLong());
}

kmldom::PlacemarkPtr placemarkForGeoData(const CGeoData* data, const char* name, const char* description,
                                         kmldom::StylePtr style)
{
    if (data == nullptr)
        throw UnhandledDataType();
    // Types are checked before the try block, so unsupported or null data reaches the caller as
    // UnhandledDataType, while running out of memory later only yields null.
    const bool supported = is<CGuidelineBase>(data) || is<CPolyline>(data) || is<CGuideCircle>(data) ||
                           is<CPolylineRecord>(data) || is<CPolygon>(data) || is<CAgPointBase>(data);
    if (!supported)
        throw UnhandledDataType();
    try
    {
        // Points are left out because pointPlacemark takes no style. A style supplied by the
        // caller is kept as it is.
        if (!style && !is<CAgPointBase>(data))
            style = styleForGeoData(data);
        if (const auto* guideline = dynamic_cast<const CGuidelineBase*>(data))
            return polylinePlacemark(guideline, name != nullptr ? name : guideline->pcGetName(), description, style);
        if (const auto* polyline = dynamic_cast<const CPolyline*>(data))
            return polylinePlacemark(polyline, name != nullptr ? name : "polyline", description, style);
        if (const auto* circle = dynamic_cast<const CGuideCircle*>(data))
            return circlePlacemark(circle, name != nullptr ? name : circle->pcGetName(), description, style);
        if (const auto* record = dynamic_cast<const CPolylineRecord*>(data))
            return recordPlacemark(record, name, style);
        // Tested before CPolygon, so an object that is both is named "boundary" rather than
        // "polygon" when the caller gives no name.
        if (const auto* boundary = dynamic_cast<const CPolygonBoundary*>(data))
            return polygonPlacemark(boundary, name != nullptr ? name : "boundary", description, style);
        if (const auto* polygon = dynamic_cast<const CPolygon*>(data))
            return polygonPlacemark(polygon, name != nullptr ? name : "polygon", description, style);
        // The supported check leaves CAgPointBase as the one type still possible here, so the cast
        // cannot give null.
        return pointPlacemark(dynamic_cast<const CAgPointBase*>(data));
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

kmldom::CoordinatesPtr contourRing(const AppliedRegions::Contours::Contour& contour)
{
    kmldom::CoordinatesPtr coordinates = factory()->CreateCoordinates();
    PositionAppender append(coordinates, true, 0.0);
    const std::list<xy>& points = contour.points();
    // Starting with the last point closes the ring: points A, B, C are written as C, A, B, C. The
    // list must not be empty, since back() needs an element; callers make sure of that with
    // usable().
    append(points.back());
    for (const xy& p : points)
        append(p);
    return coordinates;
}

// The null test comes first because the other two read the contour. Contours not marked Closed are
// rejected, as contourRing would join their ends by a line that does not belong to them.
bool usable(const AppliedRegions::Contours::Contour* contour)
{
    return contour != nullptr && !contour->points().empty() && contour->state() == AppliedRegions::Contours::Closed;
}

} // namespace

// The document goes on the stack as its first entry, so features can be added before any folder is
// opened.
KMLMaker::KMLMaker() : m_kml(factory()->CreateKml())
{
    kmldom::DocumentPtr document = factory()->CreateDocument();
    m_kml->set_feature(document);
    m_folderStack.push(document);
}

KMLMaker::~KMLMaker() = default;

void KMLMaker::vOpenFolder(const std::string& name)
{
    kmldom::FolderPtr folder = factory()->CreateFolder();
    folder->set_name(name);
    // The folder is attached to the current container before it becomes the top; pushed first, it
    // would be added to itself.
    m_folderStack.top()->add_feature(folder);
    m_folderStack.push(folder);
}

// Must be paired with vOpenFolder. One call too many would remove the document, and later features
// would have no container.
void KMLMaker::vCloseFolder()
{
    SV_ASSERT(!m_folderStack.empty());
    m_folderStack.pop();
}

void KMLMaker::vAppend(const kmldom::FeaturePtr& feature)
{
    SV_ASSERT(!m_folderStack.empty());
    // A null feature means there was nothing to show and is skipped, so callers can pass on a
    // builder's result untested.
    if (feature)
        m_folderStack.top()->add_feature(feature);
}

void KMLMaker::vAddGeoData(const CGeoData* data, const char* name, const char* description, kmldom::StylePtr style)
{
    // UnhandledDataType passes through to the caller, and in that case nothing has been added to
    // the tree.
    vAppend(placemarkForGeoData(data, name, description, std::move(style)));
}

void KMLMaker::vAddAppliedRegions(const AppliedRegions::AppliedRegions* regions, const char* name,
                                  const char* description, kmldom::StylePtr /*style*/)
{
    // Only index 0 is exported; if it is empty no placemark is made.
    if (regions == nullptr || regions->empty(0))
        return;
    const std::unique_ptr<AppliedRegions::Contours::ContourList> list = regions->contours(0, regions->region(0));
    list->flattenHierarchy();
    // Each usable contour becomes one polygon placemark of its own, with its direct children as
    // holes. Skipping an unusable contour skips its holes in that polygon too.
    for (const AppliedRegions::Contours::Contour* contour : list->flattened())
    {
        if (!usable(contour))
            continue;
        kmldom::PolygonPtr polygon = polygonOf(contourRing(*contour), kmldom::ALTITUDEMODE_CLAMPTOGROUND);
        for (const AppliedRegions::Contours::Contour* hole : contour->children())
        {
            if (!usable(hole))
                continue;
            kmldom::LinearRingPtr ring = factory()->CreateLinearRing();
            ring->set_coordinates(contourRing(*hole));
            kmldom::InnerBoundaryIsPtr inner = factory()->CreateInnerBoundaryIs();
            inner->set_linearring(ring);
            polygon->add_innerboundaryis(inner);
        }
        // The style is made inside the loop because placemark() leaves out a style that already
        // has a parent; a shared one would reach only the first polygon.
        kmldom::PlacemarkPtr mark = placemark(name != nullptr ? name : "applied", description, appliedRegionStyle());
        mark->set_geometry(polygon);
        vAppend(mark);
    }
}

void KMLMaker::vAddPointPlacemark(double latitude, double longitude, const char* name, const char* balloonText)
{
    kmldom::PlacemarkPtr mark = kmlconvenience::CreatePointPlacemark(name, latitude, longitude);
    // Line and polygon styles stay empty here so that makeStyle supplies the defaults; only the
    // balloon has colours of its own.
    kmldom::LineStylePtr line;
    kmldom::PolyStylePtr poly;
    kmldom::BalloonStylePtr balloon = makeBalloonStyle(balloonText, kMarkerText, kMarkerBackground);
    mark->set_styleselector(makeStyle(line, poly, balloon));
    m_folderStack.top()->add_feature(mark);
}

// Places one marker for the whole set, at the first applied record found. Other objects are passed
// over, and a set without a record gets no marker.
void KMLMaker::vAddRecordSetMarker(const CGeoObjectSet* set, const char* name, const char* balloonText)
{
    if (set == nullptr)
        return;
    for (auto it = set->begin(0); it != set->end(); ++it)
    {
        const auto* record = dynamic_cast<const CPolylineRecord*>(it.pclGet());
        if (record == nullptr)
            continue;
        CGeoData::SExtents extents{};
        record->vGetExtents(&extents, 1);
        // The marker sits in the middle of the record's extents, which are used as degrees: north
        // 50.2 and south 50.0 give latitude 50.1.
        vAddPointPlacemark((extents.dNorth + extents.dSouth) / 2.0, (extents.dWest + extents.dEast) / 2.0, name,
                           balloonText);
        return;
    }
}

} // namespace VaxmorKML
