// The plot model: objects, their points and extents, the collection and the colours. The two
// writers are in Plotter_Gnuplot.cpp and Plotter_SVG.cpp.
#include "Geometry/Plot/Plotter.h"

#include "Tools/SvAssert.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Plotter
{

using CompGeom::Primitives::CLineSet;
using CompGeom::Primitives::CPointSet;
using CompGeom::Primitives::SBoundingBox;

namespace
{
// Clamping comes before the scaling so that the result stays within 0 to 255 and cannot spill into
// a neighbouring channel once rgba shifts it. The cast drops the fraction: 0.5 gives 127.5 and so
// 127.
uint32_t uChannel(double v)
{
    return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255.0);
}
} // namespace

// Alpha goes in the top byte, then red, green and blue, so opaque red is 0xFFFF0000.
uint32_t rgba(double r, double g, double b, double a)
{
    return (uChannel(a) << 24) | (uChannel(r) << 16) | (uChannel(g) << 8) | uChannel(b);
}

// Hue is counted in whole turns, not degrees. The circle is cut into six sectors, in each of which
// one channel stays at v, one at p, and the third ramps between them.
uint32_t hsv(double h, double s, double v, double a)
{
    // Dropping the whole turns wraps the hue instead of clamping it: -0.25 becomes 0.75 and 1.0
    // becomes 0.
    h -= std::floor(h);
    s = std::clamp(s, 0.0, 1.0);
    v = std::clamp(v, 0.0, 1.0);
    if (s == 0.0)
        return rgba(v, v, v, a);
    // i is the sector and f the position within it. With h = 0.444 and s = v = 1, 6h = 2.664, so i
    // = 2, f = 0.664, p = 0 and t = 0.664, and case 2 returns (0, 1, 0.664).
    const double i = std::floor(6.0 * h);
    const double f = 6.0 * h - i;
    // p is the lowest channel value; q falls from v to p as f grows and t rises from p to v. Even
    // sectors use t and odd ones q, which makes the colours meet at the sector borders.
    const double p = v * (1.0 - s);
    const double q = v * (1.0 - s * f);
    const double t = v * (1.0 - s * (1.0 - f));
    switch (static_cast<int>(i))
    {
    case 0:
        return rgba(v, t, p, a);
    case 1:
        return rgba(q, v, p, a);
    case 2:
        return rgba(p, v, t, a);
    case 3:
        return rgba(p, q, v, a);
    case 4:
        return rgba(t, p, v, a);
    case 5:
        return rgba(v, p, q, a);
    default:
        return rgba(0.0, 0.0, 0.0, a);
    }
}

Palette::Palette()
{
    // Hues spread so that neighbours in the list differ strongly; the second half of each pair is
    // darker so that two objects of the same hue can still be told apart.
    static const double s_hues[] = {0.666, 0.333, 0.0, 0.777, 0.444, 0.111, 0.888, 0.555, 0.222};
    // Nine hues over 18 entries: a hue comes back nine places later, where the parity of i has
    // flipped, so it appears once bright and once darker. 0.666 is bright at index 0 and dark at
    // 9, while 0.333 is dark at 1 and bright at 10.
    for (int i = 0; i < 18; ++i)
    {
        const double h = s_hues[i % 9];
        if (i % 2 == 0)
            colours.push_back(hsv(h, 1.0, 1.0, 1.0));
        else
            colours.push_back(hsv(h, 0.9, 0.7, 1.0));
    }
}

// Hands out the colours in turn and starts over after the last one; an empty palette yields opaque
// black, which also keeps the modulo below from dividing by zero.
uint32_t Palette::nextColour()
{
    if (colours.empty())
        return 0xFF000000u;
    // The wrap is done before the read because next may rest one past the end between calls: after
    // the 18th of 18 colours it is 18, and this turns it into 0.
    next %= static_cast<uint32_t>(colours.size());
    return colours[next++];
}

// ---- objects ----

void PlotObject::addPointsTo(CPointSet& /*points*/) const {}

// An empty optional means that no point has been seen yet. The first point makes a box of zero
// size and later ones widen it, so the extents rest on real points alone.
void PlotObject::vGrow(std::optional<SBoundingBox>& box, const xy& p)
{
    if (!box)
        box.emplace(p, p);
    else
        box->vExpand(p);
}

