// The boundary and guideline shapefile sets as GDAL reads them: ring orientation, areas in
// hectares, guide circles as closed lines, guideline names cut to the field on a character boundary,
// and the carried sets of applied passes.
#include "PythonOracle.h"
#include "TestEnv.h"

#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideCircle.h"
#include "AgData/CGuideline.h"
#include "AgData/CPolygon.h"
#include "AgData/CPolylineRecord.h"
#include "Convert/CGeoDataExporter.h"

#include <gtest/gtest.h>

namespace ShapeExportersTestFile {

namespace
{

using VaxmorShape::GeoData::CGeoDataExporter;

// The tests write a set of shapefiles under a common path prefix and read them back through GDAL's
// Python bindings. The suffix after the prefix tells the kinds of set apart.
class ShapeExporters : public ::testing::Test
{
public:
    // The positions below name no zone, so it is set here in the shared static members. It must
    // stay in step with EPSG:32633 in the scripts, or the metres read back would not match those
    // put in.
    void SetUp() override
    {
        CPosition::iUTMZONE = 33;
        CPosition::iUTMHEMISPHERE = CDefine::NORTH;
    }

    static CPosition utm(double east, double north)
    {
        return CPosition(CDefine::UTM, xyz(east, north, 0.0), timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT);
    }

    // Corners are listed once, in the order they are to be stored, and the ring is closed here;
    // four corners read back as five vertices. The caller owns the result and moves it into a set.
    static std::unique_ptr<CPolygon> ring(int side, const std::vector<xy>& points)
    {
        auto polygon = std::make_unique<CPolygon>(0, 0);
        polygon->vSetSide(side);
        for (const xy& p : points)
            polygon->vAddElement(utm(p.x, p.y));
        polygon->vClose();
        return polygon;
    }

    // Per feature: the fields, the vertex count, the orientation of the ring in zone 33 metres
    // (cw/ccw) and its first and last vertex there, rounded to centimetres.
    static std::vector<std::string> read(const std::string& shp)
    {
        // The first line lists the fields as name:type(width.precision), then comes one line per
        // feature. The sum is the shoelace formula, positive for counter-clockwise. For a line of
        // two points its two terms cancel to exactly 0, so such a line is reported as cw whatever
        // its direction.
        const PythonOracle::SResult r = PythonOracle::runScript(
            "import sys\nfrom osgeo import ogr, osr\nogr.UseExceptions()\n"
            "ds = ogr.Open(sys.argv[1])\nlayer = ds.GetLayer(0)\nd = layer.GetLayerDefn()\n"
            "utm = osr.SpatialReference(); utm.ImportFromEPSG(32633)\n"
            "utm.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)\n"
            "print(' '.join('%s:%s(%d.%d)' % (d.GetFieldDefn(i).GetName(), d.GetFieldDefn(i).GetTypeName(),"
            " d.GetFieldDefn(i).GetWidth(), d.GetFieldDefn(i).GetPrecision()) for i in range(d.GetFieldCount())))\n"
            "for f in layer:\n"
            "    fields = ' '.join('%s' % f.GetField(i) for i in range(d.GetFieldCount()))\n"
            "    g = f.GetGeometryRef()\n"
            "    if g is None:\n"
            "        print(fields, 'NULL'); continue\n"
            "    whole = g.Clone(); whole.TransformTo(utm); g = whole\n"
            "    if g.GetGeometryName().startswith('POLYGON'): g = whole.GetGeometryRef(0)\n"
            "    pts = [g.GetPoint_2D(i) for i in range(g.GetPointCount())]\n"
            "    s = sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(pts, pts[1:] + pts[:1]))\n"
            "    print(fields, len(pts), 'ccw' if s > 0 else 'cw', '%.2f,%.2f' % pts[0], '%.2f,%.2f' % pts[-1])\n",
            {shp}, PythonOracle::SOptions{"", true});
        EXPECT_TRUE(r.bOk()) << r.text;
        return r.lines();
    }

