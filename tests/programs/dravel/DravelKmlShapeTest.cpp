// The KML file and the shapefile sets of a recorded job, written by the report program run as a
// process and read back by xmllint and GDAL: their folders and layers, fields, projection, the
// applied area they cover, and the statuses of runs that cannot write them.
#include "DravelRunFixture.h"
#include "PythonOracle.h"

#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideCircle.h"
#include "AgData/CGuideline.h"
#include "AgData/CPolygon.h"
#include "Define/CKeyword.h"
#include "Jobs/DataController.h"
#include "Model/FieldModelBoundaries.h"
#include "Model/FieldModelCoverage.h"
#include "Model/FieldModelGuidance.h"

#include <cmath>

namespace DravelKmlShapeTestFile {

namespace
{

using namespace JobTest;
using namespace DravelTest;

// Adds boundaries and guidance lines to a job recorded in the field model, saves them into the job
// folder, runs the report program on that folder and has Python scripts print what independent
// readers find in its output. The printed lines are then compared with values worked out from the
// shapes drawn here. Shapes are given as eastings and northings in metres, so their areas and
// lengths can be checked by hand. The job must be recorded and saved before the program starts,
// because the program sees only the files. The last test needs no recording and works on an empty
// job folder.
CPosition utm(double east, double north)
{
    return CPosition(CDefine::UTM, xyz(east, north, 0.0), timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT);
}

// Builds a closed rectangle whose south-west corner is (e, n), w metres wide and h metres high.
// The side marks it as an outer ring or a hole.
std::unique_ptr<CPolygon> ring(unsigned id, int side, double e, double n, double w, double h)
{
    auto p = std::make_unique<CPolygon>(0, 0);
    p->vSetID(id);
    p->vSetSide(side);
    // The corners run counter-clockwise for outer rings and holes alike; the ring is closed by
    // vClose, not by repeating the first corner.
    for (const xy& q : {xy(0, 0), xy(w, 0), xy(w, h), xy(0, h)})
        p->vAddElement(utm(e + q.x, n + q.y));
    p->vClose();
    return p;
}

class DravelKmlShape : public DravelRun
{
public:
    // The recorded job, plus a field boundary with a hole, a virtual boundary inside it, an AB line
    // and a guide circle of radius 100 m, saved into the job folder as the console saves them.
    void vRecordFullJob()
    {
        vRecordFieldJob();
        // A failed ASSERT in the recording returns only from that function, so without this check
        // the shapes would be placed around a position that may not exist.
        if (HasFatalFailure())
            return;
        FieldApplicationModel::Model& m = FieldApplicationModel::model();
        // The last applied position is the anchor for all shapes, which keeps them near the driven
        // area and in its coordinates.
        const xy at = m.coveragePart().appliedRegions().lastPosition();
        auto field = std::make_unique<CGeoObjectSet>(0, 0);
        field->vSetFileType(CKeyword::I_FT_BND);
        // 800 m by 800 m is 640000 m2, or 64 ha.
        field->vAppendElement(ring(1, CPolygon::I_SIDE_EXTERIOR, at.x - 400, at.y - 400, 800, 800));
        // The hole spans 300 to 350 m east and north of the anchor, inside the outer ring's 400 m,
        // and covers 2500 m2, or 0.25 ha.
        field->vAppendElement(ring(2, CPolygon::I_SIDE_INTERIOR, at.x + 300, at.y + 300, 50, 50));
        auto offset = std::make_unique<CGeoObjectSet>(0, 0);
        offset->vSetFileType(CKeyword::I_FT_BND);
        // The virtual boundary lies 10 m inside the field on each side: 780 m by 780 m is 608400
        // m2, or 60.84 ha.
        offset->vAppendElement(ring(1, CPolygon::I_SIDE_EXTERIOR, at.x - 390, at.y - 390, 780, 780));
        // Both sets are handed over in one call, and the local pointers must not be used after it.
        m.boundariesPart().switchBoundedRegionData(std::move(field), std::move(offset));

        auto lines = std::make_unique<CGeoObjectSet>(0, 0);
        lines->vSetFileType(CKeyword::I_FT_GLN);
        auto line = std::make_unique<CGuideline>(0, 0);
        line->vSetID(1);
        line->vSetBoomWidth(15.0);
        // The name has a letter outside ASCII and characters that XML must escape; the tests
        // expect it back unchanged from the KML file and from the shapefile's field.
        line->vSetName("AB Süd & <Nord>");
        line->vAddElement(utm(at.x, at.y));
        line->vAddElement(utm(at.x, at.y + 300));
        lines->vAppendElement(std::move(line));
        m.guidancePart().switchGuidelineData(std::move(lines), false);
        auto circles = std::make_unique<CGeoObjectSet>(0, 0);
        circles->vSetFileType(CKeyword::I_FT_GLN);
        auto circle = std::make_unique<CGuideCircle>(0, 0);
        circle->vSetID(1);
        circle->vSetName("Pivot 1");
        // The centre is 200 m east of the anchor. The start point is 100 m east of the centre and
        // the end point 100 m north of it, so both lie on the circle; points off it would
        // contradict the radius.
        circle->vSetCircle(at.x + 200, at.y, 100.0);
        const CPosition start = utm(at.x + 300, at.y);
        const CPosition end = utm(at.x + 200, at.y + 100);
        circle->vAddCollectedPoint(&start, false);
        circle->vAddCollectedPoint(&end, true);
        circles->vAppendElement(std::move(circle));
        m.guidancePart().switchGuideCircleData(std::move(circles), false);

        // The report program is a separate process and cannot see this model, so whatever it is to
        // report must be on disk first.
        DataController files;
        ASSERT_TRUE(files.saveGuidelineFile(job() + "/guidelines.gln"));
        ASSERT_TRUE(files.saveGuideCircleFile(job() + "/guidecircles.gln"));
        ASSERT_TRUE(files.saveBoundaryFiles(job() + "/boundaries.bnd", job() + "/virtualboundary.bnd"));
    }