void Points::addPointsTo(CPointSet& set) const
{
    set.insert(points.begin(), points.end());
}

void Points::extendExtents(std::optional<SBoundingBox>& box) const
{
    for (const xy& p : points)
        vGrow(box, p);
}

// The copy is made visible even when the source is hidden; the other clone methods do the same.
std::unique_ptr<PlotObject> Points::clone() const
{
    auto c = std::make_unique<Points>(*this);
    c->visible = true;
    return c;
}

// The error must be above zero. It is the half width of the box that extendExtents puts around a
// point.
void Errors::setError(double dError)
{
    SV_ASSERT(dError > 0.0);
    error = dError;
}

// Gives the marked points themselves, not the corners of their error boxes, although the extents
// do reach out to those corners.
void Errors::addPointsTo(CPointSet& set) const
{
    set.insert(points.begin(), points.end());
}

void Errors::extendExtents(std::optional<SBoundingBox>& box) const
{
    // Two opposite corners are enough to cover the marker, whether it is drawn as a box or a
    // circle: error 0.5 at (2, 3) adds (1.5, 2.5) and (2.5, 3.5).
    for (const xy& p : points)
    {
        vGrow(box, xy(p.x - error, p.y - error));
        vGrow(box, xy(p.x + error, p.y + error));
    }
}

std::unique_ptr<PlotObject> Errors::clone() const
{
    auto c = std::make_unique<Errors>(*this);
    c->visible = true;
    return c;
}

void Lines::addPointsTo(CPointSet& set) const
{
    for (const line& l : lines)
    {
        set.insert(l.stP1);
        set.insert(l.stP2);
    }
}

void Lines::extendExtents(std::optional<SBoundingBox>& box) const
{
    for (const line& l : lines)
    {
        vGrow(box, l.stP1);
        vGrow(box, l.stP2);
    }
}

std::unique_ptr<PlotObject> Lines::clone() const
{
    auto c = std::make_unique<Lines>(*this);
    c->visible = true;
    return c;
}

void Polygon::addPointsTo(CPointSet& set) const
{
    set.insert(vertices.begin(), vertices.end());
}

// The vertices suffice: a straight edge between two of them, the closing one included, cannot
// leave their bounding box.
void Polygon::extendExtents(std::optional<SBoundingBox>& box) const
{
    for (const xy& p : vertices)
        vGrow(box, p);
}

std::unique_ptr<PlotObject> Polygon::clone() const
{
    auto c = std::make_unique<Polygon>(*this);
    c->visible = true;
    return c;
}

// Goes through setRadius so that a circle built directly meets the same check for a positive
// radius.
Circles::Circle::Circle(const xy& stCentre, double dRadius) : centre(stCentre)
{
    setRadius(dRadius);
}

void Circles::Circle::setRadius(double dRadius)
{
    SV_ASSERT(dRadius > 0.0);
    radius = dRadius;
}

// Only the centres count as vertices; the radius matters to the extents alone.
void Circles::addPointsTo(CPointSet& set) const
{
    for (const Circle& c : circles)
        set.insert(c.centre);
}

void Circles::extendExtents(std::optional<SBoundingBox>& box) const
{
    for (const Circle& c : circles)
    {
        vGrow(box, xy(c.centre.x - c.radius, c.centre.y - c.radius));
        vGrow(box, xy(c.centre.x + c.radius, c.centre.y + c.radius));
    }
}

std::unique_ptr<PlotObject> Circles::clone() const
{
    auto c = std::make_unique<Circles>(*this);
    c->visible = true;
    return c;
}

void Labels::addPointsTo(CPointSet& set) const
{
    for (const Label& l : labels)
        set.insert(l.position);
}

// Only the anchor position counts. The size of the text is not included, so a label near the edge
// can reach beyond the box.
void Labels::extendExtents(std::optional<SBoundingBox>& box) const
{
    for (const Label& l : labels)
        vGrow(box, l.position);
}

std::unique_ptr<PlotObject> Labels::clone() const
{
    auto c = std::make_unique<Labels>(*this);
    c->visible = true;
    return c;
}

