// The shapefile writer as GDAL and shapelib read its files back: projection file bytes, shapes and
// parts, measures, attribute values and their failures, rows without shapes, UTF-8 texts.
#include "PythonOracle.h"
#include "TestEnv.h"

#include "Tools/CShapeFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

namespace ShapeFileTestFile {

namespace
{

namespace fs = std::filesystem;
using namespace VaxmorShape;

// The writer knows nothing of this type: it reads coordinates through the three functions below,
// passed to CShapeFile as template arguments.
struct SPoint
{
    double x, y, z;
};
double px(const SPoint& p)
{
    return p.x;
}
double py(const SPoint& p)
{
    return p.y;
}
double pz(const SPoint& p)
{
    return p.z;
}
using CFile = CShapeFile<SPoint, &px, &py, &pz>;

// Gives a test its own folder, named after the test, so sets of the same base name do not collide.
// Tests write through CFile in an inner scope, let it end, and then compare what an independent
// reader finds.
class ShapeFile : public ::testing::Test
{
public:
    std::string base = TestEnv::root() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/set";

    void SetUp() override { fs::create_directories(fs::path(base).parent_path()); }

    // One line per feature: geometry as WKT (with M), then the fields as name=value.
    static std::vector<std::string> features(const std::string& path)
    {
        // The script prints one line describing the columns as name:type(width.decimals), then one
        // line per feature, with NULL where a feature has no geometry. The expected lists in the
        // tests depend on this exact layout.
        const PythonOracle::SResult r = PythonOracle::runScript(
            "import sys\nfrom osgeo import ogr\nogr.UseExceptions()\n"
            "ds = ogr.Open(sys.argv[1])\nlayer = ds.GetLayer(0)\n"
            "d = layer.GetLayerDefn()\n"
            "print('fields', ' '.join('%s:%s(%d.%d)' % (d.GetFieldDefn(i).GetName(), d.GetFieldDefn(i).GetTypeName(),"
            " d.GetFieldDefn(i).GetWidth(), d.GetFieldDefn(i).GetPrecision()) for i in range(d.GetFieldCount())))\n"
            "for f in layer:\n"
            "    g = f.GetGeometryRef()\n"
            "    print(g.ExportToIsoWkt() if g else 'NULL', ' '.join('%s=%s' % (d.GetFieldDefn(i).GetName(),"
            " f.GetField(i)) for i in range(d.GetFieldCount())))\n",
            {path + ".shp"}, PythonOracle::SOptions{"", true});
        EXPECT_TRUE(r.bOk()) << r.text;
        return r.lines();
    }
};

TEST_F(ShapeFile, ASetHasItsFourFilesAndTheWgs84ProjectionFile)
{
    {
        // The inner scope destroys the writer before the files are examined, so nothing is still
        // held open by it.
        CFile file(base, eOverwrite, eArcM, {{"Name", 50, 0, eString}});
        file.vAddPoint({12.5, 48.25, 3.0}, 7.0);
        file.vAddPoint({12.6, 48.30, 3.0}, 8.0);
        file.vWriteShape();
        file.m_clDBF.clGetRecord().attribute("Name").vSetString("Süd");
        file.m_clDBF.vWriteRecord(true);
    }
    for (const char* ext : {".shp", ".shx", ".dbf", ".prj", ".cpg"})
        EXPECT_TRUE(fs::exists(base + ext)) << ext;
    const std::string prj = TestEnv::readFile(base + ".prj");
    EXPECT_EQ(prj.size(), 350U);
    // The first line is padded with blanks to a fixed length: 7 characters of GEOGCS[ plus 52
    // blanks plus the newline make 60. The next check rules out carriage returns, so the size of
    // 350 counts bare newlines.
    EXPECT_EQ(prj.substr(0, 60), "GEOGCS[" + std::string(52, ' ') + "\n");
    EXPECT_EQ(prj.find('\r'), std::string::npos);
    EXPECT_EQ(TestEnv::readFile(base + ".cpg"), "UTF-8");

    const PythonOracle::SResult srs = PythonOracle::runScript(
        "import sys\nfrom osgeo import osr\ns = osr.SpatialReference()\ns.ImportFromESRI([open(sys.argv[1]).read()])\n"
        "w = osr.SpatialReference(); w.ImportFromEPSG(4326)\nprint(s.IsGeographic(), s.IsSameGeogCS(w))\n",
        {base + ".prj"});
    // The two ones say that GDAL takes the projection text as geographic and as the same
    // geographic system as EPSG 4326.
    EXPECT_EQ(srs.lines(), std::vector<std::string>({"1 1"}));

    // The measures 7 and 8 come back while the height 3.0 does not, because this kind stores M
    // without Z. The umlaut shows that the text survives as UTF-8.
    EXPECT_EQ(features(base), std::vector<std::string>(
                                  {"fields Name:String(50.0)", "LINESTRING M (12.5 48.25 7,12.6 48.3 8) Name=Süd"}));
}

TEST_F(ShapeFile, PartsRingsAndMeasuresAsTheKindSays)
{
    {
        CFile file(base, eOverwrite, ePolygonM, {{"Working", 13, 8, eDouble}});
        EXPECT_EQ(file.uiVertexCount(), 0U);
        file.vWriteShape(); // nothing collected: nothing written
        file.vStartPart(eRing);
        // Rings are closed by repeating the first vertex. The outer ring runs clockwise and the
        // hole below runs the other way, which is how the shapefile format tells them apart.
        for (const SPoint& p : std::vector<SPoint>{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}})
            file.vAddPoint(p, 5.0);
        file.vStartPart(eInnerRing);
        for (const SPoint& p :
             std::vector<SPoint>{{0.2, 0.2, 0}, {0.4, 0.2, 0}, {0.4, 0.4, 0}, {0.2, 0.4, 0}, {0.2, 0.2, 0}})
            file.vAddPoint(p, 5.0);
        file.vWriteShape();
        // An integer is accepted by a double column and reads back as 1.0. The column is picked by
        // index here, by name elsewhere.
        file.m_clDBF.clGetRecord().attribute(0).vSetInteger(1);
        file.m_clDBF.vWriteRecord(true);
    }
    EXPECT_EQ(features(base),
              std::vector<std::string>({"fields Working:Real(13.8)",
                                        "POLYGON M ((0 0 5,0 1 5,1 1 5,1 0 5,0 0 5),(0.2 0.2 5,0.4 0.2 5,0.4 0.4 "
                                        "5,0.2 0.4 5,0.2 0.2 5)) Working=1.0"}));

