/*
 * Builds small plots in memory and compares the gnuplot script or SVG text they produce with text
 * worked out by hand. Objects are added through the interface both plotters share, so one helper
 * can fill either kind, and the two string helpers capture what write() puts out. The checks go
 * from colours and the palette, through the object list with its extents, to the two output
 * formats and finally the start of a viewer. The last two groups also write real files, one to be
 * parsed by an external XML tool and the other handed to a recording command runner in place of a
 * real viewer.
 */
#include "Geometry/Plot/Plotter.h"
#include "Tools/CommandRunner.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace PlotterTestFile {

using namespace Plotter;
using CompGeom::Primitives::SBoundingBox;

namespace
{
std::string strGnuplot(const Gnuplot& g)
{
    std::ostringstream os;
    g.write(os);
    return os.str();
}

std::string strSvg(const SVGplot& s)
{
    std::ostringstream os;
    s.write(os);
    return os.str();
}

// Fills a plotter with one object of every kind, including text that needs escaping in XML.
void vFillScene(PlotterBase& p)
{
    // The add functions return a pointer to an object that the plotter holds in its own list, so
    // the caller may go on filling it but must not delete it.
    Points* pts = p.addPoints("points", 0xFFFF0000u);
    pts->add(0.0, 0.0);
    pts->add(10.0, 5.0);
    // Colour 0 is not drawn as transparent black: it asks for the next palette colour at writing
    // time.
    p.addLines("arrows", 0, std::list<line>{line(0, 0, 4, 4), line(4, 4, 8, 1)}, true);
    p.addLines("plain", 0x80102030u, std::list<line>{line(1, 1, 2, 3)}, false);
    p.addPolygon("ring", 0, std::list<xy>{xy(0, 0), xy(1, 0), xy(1, 1)}, true, true);
    p.addPolyline("track", 0, std::list<xy>{xy(2, 2), xy(3, 2.5)}, false);
    Circles* c = p.addCircles("circles", 0, true);
    c->add(xy(5, 2), 1.5);
    Labels* l = p.addLabels("labels <&>", 0);
    l->add(3, 3, "A & B < C");
    Rectangles* r = p.addRectangles("boxes", 0, false);
    r->add(xy(6, 4), xy(7, 3));
    p.addErrors("squares", 0.25, 0, std::list<xy>{xy(9, 1)}, false, false);
    p.addErrors("rings", 0.25, 0, std::list<xy>{xy(9, 2)}, true, true);
}
} // namespace

// Colours are packed as alpha, red, green, blue from the top byte down. Channels are cut off, not
// rounded: 0.999 * 255 = 254.7 gives FE, and 0.5 * 255 = 127.5 gives 7F. Input outside 0 to 1 is
// clamped first, so 2.0 becomes FF and -1.0 becomes 00.
TEST(PlotterColours, RgbaTruncatesAndClamps)
{
    EXPECT_EQ(rgba(1.0, 0.0, 0.0, 1.0), 0xFFFF0000u);
    EXPECT_EQ(rgba(0.999, 0.0, 0.0, 1.0), 0xFFFE0000u);
    EXPECT_EQ(rgba(2.0, -1.0, 0.5, 0.0), 0x00FF007Fu);
}

TEST(PlotterColours, HueWrapsIntoTheUnitInterval)
{
    // Only the fraction of the hue counts, also below zero: 1.25 - 1 and -0.75 + 1 both end at
    // 0.25.
    EXPECT_EQ(hsv(1.25, 1, 1, 1), hsv(0.25, 1, 1, 1));
    EXPECT_EQ(hsv(-0.75, 1, 1, 1), hsv(0.25, 1, 1, 1));
    EXPECT_EQ(hsv(0.5, 0.0, 0.5, 1.0), rgba(0.5, 0.5, 0.5, 1.0)); // no saturation: grey
}