// All four corners are vertices here, whereas extendExtents needs just two opposite ones.
void Rectangles::addPointsTo(CPointSet& set) const
{
    for (const SBoundingBox& b : boxes)
    {
        set.insert(xy(b.minX, b.minY));
        set.insert(xy(b.maxX, b.maxY));
        set.insert(xy(b.maxX, b.minY));
        set.insert(xy(b.minX, b.maxY));
    }
}

void Rectangles::extendExtents(std::optional<SBoundingBox>& box) const
{
    for (const SBoundingBox& b : boxes)
    {
        vGrow(box, xy(b.minX, b.minY));
        vGrow(box, xy(b.maxX, b.maxY));
    }
}

std::unique_ptr<PlotObject> Rectangles::clone() const
{
    auto c = std::make_unique<Rectangles>(*this);
    c->visible = true;
    return c;
}

// ---- the collection ----

PlotterBase::~PlotterBase()
{
    clear();
}

// Takes ownership and keeps the objects in the order they were added. Null must not get in,
// because the loops over the collection dereference each entry without a check.
void PlotterBase::addObject(std::unique_ptr<PlotObject> obj)
{
    SV_ASSERT(obj != nullptr);
    objects.push_back(std::move(obj));
}

// The raw pointer is taken before the move, since owned is null afterwards. The collection keeps
// the object, so callers may fill it through the pointer but must not delete it, nor use it after
// clear() or the plotter's destruction.
Points* PlotterBase::addPoints(const std::string& name, uint32_t colour)
{
    auto owned = std::make_unique<Points>(name, colour);
    auto* o = owned.get();
    addObject(std::move(owned));
    return o;
}

Points* PlotterBase::addPoints(const std::string& name, uint32_t colour, const std::list<xy>& points)
{
    Points* o = addPoints(name, colour);
    o->points.insert(points.begin(), points.end());
    return o;
}

Points* PlotterBase::addPoints(const std::string& name, uint32_t colour, const CPointSet& points)
{
    Points* o = addPoints(name, colour);
    o->points = points;
    return o;
}

Lines* PlotterBase::addLines(const std::string& name, uint32_t colour, bool heads)
{
    auto owned = std::make_unique<Lines>(name, colour);
    auto* o = owned.get();
    o->heads = heads;
    addObject(std::move(owned));
    return o;
}

Lines* PlotterBase::addLines(const std::string& name, uint32_t colour, const std::list<line>& lines, bool heads)
{
    Lines* o = addLines(name, colour, heads);
    o->lines.insert(lines.begin(), lines.end());
    return o;
}

Lines* PlotterBase::addLines(const std::string& name, uint32_t colour, const CLineSet& lines, bool heads)
{
    Lines* o = addLines(name, colour, heads);
    o->lines = lines;
    return o;
}

// Starts without vertices; the caller can append them through the returned pointer.
Polygon* PlotterBase::addPolyline(const std::string& name, uint32_t colour, bool markers)
{
    return addPolyline(name, colour, std::list<xy>(), markers);
}

// A polyline is a Polygon object with closed and filled off; addPolygon sets closed and leaves the
// fill to the caller.
Polygon* PlotterBase::addPolyline(const std::string& name, uint32_t colour, const std::list<xy>& vertices, bool markers)
{
    auto owned = std::make_unique<Polygon>(name, colour);
    auto* o = owned.get();
    o->vertices = vertices;
    o->closed = false;
    o->markers = markers;
    o->filled = false;
    addObject(std::move(owned));
    return o;
}

Polygon* PlotterBase::addPolygon(const std::string& name, uint32_t colour, bool markers, bool filled)
{
    return addPolygon(name, colour, std::list<xy>(), markers, filled);
}

Polygon* PlotterBase::addPolygon(const std::string& name, uint32_t colour, const std::list<xy>& vertices, bool markers,
                                 bool filled)
{
    auto owned = std::make_unique<Polygon>(name, colour);
    auto* o = owned.get();
    o->vertices = vertices;
    o->closed = true;
    o->markers = markers;
    o->filled = filled;
    addObject(std::move(owned));
    return o;
}

Circles* PlotterBase::addCircles(const std::string& name, uint32_t colour, bool filled)
{
    auto owned = std::make_unique<Circles>(name, colour);
    auto* o = owned.get();
    o->filled = filled;
    addObject(std::move(owned));
    return o;
}

