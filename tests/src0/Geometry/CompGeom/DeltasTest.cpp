/*
 * Exercises the journal of geometry changes: recording entries, writing them as bytes, reading
 * them back, editing, transforming and replaying them. Most tests fill a Deltas through its record
 * methods, then compare it through bytesOf, which is exact, or textOf, which is readable but
 * rounded. readInto turns the reading errors into text so that tables can list them. The byte
 * layout is checked against literal hex and against Python, since a round trip alone would not
 * notice writer and reader changing together.
 */
#include "Geometry/CompGeom/CompGeom_Deltas.h"

#include "PythonOracle.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace DeltasTestFile {

using namespace CompGeom::Deltas;
using Bytes = std::vector<unsigned char>;

namespace
{
Bytes bytesOf(const Deltas& d)
{
    Bytes out;
    d.serialize(std::back_inserter(out));
    return out;
}

// Two digits and the terminating null fill buf exactly; the unsigned type keeps bytes from 80 up
// from widening to negative numbers.
std::string hexOf(const Bytes& b)
{
    std::string s;
    char buf[3];
    for (const unsigned char c : b)
    {
        std::snprintf(buf, sizeof buf, "%02X", c);
        s += buf;
    }
    return s;
}

std::string textOf(const Deltas& d)
{
    std::ostringstream os;
    os << d;
    return os.str();
}

// Reads bytes into the journal; the exception's kind as text, or "" when reading ended normally.
std::string readInto(Deltas& d, const Bytes& b)
{
    // unserialize takes the start by reference and moves it along, so it needs a variable of its
    // own. A std::range_error from the entry limit is not caught here and reaches the test.
    auto first = b.begin();
    try
    {
        d.unserialize(first, b.end());
    }
    catch (const SerializationErrors::UnexpectedEOF&)
    {
        return "UnexpectedEOF";
    }
    catch (const SerializationErrors::BadData&)
    {
        return "BadData";
    }
    return "";
}

// A journal holding one entry of every kind, in the order of the values in memory.
void vRecordEveryKind(Deltas& d)
{
    // Other tests rely on these 14 entries and their order: the Python script, the expected text,
    // and the lookup of the fourth entry for its -0.0. Change them together.
    d.recordAddPoint(xy(1.0, 2.0));
    d.recordRemovePoint(xy(-3.25, 1e-300));
    d.recordAddLine(line(0.0, 0.0, 10.0, 5.0));
    d.recordRemoveLine(line(512345.125, 5234567.5, -0.0, 7.0));
    d.recordWidthChange(12.5);
    d.recordHeightChange(-1.0);
    d.recordAreaChange(1234.5678);
    d.recordTotal1Change(0.5);
    d.recordTotal2Change(2.0);
    d.recordTotal3Change(3.0);
    d.recordClearPoints();
    d.recordClearLines();
    d.recordClearAll();
    d.recordCheck();
}

// The state a journal describes, rebuilt by replaying it.
struct SReplayed
{
    CompGeom::Primitives::CPointSet points;
    CompGeom::Primitives::CLineSet lines;
    double total1 = 0.0;

    void vReplay(const Deltas& d)
    {
        // Order matters, since a removal or clear acts on what came before it. The casts hold
        // because the type of an entry decides its class; a new case must cast to the class that
        // carries that type.
        for (const DeltaEntry* e : d)
        {
            switch (e->type())
            {
            case AddPoint:
                points.insert(static_cast<const DeltaPointEntry*>(e)->point());
                break;
            case RemovePoint:
                points.erase(static_cast<const DeltaPointEntry*>(e)->point());
                break;
            case AddLine:
                lines.insert(static_cast<const DeltaLineEntry*>(e)->segment());
                break;
            case RemoveLine:
                lines.erase(static_cast<const DeltaLineEntry*>(e)->segment());
                break;
            case Total1Change:
                // The entry holds the new total and not a step, so the last one wins.
                total1 = static_cast<const DeltaValueEntry*>(e)->value();
                break;
            case ClearPoints:
                points.clear();
                break;
            case ClearLines:
                lines.clear();
                break;
            case ClearAll:
                points.clear();
                lines.clear();
                break;
            // Width, height, area, the other two totals and Check do not touch the state compared
            // here.
            default:
                break;
            }
        }
    }
};
} // namespace