    std::string base = TestEnv::root() + "/report";
};

TEST_F(ShapeExporters, BoundaryRingsRunClockwiseOutsideAndCounterClockwiseInside)
{
    CGeoObjectSet field(0, 0);
    // Outer 100 m x 123.45678 m stored counter-clockwise; hole stored clockwise.
    field.vAppendElement(
        ring(CPolygon::I_SIDE_EXTERIOR,
             {{500000, 5000000}, {500100, 5000000}, {500100, 5000123.45678}, {500000, 5000123.45678}}));
    field.vAppendElement(
        ring(CPolygon::I_SIDE_INTERIOR, {{500010, 5000010}, {500010, 5000020}, {500020, 5000020}, {500020, 5000010}}));
    // This ring is already stored clockwise, unlike the outer ring above, so both starting orders
    // are covered for exteriors.
    CGeoObjectSet offset(0, 0);
    offset.vAppendElement(
        ring(CPolygon::I_SIDE_EXTERIOR, {{500005, 5000005}, {500005, 5000050}, {500050, 5000050}, {500050, 5000005}}));
    {
        // The exporter lives only in this block and is destroyed before the files are opened for
        // reading. Both calls go to the same exporter, and their rings end up in one shapefile.
        CGeoDataExporter exporter(base);
        EXPECT_TRUE(exporter.bExportBoundedRegion(field));
        EXPECT_TRUE(exporter.bExportBoundedRegion(offset));
    }
    // The areas are in hectares with two decimals: 100 x 123.45678 m is 1.2346 ha and reads 1.23,
    // the hole of 10 x 10 m is 0.01, and 45 x 45 m is 0.2025 ha and reads 0.2. The hole is a
    // feature of its own with OuterRing 0, and turning a ring round keeps its starting vertex.
    EXPECT_EQ(read(base + "_boundedregion.shp"),
              std::vector<std::string>({"OuterRing:Integer(1.0) Area_ha:Real(15.2)",
                                        "1 1.23 5 cw 500000.00,5000000.00 500000.00,5000000.00",
                                        "0 0.01 5 ccw 500010.00,5000010.00 500010.00,5000010.00",
                                        "1 0.2 5 cw 500005.00,5000005.00 500005.00,5000005.00"}));
    // The length of the projection text is compared, not its wording.
    EXPECT_EQ(TestEnv::readFile(base + "_boundedregion.prj").size(), 350U);
}

TEST_F(ShapeExporters, GuidelinesAndCirclesWithTheirNames)
{
    CGeoObjectSet lines(0, 0);
    // Against a field of 50 bytes: one name too long, one that fits exactly, one whose two-byte
    // character would occupy bytes 50 and 51, and an empty one.
    const std::vector<std::string> names = {std::string(60, 'L'), std::string(50, 'E'),
                                            std::string(49, 'u') + "\xc3\xa9" + "x", ""};
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        auto line = std::make_unique<CGuideline>(0, 0);
        line->vSetBoomWidth(10.0);
        line->vSetName(names[i].c_str());
        // The last one has no positions: its row still gets a record of its own.
        if (i + 1 < names.size())
        {
            // The lines lie 10 m apart in northing, so their positions tell them apart when read
            // back.
            line->vAddElement(utm(500000, 5000000 + 10.0 * static_cast<double>(i)));
            line->vAddElement(utm(500100, 5000000 + 10.0 * static_cast<double>(i)));
        }
        lines.vAppendElement(std::move(line));
    }
    CGeoObjectSet circles(0, 0);
    auto circle = std::make_unique<CGuideCircle>(0, 0);
    circle->vSetCircle(xy(500000, 5000000), 100.0);
    circles.vAppendElement(std::move(circle));
    {
        CGeoDataExporter exporter(base);
        EXPECT_TRUE(exporter.bExportGuidelines(&lines, &circles));
    }
    const std::vector<std::string> got = read(base + "_guidelines.shp");
    // One line of field definitions, four guidelines and one circle. The guidelines come first,
    // then the circle.
    ASSERT_EQ(got.size(), 6U);
    EXPECT_EQ(got[0], "Name:String(50.0)");
    // The cw has no meaning for a line of two points; it is what read() prints when the sum is 0.
    EXPECT_EQ(got[1], std::string(50, 'L') + " 2 cw 500000.00,5000000.00 500100.00,5000000.00");
    // The space right after the fiftieth letter shows that a name of exactly the field's width is
    // kept whole.
    EXPECT_EQ(got[2].substr(0, 51), std::string(50, 'E') + " ");
    EXPECT_EQ(got[3].substr(0, 50), std::string(49, 'u') + " ") << "no half character";
    EXPECT_EQ(got[4], "None NULL") << "an empty text reads as no value";
    // 370 steps of 0.017 rad from due east, then the first point again.
    EXPECT_EQ(got[5], "None 371 ccw 500100.00,5000000.00 500100.00,5000000.00");
}

TEST_F(ShapeExporters, Utf8TextsAreCutOnACharacterBoundary)
{
    using VaxmorShape::GeoData::strCutUtf8;
    // The maximum counts bytes, not characters.
    struct SCase
    {
        std::string text;
        std::size_t max;
        std::string expected;
    };
    // "ab" plus a two-byte character is 4 bytes long: a limit of 3 would split the character, so
    // it is dropped whole, while a limit of 4 keeps it. A character longer than the limit leaves
    // an empty text. The literal before "b" is split because b is a hex digit and would otherwise
    // be read as part of the escape.
    const SCase cases[] = {
        {"abc", 5, "abc"},
        {"abcdef", 3, "abc"},
        {"ab\xc3\xa9", 3, "ab"},
        {"ab\xc3\xa9", 4, "ab\xc3\xa9"},
        {"a\xe2\x82\xac"
         "b",
         3, "a"},
        {"\xf0\x9f\x8c\xbe", 2, ""},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(strCutUtf8(c.text, c.max), c.expected) << c.text;
}

} // namespace

namespace
{

// The carried sets of applied passes: the swath outline, the centre line and a cross mark at each
// position after the first, measured by the position's date and time.
TEST_F(ShapeExporters, AppliedPassesAsOutlineCentreLineAndCrossMarks)
{
    CPolylineRecord pass(0, 0);
    pass.m_fWidth = 12.0F;
    for (int i = 0; i < 3; ++i)
    {
        // Three positions 50 m apart make a pass of 100 m due north, with altitudes 100, 101 and
        // 102 and times one second apart, so each position can be recognised in the output.
        CPosition p = utm(500000, 5000000 + 50.0 * i);
        p.vSetAltitude(100.0F + static_cast<float>(i));
        p.vSetTime(timeval{1718182800 + i, 0}); // 2024-06-12 09:00:0i UTC
        pass.vAddElement(p);
    }
    CGuideline line(0, 0);
    line.vSetBoomWidth(10.0);
    {
        CGeoDataExporter exporter(base);
        // The answer must be false for the pass as well as for the guideline.
        EXPECT_FALSE(exporter.bExportObject(&pass));
        EXPECT_FALSE(exporter.bExportObject(&line));
        exporter.vExportRecordLines(pass);
    }
    // The measure is taken from the first vertex before the geometry is transformed; for the
    // polygon a plain 0 is printed instead. Size means area for the region and length for the
    // other two, in metres of zone 33.
    const PythonOracle::SResult r = PythonOracle::runScript(
        "import sys\nfrom osgeo import ogr, osr\nogr.UseExceptions()\n"
        "utm = osr.SpatialReference(); utm.ImportFromEPSG(32633)\n"
        "utm.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)\n"
        "for name in ('_region', '_lines', '_hash'):\n"
        "    ds = ogr.Open(sys.argv[1] + name + '.shp'); layer = ds.GetLayer(0)\n"
        "    for f in layer:\n"
        "        g = f.GetGeometryRef(); m = g.GetM(0) if g.GetGeometryType() != ogr.wkbPolygonM else 0\n"
        "        h = g.Clone(); h.TransformTo(utm)\n"
        "        size = h.GetArea() if 'region' in name else h.Length()\n"
        "        print(name, '%.0f' % size, '%.3f' % m, ' '.join('%.2f' % f.GetField(i) for i in "
        "range(f.GetFieldCount())))\n",
        {base}, PythonOracle::SOptions{"", true});
    ASSERT_TRUE(r.bOk()) << r.text;
    const std::vector<std::string> lines = r.lines();
    // One outline, one centre line and two cross marks, since the first of the three positions
    // gets none.
    ASSERT_EQ(lines.size(), 4U) << r.text;
    EXPECT_EQ(lines[0], "_region 1200 0.000 12.00") << "12 m by 100 m";
    EXPECT_EQ(lines[1], "_lines 100 0.000 12.00");
    // The measure reads as year, day of the year, hour, minute and second: 24 164 09 00 01, with
    // 12 June being day 164 of the leap year 2024. The mark is as long as the pass is wide, 12 m.
    EXPECT_EQ(lines[2].substr(0, 30), "_hash 12 24164090001.000 45.15") << lines[2];
    EXPECT_EQ(lines[3].substr(0, 30), "_hash 12 24164090002.000 45.15") << lines[3];
    // Easting 500000 is the central meridian of zone 33, hence longitude 15.00; the elevation is
    // 100 + 2.
    EXPECT_EQ(lines[3].substr(30), " 15.00 102.00") << "longitude and elevation of the third position";
}

} // namespace

}  // namespace ShapeExportersTestFile