    static PythonOracle::SResult python(const std::string& script, const std::vector<std::string>& args)
    {
        // A script that fails is reported with its output, but the test goes on. EXPECT is needed
        // here because ASSERT works only in functions that return nothing.
        const PythonOracle::SResult r = PythonOracle::runScript(script, args, PythonOracle::SOptions{"", true});
        EXPECT_TRUE(r.bOk()) << r.text;
        return r;
    }
};

TEST_F(DravelKmlShape, TheKmlFileOfARecordedJob)
{
    vRecordFullJob();
    // Taken after the recording and before the run, so that an added, removed or changed file in
    // the job folder shows up in the later comparison.
    const auto before = folderBytes(job());
    const auto r = dravel({"-o", out(), job(), "-p", "letter", "-m", "-qws", "-r", "kml"});
    // The exit status is worth checking only if the program ended by itself.
    ASSERT_TRUE(r.bExited);
    EXPECT_EQ(r.iExit, 0) << r.out << r.err;
    EXPECT_EQ(folderBytes(job()), before) << "the job folder is only read";
    EXPECT_FALSE(fs::exists(out() + "/report.pdf"));
    const std::string kml = out() + "/report.kml";
    ASSERT_TRUE(fs::exists(kml));
    EXPECT_NE(r.out.find("have applied regions data!"), std::string::npos);

    // Folders and their placemarks as GDAL's KML reader lists them, and the balloon's texts.
    const PythonOracle::SResult layers =
        python("import subprocess, sys\nfrom osgeo import ogr\nogr.UseExceptions()\n"
               "subprocess.run(['xmllint', '--noout', sys.argv[1]], check=True)\n"
               "ds = ogr.Open(sys.argv[1])\n"
               "for i in range(ds.GetLayerCount()):\n"
               "    layer = ds.GetLayer(i)\n"
               "    print(layer.GetName(), ','.join(f.GetField('Name') or '' for f in layer))\n",
               {kml});
    const std::vector<std::string> lines = layers.lines();
    // Compares whole lines, each a layer name followed by its placemark names joined with commas.
    // An extra, missing or reordered placemark therefore fails the check.
    auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has("Boundaries External Boundary,Internal Boundary,Virtual Boundary")) << layers.text;
    EXPECT_TRUE(has("Guidelines AB Süd & <Nord>,Pivot 1")) << layers.text;
    bool applied = false;
    // Only the start is compared, so the number of applied placemarks is left open.
    for (const std::string& line : lines)
        applied = applied || line.rfind("Applied Applied Data", 0) == 0;
    EXPECT_TRUE(applied) << layers.text;