Labels* PlotterBase::addLabels(const std::string& name, uint32_t colour)
{
    auto owned = std::make_unique<Labels>(name, colour);
    auto* o = owned.get();
    addObject(std::move(owned));
    return o;
}

Rectangles* PlotterBase::addRectangles(const std::string& name, uint32_t colour, bool filled)
{
    auto owned = std::make_unique<Rectangles>(name, colour);
    auto* o = owned.get();
    o->filled = filled;
    addObject(std::move(owned));
    return o;
}

Errors* PlotterBase::addErrors(const std::string& name, double error, uint32_t colour, bool filled, bool circles)
{
    // The field is written directly below, without setError, so its condition is checked here.
    SV_ASSERT(error > 0.0);
    auto owned = std::make_unique<Errors>(name, colour);
    auto* o = owned.get();
    o->error = error;
    o->filled = filled;
    o->circles = circles;
    addObject(std::move(owned));
    return o;
}

Errors* PlotterBase::addErrors(const std::string& name, double error, uint32_t colour, const std::list<xy>& points,
                               bool filled, bool circles)
{
    Errors* o = addErrors(name, error, colour, filled, circles);
    o->points.insert(points.begin(), points.end());
    return o;
}

Errors* PlotterBase::addErrors(const std::string& name, double error, uint32_t colour, const CPointSet& points,
                               bool filled, bool circles)
{
    Errors* o = addErrors(name, error, colour, filled, circles);
    o->points = points;
    return o;
}

// Takes a snapshot of the vertices of the objects visible now. Objects added or changed later are
// not followed, so call it after the geometry it should mark.
Points* PlotterBase::addVertexPoints(const std::string& name, uint32_t colour)
{
    CPointSet points;
    collectPoints(points);
    return addPoints(name, colour, points);
}

// Works on the same kind of snapshot as addVertexPoints, with each collected vertex marked by the
// given error.
Errors* PlotterBase::addVertexErrors(const std::string& name, double error, uint32_t colour, bool filled, bool circles)
{
    CPointSet points;
    collectPoints(points);
    return addErrors(name, error, colour, points, filled, circles);
}

// Hidden objects are skipped, and a type that does not override addPointsTo contributes nothing.
void PlotterBase::collectPoints(CPointSet& points) const
{
    for (const auto& o : objects)
    {
        if (o->visible)
            o->addPointsTo(points);
    }
}

SBoundingBox PlotterBase::getExtents() const
{
    std::optional<SBoundingBox> box;
    for (const auto& o : objects)
    {
        if (o->visible)
            o->extendExtents(box);
    }
    // With nothing visible, or only visible objects without points, the caller gets a default box;
    // bHasVisibleExtent tells that case from a real extent.
    return box.value_or(SBoundingBox());
}

bool PlotterBase::bHasVisibleExtent() const
{
    std::optional<SBoundingBox> box;
    for (const auto& o : objects)
    {
        if (o->visible)
            o->extendExtents(box);
    }
    return box.has_value();
}

// Ignores visibility, unlike bHasVisibleExtent: a plotter holding one hidden set of points is not
// empty, yet has no visible extent. Without objects the result is true.
bool PlotterBase::isEmpty() const
{
    return std::all_of(objects.begin(), objects.end(), [](const std::unique_ptr<PlotObject>& o) { return o->isEmpty(); });
}

// Appends deep copies behind whatever the target already holds. Objects hidden here show up in the
// target, because clone() turns visibility on.
void PlotterBase::copyObjectsTo(PlotterBase* other) const
{
    SV_ASSERT(other != nullptr);
    // Counted, so that copying a plotter into itself stops at the objects it had.
    auto it = objects.begin();
    // The count is fixed before the first copy is appended: a plotter with 3 objects copied into
    // itself ends with 6, where a test against end() would keep meeting the new copies.
    for (std::size_t n = objects.size(); n > 0; --n, ++it)
        other->addObject((*it)->clone());
}

// Destroys the objects, so pointers returned earlier by the add methods are dangling from here on.
void PlotterBase::clear()
{
    objects.clear();
}

} // namespace Plotter
