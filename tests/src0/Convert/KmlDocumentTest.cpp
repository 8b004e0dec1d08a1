// The KML report document as written: the layout a reader of the file sees (checked byte for byte
// against a hand-written document), the placemark, name and style each kind of object gets, texts
// that hold markup, and documents that xmllint accepts.
#include "PythonOracle.h"
#include "TestEnv.h"

#include "AgData/CAgPoint.h"
#include "AgData/CGuideCircle.h"
#include "AgData/CGuideline.h"
#include "AgData/CPolygon.h"
#include "AgData/CPolygonBoundary.h"
#include "AgData/CPolyline.h"
#include "AgData/CPolylineRecord.h"
#include "AgData/CRegion.h"
#include "Convert/KmlStreamWriter.h"
#include "Convert/VaxmorKML.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace KmlDocumentTestFile {

namespace
{

using VaxmorKML::KMLMaker;

// Working zone 33 north, where 12.5 E 48.25 N lies.
class KmlDocument : public ::testing::Test
{
public:
    // The zone and hemisphere are static members of CPosition, shared by the whole process, so
    // they are set again before each test. The positions built below carry NOZONE and NOQUADRANT
    // and bring no zone of their own.
    void SetUp() override
    {
        CPosition::iUTMZONE = 33;
        CPosition::iUTMHEMISPHERE = CDefine::NORTH;
    }

    // Takes latitude first, but the coordinate triple holds x before y, so longitude goes in
    // first. Swapping the two would still compile and give a different place.
    static CPosition latLon(double lat, double lon)
    {
        return CPosition(CDefine::LATLONG, xyz(lon, lat, 0.0), timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT);
    }
    // The point of the zone whose latitude and longitude print as the given numbers: the zone's
    // projection does not return a projected point to its exact degrees.
    static CPosition exactly(double lat, double lon)
    {
        // The plain geographic point is the first guess. Its projected easting and northing are
        // then corrected until converting them back gives the wanted degrees.
        CPosition p = latLon(lat, lon);
        // Newton's method with a fixed eight rounds and no test for convergence. Once the
        // remaining error is zero, the correction is zero too and further rounds leave the point
        // where it is.
        for (int i = 0; i < 8; ++i)
        {
            // What is still missing, in degrees, between the wanted numbers and those the current
            // point gives back.
            const double dLat = lat - p.dGetLat();
            const double dLon = lon - p.dGetLong();
            const CPosition east = utm(p.dGetEasting() + 1.0, p.dGetNorthing());
            const CPosition north = utm(p.dGetEasting(), p.dGetNorthing() + 1.0);
            // Two by two Jacobian of (lat, lon) over (easting, northing), one metre steps.
            const double a = east.dGetLat() - p.dGetLat(), b = north.dGetLat() - p.dGetLat();
            const double c = east.dGetLong() - p.dGetLong(), d = north.dGetLong() - p.dGetLong();
            // Near this point one metre north is about 9e-6 degrees of latitude and one metre east
            // about 1.35e-5 degrees of longitude, while a and d are small. The determinant is then
            // about -1.2e-10: tiny, but not zero, so the division below holds.
            const double det = a * d - b * c;
            // Cramer's rule for the step in metres. With a and d taken as 0, a missing 9e-6
            // degrees of latitude gives -c * dLat / det, about one metre north, and no step east.
            p = utm(p.dGetEasting() + (d * dLat - b * dLon) / det, p.dGetNorthing() + (a * dLon - c * dLat) / det);
        }
        return p;
    }
    static CPosition utm(double east, double north)
    {
        return CPosition(CDefine::UTM, xyz(east, north, 0.0), timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT);
    }

    // EXPECT_TRUE is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns a string. After a failed write the test goes on with whatever text was
    // produced.
    static std::string text(const KMLMaker& maker, bool compact = false)
    {
        std::ostringstream out;
        EXPECT_TRUE(VaxmorKML::bWriteKml(maker, out, compact));
        return out.str();
    }

    // xmllint's verdict on the text, and the texts of the elements of that name in document order.
    static std::vector<std::string> parsed(const std::string& kml, const std::string& element)
    {
        // The same path is used by each call, so a later document replaces the earlier one.
        const std::string path = TestEnv::root() + "/doc.kml";
        // The stream is a temporary that is destroyed at the end of this statement. That flushes
        // and closes the file before the script opens it.
        std::ofstream(path) << kml;
        // check=True makes the script fail when xmllint rejects the document, which then shows in
        // bOk(). Node types 3 and 4 are plain text and CDATA, so both ways of writing a text are
        // joined into one. Printing the repr keeps one output line per element, even for an empty
        // text or one that holds line ends.
        const PythonOracle::SResult r =
            PythonOracle::runScript("import subprocess, sys, xml.dom.minidom as m\n"
                                    "subprocess.run(['xmllint', '--noout', sys.argv[1]], check=True)\n"
                                    "for e in m.parse(sys.argv[1]).getElementsByTagName(sys.argv[2]):\n"
                                    "    print(repr(''.join(n.data for n in e.childNodes if n.nodeType in (3, 4))))\n",
                                    {path, element});
        EXPECT_TRUE(r.bOk()) << kml;
        std::vector<std::string> out;
        for (const std::string& line : r.lines())
            out.push_back(line);
        return out;
    }