TEST(Deltas, RecordsHaveTheFixedByteLayout)
{
    Deltas d;
    d.recordAddPoint(xy(1.0, 2.0));
    d.recordCheck();
    d.recordTotal1Change(0.5);
    // A record is one code byte followed by its doubles, high byte first: 1.0 is 3FF0000000000000.
    // Check is the bare code 0A, and Total1 is 0B with one double.
    EXPECT_EQ(hexOf(bytesOf(d)), "003FF00000000000004000000000000000"
                                 "0A"
                                 "0B3FE0000000000000");

    // Every kind against Python's struct module, which packs the same layout independently.
    Deltas all;
    vRecordEveryKind(all);
    // The ! in the formats means big-endian without padding, so a point takes 17 bytes. Codes 7 to
    // 10 come last because the clears and Check are recorded after the totals, whose codes are 11
    // to 13.
    const std::string script = "import struct\n"
                               "b = struct.pack('!Bdd', 0, 1.0, 2.0)\n"
                               "b += struct.pack('!Bdd', 1, -3.25, 1e-300)\n"
                               "b += struct.pack('!Bdddd', 2, 0.0, 0.0, 10.0, 5.0)\n"
                               "b += struct.pack('!Bdddd', 3, 512345.125, 5234567.5, -0.0, 7.0)\n"
                               "b += struct.pack('!Bd', 4, 12.5) + struct.pack('!Bd', 5, -1.0)\n"
                               "b += struct.pack('!Bd', 6, 1234.5678) + struct.pack('!Bd', 11, 0.5)\n"
                               "b += struct.pack('!Bd', 12, 2.0) + struct.pack('!Bd', 13, 3.0)\n"
                               "b += bytes([7, 8, 9, 10])\n"
                               "print(b.hex().upper())\n";
    const std::vector<std::string> expected = PythonOracle::runScript(script).lines();
    ASSERT_EQ(expected.size(), 1u) << "the struct oracle did not run";
    EXPECT_EQ(hexOf(bytesOf(all)), expected[0]);
    EXPECT_EQ(all.serializedSize(), bytesOf(all).size());
}

TEST(Deltas, AVectorGetsTheSameBytesAfterWhatItHeld)
{
    Deltas all;
    vRecordEveryKind(all);
    // A stream iterator gives the reference bytes for comparison with those appended to a vector.
    std::ostringstream stream;
    all.serialize(std::ostreambuf_iterator<char>(stream));
    const std::string generic = stream.str();
    ASSERT_EQ(generic.size(), all.serializedSize());

    // A vector is filled whole, after the bytes it already held; twice gives the records twice.
    Bytes out{0xAB, 0xCD};
    all.serialize(std::back_inserter(out));
    all.serialize(std::back_inserter(out));
    ASSERT_EQ(out.size(), 2 + 2 * generic.size());
    EXPECT_EQ(out[0], 0xAB);
    EXPECT_EQ(out[1], 0xCD);
    EXPECT_EQ(std::string(out.begin() + 2, out.begin() + 2 + static_cast<long>(generic.size())), generic);
    EXPECT_EQ(std::string(out.begin() + 2 + static_cast<long>(generic.size()), out.end()), generic);

    Bytes none{0x01};
    Deltas().serialize(std::back_inserter(none));
    EXPECT_EQ(none, Bytes{0x01});
}