TEST(PlotterColours, DefaultPaletteCyclesThroughEighteenColours)
{
    Palette p;
    ASSERT_EQ(p.colours.size(), 18u);
    std::vector<uint32_t> got;
    for (int i = 0; i < 19; ++i)
        got.push_back(p.nextColour());
    EXPECT_EQ(got[0], 0xFF0001FFu);
    EXPECT_EQ(got[2], 0xFFFF0000u);
    // Entries 9 and 10 pin the order of the list: 9 is a paler, darker tone, while 10 is back at
    // full saturation and value.
    EXPECT_EQ(got[9], hsv(0.666, 0.9, 0.7, 1.0));
    EXPECT_EQ(got[10], hsv(0.333, 1.0, 1.0, 1.0));
    // The nineteenth request wraps round to the first entry.
    EXPECT_EQ(got[18], got[0]);

    Palette none;
    // With no colours there is nothing to take a remainder by, so the palette falls back to opaque
    // black and leaves its counter at 0.
    none.colours.clear();
    EXPECT_EQ(none.nextColour(), 0xFF000000u);
    EXPECT_EQ(none.next, 0u);
}

// Points live in a set, so the same position given through either add overload is stored once. A
// segment and its reverse stay separate because direction matters as soon as arrow heads are
// drawn.
TEST(PlotterModel, SetsKeepOnePointButBothDirectionsOfASegment)
{
    Gnuplot g("t");
    Points* p = g.addPoints("p", 0);
    p->add(1, 2);
    p->add(xy(1, 2));
    EXPECT_EQ(p->points.size(), 1u);
    Lines* l = g.addLines("l", 0, true);
    l->add(xy(0, 0), xy(1, 1));
    l->add(1, 1, 0, 0);
    EXPECT_EQ(l->lines.size(), 2u);
}

TEST(PlotterModel, ExtentsCoverErrorsCirclesAndRectangleCorners)
{
    struct Case
    {
        const char* what;
        // Taking the base class lets a case add whichever kind of object it needs.
        std::function<void(PlotterBase&)> fill;
        SBoundingBox expected;
    };
    const Case cases[] = {
        {"errors", [](PlotterBase& p) { p.addErrors("e", 0.5, 0, std::list<xy>{xy(1, 1)}, false, false); },
         SBoundingBox(0.5, 0.5, 1.5, 1.5)},
        {"circle", [](PlotterBase& p) { p.addCircles("c", 0, false)->add(0, 0, 2); }, SBoundingBox(-2, -2, 2, 2)},
        {"rectangle from any two corners", [](PlotterBase& p) { p.addRectangles("r", 0, false)->add(3, 1, 1, 4); },
         SBoundingBox(1, 1, 3, 4)},
        {"label position only", [](PlotterBase& p) { p.addLabels("l", 0)->add(7, 8, "long text"); },
         SBoundingBox(7, 8, 7, 8)},
    };
    for (const Case& c : cases)
    {
        // A new plotter for each case, since extents cover all visible objects and would otherwise
        // grow from case to case.
        Gnuplot g("t");
        c.fill(g);
        EXPECT_EQ(g.getExtents(), c.expected) << c.what;
    }

    Gnuplot g("t");
    g.addRectangles("r", 0, false)->add(0, 0, 2, 1);
    // Vertex points are gathered from the objects already present, so the rectangle has to be
    // added first. Its two stored corners, (0, 0) and (2, 1), must come out as all four.
    g.addVertexPoints("v", 0);
    const CompGeom::Primitives::CPointSet expected{xy(0, 0), xy(2, 0), xy(2, 1), xy(0, 1)};
    EXPECT_EQ(dynamic_cast<Points*>(g.objects.back().get())->points, expected);
}