    const PythonOracle::SResult balloon = python("import sys, xml.dom.minidom as m\n"
                                                 "for e in m.parse(sys.argv[1]).getElementsByTagName('text'):\n"
                                                 "    t = ''.join(n.data for n in e.childNodes)\n"
                                                 "    if t: print(t)\n",
                                                 {kml});
    // The hole's 0.25 ha is shown as 0.3, and 64 less 0.25 is 63.75, shown as 63.7. Both values
    // lie halfway between two printed digits, so a very small change in the computed area can
    // alter the last one.
    for (const char* piece :
         {"<b> Job Summary </b>", "<td> Client: Jones </td>", "<td> Job: Oats </td>", "Implement Width: 15.00 m",
          "Applied Area: ", "Field Area: 64.0 (ha)", "Internal Area: 0.3 (ha)", "Working Area: 63.7 (ha)"})
        EXPECT_NE(balloon.text.find(piece), std::string::npos) << piece << "\n" << balloon.text;
}

TEST_F(DravelKmlShape, TheShapefileSetsOfARecordedJob)
{
    vRecordFullJob();
    const auto r = dravel({"-r", "shp", "-o", out(), job()});
    EXPECT_EQ(r.iExit, 0) << r.out << r.err;
    // Three sets with five files each make fifteen files; a set lacking its .prj or .cpg would
    // lose its projection or its text encoding.
    for (const char* set : {"report_appliedregions", "report_boundedregion", "report_guidelines"})
        for (const char* ext : {".shp", ".shx", ".dbf", ".prj", ".cpg"})
            EXPECT_TRUE(fs::exists(out() + "/" + set + ext)) << set << ext;
    EXPECT_FALSE(fs::exists(out() + "/report.kml"));

    // Fields, and per set the geometry kind and a summary: areas in the job's own zone (14 north),
    // the outer ring flags, the vertex counts of the lines.
    const PythonOracle::SResult sets =
        python("import sys, subprocess\nfrom osgeo import ogr, osr\nogr.UseExceptions()\n"
               "utm = osr.SpatialReference(); utm.ImportFromEPSG(32614)\n"
               "utm.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)\n"
               "for name in sys.argv[2:]:\n"
               "    path = sys.argv[1] + '/' + name + '.shp'\n"
               "    ds = ogr.Open(path); layer = ds.GetLayer(0); d = layer.GetLayerDefn()\n"
               "    print(name, ogr.GeometryTypeToName(layer.GetGeomType()), ' '.join('%s:%s(%d.%d)' % ("
               "d.GetFieldDefn(i).GetName(), d.GetFieldDefn(i).GetTypeName(), d.GetFieldDefn(i).GetWidth(),"
               " d.GetFieldDefn(i).GetPrecision()) for i in range(d.GetFieldCount())))\n"
               "    srs = layer.GetSpatialRef()\n"
               "    w = osr.SpatialReference(); w.ImportFromEPSG(4326)\n"
               "    print('wgs84', srs.IsGeographic(), srs.IsSameGeogCS(w))\n"
               "    for f in layer:\n"
               "        g = f.GetGeometryRef().Clone(); g.TransformTo(utm)\n"
               "        values = ' '.join(str(f.GetField(i)) for i in range(d.GetFieldCount()))\n"
               "        if g.GetGeometryType() in (ogr.wkbLineString, ogr.wkbLineStringM):\n"
               "            print('line', values, g.GetPointCount())\n"
               "        else:\n"
               "            a = g.GetArea()\n"
               // Boundary files keep seven decimals of a degree: their areas to the nearest 100 m2.
               "            print('area', values, '%.1f' % a if 'applied' in name else '%.0f' % round(a, -2))\n"
               "print(subprocess.run(['gdalsrsinfo', '-o', 'proj4', sys.argv[1] + '/report_guidelines.prj'],"
               " capture_output=True, text=True, check=True).stdout.strip())\n",
               {out(), "report_appliedregions", "report_boundedregion", "report_guidelines"});
    // Each set gives a line with its geometry and fields, a line on its datum and then one line
    // per feature; the projection of the guideline set comes last.
    const std::vector<std::string> lines = sets.lines();
    double applied = 0.0;
    std::vector<std::string> other;
    for (const std::string& line : lines)
    {
        // Applied regions have a real number as their first field, printed as 1.0, while the
        // boundary flag is an integer, printed as 1. So "area 1.0 5000.0" adds 5000 to the sum,
        // the nine characters before the number being cut off, and "area 1 64.0 640000" goes to
        // the other lines. A region with another working value would also land there and break the
        // exact comparison.
        if (line.rfind("area 1.0 ", 0) == 0)
            applied += std::stod(line.substr(9));
        else
            other.push_back(line);
    }
    // The number and shape of the regions are left open; only their sum must match the area in
    // Job.info, within half a percent, or 50 m2 for each 10000 m2.
    EXPECT_NEAR(applied, appliedArea, appliedArea * 0.005) << sets.text;
    // Order counts here. The boundary set lists the field, the hole and the virtual boundary, with
    // flags 1, 0 and 1; the hectares in its field agree with the square metres measured from the
    // geometry. The straight line keeps its two points, and the circle is written as a line of 371
    // points.
    EXPECT_EQ(other, std::vector<std::string>(
                         {"report_appliedregions Measured Polygon Working:Real(13.8)", "wgs84 1 1",
                          "report_boundedregion Measured Polygon OuterRing:Integer(1.0) Area_ha:Real(15.2)",
                          "wgs84 1 1", "area 1 64.0 640000", "area 0 0.25 2500", "area 1 60.84 608400",
                          "report_guidelines Measured Line String Name:String(50.0)", "wgs84 1 1",
                          "line AB Süd & <Nord> 2", "line Pivot 1 371", "+proj=longlat +datum=WGS84 +no_defs"}))
        << sets.text;
}

TEST_F(DravelKmlShape, AllThreeReportsOfARecordedJob)
{
    vRecordFullJob();
    const auto r = dravel({"-r", "all", "-o", out(), job()});
    EXPECT_EQ(r.iExit, 0) << r.out << r.err;
    // Takes at least one file from each kind of report as a sign that all were written; the other
    // tests look into the contents.
    for (const char* file :
         {"report.pdf", "report.kml", "report_appliedregions.shp", "report_boundedregion.dbf", "report_guidelines.prj"})
        EXPECT_TRUE(fs::exists(out() + "/" + file)) << file;
}

TEST_F(DravelKmlShape, RunsThatCannotWriteEndWithStatusOne)
{
    fs::create_directories(job());
    // The stream is a temporary and closes at the end of this statement, so the file is on disk
    // before the first run. No folder can be made beneath a plain file, whatever rights the user
    // has.
    std::ofstream(TestEnv::root() + "/file") << "x";
    for (const char* kind : {"kml", "shp", "all"})
    {
        const auto r = dravel({"-r", kind, "-o", TestEnv::root() + "/file/out", job()});
        EXPECT_EQ(r.iExit, 1) << kind << r.err;
    }
    // An empty job: a KML file with an empty document, but nothing for shape files.
    const auto kml = dravel({"-r", "kml", "-o", out(), job()});
    EXPECT_EQ(kml.iExit, 0) << kml.err;
    // Compares the whole file, so a change in indentation, root element or final newline fails
    // here too.
    EXPECT_EQ(TestEnv::readFile(out() + "/report.kml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml>\n  <Document>\n  </Document>\n</kml>\n");
    // Uses the output folder that the KML run has just written to, so this failure comes from the
    // missing applied data and not from the folder.
    const auto shp = dravel({"-r", "shp", "-o", out(), job()});
    EXPECT_EQ(shp.iExit, 1);
    EXPECT_NE(shp.err.find("nothing for shape files: " + job() + "/applied0.ard is missing"), std::string::npos)
        << shp.err;
    // A run refused for lack of data must not leave a shapefile behind.
    EXPECT_FALSE(fs::exists(out() + "/report_appliedregions.shp"));
}

} // namespace

}  // namespace DravelKmlShapeTestFile
