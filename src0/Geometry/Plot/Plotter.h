// Debug pictures of geometry: a plotter collects named, coloured objects in data coordinates
// (metres of the working zone) and a back end writes them as a Gnuplot script with inline data or
// as an SVG document. Nothing of the running system depends on the output.
#pragma once

#include "Geometry/CompGeom/CompGeom_BoundingBox.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Plotter
{

// 0xAARRGGBB from channels in [0, 1]; out-of-range values are clamped.
uint32_t rgba(double r, double g, double b, double a);
// Hue wraps into [0, 1); saturation and value are clamped.
uint32_t hsv(double h, double s, double v, double a);

// Colours handed to objects that have none of their own.
struct Palette
{
    std::vector<uint32_t> colours;
    // Advances as colours are handed out. Gnuplot::write draws from a copy of the palette, so the
    // plotter's own position does not move when a plot is written.
    uint32_t next = 0;

    Palette(); // the 18 default colours
    // Not const, because each call moves on to another colour. Writers call it just for objects
    // whose colour is 0, so the order of those objects decides who gets which colour.
    uint32_t nextColour();
};

// The part every drawable shares, whatever the back end. What a back end needs beyond this sits in
// a separate interface that the concrete class also inherits; Gnuplot::write finds it by
// dynamic_cast and passes over an object that lacks it.
class PlotObject
{
public:
    // Passing 0 as the colour asks for a palette colour. As a 0xAARRGGBB value it would be fully
    // transparent black, so no visible colour is lost to this convention.
    PlotObject(const std::string& strName, uint32_t uColour) : name(strName), colour(uColour) {}
    // Must stay virtual: the plotter holds its objects as unique_ptr<PlotObject> and destroys them
    // through this base.
    virtual ~PlotObject() = default;

    // Unlike the neighbouring methods this one is not pure, so a new kind of object may leave it
    // out. The concrete classes in this header all override it.
    virtual void addPointsTo(CompGeom::Primitives::CPointSet& points) const;
    // Grows the box by the object; makes it when still empty.
    virtual void extendExtents(std::optional<CompGeom::Primitives::SBoundingBox>& box) const = 0;
    // Tells whether the object has content, not whether it is shown. A hidden object with points
    // is not empty, so code that draws has to test visible as well.
    virtual bool isEmpty() const = 0;
    // Copies the object without the caller knowing its concrete type. The copy belongs to the
    // caller.
    virtual std::unique_ptr<PlotObject> clone() const = 0;

    void setName(const std::string& strName) { name = strName; }
    void setColour(uint32_t uColour) { colour = uColour; }

    std::string name;
    uint32_t colour = 0; // 0: the palette's next colour when written
    // A hidden object stays in the collection but gets neither a plot clause nor a data block from
    // Gnuplot::write. Both must be left out together, or the later blocks would go to the wrong
    // clauses.
    bool visible = true;

protected:
    // Takes in one point and needs no object state. The optional separates "no point yet" from a
    // real box; starting from a default box at the origin would pull the origin into every
    // picture.
    static void vGrow(std::optional<CompGeom::Primitives::SBoundingBox>& box, const xy& p);
};

// Splits an object's output in two because Gnuplot wants it so: one plot command lists the clauses
// of all objects, and the inline data blocks follow in the same order. A clause and its block are
// matched by position alone, so each clause that reads '-' needs exactly one block.
class GnuplotInterface
{
public:
    virtual ~GnuplotInterface() = default;
    // Writes the clause without a separator or line end, since the caller puts commas and
    // continuations between clauses. This is the pass that may take a colour from the palette.
    virtual void writePlotClause(std::ostream& os, Palette& palette) const = 0;
    // Writes the rows only, in the column order that the object's own clause expects. The closing
    // "e" comes from the caller; writing it here too would end the next object's block early.
    virtual void writeData(std::ostream& os) const = 0;
};

// Needs a single pass, unlike the Gnuplot interface: position, style and colour go out together.
// The object keeps data coordinates, so both boxes are passed in for the mapping from data to
// drawing.
class SVGplotInterface
{
public:
    virtual ~SVGplotInterface() = default;
    // data: the data box; canvas: the drawing box; sw: the stroke width on the drawing.
    virtual void writeSvg(std::ostream& os, const CompGeom::Primitives::SBoundingBox& data,
                          const CompGeom::Primitives::SBoundingBox& canvas, double sw, Palette& palette) const = 0;
};

// Bare positions without a size of their own. Errors is the variant for marks whose size is
// measured in data units.
class Points : public PlotObject, public GnuplotInterface, public SVGplotInterface
{
public:
    Points(const std::string& strName, uint32_t uColour) : PlotObject(strName, uColour) {}
    void add(const xy& p) { points.insert(p); }
    void add(double x, double y) { points.insert(xy(x, y)); }

    void addPointsTo(CompGeom::Primitives::CPointSet& set) const override;
    void extendExtents(std::optional<CompGeom::Primitives::SBoundingBox>& box) const override;
    bool isEmpty() const override { return points.empty(); }
    std::unique_ptr<PlotObject> clone() const override;
    void writePlotClause(std::ostream& os, Palette& palette) const override;
    void writeData(std::ostream& os) const override;
    void writeSvg(std::ostream& os, const CompGeom::Primitives::SBoundingBox& data,
                  const CompGeom::Primitives::SBoundingBox& canvas, double sw, Palette& palette) const override;

    CompGeom::Primitives::CPointSet points;
};

// A mark of a given size around each point: a square, or a circle.
class Errors : public PlotObject, public GnuplotInterface, public SVGplotInterface
{
public:
    Errors(const std::string& strName, uint32_t uColour) : PlotObject(strName, uColour) {}
    void add(const xy& p) { points.insert(p); }
    void add(double x, double y) { points.insert(xy(x, y)); }
    void setError(double dError);
    // Chooses how error is read by Gnuplot: as the radius of a circle, or as the half side of a
    // square. With error 0.5 a square around (2, 3) spans 1.5 to 2.5 in x and 2.5 to 3.5 in y.
    void setCircles(bool b) { circles = b; }
    void setFilled(bool b) { filled = b; }

    void addPointsTo(CompGeom::Primitives::CPointSet& set) const override;
    void extendExtents(std::optional<CompGeom::Primitives::SBoundingBox>& box) const override;
    bool isEmpty() const override { return points.empty(); }
    std::unique_ptr<PlotObject> clone() const override;
    void writePlotClause(std::ostream& os, Palette& palette) const override;
    void writeData(std::ostream& os) const override;
    void writeSvg(std::ostream& os, const CompGeom::Primitives::SBoundingBox& data,
                  const CompGeom::Primitives::SBoundingBox& canvas, double sw, Palette& palette) const override;

    CompGeom::Primitives::CPointSet points;
    // One size for all points of the object, in data units, so the marks grow and shrink with the
    // zoom. Points that need different sizes belong in separate objects or in Circles.
    double error = 1.0;
    bool circles = false;
    bool filled = false;
};

// Directed segments: each runs from stP1 to stP2, and swapping the ends turns the arrow around.
class Lines : public PlotObject, public GnuplotInterface, public SVGplotInterface
{
public:
    Lines(const std::string& strName, uint32_t uColour) : PlotObject(strName, uColour) {}
    void add(const line& l) { lines.insert(l); }
    void add(const xy& a, const xy& b) { lines.insert(line(a, b)); }
    // Takes two end points, not a start and a length. The Gnuplot clause works out the difference
    // itself.
    void add(double x1, double y1, double x2, double y2) { lines.insert(line(x1, y1, x2, y2)); }
    void setHeads(bool b) { heads = b; }

    void addPointsTo(CompGeom::Primitives::CPointSet& set) const override;
    void extendExtents(std::optional<CompGeom::Primitives::SBoundingBox>& box) const override;
    bool isEmpty() const override { return lines.empty(); }
    std::unique_ptr<PlotObject> clone() const override;
    void writePlotClause(std::ostream& os, Palette& palette) const override;
    void writeData(std::ostream& os) const override;
    void writeSvg(std::ostream& os, const CompGeom::Primitives::SBoundingBox& data,
                  const CompGeom::Primitives::SBoundingBox& canvas, double sw, Palette& palette) const override;

    CompGeom::Primitives::CLineSet lines;
    // On by default, which suits directions. Switch it off for plain segments, where the order of
    // the ends carries no meaning.
    bool heads = true;
};

// A polygon, or a polyline when not closed. The vertices are set by the plotter's adders.
class Polygon : public PlotObject, public GnuplotInterface, public SVGplotInterface
{
public:
    Polygon(const std::string& strName, uint32_t uColour) : PlotObject(strName, uColour) {}
    // Closing happens when the data is written, so the vertex list should not repeat its first
    // point. A closed square holds four vertices and the Gnuplot back end writes five rows; as an
    // open polyline it writes four.
    void setClosed(bool b) { closed = b; }
    void setMarkers(bool b) { markers = b; }
    void setFilled(bool b) { filled = b; }

    void addPointsTo(CompGeom::Primitives::CPointSet& set) const override;
    void extendExtents(std::optional<CompGeom::Primitives::SBoundingBox>& box) const override;
    bool isEmpty() const override { return vertices.empty(); }
    std::unique_ptr<PlotObject> clone() const override;
    void writePlotClause(std::ostream& os, Palette& palette) const override;
    void writeData(std::ostream& os) const override;
    void writeSvg(std::ostream& os, const CompGeom::Primitives::SBoundingBox& data,
                  const CompGeom::Primitives::SBoundingBox& canvas, double sw, Palette& palette) const override;

    // A list rather than a point set, because the sequence of the vertices is the outline and a
    // path may pass through the same point twice.
    std::list<xy> vertices;
    bool closed = true;
    bool markers = false;
    bool filled = false;
};

// Each circle carries its own radius, whereas Errors applies one size to all its points.
class Circles : public PlotObject, public GnuplotInterface, public SVGplotInterface
{
public:
    class Circle
    {
    public:
        // Both add methods build their circles through this constructor, so a rule about the
        // radius placed here holds for them too. The fields are public and can still be changed
        // directly.
        Circle(const xy& stCentre, double dRadius);
        void setRadius(double dRadius);
        xy centre;
        double radius = 1.0;
    };

    Circles(const std::string& strName, uint32_t uColour) : PlotObject(strName, uColour) {}
    // Constructs the circle in place at the end of the list, so equal circles are kept and the
    // order of adding is the order of the data rows.
    void add(const xy& c, double r) { circles.emplace_back(c, r); }
    void add(double x, double y, double r) { circles.emplace_back(xy(x, y), r); }
    void setFilled(bool b) { filled = b; }

    void addPointsTo(CompGeom::Primitives::CPointSet& set) const override;
    void extendExtents(std::optional<CompGeom::Primitives::SBoundingBox>& box) const override;
    bool isEmpty() const override { return circles.empty(); }
    std::unique_ptr<PlotObject> clone() const override;
    void writePlotClause(std::ostream& os, Palette& palette) const override;
    void writeData(std::ostream& os) const override;
    void writeSvg(std::ostream& os, const CompGeom::Primitives::SBoundingBox& data,
                  const CompGeom::Primitives::SBoundingBox& canvas, double sw, Palette& palette) const override;

    std::list<Circle> circles;
    bool filled = false;
};

// Texts placed at data positions. The name inherited from PlotObject is the title of the whole
// group, not one of the texts drawn.
class Labels : public PlotObject, public GnuplotInterface, public SVGplotInterface
{
public:
    class Label
    {
    public:
        Label(const xy& stPos, const std::string& strText) : position(stPos), text(strText) {}
        void setText(const std::string& strText) { text = strText; }
        xy position;
        std::string text;
    };

    Labels(const std::string& strName, uint32_t uColour) : PlotObject(strName, uColour) {}
    // Appends without comparing, so several labels may share one position.
    void add(const xy& p, const std::string& text) { labels.emplace_back(p, text); }
    void add(double x, double y, const std::string& text) { labels.emplace_back(xy(x, y), text); }

    void addPointsTo(CompGeom::Primitives::CPointSet& set) const override;
    void extendExtents(std::optional<CompGeom::Primitives::SBoundingBox>& box) const override;
    bool isEmpty() const override { return labels.empty(); }
    std::unique_ptr<PlotObject> clone() const override;
    void writePlotClause(std::ostream& os, Palette& palette) const override;
    void writeData(std::ostream& os) const override;
    void writeSvg(std::ostream& os, const CompGeom::Primitives::SBoundingBox& data,
                  const CompGeom::Primitives::SBoundingBox& canvas, double sw, Palette& palette) const override;

    std::list<Label> labels;
};

// Axis-parallel boxes kept as minimum and maximum corners. The Gnuplot back end derives the centre
// and half size from these when plotting.
class Rectangles : public PlotObject, public GnuplotInterface, public SVGplotInterface
{
public:
    Rectangles(const std::string& strName, uint32_t uColour) : PlotObject(strName, uColour) {}
    void add(const CompGeom::Primitives::SBoundingBox& b) { boxes.push_back(b); }
    void add(const xy& a, const xy& b) { boxes.emplace_back(a, b); }
    // The four numbers are two corner points, not a corner with a width and height: (1, 2, 5, 4)
    // is 4 wide and 2 high.
    void add(double x1, double y1, double x2, double y2) { boxes.emplace_back(xy(x1, y1), xy(x2, y2)); }
    void setFilled(bool b) { filled = b; }

    void addPointsTo(CompGeom::Primitives::CPointSet& set) const override;
    void extendExtents(std::optional<CompGeom::Primitives::SBoundingBox>& box) const override;
    bool isEmpty() const override { return boxes.empty(); }
    std::unique_ptr<PlotObject> clone() const override;
    void writePlotClause(std::ostream& os, Palette& palette) const override;
    void writeData(std::ostream& os) const override;
    void writeSvg(std::ostream& os, const CompGeom::Primitives::SBoundingBox& data,
                  const CompGeom::Primitives::SBoundingBox& canvas, double sw, Palette& palette) const override;

    std::list<CompGeom::Primitives::SBoundingBox> boxes;
    bool filled = false;
};

// The collection. Objects are drawn in insertion order, later ones on top; the plotter owns them.
class PlotterBase
{
public:
    explicit PlotterBase(const std::string& strTitle) : title(strTitle) {}
    virtual ~PlotterBase();
    // The objects have a single owner each, so a plotter cannot simply be duplicated. Declaring
    // the copy operations also keeps the compiler from generating moves; use copyObjectsTo to
    // bring objects into another plotter.
    PlotterBase(const PlotterBase&) = delete;
    PlotterBase& operator=(const PlotterBase&) = delete;

    void setTitle(const std::string& strTitle) { title = strTitle; }
    // Takes over ownership, so the caller has to move the pointer in. Gnuplot::write dereferences
    // the entries of the list without a test, so a null pointer must not end up there.
    void addObject(std::unique_ptr<PlotObject> obj);

    // The returned pointer is for filling and adjusting the object afterwards. The plotter remains
    // the owner: the caller must not delete it, nor use it once the object or the plotter is gone.
    Points* addPoints(const std::string& name, uint32_t colour);
    Points* addPoints(const std::string& name, uint32_t colour, const std::list<xy>& points);
    Points* addPoints(const std::string& name, uint32_t colour, const CompGeom::Primitives::CPointSet& points);
    Lines* addLines(const std::string& name, uint32_t colour, bool heads);
    Lines* addLines(const std::string& name, uint32_t colour, const std::list<line>& lines, bool heads);
    Lines* addLines(const std::string& name, uint32_t colour, const CompGeom::Primitives::CLineSet& lines, bool heads);
    // Polylines and polygons share the Polygon class; its closed flag makes the difference. There
    // is no fill argument here, as an open path has no inside.
    Polygon* addPolyline(const std::string& name, uint32_t colour, bool markers);
    Polygon* addPolyline(const std::string& name, uint32_t colour, const std::list<xy>& vertices, bool markers);
    Polygon* addPolygon(const std::string& name, uint32_t colour, bool markers, bool filled);
    Polygon* addPolygon(const std::string& name, uint32_t colour, const std::list<xy>& vertices, bool markers,
                        bool filled);
    Circles* addCircles(const std::string& name, uint32_t colour, bool filled);
    Labels* addLabels(const std::string& name, uint32_t colour);
    Rectangles* addRectangles(const std::string& name, uint32_t colour, bool filled);
    // Mind the argument order: error comes before colour, and filled before circles. Numbers and
    // flags convert into each other silently, so swapped arguments still compile.
    Errors* addErrors(const std::string& name, double error, uint32_t colour, bool filled, bool circles);
    Errors* addErrors(const std::string& name, double error, uint32_t colour, const std::list<xy>& points, bool filled,
                      bool circles);
    Errors* addErrors(const std::string& name, double error, uint32_t colour,
                      const CompGeom::Primitives::CPointSet& points, bool filled, bool circles);
    // The characteristic points of every visible object, as one more object.
    Points* addVertexPoints(const std::string& name, uint32_t colour);
    Errors* addVertexErrors(const std::string& name, double error, uint32_t colour, bool filled, bool circles);

    void collectPoints(CompGeom::Primitives::CPointSet& points) const;
    // The empty box when no visible object has a point.
    CompGeom::Primitives::SBoundingBox getExtents() const;
    bool isEmpty() const;
    // Const, and each object has one owner, so the other plotter has to receive copies rather than
    // the objects themselves. The raw pointer does not pass ownership of that plotter.
    void copyObjectsTo(PlotterBase* other) const;
    void clear();

    // May be empty: the Gnuplot script then has no title command and calls itself "Untitled" in
    // its heading comment.
    std::string title;
    // The order here is the drawing order and also the order in which palette colours are given
    // out. Removing an entry destroys the object and invalidates pointers returned by the add
    // methods.
    std::list<std::unique_ptr<PlotObject>> objects;
    Palette palette;

protected:
    // True when some visible object adds to the extents: otherwise there is nothing to scale.
    bool bHasVisibleExtent() const;
};

// Adds no state but the number format. Writing is const and works on the objects as they stand, so
// one plotter can be written several times while it is still being filled.
class Gnuplot : public PlotterBase
{
public:
    explicit Gnuplot(const std::string& strTitle) : PlotterBase(strTitle) {}

    void write(std::ostream& os) const;
    bool writeFile(const std::string& path) const;
    // Writes the file and opens it in gnuplot; true when the viewer reported success.
    bool show(const std::string& path) const;

    int precision = 15; // decimals of every number; negative keeps the stream's format
};

// Holds the size of the drawing and the line style for the whole picture; the objects themselves
// know nothing of either.
class SVGplot : public PlotterBase
{
public:
    explicit SVGplot(const std::string& strTitle) : PlotterBase(strTitle) {}

    void setImageSize(double dWidth, double dHeight);
    void setLineWidth(double d) { lineWidth = d; }
    void setUnit(const std::string& str) { unit = str; }

    void write(std::ostream& os) const;
    bool writeFile(const std::string& path) const;
    // Writes the file and opens it in the image viewer; true when the viewer reported success.
    bool show(const std::string& path) const;

    double width = 2048.0;
    double height = 2048.0;
    // Measured in the data, not on the drawing, so it has to be scaled before it reaches writeSvg
    // as sw. At 100 drawing units per metre, 0.01 becomes a stroke of 1.
    double lineWidth = 0.01; // in data units (metres)
    std::string unit = "mm";
};

} // namespace Plotter