TEST(PlotterModel, EmptyAndInvisibleObjects)
{
    Gnuplot g("t");
    EXPECT_TRUE(g.isEmpty());
    EXPECT_EQ(g.getExtents(), SBoundingBox());
    g.addPoints("empty", 0);
    // An object without any points does not end the empty state; the plotter looks at content, not
    // at the length of its list.
    EXPECT_TRUE(g.isEmpty());

    Points* hidden = g.addPoints("hidden", 0, std::list<xy>{xy(5, 5)});
    hidden->visible = false;
    EXPECT_FALSE(g.isEmpty()); // counts although switched off
    EXPECT_EQ(g.getExtents(), SBoundingBox());
    CompGeom::Primitives::CPointSet pts;
    g.collectPoints(pts);
    EXPECT_TRUE(pts.empty());
    // With the only point hidden nothing is gathered, yet the new object still joins the list.
    // That makes it the third one counted in the copy below.
    EXPECT_TRUE(g.addVertexPoints("v", 0)->points.empty());

    SVGplot copy("c");
    g.copyObjectsTo(&copy);
    ASSERT_EQ(copy.objects.size(), 3u);
    auto* cloned = dynamic_cast<Points*>(std::next(copy.objects.begin())->get());
    ASSERT_NE(cloned, nullptr);
    // Copying switches the clone on again, which is why the copy has extents at (5, 5) while the
    // source has none.
    EXPECT_TRUE(cloned->visible);
    EXPECT_EQ(cloned->name, "hidden");
    EXPECT_EQ(copy.getExtents(), SBoundingBox(5, 5, 5, 5));

    g.copyObjectsTo(&g); // into itself: each object once more, no endless copying
    EXPECT_EQ(g.objects.size(), 6u);
}

// Each statement runs in a child process that must abort, so the plotters here stay unchanged. The
// second argument is a pattern matched against the child's error output, so renaming a parameter
// or rewording a condition in the plotter means changing it here too.
TEST(PlotterModelDeathTest, PreconditionsAreProgrammingErrors)
{
    Gnuplot g("t");
    EXPECT_DEATH(g.addObject(nullptr), "obj != nullptr");
    EXPECT_DEATH(g.copyObjectsTo(nullptr), "other != nullptr");
    EXPECT_DEATH(g.addErrors("e", 0.0, 0, false, false), "error > 0.0");
    EXPECT_DEATH(g.addCircles("c", 0, false)->add(0, 0, 0.0), "dRadius > 0.0");
    SVGplot s("s");
    EXPECT_DEATH(s.setImageSize(0.0, 10.0), "dWidth > 0.0");
    EXPECT_DEATH(s.setImageSize(10.0, -1.0), "dHeight > 0.0");
}

// Compares the whole script. An empty name becomes "Untitled" in the heading and leaves out the
// "set title" line, and with no extents to work from, the ranges are fixed at -1 to 1 around a
// single label.
TEST(PlotterGnuplot, EmptyPlotterGivesTheFixedScript)
{
    Gnuplot g("");
    EXPECT_EQ(strGnuplot(g), "#\n"
                             "# Plot for \"Untitled\".\n"
                             "#\n"
                             "set format x '%6.3f'\n"
                             "set format y '%6.3f'\n"
                             "set style data lines\n"
                             "unset label\n"
                             "set autoscale\n"
                             "set size square\n"
                             "set xrange [ -1 : 1 ]\n"
                             "set yrange [ -1 : 1 ]\n"
                             "plot '-' title '' with labels\n"
                             "# Empty.\n"
                             "0, 0, \"Empty\"\n"
                             "e\n"
                             "# End of plot.\n"
                             "\n");
}