TEST(Deltas, ADrainedJournalWritesWhatAFreshOneWrites)
{
    // Drained every few fixes, a journal fills again on the nodes it kept: each round's bytes,
    // entries and reading must be a fresh journal's, whatever the rounds before held.
    auto fill = [](Deltas& d, int round)
    {
        // The length goes up and down between rounds: round 6 records 2 lines, the 14 kinds, an
        // area and a check, 18 entries in all, while round 7 records just 5. Leftovers from a
        // longer round would show in the shorter one.
        for (int i = 0; i <= round % 5; ++i)
            d.recordAddLine(line(round, i, round + 1.5, -i));
        if (round % 2 == 0)
            vRecordEveryKind(d);
        d.recordAreaChange(round * 0.25);
        d.recordCheck();
    };
    Deltas reused;
    for (int round = 0; round < 12; ++round)
    {
        Deltas fresh;
        fill(fresh, round);
        fill(reused, round);
        ASSERT_EQ(reused.size(), fresh.size()) << "round " << round;
        EXPECT_EQ(reused.serializedSize(), fresh.serializedSize()) << "round " << round;
        EXPECT_EQ(hexOf(bytesOf(reused)), hexOf(bytesOf(fresh))) << "round " << round;
        EXPECT_EQ(textOf(reused), textOf(fresh)) << "round " << round;
        EXPECT_EQ(std::distance(reused.begin(), reused.end()), static_cast<long>(fresh.size()));
        // Round 5 is odd, so its one AreaChange is the one fill adds itself. In an even round
        // vRecordEveryKind adds another, and findLast would still find that one after the erase.
        if (round == 5)
        {
            // Erasing from a journal on kept nodes, and reading into it after a drain.
            const auto last = reused.findLast(AreaChange);
            ASSERT_NE(last, reused.end());
            reused.erase(last);
            EXPECT_EQ(reused.size(), fresh.size() - 1);
            EXPECT_EQ(reused.findLast(AreaChange), reused.end());
            // The bytes come from fresh because reused has just lost an entry.
            const Bytes bytes = bytesOf(fresh);
            reused.clear();
            EXPECT_EQ(readInto(reused, bytes), "");
            EXPECT_EQ(hexOf(bytesOf(reused)), hexOf(bytes));
        }
        reused.clear();
        EXPECT_TRUE(reused.empty());
        EXPECT_EQ(reused.begin(), reused.end());
        EXPECT_EQ(bytesOf(reused), Bytes{});
    }
    // A journal far longer than a drain leaves an ordinary empty journal behind.
    for (int i = 0; i < 3000; ++i)
        reused.recordAddPoint(xy(i, i));
    // 3000 entries are far more than any round above recorded, so this clear meets a much larger
    // journal than the earlier ones did.
    reused.clear();
    reused.recordCheck();
    EXPECT_EQ(hexOf(bytesOf(reused)), "0A");
}

TEST(Deltas, EveryKindReadsBackEqual)
{
    Deltas d;
    vRecordEveryKind(d);
    const Bytes b = bytesOf(d);

    Deltas back;
    back.recordCheck(); // reading appends after what the journal holds
    EXPECT_EQ(readInto(back, b), "");
    ASSERT_EQ(back.size(), 15u);
    // Removing the Check that was there beforehand leaves just the 14 entries read, which can then
    // be compared with the source.
    back.erase(back.begin());
    EXPECT_EQ(bytesOf(back), b);
    EXPECT_EQ(textOf(back), textOf(d));
    // The text has the stream's default six digits, so 512345.125 shows as 512345. Equal texts
    // therefore do not prove equal values; the byte comparison does.
    EXPECT_EQ(textOf(back), "AddPoint(1, 2)\nRemovePoint(-3.25, 1e-300)\nAddLine(0, 0, 10, 5)\n"
                            "RemoveLine(512345, 5.23457e+06, -0, 7)\nWidth(12.5)\nHeight(-1)\n"
                            "Area(1234.57)\nTotal1(0.5)\nTotal2(2)\nTotal3(3)\n"
                            "ClearPoints\nClearLines\nClearAll\nCheck");
    // The sign has to be looked at directly, since -0.0 == 0.0 is true.
    const auto sign = static_cast<const DeltaLineEntry*>(*std::next(back.begin(), 3))->segment().stP2.x;
    EXPECT_TRUE(std::signbit(sign)); // -0.0 survives the trip
}

TEST(Deltas, SizesPerClass)
{
    Deltas d;
    d.recordAddPoint(xy());
    d.recordAddLine(line());
    d.recordAreaChange(1.0);
    d.recordClearAll();
    EXPECT_EQ(Deltas::headerSize(), 1);
    // One code byte each, plus 8 bytes per double: 17 for the point, 33 for the line, 9 for the
    // area and 1 for the clear.
    EXPECT_EQ(d.serializedSize(), 60u);
    EXPECT_EQ(Deltas().serializedSize(), 0u);
}