    // The search goes on one character after the last hit, so overlapping hits count too: "aa" is
    // found twice in "aaa".
    static std::size_t count(const std::string& text, const std::string& what)
    {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
};

TEST_F(KmlDocument, AFolderWithABoundaryIsWrittenExactlyAsTheHandWrittenDocument)
{
    KMLMaker maker;
    maker.vOpenFolder("Boundaries");
    CPolygonBoundary boundary(0, 0);
    // The comparison is byte for byte, so the position must print as 12.5 and 48.25 without stray
    // digits; latLon() alone would not ensure that.
    boundary.vAddElement(exactly(48.25, 12.5));
    maker.vAddGeoData(&boundary, nullptr, nullptr, nullptr);
    maker.vCloseFolder();
    const std::string expected = TestEnv::readFile(TestEnv::strBesideSource(__FILE__, "data/boundary_folder.kml"));
    // Stops here if the hand-written document yields no text, rather than comparing against
    // nothing.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(text(maker), expected);

    // Compact: the declaration line, everything up to the tuple's line end, the closing tags.
    const std::string compact = text(maker, true);
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // rfind with start position 0 can match only at the very beginning, so this is a test for a
    // prefix. It has to hold before the head is cut off below.
    ASSERT_EQ(compact.rfind(head, 0), 0U);
    const std::string rest = compact.substr(head.size());
    // The one line end left is the one that closes the coordinate tuple; compact output drops the
    // line ends between tags.
    EXPECT_EQ(count(rest, "\n"), 1U) << rest;
    EXPECT_NE(rest.find("<coordinates>12.5,48.25,1\n</coordinates>"), std::string::npos) << rest;
    // The six characters compared are the length of the closing tag, so nothing may follow it, not
    // even a line end.
    EXPECT_EQ(rest.substr(rest.size() - 6), "</kml>");
    // The expected strings carry single quotes because parsed() returns the Python repr of each
    // text.
    EXPECT_EQ(parsed(compact, "name"), std::vector<std::string>({"'Boundaries'", "'boundary'"}));
}

TEST_F(KmlDocument, AnEmptyDocumentHasItsTagsOnLinesOfTheirOwnOrOnOneLine)
{
    KMLMaker maker;
    EXPECT_EQ(text(maker), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml>\n  <Document>\n  </Document>\n</kml>\n");
    EXPECT_EQ(text(maker, true), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml><Document></Document></kml>");
    // The prefix stops before the end of the kml tag, so this check does not depend on the layout
    // strGetKml chooses after it.
    EXPECT_EQ(VaxmorKML::strGetKml(maker).rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml", 0), 0U);
}

// Texts with markup characters go into CDATA sections that a reader turns back into the same text,
// whatever the text itself holds.
TEST_F(KmlDocument, TextsWithMarkupReadBackUnchanged)
{
    // The sequence "]]>" ends a CDATA section, so names holding it cannot simply be wrapped in
    // one. The list has it in the middle, doubled, and after an opening marker, and also has an
    // opening marker alone and an empty name.
    const std::vector<std::string> names = {"North field",   "O'Brien & Sons", "a < b > c \"q\"", "x]]>y",
                                            "<![CDATA[open", "]]>]]>",         "<![CDATA[a]]>b",  ""};
    KMLMaker maker;
    for (const std::string& name : names)
    {
        // Closing the folder at once makes the folders siblings, so the name elements come out in
        // the order of the list and can be compared by index.
        maker.vOpenFolder(name);
        maker.vCloseFolder();
    }
    const std::string kml = text(maker);
    // A name without markup characters is written plainly, with no CDATA section around it.
    EXPECT_NE(kml.find("<name>North field</name>"), std::string::npos);
    EXPECT_NE(kml.find("<name><![CDATA[O'Brien & Sons]]></name>"), std::string::npos);
    EXPECT_NE(kml.find("<name/>"), std::string::npos) << "an empty name";
    const std::vector<std::string> read = parsed(kml, "name");
    // Must stop the test on a mismatch, because the loop below indexes both lists with the same
    // counter.
    ASSERT_EQ(read.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        // Python also makes the expected repr, since its choice of quotes depends on the text:
        // O'Brien & Sons is printed in double quotes, North field in single ones.
        const PythonOracle::SResult r = PythonOracle::runScript("import sys\nprint(repr(sys.argv[1]))\n", {names[i]});
        EXPECT_EQ(read[i], r.lines().at(0)) << names[i];
    }
}

TEST_F(KmlDocument, EachKindGetsItsPlacemarkNameAndStyle)
{
    // This maker is not used by the cases in the loop; it serves the description and exception
    // checks at the end.
    KMLMaker maker;
    CGuideline line(0, 0);
    line.vSetBoomWidth(10.0);
    line.vAddElement(utm(400000, 5345000));
    line.vAddElement(utm(400100, 5345000));
    CPolyline polyline(0, 0);
    polyline.vAddElement(utm(400000, 5345000));
    CPolygon outer(0, 0);
    outer.vSetSide(CPolygon::I_SIDE_EXTERIOR);
    outer.vAddElement(utm(400000, 5345000));
    CPolygon inner(0, 0);
    inner.vSetSide(CPolygon::I_SIDE_INTERIOR);
    inner.vAddElement(utm(400000, 5345000));
    CAgPoint point(0, 0);
    point.vSetPosition(utm(400000, 5345000));
    // The attribute is what the point's placemark is named after; the name passed in its case
    // below must not appear.
    point.vSetAttribute("Rock");

    // A null name leaves the choice to the maker: the guideline then gets an empty name, the
    // polyline and polygon a fixed word.
    struct SCase
    {
        const CGeoData* data;
        const char* name;
        std::vector<std::string> expected;
    };
    // KML colours are written alpha, blue, green, red. So ff00ffff is opaque yellow for the
    // guideline, 400000ff is red at a quarter opacity for the polyline, and the polygon's side
    // decides between ffff0000, blue, and ff00ff00, green.
    const SCase cases[] = {
        {&line,
         nullptr,
         {"<name/>", "<color>ff00ffff</color>", "<width>4</width>", "<LineString>", "<extrude>1</extrude>",
          "<tessellate>1</tessellate>", "<altitudeMode>clampToGround</altitudeMode>"}},
        {&line, "AB 1", {"<name>AB 1</name>"}},
        {&polyline, nullptr, {"<name>polyline</name>", "<width>1</width>", "<color>400000ff</color>"}},
        {&outer,
         nullptr,
         {"<name>polygon</name>", "<color>ffff0000</color>", "<color>ff000000</color>", "<fill>0</fill>"}},
        {&inner, "Hole", {"<name>Hole</name>", "<color>ff00ff00</color>", "<fill>0</fill>"}},
        {&point, "ignored", {"<name>Rock</name>", "<Point>", ",0\n"}},
    };
    for (const SCase& c : cases)
    {
        // A fresh maker for each case, so that a piece cannot be found in the placemark of an
        // earlier object.
        KMLMaker one;
        one.vAddGeoData(c.data, c.name, nullptr, nullptr);
        const std::string kml = text(one);
        // The pieces are looked up one by one, so their order in the document is not checked here.
        for (const std::string& piece : c.expected)
            EXPECT_NE(kml.find(piece), std::string::npos) << piece << "\n" << kml;
        if (c.data == &point)
        {
            EXPECT_EQ(kml.find("<Style>"), std::string::npos) << "points carry no style";
        }
        // The returned names are not needed; the call is made for the xmllint check inside
        // parsed().
        parsed(kml, "name");
    }

    // Descriptions are written where given; nulls and unknown kinds throw and add nothing.
    maker.vAddGeoData(&polyline, "P", "Notes & more", nullptr);
    EXPECT_NE(text(maker).find("<description><![CDATA[Notes & more]]></description>"), std::string::npos);
    CRegion region(0, 0);
    EXPECT_THROW(maker.vAddGeoData(&region, nullptr, nullptr, nullptr), VaxmorKML::UnhandledDataType);
    EXPECT_THROW(maker.vAddGeoData(nullptr, nullptr, nullptr, nullptr), VaxmorKML::UnhandledDataType);
    // The one placemark is the polyline added above, so neither of the throwing calls left a
    // partial one behind.
    EXPECT_EQ(count(text(maker), "<Placemark>"), 1U);
}

TEST_F(KmlDocument, CirclesAndAppliedPassesBecomeOutlines)
{
    CGuideCircle circle(0, 0);
    circle.vSetCircle(xy(400000, 5345000), 100.0);
    CPolylineRecord single(0, 0);
    single.m_fWidth = 10.0F;
    // With a single position there is no stretch to outline, and this record must not produce a
    // placemark.
    single.vAddElement(utm(400000, 5345000));
    CPolylineRecord pass(0, 0);
    pass.m_fWidth = 10.0F;
    pass.vAddElement(utm(400000, 5345000));
    // The second position lies 100 m north of the first, which with the width of 10 m gives a
    // strip of 1000 square metres.
    pass.vAddElement(utm(400000, 5345100));

    KMLMaker maker;
    maker.vAddGeoData(&circle, nullptr, nullptr, nullptr);
    maker.vAddGeoData(&single, nullptr, nullptr, nullptr);
    maker.vAddGeoData(&pass, nullptr, nullptr, nullptr);
    const std::string kml = text(maker);
    EXPECT_EQ(count(kml, "<Placemark>"), 2U) << "one position is no pass";
    // The texts come back as Python reprs, in which a line end is the two characters backslash and
    // n; that pair is what gets counted below. Each count is one more than the number of tuples:
    // 360 + 1 for the circle and 5 + 1 for the pass.
    const std::vector<std::string> coordinates = parsed(kml, "coordinates");
    ASSERT_EQ(coordinates.size(), 2U);
    // Circle: one tuple per degree, the first not repeated; pass: a closed ring of five tuples.
    EXPECT_EQ(count(coordinates[0], "\\n"), 361U) << coordinates[0];
    EXPECT_EQ(count(coordinates[1], "\\n"), 6U) << coordinates[1];
    EXPECT_NE(kml.find("<altitudeMode>relativeToGround</altitudeMode>"), std::string::npos);
    EXPECT_NE(kml.find("<name>applied</name>"), std::string::npos);

    // The ring around the pass, checked as a polygon: 10 m by 100 m.
    const std::string path = TestEnv::root() + "/pass.kml";
    std::ofstream(path) << kml;
    // Heights are dropped and the geometry is moved to EPSG:32633, which is UTM zone 33 north, so
    // the area is in square metres. Geometries other than polygons print nothing, so the single
    // expected line also shows that the circle is not written as a polygon.
    const PythonOracle::SResult r = PythonOracle::runScript(
        "import sys\nfrom osgeo import ogr, osr\n"
        "ds = ogr.Open(sys.argv[1])\nlayer = ds.GetLayer(0)\n"
        "utm = osr.SpatialReference(); utm.ImportFromEPSG(32633)\n"
        "for f in layer:\n"
        "    g = f.GetGeometryRef()\n"
        "    if g.GetGeometryName() == 'POLYGON':\n"
        "        g = g.Clone(); g.FlattenTo2D(); g.TransformTo(utm); print(round(g.GetArea()))\n",
        {path});
    ASSERT_TRUE(r.bOk());
    EXPECT_EQ(r.lines(), std::vector<std::string>({"1000"})) << coordinates[1];
}

TEST_F(KmlDocument, FoldersNestAndFeaturesGoToTheInnermostOpenOne)
{
    KMLMaker maker;
    maker.vOpenFolder("Outer");
    maker.vOpenFolder("Inner");
    // The call takes latitude first, while KML writes longitude first: 48.25 and 12.5 become
    // "12.5,48.25,0".
    maker.vAddPointPlacemark(48.25, 12.5, "Here", "<b>x</b>");
    maker.vCloseFolder();
    // Inner is closed by now, so this placemark belongs to Outer.
    maker.vAddPointPlacemark(48.0, 12.0, "There", "");
    maker.vCloseFolder();
    const std::string kml = text(maker);
    // The leading spaces are part of the check: two per level, so Outer starts at four, inside kml
    // and Document, and Inner at six.
    EXPECT_NE(kml.find("    <Folder>\n      <name>Outer</name>\n      <Folder>\n        <name>Inner</name>\n"
                       "        <Placemark>\n          <name>Here</name>"),
              std::string::npos)
        << kml;
    EXPECT_NE(kml.find("<text><![CDATA[<b>x</b>]]></text>"), std::string::npos);
    EXPECT_NE(kml.find("<bgColor>ffffffbb</bgColor>"), std::string::npos);
    EXPECT_NE(kml.find("<textColor>ffcc00ff</textColor>"), std::string::npos);
    EXPECT_NE(kml.find("12.5,48.25,0\n"), std::string::npos);
    EXPECT_EQ(parsed(kml, "name"), std::vector<std::string>({"'Outer'", "'Inner'", "'Here'", "'There'"}));

    // Closing the document itself leaves nowhere to add to: a mistake of the caller.
    maker.vCloseFolder();
    CPolyline polyline(0, 0);
    // EXPECT_DEATH runs the statement in a child process, so this maker survives unchanged and the
    // next line starts from the same empty stack. The second argument is a regular expression
    // matched against the error output.
    EXPECT_DEATH(maker.vAddGeoData(&polyline, nullptr, nullptr, nullptr), "m_folderStack.empty");
    EXPECT_DEATH(maker.vCloseFolder(), "m_folderStack.empty");
}

} // namespace

}  // namespace KmlDocumentTestFile