// The margin is a share of the extent, so a single point gets none and both ends of each range are
// equal. The colour shows gnuplot's reversed alpha, where 00 is opaque: FFFF0000 is written as
// 00FF0000.
TEST(PlotterGnuplot, OnePointHasZeroExtent)
{
    Gnuplot g("one");
    g.addPoints("p", 0xFFFF0000u)->add(1, 1);
    EXPECT_EQ(strGnuplot(g), "#\n"
                             "# Plot for \"one\".\n"
                             "#\n"
                             "set title \"one\"\n"
                             "set format x '%6.3f'\n"
                             "set format y '%6.3f'\n"
                             "set style data lines\n"
                             "unset label\n"
                             "set autoscale\n"
                             "set size square\n"
                             "set xrange [ 1.000000000000000 : 1.000000000000000 ]\n"
                             "set yrange [ 1.000000000000000 : 1.000000000000000 ]\n"
                             "plot '-' title 'p' with points lt rgb '#00FF0000' pt 6\n"
                             "# p\n"
                             "1.000000000000000, 1.000000000000000\n"
                             "e\n"
                             "# End of plot.\n"
                             "\n");
}

TEST(PlotterGnuplot, RangesAreASquareFivePercentLargerThanTheExtents)
{
    Gnuplot g("");
    g.precision = 2;
    g.addPoints("", 0, std::list<xy>{xy(0, 0), xy(10, 4)});
    const std::string text = strGnuplot(g);
    // The longer side sets both ranges: 10 * 1.05 = 10.5, so 5.25 each way from the centre (5, 2).
    // That gives -0.25 to 10.25 in x and -3.25 to 7.25 in y.
    EXPECT_NE(text.find("set xrange [ -0.25 : 10.25 ]\nset yrange [ -3.25 : 7.25 ]\n"), std::string::npos) << text;
}

TEST(PlotterGnuplot, ClausesFollowTheObjectsInOrder)
{
    Gnuplot g("");
    g.precision = 1;
    g.addLines("", 0x88000000u, std::list<line>{line(0, 0, 2, 0)}, false);
    Points* hidden = g.addPoints("hidden", 0, std::list<xy>{xy(50, 50)});
    // The hidden object must leave no clause, no data and no effect on the ranges. It also uses up
    // no palette colour: "tri" comes after it, also with colour 0, and still gets the first entry.
    hidden->visible = false;
    g.addPolygon("tri", 0, std::list<xy>{xy(0, 0), xy(1, 0), xy(1, 1)}, true, false);
    g.addErrors("sq", 0.5, 0xFF00FF00u, std::list<xy>{xy(2, 1)}, false, false);
    g.addErrors("ci", 0.5, 0xFF00FF00u, std::list<xy>{xy(2, 1)}, false, true);
    g.addRectangles("box", 0xFF000000u, false)->add(0, 0, 1, 2);
    g.addCircles("c", 0xFF000000u, false)->add(0, 0, 0.5);
    g.addLabels("l", 0xFF000000u)->add(1, 1, "here");

    const std::string text = strGnuplot(g);
    // Vectors need an offset, so the start is subtracted from the end. Boxes need a centre and
    // half sizes: corners (0, 0) and (1, 2) give centre (0.5, 1) and halves 0.5 and 1. Alpha 88
    // turns into FF - 88 = 77.
    const std::string plot =
        "plot '-' using 1:2:($3-$1):($4-$2) title '' with vectors lt rgb '#77000000' lw 1 nohead, \\\n"
        "     '-' title 'tri' with linespoints pt 6 lt rgb '#000001FF' lw 1, \\\n"
        "     '-' using 1:2:(0.5):(0.5)  title 'sq' with boxxyerrorbars lt rgb '#0000FF00', \\\n"
        "     '-' using 1:2:(0.5) title 'ci' with circles lt rgb '#0000FF00', \\\n"
        "     '-' using (($1+$3)*0.5):(($2+$4)*0.5):(($3-$1)*0.5):(($4-$2)*0.5) title 'box' with boxxyerrorbars"
        " lt rgb '#00000000', \\\n"
        "     '-' title 'c' with circles lt rgb '#00000000', \\\n"
        "     '-' title 'l' with labels lt rgb '#00000000'\n";
    EXPECT_NE(text.find(plot), std::string::npos) << text;
    // gnuplot reads inline data in the order of the '-' clauses, each block closed by "e", so a
    // block out of place would be drawn in another object's style. The closed polygon repeats its
    // first point at the end.
    const std::string data = "0.0, 0.0, 2.0, 0.0\ne\n"
                             "# tri\n0.0, 0.0\n1.0, 0.0\n1.0, 1.0\n0.0, 0.0\ne\n"
                             "# sq\n2.0, 1.0\ne\n"
                             "# ci\n2.0, 1.0\ne\n"
                             "# box\n0.0, 0.0, 1.0, 2.0\ne\n"
                             "# c\n0.0, 0.0, 0.5\ne\n"
                             "# l\n1.0, 1.0, \"here\"\ne\n"
                             "# End of plot.\n\n";
    EXPECT_NE(text.find(data), std::string::npos) << text;
    EXPECT_EQ(text.find("hidden"), std::string::npos);
    // Writing again hands out the same palette colours.
    EXPECT_EQ(strGnuplot(g), text);
}