TEST(Deltas, BadStreamsThrowAndLeaveNoMadeUpEntry)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        std::string error;
        std::string text; // the journal afterwards
    };
    // The code and 4 of the 16 data bytes. Running out inside a record is an error, while running
    // out between records, as with the empty range, is a normal end.
    const Bytes cutPoint = {0x00, 0x3F, 0xF0, 0x00, 0x00};
    const Case cases[] = {
        {"empty range", {}, "", ""},
        {"code 0E", {0x0E}, "BadData", ""},
        {"code FF", {0xFF}, "BadData", ""},
        {"bad code after a good record", {0x0A, 0x0E, 0x0A}, "BadData", "Check"},
        {"AddPoint cut short", cutPoint, "UnexpectedEOF", ""},
        {"value cut after a good record", {0x0A, 0x0B, 0x3F}, "UnexpectedEOF", "Check"},
        {"code only", {0x02}, "UnexpectedEOF", ""},
    };
    for (const Case& c : cases)
    {
        Deltas d;
        EXPECT_EQ(readInto(d, c.bytes), c.error) << c.what;
        EXPECT_EQ(textOf(d), c.text) << c.what;
        // No case here has more than one good record, so the expected size follows from whether
        // there is text.
        EXPECT_EQ(d.size(), c.text.empty() ? 0u : 1u) << c.what;
    }
}

TEST(Deltas, ReadingStopsWhereTheFaultIs)
{
    // Check and ClearPoints are read, then 0E is consumed and refused. The last 0A stays unread,
    // so a caller can tell from the iterator where reading stopped.
    const Bytes b = {0x0A, 0x07, 0x0E, 0x0A};
    Deltas d;
    auto first = b.begin();
    EXPECT_THROW(d.unserialize(first, b.end()), SerializationErrors::BadData);
    EXPECT_EQ(first - b.begin(), 3); // just past the bad code
}

