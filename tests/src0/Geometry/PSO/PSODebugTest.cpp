/*
 * Checks the text that the Debug writer produces for values, error headers, report files, trees
 * and rings. Most tests point a writer at a local string stream, run one printer or validator,
 * then compare the whole text or count how often a message occurs, so a change of wording or
 * spacing in the output fails here. Trees are built line by line, with ring ids attached where
 * rings are walked. The report file test instead goes through the static streams and a real file,
 * changes the working folder of the process, and has to detach its streams before it ends.
 */
#include "Geometry/PSO/CompGeom_PSO_Debug.h"
#include "Geometry/PSO/CompGeom_PSO_Rings.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace PSODebugTestFile {

using namespace CompGeom::PolygonSetOps;
using namespace CompGeom::PMQT;
namespace CGI = CompGeom::Intersections;

namespace
{

// Counts occurrences by resuming one character past each hit, so overlapping matches count too:
// "aa" is found twice in "aaa".
std::size_t countOf(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// A file that can't be opened gives an empty string, not an error, so a caller that checks for
// missing text should also check for text that must be there.
std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void addRing(Tree& t, const std::vector<xy>& pts)
{
    const doubleComparer& cmp = defaultDoubleComparer();
    for (std::size_t i = 0; i < pts.size(); ++i)
        t.tryInsertLine(cmp, line(pts[i], pts[(i + 1) % pts.size()]));
}

// The point and the line, printed without a label, end with no newline and run into the next text;
// each labelled value ends its own line. With a precision of 2, 3.14159 comes out as 3.14. The
// enum value cast from 9 must print as Unknown.
TEST(PSODebug, PrintersFollowTheirFormats)
{
    std::ostringstream os;
    Debug d(false, &os, 2);
    d.print(xy(1, 2.5));
    d.print(line(0, 0, 1, 1));
    d.print("Area: ", 3.14159);
    d.print("Count: ", 7);
    d.print("Flag: ", true);
    d.print("Side: ", CompGeom::Primitives::Right);
    d.print("Loc: ", CGI::PastEnd);
    d.print("Type: ", CGI::Coincident);
    d.print("Bad: ", static_cast<CGI::ELineIntersection>(9));
    d.print("Cmp: ", epsilonDoubleComparer(0.1));
    d.print("Pts: ", std::vector<xy>{xy(0, 0), xy(1, 1)});
    d.print("Box: ", CompGeom::Primitives::SBoundingBox(0, 0, 2, 3));
    EXPECT_EQ(os.str(), "{1.00, 2.50}{0.00, 0.00, 1.00, 1.00}Area: 3.14\nCount: 7\nFlag: true\nSide: Right\n"
                        "Loc: PastEnd\nType: Coincident\nBad: Unknown\nCmp: radial epsilon = 0.10\n"
                        "Pts:  [{0.00, 0.00}, {1.00, 1.00}]\nBox: {0.00, 0.00, 2.00, 3.00}\n");
}

TEST(PSODebug, ErrorHeaderForms)
{
    struct Case
    {
        const char* title;
        const char* file;
        int line;
        const char* message;
        const char* expected;
    };
    const Case cases[] = {
        {"T", "f.cpp", 12, "m", "Error: T (f.cpp:12): m\n"},
        {nullptr, "f.cpp", 0, nullptr, "Error (f.cpp)\n"},
        {nullptr, nullptr, 5, "m", "Error (5): m\n"},
        {"T", nullptr, 0, nullptr, "Error: T\n"},
    };
    for (const Case& c : cases)
    {
        std::ostringstream os;
        Debug d(false, &os, -1);
        d.printErrorHeader(c.title, c.file, c.line, c.message);
        EXPECT_EQ(os.str(), c.expected);
    }
}

// The tree is null as well as the stream, so every call here has to return without touching
// either.
TEST(PSODebug, WriterWithoutStreamWritesNothing)
{
    Debug d(false, nullptr, 3);
    d.printg("%d", 5);
    d.print("x", 1.0);
    d.dumpTree("t", nullptr, true, true, nullptr, true, true, true, true);
    EXPECT_FALSE(d.hasStream());
}

TEST(PSODebug, PrintgTruncatesAt255Characters)
{
    std::ostringstream os;
    Debug d(false, &os, -1);
    const std::string longText(400, 'a');
    d.printg("%s", longText.c_str());
    EXPECT_EQ(os.str().size(), 255u);
}

TEST(PSODebug, FirstReportTruncatesAndNotesLaterOnesAppendWithBanner)
{
    std::filesystem::current_path(TestEnv::root());
    {
        // The inner block closes this stream, so the old text is on disk before the first report
        // opens the file.
        std::ofstream old(Debug::debugFileName());
        old << "stale contents\n";
    }
    std::ostringstream dbgStream, conStream;
    Debug::setOutputStream(&dbgStream);
    Debug::setConsoleStream(&conStream);
    {
        // The caller owns the returned writer; the block destroys it before the second report is
        // opened.
        std::unique_ptr<Debug> d(Debug::openDebugFile("a.cpp", 10, -1));
        d->write("first report\n");
    }
    {
        std::unique_ptr<Debug> d(Debug::openDebugFile("b.cpp", 20, -1));
        d->write("second report\n");
    }
    // The static pointers refer to local streams, so they are cleared before those go out of
    // scope.
    Debug::setOutputStream(nullptr);
    Debug::setConsoleStream(nullptr);
    const std::string text = readFile(Debug::debugFileName());
    EXPECT_EQ(text.find("stale"), std::string::npos);
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // "starts with" check.
    EXPECT_EQ(text.rfind("File:  a.cpp\nLine:  10\nLocal: ", 0), 0u) << text;
    EXPECT_EQ(countOf(text, "##===========================================##"), 1u);
    EXPECT_LT(text.find("first report"), text.find("##==="));
    EXPECT_NE(text.find("File:  b.cpp\nLine:  20\n"), std::string::npos);
    // Two reports were opened, yet each stream holds the note just once.
    EXPECT_EQ(dbgStream.str(), "Applied regions debug file modified: appliedregions.debug\n");
    EXPECT_EQ(conStream.str(), "$DUDO, appliedregions.debug modified.\n");
}

// An empty tree is valid and leaves the stream untouched, while a null tree is reported as a
// failure.
TEST(PSODebug, ValidateEmptyTreeIsSilentAndLinesWithoutPointsFail)
{
    std::ostringstream os;
    Debug d(false, &os, -1);
    Tree t;
    EXPECT_TRUE(d.validate(&t, defaultDoubleComparer(), Debug::NoData, false, false, "v", 1, "f", 20));
    EXPECT_EQ(os.str(), "");
    EXPECT_FALSE(d.validate(nullptr, defaultDoubleComparer(), Debug::NoData, false, false, "v", 1, "f", 20));
    EXPECT_NE(os.str().find("The tree is null."), std::string::npos);
}

TEST(PSODebug, ValidateFindsCloseVerticesCrossingsUnbalancedAndOrphans)
{
    const epsilonDoubleComparer loose(0.5);
    Tree t;
    // A square, a vertex 0.3 from one of its corners, and a stray vertex far away.
    addRing(t, {xy(0, 0), xy(10, 0), xy(10, 10), xy(0, 10)});
    // Inserted with the default comparer to stay a vertex of its own; only the looser 0.5 used for
    // validating finds it too close to the corner.
    t.tryInsertPoint(defaultDoubleComparer(), xy(10.3, 10));
    t.tryInsertPoint(defaultDoubleComparer(), xy(50, 50));
    // A dangling line crossing the square's right edge.
    t.tryInsertLine(defaultDoubleComparer(), line(xy(5, 5), xy(15, 5)));
    std::ostringstream os;
    Debug d(false, &os, 1);
    EXPECT_FALSE(d.validate(&t, loose, Debug::NoData, false, false, "check", 3, "file", 20));
    const std::string text = os.str();
    EXPECT_EQ(countOf(text, "Points in the tree were too close a point."), 1u) << text;
    EXPECT_EQ(countOf(text, "Found lines intersecting at a point."), 1u) << text;
    EXPECT_NE(text.find("   Point:  {10.0, 5.0}"), std::string::npos);
    // The two are the ends of the dangling line, with one line each; the square's corners have
    // two. Both stray vertices lack lines, yet the orphan message below is expected once.
    EXPECT_EQ(countOf(text, "Odd number of lines on at a point."), 2u) << text;
    EXPECT_EQ(countOf(text, "Found points not part of any line."), 1u) << text;
    EXPECT_NE(text.find("Error: check (file:3): "), std::string::npos);

    std::ostringstream os2;
    Debug d2(false, &os2, 1);
    // With both flags true, the same tree no longer yields the odd count and orphan findings. The
    // lines were inserted without data, so asking for marker data adds a finding.
    EXPECT_FALSE(d2.validate(&t, loose, Debug::MarkerData, true, true, "check", 3, "file", 20));
    EXPECT_NE(os2.str().find("Found missing marker data."), std::string::npos);
    EXPECT_EQ(countOf(os2.str(), "Odd number"), 0u);
    EXPECT_EQ(countOf(os2.str(), "not part of any line"), 0u);
}

// Findings are made as many vertices too close to the one before them.
TEST(PSODebug, ErrorLimitShowsTheCountPlusOne)
{
    struct Case
    {
        int findings;
        bool limitBlock;
        int shown;
    };
    // The limit passed is 20. With 25 findings 20 are shown and the total reads 26; exactly 20
    // already brings the limit block, with a total of 21; 19 stays below it.
    for (const Case c : {Case{25, true, 20}, Case{20, true, 20}, Case{19, false, 19}})
    {
        Tree t;
        for (int i = 0; i < c.findings; ++i)
        {
            // Pairs lie 100 apart and their two vertices 0.1 apart, so under the 0.5 comparer each
            // pair makes one finding. The flags passed to validate keep these lineless vertices
            // from being reported as orphans too.
            t.tryInsertPoint(defaultDoubleComparer(), xy(i * 100.0, 0));
            t.tryInsertPoint(defaultDoubleComparer(), xy(i * 100.0 + 0.1, 0));
        }
        std::ostringstream os;
        Debug d(false, &os, -1);
        EXPECT_FALSE(d.validate(&t, epsilonDoubleComparer(0.5), Debug::AnyData, true, true, "t", 0, nullptr, 20));
        const std::string text = os.str();
        EXPECT_EQ(countOf(text, "Points in the tree were too close a point."), static_cast<std::size_t>(c.shown));
        EXPECT_EQ(text.find("Reached error limit.") != std::string::npos, c.limitBlock);
        if (c.limitBlock)
        {
            EXPECT_NE(text.find("   Errors: " + std::to_string(c.findings + 1) + "\n"), std::string::npos) << text;
        }
    }
}

TEST(PSODebug, DumpTreeSectionsInOrder)
{
    Tree t;
    addRing(t, {xy(0, 0), xy(2, 0), xy(0, 2)});
    std::ostringstream os;
    Debug d(false, &os, 1);
    // The deltas are passed as null, and their section must still appear, marked Null.
    d.dumpTree("T", &t, true, true, nullptr, true, false, false, false);
    const std::string text = os.str();
    EXPECT_EQ(text.rfind("============ T ============\n\nInfo:\n   Point Count = 3\n   Line Count  = 3\n", 0), 0u)
        << text;
    EXPECT_LT(text.find("Points:\n   {"), text.find("Lines:\n   {"));
    EXPECT_NE(text.find("Deltas: Null\n\n"), std::string::npos);
}

TEST(PSODebug, DumpRingsListsPointsAndShowsAFigureSix)
{
    Tree t;
    const doubleComparer& cmp = defaultDoubleComparer();
    LineInfoWithDataFactory<unsigned int> f(1u);
    // A tail running into a loop: the walk from the tail never returns to it.
    for (const line& l : {line(-10, 0, 0, 0), line(0, 0, 4, 0), line(4, 0, 4, 4), line(4, 4, 0, 0)})
        t.tryInsertLine(cmp, l, &f);
    LineInfoWithDataFactory<unsigned int> f2(2u);
    for (const line& l : {line(20, 0, 24, 0), line(24, 0, 24, 4), line(24, 4, 20, 0)})
        t.tryInsertLine(cmp, l, &f2);
    RingsInfo rings(&t);
    // The line given here is where the walk starts. Ring 1 goes from the tail through {0, 0}, {4,
    // 0} and {4, 4} back to {0, 0}, and stops when {4, 0} would come round again. Ring 2 closes on
    // its first point, which isn't repeated in the output.
    rings.addRing(1, t.findLine(cmp, line(-10, 0, 0, 0), false));
    rings.addRing(2, t.findLine(cmp, line(20, 0, 24, 0), false));
    std::ostringstream os;
    Debug d(false, &os, 0);
    d.dumpRings(nullptr, &rings, true, false, false, false, false, false);
    EXPECT_NE(os.str().find("Rings:\n"
                            "    0) [ 1] {{-10, 0}, {0, 0}, {4, 0}, {4, 4}, {0, 0}Figure 6 at {4, 0}}\n"
                            "    1) [ 2] {{20, 0}, {24, 0}, {24, 4}}\n"),
              std::string::npos)
        << os.str();
}

TEST(PSODebug, ValidateRingsReportsKeyAndIdProblems)
{
    Tree t;
    const doubleComparer& cmp = defaultDoubleComparer();
    LineInfoWithDataFactory<unsigned int> f(3u);
    for (const line& l : {line(0, 0, 4, 0), line(4, 0, 4, 4), line(4, 4, 0, 0)})
        t.tryInsertLine(cmp, l, &f);
    RingsInfo rings(&t);
    LineInfo* first = t.findLine(cmp, line(0, 0, 4, 0), false);
    rings.addRing(3, first);
    std::ostringstream good;
    Debug dg(false, &good, -1);
    EXPECT_TRUE(dg.validateRings(&rings, cmp, false, true, "r", 1, "f")) << good.str();

    // The intact ring passed above, so what follows comes from this one change: the closing line
    // now carries id 5, which is reported both as a wrong id and as ring 3 no longer being closed.
    setRingId(t.findLine(cmp, line(4, 4, 0, 0), false), 5);
    std::ostringstream bad;
    Debug db(false, &bad, -1);
    EXPECT_FALSE(db.validateRings(&rings, cmp, false, false, "r", 1, "f"));
    EXPECT_NE(bad.str().find("A line was found with wrong ring id."), std::string::npos);
    EXPECT_NE(bad.str().find("   Gotten:   ring 5\n"), std::string::npos);
    EXPECT_NE(bad.str().find("Ring 3 wasn't a closed polygon."), std::string::npos);
}

} // namespace

}  // namespace PSODebugTestFile