TEST(PlotterSvg, EmptyPlotterGivesTheFixedDocument)
{
    SVGplot s("nothing");
    EXPECT_EQ(strSvg(s), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                         "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                         "version=\"1.0\" width=\"200\" height=\"200\" >\n"
                         "  <g>\n"
                         "    <title>nothing</title>\n"
                         "    <!-- Empty -->\n"
                         "    <text x=\"0\" y=\"0\" > Empty </text>\n"
                         "  </g>\n"
                         "</svg>\n");
}

// Extents of 10 by 5 on the default width of 2048 give a scale of 204.8 and a height of 1024. SVG
// counts y downwards, so y is flipped: (0, 0) lands at (0, 1024) and (10, 5) at (2048, 0). Alpha
// 80 is 128 / 255 = 0.501961.
TEST(PlotterSvg, DrawingKeepsTheAspectRatioNorthUp)
{
    SVGplot s("");
    s.addRectangles("", 0xFFFF0000u, false)->add(0, 0, 10, 5);
    s.addPoints("", 0x80000000u)->add(10, 5);
    s.addPolyline("", 0xFF000000u, std::list<xy>{xy(0, 0), xy(10, 5)}, false);
    const std::string text = strSvg(s);
    EXPECT_NE(text.find("version=\"1.0\" width=\"2048mm\" height=\"1024mm\" viewBox=\"0.0 0.0 2048 1024\" >\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("    <g stroke-width=\"2.048\" stroke=\"#FF0000\" fill=\"none\" >\n"
                        "      <rect x=\"0\" y=\"0\" width=\"2048\" height=\"1024\" />\n"
                        "    </g>\n"),
              std::string::npos)
        << text;
    // Points: no stroke width, half-transparent fill, radius twice the stroke width; (10, 5) is the
    // top right corner of the drawing.
    EXPECT_NE(text.find("    <g stroke=\"none\" fill=\"#000000\" fill-opacity=\"0.501961\" >\n"
                        "      <circle cx=\"2048\" cy=\"0\" r=\"4.096\" />\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("    <polyline points=\"0,1024 2048,0 \" />    </g>\n"), std::string::npos) << text;
}

TEST(PlotterSvg, ArrowHeadSitsAtTheEndOfTheSegment)
{
    SVGplot s("");
    s.setImageSize(100, 100);
    s.setLineWidth(0.1); // sw = 100 * 0.1 / 10 = 1, h = 0.875
    s.addLines("", 0xFF000000u, std::list<line>{line(0, 0, 10, 0)}, true);
    // Stretches the extents to 10 by 10, which fills the 100 by 100 canvas at scale 10; the level
    // segment alone has no height.
    s.addPoints("", 0xFF000000u)->add(0, 10);
    const std::string text = strSvg(s);
    // Canvas: from (0, 100) to (100, 100), pointing right.
    EXPECT_NE(text.find("<line x1=\"0\" y1=\"100\" x2=\"98.25\" y2=\"100\" /> "
                        "<polyline points=\"82.5,91.25 99.125,100 82.5,108.75\" />\n"),
              std::string::npos)
        << text;
}