TEST(Deltas, EntryLimitThrowsOnceAndKeepsTheEntry)
{
    Deltas d;
    // Three entries are allowed. The fourth is appended first and then reported, both on standard
    // output and by the exception, so the journal holds 4 when the caller catches it.
    d.setMaxEntries(3);
    d.setLimitCheck(true);
    d.recordCheck();
    d.recordCheck();
    d.recordCheck();
    testing::internal::CaptureStdout();
    // Written out instead of using EXPECT_THROW so that the message can be compared too.
    try
    {
        d.recordAddPoint(xy(4, 4));
        ADD_FAILURE() << "no range_error";
    }
    catch (const std::range_error& e)
    {
        EXPECT_STREQ(e.what(), "Delta list has gone over 3 entries.");
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Delta list has gone over 3 entries.\n");
    EXPECT_EQ(d.size(), 4u);
    d.recordCheck(); // the check has switched itself off
    EXPECT_EQ(d.size(), 5u);

    // Reading is checked too, and the entry that passes the limit carries its data.
    Deltas src;
    // Entry 4 is the one that passes the limit. Comparing the texts shows it as (4, 4) and not as
    // a default entry with zeros.
    for (int i = 1; i <= 4; ++i)
        src.recordAddPoint(xy(i, i));
    Deltas r;
    r.setMaxEntries(3);
    r.setLimitCheck(true);
    const Bytes b = bytesOf(src);
    auto first = b.begin();
    testing::internal::CaptureStdout();
    EXPECT_THROW(r.unserialize(first, b.end()), std::range_error);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(textOf(r), textOf(src));
}

TEST(Deltas, FindLastAndErase)
{
    Deltas d;
    d.recordCheck();
    d.recordAddPoint(xy(1, 1));
    d.recordAddPoint(xy(2, 2));
    // findLast returns an iterator, and end() when the kind is absent, so its result must be
    // compared with end() before it is dereferenced.
    EXPECT_EQ(d.findLast(Check), d.begin());
    EXPECT_EQ(d.findLast(ClearAll), d.end());
    auto last = d.findLast(AddPoint);
    EXPECT_EQ(static_cast<const DeltaPointEntry*>(*last)->point(), xy(2, 2));

    // erase returns the position after what was removed, here the new first entry.
    const auto after = d.erase(d.begin());
    EXPECT_EQ(after, d.begin());
    EXPECT_EQ(d.size(), 2u);
    const auto end = d.erase(d.begin(), d.end());
    EXPECT_EQ(end, d.end());
    EXPECT_TRUE(d.empty());

    d.recordCheck();
    // The size goes from 1 to 2 to 4. Copying has to stop at the old end, or it would chase the
    // entries it is adding.
    d.append(d); // a journal appended to itself is copied once
    d.append(d);
    EXPECT_EQ(d.size(), 4u);
    d.clear();
    EXPECT_EQ(d.size(), 0u);
    EXPECT_EQ(d.begin(), d.end());
}

TEST(Deltas, TransformsMoveCoordinatesOnly)
{
    Deltas d;
    d.recordAddPoint(xy(1, 0));
    d.recordAddLine(line(0, 0, 1, 1));
    d.recordAreaChange(7.0);
    d.recordCheck();

    Deltas rotated;
    // The transforms work in place, so a copy is turned and d keeps its coordinates for the
    // translation below.
    rotated.append(d);
    rotated.rotate(M_PI / 2, 0.0, 0.0);
    const xy p = static_cast<const DeltaPointEntry*>(*rotated.begin())->point();
    EXPECT_NEAR(p.x, 0.0, 1e-15);
    EXPECT_NEAR(p.y, 1.0, 1e-15);

    // About another centre: (1, 0) turned a quarter about (1, 1) lands on (2, 1).
    Deltas about;
    about.recordAddPoint(xy(1, 0));
    // Relative to the centre the point is (0, -1); a quarter turn counterclockwise makes it (1,
    // 0), and adding the centre back gives (2, 1).
    about.rotate(M_PI / 2, 1.0, 1.0);
    const xy q = static_cast<const DeltaPointEntry*>(*about.begin())->point();
    EXPECT_NEAR(q.x, 2.0, 1e-15);
    EXPECT_NEAR(q.y, 1.0, 1e-15);

    // Both ends of the line move, while the area and the check stay as they were.
    d.translate(2, 3, 0);
    EXPECT_EQ(textOf(d), "AddPoint(3, 3)\nAddLine(2, 3, 3, 4)\nArea(7)\nCheck");

    // Row vector times the matrix: x' = x*m0 + y*m4 + m12, y' = x*m1 + y*m5 + m13.
    const double m[16] = {2, 1, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 10, 20, 0, 1};
    Deltas mat;
    mat.recordAddPoint(xy(1, 1));
    // x' = 1*2 + 1*0 + 10 = 12 and y' = 1*1 + 1*3 + 20 = 24. The two off-diagonal entries differ,
    // so a transposed matrix would give another point.
    mat.transform(m);
    EXPECT_EQ(textOf(mat), "AddPoint(12, 24)");
}

TEST(Deltas, TranslatorXYMapsPointsThroughItsFunction)
{
    // Doubling y as well as shifting x shows that the whole function is applied, to both ends of a
    // line and to removals as well as additions.
    struct SShift
    {
        double dx;
        xy operator()(const xy& p) const { return xy(p.x + dx, p.y * 2.0); }
    };
    Deltas d;
    d.recordAddLine(line(1, 1, 2, 2));
    d.recordRemovePoint(xy(0, 5));
    d.transform(TranslatorXY<SShift>(SShift{100.0}));
    EXPECT_EQ(textOf(d), "AddLine(101, 2, 102, 4)\nRemovePoint(100, 10)");
}

TEST(Deltas, DisabledJournalIsFrozenButStillWritesItself)
{
    Deltas d;
    d.recordAddPoint(xy(1, 2));
    // From here until the journal is enabled again, recording, clearing, moving, erasing,
    // appending and reading do nothing and report nothing. A caller gets no sign that its change
    // was dropped.
    d.setEnabled(false);
    d.recordCheck();
    d.clear();
    d.translate(5, 5, 0);
    const auto first = d.begin();
    EXPECT_EQ(d.erase(first), first);
    Deltas other;
    other.recordCheck();
    d.append(other);
    const Bytes more = {0x0A};
    // Reading ends without an error although no entry was added.
    EXPECT_EQ(readInto(d, more), "");
    EXPECT_EQ(textOf(d), "AddPoint(1, 2)");
    EXPECT_EQ(bytesOf(d).size(), 17u);
    d.setEnabled(true);
    d.recordCheck();
    EXPECT_EQ(d.size(), 2u);
}

TEST(Deltas, WrittenToAFileAndReplayedGivesTheSameGeometry)
{
    Deltas d;
    for (int i = 0; i < 50; ++i)
    {
        const double x = 500000.0 + i * 0.37;
        const double y = 5200000.0 - i * 1.1;
        // Points and lines are added together but removed and cleared apart, so the two sets end
        // with different contents and a mix-up between them would show.
        d.recordAddPoint(xy(x, y));
        d.recordAddLine(line(x, y, x + 1.5, y + 0.25));
        if (i % 7 == 3)
            d.recordRemovePoint(xy(x, y));
        if (i % 11 == 5)
            d.recordRemoveLine(line(x, y, x + 1.5, y + 0.25));
        if (i == 20)
            d.recordClearPoints();
        d.recordTotal1Change(i * 0.1);
        d.recordCheck();
    }

    const std::string path = TestEnv::root() + "/applied0.ard";
    {
        // The scope closes the file, which flushes it before it is read. Binary mode matters
        // because a data byte may equal a newline.
        std::ofstream f(path, std::ios::binary);
        d.serialize(std::ostreambuf_iterator<char>(f));
    }
    Deltas back;
    {
        std::ifstream f(path, std::ios::binary);
        // This iterator reads the stream in a single pass, so reading must work without going back
        // over earlier bytes.
        std::istreambuf_iterator<char> first(f);
        back.unserialize(first, std::istreambuf_iterator<char>());
    }
    EXPECT_EQ(back.size(), d.size());

    SReplayed a, b;
    a.vReplay(d);
    b.vReplay(back);
    EXPECT_FALSE(a.points.empty());
    EXPECT_EQ(a.points, b.points);
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_EQ(a.total1, b.total1);
    // The clear at i = 20 leaves the 29 points from 21 to 49, and the removals at 24, 31, 38 and
    // 45 take 4 of them. This guards against two replays that agree but are both wrong.
    EXPECT_EQ(a.points.size(), 29u - 4u);
}

TEST(DeltasDeathTest, ProgrammingErrorsStop)
{
    Deltas d;
    // The expected texts are regular expressions matched against the failed assertion, hence the
    // escaped parentheses; rewording an assertion breaks them. The statement runs in a child
    // process, so d is unchanged for the next line.
    EXPECT_DEATH(d.erase(d.end()), "position != m_data.end\\(\\)");
    EXPECT_DEATH(d.entryTypeToValue(static_cast<EntryType>(14)), "KnownEntryType");
    EXPECT_DEATH(DeltaPointEntry e(Check, xy()), "\\(type\\(\\) == AddPoint\\) \\|\\| \\(type\\(\\) == RemovePoint\\)");
    EXPECT_DEATH(DeltaEventEntry e(AddLine), "type\\(\\) == ClearLines");
    EXPECT_DEATH(d.addEntry(nullptr), "pEntry != nullptr");
    // Unlike the record methods, which quietly do nothing on a disabled journal, these two stop
    // the program. It is disabled just here so that the null check above is reached with the
    // journal enabled.
    d.setEnabled(false);
    EXPECT_DEATH(d.createDefaultEntry(Check), "m_enabled");
    EXPECT_DEATH(d.addEntry(std::make_unique<DeltaEventEntry>(Check)), "m_enabled");
}

TEST(Deltas, CodesMapBothWays)
{
    Deltas d;
    // The stored code is not the enumerator's own number: Check is the last enumerator but is
    // written as 10. A cast in place of the two mapping calls would therefore misread files.
    for (int v = AddPoint; v <= Check; ++v)
    {
        EntryType t = AddPoint;
        const int code = d.entryTypeToValue(static_cast<EntryType>(v));
        ASSERT_TRUE(d.valueToEntryType(code, t));
        EXPECT_EQ(t, v);
        // The default entry of each code is appended with zero data.
        const unsigned char b = static_cast<unsigned char>(code);
        DeltaEntry* e = d.unserializeDefaultEntry(&b);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->type(), v);
    }
    // Preset to Check so that a failed lookup can be seen to leave its output argument alone.
    EntryType t = Check;
    EXPECT_FALSE(d.valueToEntryType(14, t));
    EXPECT_FALSE(d.valueToEntryType(-1, t));
    EXPECT_EQ(t, Check);
    const unsigned char bad = 0x0E;
    EXPECT_EQ(d.unserializeDefaultEntry(&bad), nullptr);
    // One entry for each of the 14 kinds; the bad code returned null and added nothing.
    EXPECT_EQ(d.size(), 14u);
}

}  // namespace DeltasTestFile