    // A kind without measures stores none; point kinds write each vertex as its own record.
    {
        CFile file(base, eOverwrite, ePoint, {{"N", 5, 0, eInteger}});
        // No vWriteShape call follows: two vAddPoint calls already make two shapes, so two table
        // rows are written to match them.
        file.vAddPoint({1, 2, 0}, 9.0);
        file.vAddPoint({3, 4, 0}, 9.0);
        for (int i = 0; i < 2; ++i)
        {
            file.m_clDBF.clGetRecord().attribute("N").vSetInteger(i);
            file.m_clDBF.vWriteRecord(true);
        }
    }
    EXPECT_EQ(features(base),
              std::vector<std::string>({"fields N:Integer(5.0)", "POINT (1 2) N=0", "POINT (3 4) N=1"}));
}

// A row without vertices gets a null shape, so every later row still belongs to its own shape.
TEST_F(ShapeFile, ARowWithoutVerticesKeepsLaterRowsOnTheirShapes)
{
    {
        CFile file(base, eOverwrite, eArcM, {{"Name", 50, 0, eString}});
        for (const char* name : {"first", "empty", "third"})
        {
            if (std::string(name) != "empty")
            {
                file.vAddPoint({0, 0, 0}, 0.0);
                // The end point differs by row, x = 1 for the first and x = 3 for the third, so a
                // shape attached to the wrong row would show in the output.
                file.vAddPoint({name[0] == 'f' ? 1.0 : 3.0, 0, 0}, 0.0);
                file.vWriteShape();
            }
            else
            {
                // The null shape takes up a place in the shape file, which keeps its numbering
                // level with the table: the third row still meets the third shape.
                file.vWriteNullShape();
            }
            file.m_clDBF.clGetRecord().attribute("Name").vSetString(name);
            file.m_clDBF.vWriteRecord(true);
        }
    }
    EXPECT_EQ(features(base),
              std::vector<std::string>({"fields Name:String(50.0)", "LINESTRING M (0 0 0,1 0 0) Name=first",
                                        "NULL Name=empty", "LINESTRING M (0 0 0,3 0 0) Name=third"}));
}

TEST_F(ShapeFile, AttributeValuesFollowTheirColumnsType)
{
    CAttribute text(eString), whole(eInteger), real(eDouble);
    // A fresh attribute is null but not set. After vSetNull further down it is both, and that
    // difference lets a writer tell a forgotten field from one left blank on purpose.
    EXPECT_TRUE(text.bNull());
    EXPECT_FALSE(text.bSet());
    // A text attribute takes numbers and keeps them as text, a double with six decimals. Reading
    // it as an integer still throws, since the column type decides and not whether the text looks
    // like a number.
    text.vSetInteger(7);
    EXPECT_EQ(text.strGetString(), "7");
    text.vSetDouble(1.5);
    EXPECT_EQ(text.strGetString(), "1.500000");
    EXPECT_THROW(text.iGetInteger(), CInvalidType);
    whole.vSetInteger(3);
    // Integers widen to double or text when read, but storing a double or a text in an integer
    // attribute throws, so no fraction is lost silently.
    EXPECT_EQ(whole.dGetDouble(), 3.0);
    EXPECT_EQ(whole.strGetString(), "3");
    EXPECT_THROW(whole.vSetDouble(1.0), CInvalidType);
    EXPECT_THROW(whole.vSetString("x"), CInvalidType);
    real.vSetInteger(1);
    EXPECT_EQ(real.dGetDouble(), 1.0);
    EXPECT_FALSE(real.bNull());
    real.vSetNull();
    EXPECT_TRUE(real.bNull());
    EXPECT_TRUE(real.bSet());
    EXPECT_THROW(CAttribute{eLogical}, CInvalidType);

    CRecord row({{"A", 5, 0, eInteger}, {"B", 5, 0, eString}});
    // Two fields have the indexes 0 and 1, so 2 is the first one out of range. Names are matched
    // with their case, so a does not find A.
    EXPECT_THROW(row.attribute(2), CNoSuchField);
    EXPECT_THROW(row.attribute("a"), CNoSuchField);
    try
    {
        row.attribute("C");
    }
    catch (const CNoSuchField& e)
    {
        // A failed search by name has no index to report, so the exception carries -1 together
        // with the name that was asked for.
        EXPECT_EQ(e.iField, -1);
        EXPECT_EQ(e.strName, "C");
    }
}

TEST_F(ShapeFile, FailuresThrowTheirOwnExceptions)
{
    // Shape sets cannot be opened for reading through this class, and the refusal comes before a
    // .shp file is created.
    EXPECT_THROW((CFile{base, eRead, eArc, {{"A", 5, 0, eInteger}}}), CNotImplemented);
    EXPECT_FALSE(fs::exists(base + ".shp"));
    EXPECT_THROW((CFile{base, eCreate, eArc, {}}), CNoFieldDefinitions);
    EXPECT_THROW(CFile(TestEnv::root() + "/no/such/folder/set", eCreate, eArc, {{"A", 5, 0, eInteger}}),
                 CCouldNotCreate);

    CFile file(base, eOverwrite, eArcM, {{"Name", 50, 0, eString}, {"N", 1, 0, eInteger}});
    CRecord& row = file.m_clDBF.clGetRecord();
    row.attribute("Name").vSetString("x");
    // N has not been set yet. The row is refused before it is counted and stays current, so the
    // steps below correct the same row object instead of filling a new one.
    EXPECT_THROW(file.m_clDBF.vWriteRecord(true), CUninitializedField);
    EXPECT_EQ(file.m_clDBF.iRecordCount(), 0) << "nothing written";
    EXPECT_EQ(&file.m_clDBF.clGetRecord(), &row) << "the same row until written";
    // The column N is one character wide, so 12 does not fit while 1 does.
    row.attribute("N").vSetInteger(12);
    EXPECT_THROW(file.m_clDBF.vWriteRecord(true), CIntegerAttributeFailed);
    row.attribute("N").vSetInteger(1);
    // With N valid again, the name is the only field left to fail: 51 characters against a width
    // of 50. The exception carries the column index and the full rejected text.
    row.attribute("Name").vSetString(std::string(51, 'a'));
    try
    {
        file.m_clDBF.vWriteRecord(true);
        ADD_FAILURE() << "51 characters in a field of 50";
    }
    catch (const CStringAttributeFailed& e)
    {
        EXPECT_EQ(e.iField, 0);
        EXPECT_EQ(e.strValue.size(), 51U);
    }
    // No vWriteRecord call has succeeded up to here, yet the table no longer accepts a new column.
    EXPECT_THROW(file.m_clDBF.vAddField({"Late", 3, 0, eInteger}), CFileNotEmpty);
}

TEST_F(ShapeFile, TheProjectionFileIsNamedFromThePathAsGiven)
{
    {
        // The base name ends in a dot, and the projection file must still come out as set.prj,
        // with one dot.
        CFile file(base + ".", eOverwrite, eArc, {{"A", 5, 0, eInteger}});
    }
    EXPECT_TRUE(fs::exists(base + ".prj"));
    EXPECT_EQ(TestEnv::readFile(base + ".prj").size(), 350U);
}

TEST_F(ShapeFile, ATableReadsBackRowByRow)
{
    {
        CFile file(base, eOverwrite, eArc, {{"Name", 10, 0, eString}, {"N", 4, 0, eInteger}, {"X", 8, 2, eDouble}});
        const std::vector<std::tuple<const char*, int, double>> rows = {{"one", 1, 1.25}, {"two", 22, -3.5}};
        for (const auto& [name, n, x] : rows)
        {
            CRecord& row = file.m_clDBF.clGetRecord();
            row.attribute("Name").vSetString(name);
            row.attribute("N").vSetInteger(n);
            row.attribute("X").vSetDouble(x);
            file.m_clDBF.vWriteRecord(true);
        }
        CRecord& last = file.m_clDBF.clGetRecord();
        // The last row is blank in all three columns. They are set to null explicitly, since an
        // untouched field is not the same as a null one.
        last.attribute(0).vSetNull();
        last.attribute(1).vSetNull();
        last.attribute(2).vSetNull();
        file.m_clDBF.vWriteRecord(false);
    }
    // The empty field list is accepted when reading because the columns come from the table
    // itself; creating a set with no columns throws instead.
    CDBFFile table(base, eRead, {});
    ASSERT_EQ(table.astFields().size(), 3U);
    EXPECT_EQ(table.astFields()[2].strName, "X");
    EXPECT_EQ(table.astFields()[2].iDecimals, 2);
    EXPECT_EQ(table.astFields()[1].eType, eInteger);
    // An opened table stands on its first row without a seek.
    EXPECT_EQ(table.clGetRecord().attribute("Name").strGetString(), "one");
    // The second argument works like the origin of fseek: 1 counts from the current row, 2 from
    // the end, 0 from the start. From row 0 this goes to row 1; -1 from the end of three rows
    // gives row 2; 3 from the start lies past the last row and fails.
    EXPECT_TRUE(table.bSeek(1, 1));
    EXPECT_EQ(table.clGetRecord().attribute("N").iGetInteger(), 22);
    EXPECT_EQ(table.clGetRecord().attribute("X").dGetDouble(), -3.5);
    EXPECT_TRUE(table.bSeek(-1, 2));
    EXPECT_TRUE(table.clGetRecord().attribute("N").bNull());
    EXPECT_FALSE(table.bSeek(3, 0));
    // After the failed seek there is no current row, so asking for one throws rather than
    // returning the previous row.
    EXPECT_THROW(table.clGetRecord(), CNoSuchRecord);
    EXPECT_THROW(table.vWriteRecord(true), CBadMode);
    EXPECT_THROW(table.vAddField({"Y", 3, 0, eInteger}), CBadMode);
    // Opening for reading and writing does not create a missing table.
    EXPECT_THROW(CDBFFile(TestEnv::root() + "/none", eReadWrite, {}), CCouldNotOpen);
}

} // namespace

}  // namespace ShapeFileTestFile
