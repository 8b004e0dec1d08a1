// The SVG back end: one group per object, scaled so that the data fill the drawing in one
// direction, north up.
#include "Geometry/Plot/Plotter.h"
#include "Tools/CTString.h"
#include "Tools/CommandRunner.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace Plotter
{

using CompGeom::Primitives::SBoundingBox;

namespace
{
// Names, titles and labels are free text: escaped so that the document stays well-formed.
std::string strXml(const std::string& text)
{
    // Each source character is looked at once, so the ampersand that begins an entity is not
    // escaped again. The bytes of a multi-byte UTF-8 character all lie above the ASCII range,
    // match no case and pass through unchanged.
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
    {
        switch (c)
        {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Linear map from data to canvas. SVG's y grows downwards, so y is subtracted from canvas.maxY to
// keep north up. With data 0..10 by 0..5 on a 200 by 100 canvas, the point (2, 1) lands at (40,
// 80). The data box must have width and height, or this divides by zero; SVGplot::write widens a
// flat box beforehand.
xy stCanvas(const xy& p, const SBoundingBox& data, const SBoundingBox& canvas)
{
    return xy(canvas.minX + (p.x - data.minX) * (canvas.maxX - canvas.minX) / (data.maxX - data.minX),
              canvas.maxY - (p.y - data.minY) * (canvas.maxY - canvas.minY) / (data.maxY - data.minY));
}

// Only the x scale is used. It holds for y as well because SVGplot::write gives the canvas the
// proportions of the data.
double dCanvasLength(double d, const SBoundingBox& data, const SBoundingBox& canvas)
{
    return d * (canvas.maxX - canvas.minX) / (data.maxX - data.minX);
}

// Opens an object's group. A stroke width of 0 or less writes no stroke-width attribute.
void vBeginGroup(std::ostream& os, const PlotObject& o, double sw, bool bStroked, bool bFilled, Palette& palette)
{
    // A colour of 0 takes the next one from the palette, so an object with its own colour does not
    // use one up. The top byte is the alpha and the other three are the RGB value: 0x80FF0000 is
    // written as #FF0000 with an opacity of 128/255, about 0.5. A nonzero colour whose top byte is
    // 0 is therefore fully transparent.
    const uint32_t c = o.colour != 0 ? o.colour : palette.nextColour();
    const std::string colour = CTString::format("#%06X", c & 0xFFFFFFu);
    const uint32_t alpha = c >> 24;
    const double opacity = alpha / 255.0;

    os << "    <g ";
    if (sw > 0.0)
        os << "stroke-width=\"" << sw << "\" ";
    if (bStroked)
    {
        os << "stroke=\"" << colour << "\" ";
        if (alpha < 255)
            os << "stroke-opacity=\"" << opacity << "\" ";
    }
    else
    {
        os << "stroke=\"none\" ";
    }
    if (bFilled)
    {
        os << "fill=\"" << colour << "\" ";
        if (alpha < 255)
            os << "fill-opacity=\"" << opacity << "\" ";
    }
    else
    {
        os << "fill=\"none\" ";
    }
    os << ">" << std::endl;
    // The title has to be a child of the group to name this object rather than the drawing.
    if (!o.name.empty())
        os << "      <title>" << strXml(o.name) << "</title>" << std::endl;
}

void vEndGroup(std::ostream& os)
{
    os << "    </g>" << std::endl;
}

void vStartTag(std::ostream& os)
{
    os << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" ";
}
} // namespace

void Points::writeSvg(std::ostream& os, const SBoundingBox& data, const SBoundingBox& canvas, double sw,
                      Palette& palette) const
{
    // Dots are filled discs without an outline, so the line width goes into their radius instead:
    // a dot is four line widths across, or 0.2 canvas units when the width is negative.
    vBeginGroup(os, *this, 0.0, false, true, palette);
    const double r = sw < 0.0 ? 0.1 : 2.0 * sw;
    for (const xy& p : points)
    {
        const xy c = stCanvas(p, data, canvas);
        os << "      <circle cx=\"" << c.x << "\" cy=\"" << c.y << "\" r=\"" << r << "\" />" << std::endl;
    }
    vEndGroup(os);
}

void Errors::writeSvg(std::ostream& os, const SBoundingBox& data, const SBoundingBox& canvas, double sw,
                      Palette& palette) const
{
    vBeginGroup(os, *this, sw, true, filled, palette);
    // The error is in data units and is scaled to the canvas once for all points.
    const double e = dCanvasLength(error, data, canvas);
    for (const xy& p : points)
    {
        const xy c = stCanvas(p, data, canvas);
        // Both marks reach e to each side of the point. A rect is placed by its top left corner,
        // hence the subtraction.
        if (circles)
            os << "      <circle cx=\"" << c.x << "\" cy=\"" << c.y << "\" r=\"" << e << "\" />" << std::endl;
        else
            os << "      <rect x=\"" << c.x - e << "\" y=\"" << c.y - e << "\" width=\"" << 2.0 * e << "\" height=\""
               << 2.0 * e << "\" />" << std::endl;
    }
    vEndGroup(os);
}

void Lines::writeSvg(std::ostream& os, const SBoundingBox& data, const SBoundingBox& canvas, double sw,
                     Palette& palette) const
{
    // Fill is off because SVG would otherwise fill the polyline of an arrow head.
    vBeginGroup(os, *this, sw, true, false, palette);
    for (const line& l : lines)
    {
        const xy p1 = stCanvas(l.stP1, data, canvas);
        const xy p2 = stCanvas(l.stP2, data, canvas);
        if (!heads)
        {
            os << "      <line x1=\"" << p1.x << "\" y1=\"" << p1.y << "\" x2=\"" << p2.x << "\" y2=\"" << p2.y
               << "\" />" << std::endl;
            continue;
        }
        // An open chevron 19h long and 20h wide at the end; the shaft stops short of its tip.
        const double len = std::hypot(p2.x - p1.x, p2.y - p1.y);
        // The angle is taken between canvas points, after y was flipped, so the head follows the
        // line as drawn. A line of no length gives angle 0, and its head points right.
        const double theta = std::atan2(p2.y - p1.y, p2.x - p1.x);
        const xy u(std::cos(theta), std::sin(theta));
        const double h = sw < 0.0 ? 0.0875 : 0.875 * sw;
        const xy s = p1 + u * (len - 2.0 * h);
        const xy b = p1 + u * (len - 20.0 * h);
        const xy t = p1 + u * (len - h);
        // The two offsets are the line's direction turned a quarter turn each way, which puts a
        // and d 10h to either side of the shaft.
        const xy a = b + xy(std::sin(theta), -std::cos(theta)) * (10.0 * h);
        const xy d = b + xy(-std::sin(theta), std::cos(theta)) * (10.0 * h);
        os << "      <line x1=\"" << p1.x << "\" y1=\"" << p1.y << "\" x2=\"" << s.x << "\" y2=\"" << s.y << "\" />";
        os << " <polyline points=\"" << a.x << "," << a.y << " " << t.x << "," << t.y << " " << d.x << "," << d.y
           << "\" />" << std::endl;
    }
    vEndGroup(os);
}

void Polygon::writeSvg(std::ostream& os, const SBoundingBox& data, const SBoundingBox& canvas, double sw,
                       Palette& palette) const
{
    // An open outline is not filled even when asked for: SVG would fill it as if its ends were
    // joined.
    vBeginGroup(os, *this, sw, true, filled && closed, palette);
    os << (closed ? "    <polygon points=\"" : "    <polyline points=\"");
    for (const xy& p : vertices)
    {
        const xy c = stCanvas(p, data, canvas);
        os << c.x << "," << c.y << " ";
    }
    os << "\" />";
    vEndGroup(os);
}

void Circles::writeSvg(std::ostream& os, const SBoundingBox& data, const SBoundingBox& canvas, double sw,
                       Palette& palette) const
{
    vBeginGroup(os, *this, sw, true, filled, palette);
    for (const Circle& ci : circles)
    {
        const xy c = stCanvas(ci.centre, data, canvas);
        os << "      <circle cx=\"" << c.x << "\" cy=\"" << c.y << "\" r=\"" << dCanvasLength(ci.radius, data, canvas)
           << "\" />" << std::endl;
    }
    vEndGroup(os);
}

void Labels::writeSvg(std::ostream& os, const SBoundingBox& data, const SBoundingBox& canvas, double sw,
                      Palette& palette) const
{
    // The glyphs are drawn by their fill, so the object's colour goes there and the stroke is off.
    vBeginGroup(os, *this, sw, false, true, palette);
    for (const Label& l : labels)
    {
        const xy c = stCanvas(l.position, data, canvas);
        os << "      <text x=\"" << c.x << "\" y=\"" << c.y << "\" >" << strXml(l.text) << "</text>" << std::endl;
    }
    vEndGroup(os);
}

void Rectangles::writeSvg(std::ostream& os, const SBoundingBox& data, const SBoundingBox& canvas, double sw,
                          Palette& palette) const
{
    vBeginGroup(os, *this, sw, true, filled, palette);
    for (const SBoundingBox& b : boxes)
    {
        // p is the south-west corner and q the north-east one. On the canvas q has the smaller y,
        // so the rect's top left corner is (p.x, q.y) and its height p.y - q.y.
        const xy p = stCanvas(xy(b.minX, b.minY), data, canvas);
        const xy q = stCanvas(xy(b.maxX, b.maxY), data, canvas);
        os << "      <rect x=\"" << p.x << "\" y=\"" << q.y << "\" width=\"" << q.x - p.x << "\" height=\"" << p.y - q.y
           << "\" />" << std::endl;
    }
    vEndGroup(os);
}

void SVGplot::setImageSize(double dWidth, double dHeight)
{
    // write() divides by both sizes, so neither may be 0. They are upper bounds: write() shrinks
    // one of them to fit the data.
    SV_ASSERT(dWidth > 0.0);
    SV_ASSERT(dHeight > 0.0);
    width = dWidth;
    height = dHeight;
}

void SVGplot::write(std::ostream& os) const
{
    // With nothing to show there is no scale to work out, so a small complete document is written
    // instead.
    if (isEmpty() || !bHasVisibleExtent())
    {
        os << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>" << std::endl;
        vStartTag(os);
        os << "version=\"1.0\" width=\"200\" height=\"200\" >" << std::endl;
        os << "  <g>" << std::endl;
        if (!title.empty())
            os << "    <title>" << strXml(title) << "</title>" << std::endl;
        os << "    <!-- Empty -->" << std::endl;
        os << "    <text x=\"0\" y=\"0\" > Empty </text>" << std::endl;
        os << "  </g>" << std::endl;
        os << "</svg>" << std::endl;
        return;
    }

    SBoundingBox e = getExtents();
    // A point, or a line along one axis, has no scale in that direction: frame it in a square of
    // the other side, or of one metre.
    double ex = e.maxX - e.minX;
    double ey = e.maxY - e.minY;
    if (ex <= 0.0 || ey <= 0.0)
    {
        // A vertical line at x = 5 from y = 0 to 10 has ex 0 and side 10, so its box becomes 0..10
        // in x. ex and ey are then taken again, as the scale below divides by them.
        const double side = std::max(ex, ey) > 0.0 ? std::max(ex, ey) : 1.0;
        if (ex <= 0.0)
        {
            e.minX -= side * 0.5;
            e.maxX += side * 0.5;
        }
        if (ey <= 0.0)
        {
            e.minY -= side * 0.5;
            e.maxY += side * 0.5;
        }
        ex = e.maxX - e.minX;
        ey = e.maxY - e.minY;
    }
    double w = width;
    double h = height;
    // The side with more data per canvas unit keeps its full size and the other shrinks, which
    // makes both scales equal. Data of 10 by 10 on an image of 200 by 100 gives a canvas of 100 by
    // 100.
    if (ex / w > ey / h)
        h = ey * w / ex;
    else
        w = ex * h / ey;
    const SBoundingBox canvas(0.0, 0.0, w, h);

    os << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>" << std::endl;
    vStartTag(os);
    // Only the outer size carries the unit; the viewBox repeats the bare numbers, so coordinates
    // inside are counted in that unit.
    os << "version=\"1.0\" "
       << "width=\"" << w << unit << "\" "
       << "height=\"" << h << unit << "\" "
       << "viewBox=\"0.0 0.0 " << w << " " << h << "\" >" << std::endl;
    os << "  <g>" << std::endl;
    if (!title.empty())
        os << "    <title>" << strXml(title) << "</title>" << std::endl;

    // lineWidth is in data units. A negative one stays negative here, and the dots and arrow heads
    // then take their fixed sizes.
    const double sw = w * lineWidth / ex;
    // The colours are drawn from a copy, so writing the same plot again gives the same colours.
    Palette pal = palette;
    for (const auto& o : objects)
    {
        // Objects that cannot write SVG are passed over. A hidden object takes no palette colour,
        // so hiding one can change the automatic colours of those after it. Later objects are
        // painted over earlier ones.
        const auto* s = dynamic_cast<const SVGplotInterface*>(o.get());
        if (o->visible && s)
            s->writeSvg(os, e, canvas, sw, pal);
    }
    os << "  </g>" << std::endl;
    os << "</svg>" << std::endl;
}

bool SVGplot::writeFile(const std::string& path) const
{
    std::ofstream f(path, std::ios::out | std::ios::trunc);
    // The result tells whether the file could be opened; what it held before is replaced.
    if (!f.is_open())
        return false;
    write(f);
    return true;
}

bool SVGplot::show(const std::string& path) const
{
    // writeFile has closed the file by the time it returns, so the viewer finds the whole document
    // on disk.
    if (!writeFile(path))
        return false;
    return commandRunner().iRun({"eog", "-nc", path}) == 0;
}

} // namespace Plotter