TEST(PlotterSvg, PaletteColoursAreStableAcrossWrites)
{
    SVGplot s("");
    s.addPolygon("", 0, std::list<xy>{xy(0, 0), xy(1, 0), xy(1, 1)}, false, true);
    const std::string text = strSvg(s);
    EXPECT_NE(text.find("stroke=\"#0001FF\" fill=\"#0001FF\" >"), std::string::npos) << text;
    EXPECT_NE(text.find("<polygon points=\"0,2048 2048,2048 2048,0 \" />"), std::string::npos) << text;
    // The palette starts over with each write; if it carried on, the second text would show the
    // second colour.
    EXPECT_EQ(strSvg(s), text);
}

TEST(PlotterSvg, SceneOfEveryKindIsWellFormedXml)
{
    SVGplot s("scene \"one\" & <two>");
    vFillScene(s);
    s.addPoints("lone", 0)->add(20, 5); // widen, so nothing sits on the border only
    const std::string path = TestEnv::root() + "/scene.svg";
    ASSERT_TRUE(s.writeFile(path));
    EXPECT_NE(TestEnv::readFile(path).find("<text x="), std::string::npos);
    ProcessCommandRunner run;
    // Really runs xmllint, which must be installed; status 0 means the file parsed, so the markup
    // characters in the title and labels were escaped.
    EXPECT_EQ(run.iRun({"xmllint", "--noout", path}), 0) << TestEnv::readFile(path);

    // Degenerate extents (a single point, a vertical segment) still give a document with a scale.
    for (const std::list<line>& ls : {std::list<line>{line(3, 3, 3, 3)}, std::list<line>{line(3, 0, 3, 9)}})
    {
        SVGplot d("");
        // Arrow heads are on because a head needs the direction of its segment, and the one from
        // (3, 3) to (3, 3) has no length to divide by.
        d.addLines("", 0, ls, true);
        const std::string text = strSvg(d);
        EXPECT_EQ(text.find("nan"), std::string::npos) << text;
        EXPECT_EQ(text.find("inf"), std::string::npos) << text;
    }
}

TEST(PlotterShow, ViewersGetThePathAsOneArgument)
{
    RecordingCommandRunner rec;
    // From here on show() hands its command to the recorder, so no viewer opens.
    setCommandRunner(&rec);
    // A shell would split this path at the spaces and act on the $( ) and the semicolon. The
    // recorded calls must hold it unchanged as one argument.
    const std::string path = TestEnv::root() + "/odd name $(touch x); rm.txt";

    Gnuplot g("g");
    vFillScene(g);
    EXPECT_TRUE(g.show(path));
    EXPECT_NE(TestEnv::readFile(path).find("# End of plot."), std::string::npos);
    SVGplot s("s");
    vFillScene(s);
    EXPECT_TRUE(s.show(path));
    ASSERT_EQ(rec.m_calls.size(), 2u);
    EXPECT_EQ(rec.m_calls[0], (std::vector<std::string>{"gnuplot", "-p", path}));
    EXPECT_EQ(rec.m_calls[1], (std::vector<std::string>{"eog", "-nc", path}));

    rec.m_iStatus = 1;
    // The file is written and the viewer called, but its non-zero status makes show() fail. This
    // is the third recorded call; the two unopenable paths below add none.
    EXPECT_FALSE(g.show(path));
    // A file that cannot be opened runs nothing.
    EXPECT_FALSE(s.show(TestEnv::root() + "/no/such/folder/x.svg"));
    EXPECT_FALSE(g.writeFile(TestEnv::root() + "/no/such/folder/x.gp"));
    EXPECT_EQ(rec.m_calls.size(), 3u);
    // The recorder is a local object, so it has to be unregistered before it goes out of scope.
    setCommandRunner(nullptr);
}

}  // namespace PlotterTestFile
