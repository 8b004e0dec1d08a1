// The Gnuplot back end: a script that carries its data inline ('-' blocks ended by "e").
#include "Geometry/Plot/Plotter.h"
#include "Tools/CTString.h"
#include "Tools/CommandRunner.h"

#include <algorithm>
#include <fstream>
#include <iomanip>

namespace Plotter
{

namespace
{
// Gnuplot reads the top byte as transparency, the inverse of our alpha.
void vWriteColour(std::ostream& os, uint32_t colour, Palette& palette)
{
    // Tested before the alpha byte is inverted, since 0 has its special meaning only in our own
    // format. Objects with a colour of their own do not use up a palette entry.
    if (colour == 0)
        colour = palette.nextColour();
    // The XOR flips only the top byte. Opaque red 0xFFFF0000 becomes #00FF0000, and at alpha 0x80
    // it becomes #7FFF0000.
    os << CTString::format(" lt rgb '#%08X'", colour ^ 0xFF000000u);
}

void vWriteTitle(std::ostream& os, const std::string& name)
{
    os << " title '" << name << "'";
}

void vWriteDataName(std::ostream& os, const std::string& name)
{
    // Gnuplot skips lines starting with # inside inline data, so the name helps a reader of the
    // script without counting as a row.
    if (!name.empty())
        os << "# " << name << std::endl;
}
} // namespace

void Points::writePlotClause(std::ostream& os, Palette& palette) const
{
    os << "'-'";
    vWriteTitle(os, name);
    os << " with points";
    vWriteColour(os, colour, palette);
    os << " pt 6";
}

void Points::writeData(std::ostream& os) const
{
    vWriteDataName(os, name);
    for (const xy& p : points)
        os << p.x << ", " << p.y << std::endl;
}

void Errors::writePlotClause(std::ostream& os, Palette& palette) const
{
    os << "'-'";
    // The parentheses make the size a constant expression; a bare number would be taken as a
    // column. Circles need one radius, boxes a half width and a half height.
    if (circles)
        os << " using 1:2:(" << error << ")";
    else
        os << " using 1:2:(" << error << "):(" << error << ") ";
    vWriteTitle(os, name);
    os << (circles ? " with circles" : " with boxxyerrorbars");
    vWriteColour(os, colour, palette);
}

void Errors::writeData(std::ostream& os) const
{
    vWriteDataName(os, name);
    for (const xy& p : points)
        os << p.x << ", " << p.y << std::endl;
}

void Lines::writePlotClause(std::ostream& os, Palette& palette) const
{
    // The vectors style wants a start and a displacement, while the rows hold both ends. The row
    // 1, 2, 4, 6 is drawn from (1, 2) by (3, 4).
    os << "'-' using 1:2:($3-$1):($4-$2)";
    vWriteTitle(os, name);
    os << " with vectors";
    vWriteColour(os, colour, palette);
    os << " lw 1" << (heads ? " head filled" : " nohead");
}

void Lines::writeData(std::ostream& os) const
{
    vWriteDataName(os, name);
    for (const line& l : lines)
        os << l.stP1.x << ", " << l.stP1.y << ", " << l.stP2.x << ", " << l.stP2.y << std::endl;
}

void Polygon::writePlotClause(std::ostream& os, Palette& palette) const
{
    os << "'-'";
    vWriteTitle(os, name);
    os << (markers ? " with linespoints pt 6" : " with lines");
    vWriteColour(os, colour, palette);
    os << " lw 1";
}

void Polygon::writeData(std::ostream& os) const
{
    vWriteDataName(os, name);
    for (const xy& p : vertices)
        os << p.x << ", " << p.y << std::endl;
    // Gnuplot draws a polyline: close the ring by hand.
    if (closed && !vertices.empty())
        os << vertices.front().x << ", " << vertices.front().y << std::endl;
}

void Circles::writePlotClause(std::ostream& os, Palette& palette) const
{
    // No using part is needed: the rows already hold x, y and radius in the order this style
    // reads.
    os << "'-'";
    vWriteTitle(os, name);
    os << " with circles";
    vWriteColour(os, colour, palette);
}

void Circles::writeData(std::ostream& os) const
{
    vWriteDataName(os, name);
    for (const Circle& c : circles)
        os << c.centre.x << ", " << c.centre.y << ", " << c.radius << std::endl;
}

void Labels::writePlotClause(std::ostream& os, Palette& palette) const
{
    os << "'-'";
    vWriteTitle(os, name);
    os << " with labels";
    vWriteColour(os, colour, palette);
}

void Labels::writeData(std::ostream& os) const
{
    vWriteDataName(os, name);
    for (const Label& l : labels)
        os << l.position.x << ", " << l.position.y << ", \"" << l.text << "\"" << std::endl;
}

void Rectangles::writePlotClause(std::ostream& os, Palette& palette) const
{
    // Turns two corners into the centre and half sizes that the box style wants. The row 1, 2, 5,
    // 4 gives centre (3, 3), half width 2 and half height 1. The column order in writeData must
    // stay minX, minY, maxX, maxY.
    os << "'-' using (($1+$3)*0.5):(($2+$4)*0.5):(($3-$1)*0.5):(($4-$2)*0.5)";
    vWriteTitle(os, name);
    os << " with boxxyerrorbars";
    vWriteColour(os, colour, palette);
}

void Rectangles::writeData(std::ostream& os) const
{
    vWriteDataName(os, name);
    for (const CompGeom::Primitives::SBoundingBox& b : boxes)
        os << b.minX << ", " << b.minY << ", " << b.maxX << ", " << b.maxY << std::endl;
}

void Gnuplot::write(std::ostream& os) const
{
    // A copy, so that writing twice hands out the same colours.
    Palette pal = palette;
    // Fixed notation with 15 decimals writes 0.1 as 0.100000000000000. The setting applies to the
    // ranges, sizes and data alike, and stays on the caller's stream afterwards.
    if (precision >= 0)
        os << std::fixed << std::setprecision(precision);

    os << "#" << std::endl;
    os << "# Plot for \"" << (title.empty() ? std::string("Untitled") : title) << "\"." << std::endl;
    os << "#" << std::endl;
    if (!title.empty())
        os << "set title \"" << title << "\"" << std::endl;
    os << "set format x '%6.3f'" << std::endl;
    os << "set format y '%6.3f'" << std::endl;
    os << "set style data lines" << std::endl;
    os << "unset label" << std::endl;
    os << "set autoscale" << std::endl;
    // Works together with the equally long x and y ranges set below: one metre then has the same
    // length on both axes and shapes keep their proportions.
    os << "set size square" << std::endl;

    // Objects that are all switched off leave no extent to frame: drawn like an empty plot.
    if (!isEmpty() && bHasVisibleExtent())
    {
        const CompGeom::Primitives::SBoundingBox e = getExtents();
        // Half of the longer side plus 5 percent, used for both axes. Extents of 0 to 10 by 0 to 4
        // give half = 5.25 around (5, 2): x runs from -0.25 to 10.25 and y from -3.25 to 7.25.
        const double half = 0.525 * std::max(e.maxX - e.minX, e.maxY - e.minY);
        const double cx = (e.minX + e.maxX) * 0.5;
        const double cy = (e.minY + e.maxY) * 0.5;
        os << "set xrange [ " << cx - half << " : " << cx + half << " ]" << std::endl;
        os << "set yrange [ " << cy - half << " : " << cy + half << " ]" << std::endl;

        os << "plot ";
        bool bFirst = true;
        for (const auto& o : objects)
        {
            // Null for an object without the Gnuplot interface. The same test has to stand in the
            // data loop below, or clauses and blocks no longer pair up.
            const auto* g = dynamic_cast<const GnuplotInterface*>(o.get());
            if (!o->visible || !g)
                continue;
            // All clauses form one plot command, so the line break between them needs a backslash.
            // The flag is cleared only after the skip, so a hidden first object leaves no leading
            // comma.
            if (!bFirst)
                os << ", \\" << std::endl << "     ";
            bFirst = false;
            g->writePlotClause(os, pal);
        }
        // Ends the plot command. Gnuplot starts reading inline data on the next line, so nothing
        // may come between here and the first block.
        os << std::endl;

        for (const auto& o : objects)
        {
            const auto* g = dynamic_cast<const GnuplotInterface*>(o.get());
            if (!o->visible || !g)
                continue;
            g->writeData(os);
            // Written for an object without rows as well, because its clause still expects a
            // block.
            os << "e" << std::endl;
        }
    }
    else
    {
        os << "set xrange [ -1 : 1 ]" << std::endl;
        os << "set yrange [ -1 : 1 ]" << std::endl;
        // A single label stands in for the objects, so the script still has something to plot. Its
        // data row has the same form as those of Labels::writeData.
        os << "plot '-' title '' with labels" << std::endl;
        os << "# Empty." << std::endl;
        os << "0, 0, \"Empty\"" << std::endl;
        os << "e" << std::endl;
    }
    os << "# End of plot." << std::endl;
    os << std::endl;
}

bool Gnuplot::writeFile(const std::string& path) const
{
    // Replaces an existing file of that name. The stream closes the file when it goes out of
    // scope, so show can hand the path to the viewer once this method has returned.
    std::ofstream f(path, std::ios::out | std::ios::trunc);
    if (!f.is_open())
        return false;
    write(f);
    return true;
}

bool Gnuplot::show(const std::string& path) const
{
    // Without a freshly written file the viewer is not started, as it might otherwise show an
    // older plot under the same path.
    if (!writeFile(path))
        return false;
    // The path is one argument, never part of a shell line.
    return commandRunner().iRun({"gnuplot", "-p", path}) == 0;
}

} // namespace Plotter
