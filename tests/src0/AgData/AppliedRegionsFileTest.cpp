/*
 * Checks the applied regions file format and its handling on disk: the byte layout, loading whole,
 * cut, damaged and other-zone data, and what is left after a failed write. A typical test fills a
 * Store, has an AppliedRegionsFile write one level as a key frame and append later changes, then
 * compares the result with the store's own bytes, with a fresh Store that reads it back, and with
 * what ArdDecoder makes of it. The working zone is state of the whole process, so a test must fix
 * it before stored coordinates have a meaning. The replaced operator new serves one test, which
 * measures the largest block requested during a write.
 */
#include "AgData/AppliedRegionsFile.h"

#include "AppliedPathTestSupport.h"
#include "ArdDecoder.h"

#include "Geodetic/CPosition.h"
#include "TestEnv.h"
#include "Tools/Packing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/wait.h>
#include <vector>

// The largest block asked of operator new while a test watches: a buffer the size of a key frame
// stays resident in malloc's arenas after it is freed.
namespace AppliedRegionsFileAllocations
{
// Gates the measurement, so that buffers which the tests themselves build, such as whole files
// read into memory, do not count. It is atomic because operator new can run on any thread.
std::atomic<bool> g_watchAllocations{false};
std::atomic<std::size_t> g_largestAllocation{0};
}  // namespace AppliedRegionsFileAllocations

// Replacing operator new is the program's, not a namespace's: these stay outside the file's own.
void* operator new(std::size_t size)
{
    if (AppliedRegionsFileAllocations::g_watchAllocations.load(std::memory_order_relaxed))
    {
        std::size_t seen = AppliedRegionsFileAllocations::g_largestAllocation.load(std::memory_order_relaxed);
        // A failed exchange reloads seen with the current maximum, so the loop ends once this size
        // is stored or a larger one is there. With 100 stored and a request of 300, another thread
        // storing 500 first makes the exchange fail, seen becomes 500 and the loop stops.
        while (size > seen && !AppliedRegionsFileAllocations::g_largestAllocation.compare_exchange_weak(seen, size))
        {
        }
    }
    // malloc(0) may return null, which would be taken here for exhausted memory. Asking for one
    // byte gives an empty request the non-null pointer that operator new has to return.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// The rest of the plain forms pair with these: every one takes from malloc and gives back to it.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // Failure is reported as null, not as an exception. This form leaves g_largestAllocation
    // alone, so the maximum covers requests made through the throwing form.
    return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

// The compiler may choose this sized form for a delete of a complete type. The size is not needed,
// since free finds the block from its pointer alone.
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace AppliedRegionsFileTestFile {

using AppliedRegionsFileAllocations::g_largestAllocation;
using AppliedRegionsFileAllocations::g_watchAllocations;

using namespace AppliedPaths;
using AppliedRegions::AppliedRegionsFile;
using AppliedPathTest::rectangle;
using Store = AppliedRegions::AppliedRegions;
using Bytes = std::vector<std::uint8_t>;
using SwathManager::SectionsStatus;
using ArdDecoder::expectDecodedMatches;
using ArdDecoder::linesOf;

namespace
{

// The stores are given its address, so it sits at namespace scope, where it outlives every Store
// made in a test.
const epsilonDoubleComparer kCmp(0.1);

// Fixes the process's working zone through a first position.
void setWorkingZone(double lon, double lat)
{
    // The UTM zone follows from the longitude in bands of six degrees: (15 + 180) / 6 = 32.5 lies
    // in the 33rd band, and 21 degrees gives 33.5, the 34th. Some tests assert that no zone is
    // fixed when they start, so a zone set here must not carry over from one test to the next.
    const CPosition p(CDefine::LATLONG, xyz(lon, lat, 0.0), timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT);
    ASSERT_TRUE(CPosition::bUTMValid());
}

Bytes readBytes(const std::string& path)
{
    // A file that cannot be opened reads as an empty vector, so a missing file shows up as a size
    // or content mismatch in the caller and not as an error here.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const Bytes& b)
{
    // Old content is dropped, so a shorter text leaves no tail of a longer one. The stream is
    // flushed and closed on return, and the caller can read the file at once.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

Bytes keyFrame(Store& s, std::size_t level)
{
    // The frame is built wholly in memory, without any file. It is the reference that written
    // files are compared with byte for byte.
    Bytes b;
    s.serializeKeyFrame(level, std::back_inserter(b));
    return b;
}

} // namespace

TEST(AppliedRegionsFile, KeyFrameOfAnEmptyLevelIs75Bytes)
{
    setWorkingZone(15.0, 50.0);
    Store s(&kCmp, 2, false);
    const Bytes b = keyFrame(s, 1);
    // 20 bytes of mark and version, 36 of header, then two records of 9 bytes (a kind byte and a
    // double) and a check record of one kind byte: 20 + 36 + 9 + 9 + 1 = 75. The kind bytes
    // therefore stand at 56, 65 and 74.
    ASSERT_EQ(b.size(), 75U);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 20), "APPLY_REGIONS_01_00\n");
    int16_t zone = 0;
    int16_t hemi = 0;
    double cx, cy, w, h;
    // The header is packed big-endian without padding: two 16-bit integers and four doubles, 2 * 2
    // + 4 * 8 = 36 bytes. The records thus begin at offset 56, on which the tests below rely.
    ASSERT_TRUE(Packing::bUnpack(b.data() + 20, "!hhdddd", &zone, &hemi, &cx, &cy, &w, &h));
    EXPECT_EQ(zone, 33);
    EXPECT_EQ(hemi, CDefine::NORTH);
    // AreaChange 0, Total1Change 0, Check
    EXPECT_EQ(b[56], 6);
    EXPECT_EQ(b[65], 11);
    EXPECT_EQ(b[74], 10);

    short rz = 0;
    bool north = false;
    char version[6] = {};
    // Null is passed for the values the caller does not want. The version buffer needs six bytes,
    // five characters and the terminator.
    Store::readHeader(b.begin(), b.end(), &rz, &north, nullptr, nullptr, nullptr, version);
    EXPECT_EQ(rz, 33);
    EXPECT_TRUE(north);
    EXPECT_STREQ(version, "01_00");

    const ArdDecoder::SDecoded d = ArdDecoder::decodeBytes(b);
    ArdDecoder::expectMatches(d, s, 1, "empty key frame");
    EXPECT_EQ(d.records, 3);
}

// The key frame is written record by record as the tree is walked: the same bytes as the
// collector's own key frame journal, after the version and header, at every level.
TEST(AppliedRegionsFile, KeyFrameHoldsTheCollectorsKeyFrameRecords)
{
    setWorkingZone(15.0, 50.0);
    NoDelay delay;
    Store s(&delay, nullptr, &kCmp, 2, false);
    s.addDelayedEpoch(rectangle(0, 0, 10, 10), xy());
    s.addDelayedEpoch(rectangle(5, 5, 30, 12), xy());
    s.addDelayedEpoch(rectangle(-3, 8, 2, 40), xy());
    for (std::size_t level = 0; level < 2; ++level)
    {
        // The collector's journal holds records without mark or header, so those 56 bytes are
        // taken from the store's own frame. The comparison below therefore tests the records and
        // says nothing about the header.
        Bytes expected(56);
        {
            Bytes head;
            s.serializeKeyFrame(level, std::back_inserter(head));
            ASSERT_GE(head.size(), 56U);
            std::copy(head.begin(), head.begin() + 56, expected.begin());
        }
        s.collector(level)->createKeyFrame()->serialize(std::back_inserter(expected));
        const Bytes b = keyFrame(s, level);
        // A line record takes 33 bytes, a kind byte and four doubles. Requiring more than three of
        // them keeps the test from passing on two equally empty frames; level 1 has lines because
        // the second and third rectangles both overlap the first.
        EXPECT_GT(b.size(), 56U + 3 * 33U) << "level " << level;
        EXPECT_EQ(b, expected) << "level " << level;
    }
}

// A frame of many write pieces, in the foreground and from a background rewrite: the same bytes as
// the store's key frame, a power cut past the first piece leaves the old file, and the foreground
// writes it with no buffer of the frame's size.
TEST(AppliedRegionsFile, AKeyFrameOfManyPiecesIsWrittenWholeWithoutABufferOfItsSize)
{
    setWorkingZone(15.0, 50.0);
    NoDelay delay;
    Store s(&delay, nullptr, &kCmp, 1, false);
    // This small square gives the level an old file whose bytes the interrupted write must leave
    // in place.
    s.addDelayedEpoch(rectangle(-10, -10, -5, -5), xy());
    const std::string path = AppliedRegionsFile::fileName(TestEnv::root(), 0);
    AppliedRegionsFile f(s, 0, path);
    ASSERT_TRUE(f.bWriteKeyFrame());
    const Bytes old = readBytes(path);
    // Apart squares, four lines each: about 33 bytes a line.
    for (int i = 0; i < 1800; ++i)
        s.addDelayedEpoch(rectangle((i % 40) * 3.0, (i / 40) * 3.0, (i % 40) * 3.0 + 1.0, (i / 40) * 3.0 + 1.0), xy());
    const Bytes expected = keyFrame(s, 0);
    ASSERT_GT(expected.size(), std::size_t(230000));

    // Cut inside the second piece.
    f.vSetPowerCutAfter(70000);
    EXPECT_FALSE(f.bWriteKeyFrame());
    EXPECT_EQ(readBytes(path), old);
    // A negative value switches the simulated power cut off again; otherwise the measured write
    // would fail too.
    f.vSetPowerCutAfter(-1);

    // The maximum is reset before watching starts and the watch ends before anything is compared,
    // because readBytes allocates buffers as large as the frame. For the same reason the result is
    // kept in a variable and asserted only afterwards.
    g_largestAllocation = 0;
    g_watchAllocations = true;
    const bool written = f.bWriteKeyFrame();
    g_watchAllocations = false;
    ASSERT_TRUE(written);
    EXPECT_EQ(readBytes(path), expected);
    EXPECT_EQ(f.keyFrameBytes(), expected.size());
    // A third of the frame is roughly 79 kB. One buffer holding the whole frame would exceed it,
    // while buffers of single write pieces fit below.
    EXPECT_LT(g_largestAllocation.load(), expected.size() / 3);

    // The same from a background rewrite: any append is followed by one.
    const std::string besidePath = AppliedRegionsFile::fileName(TestEnv::root() + "/beside", 0);
    std::filesystem::create_directories(TestEnv::root() + "/beside");
    AppliedRegionsFile beside(s, 0, besidePath);
    ASSERT_TRUE(beside.bWriteKeyFrame());
    beside.vSetBackgroundRewrite(true);
    // With this low bound the next append is enough to start a rewrite, so one more square
    // suffices and the file need not be grown to a realistic size.
    beside.vSetCompactionBound(1, 0);
    s.addDelayedEpoch(rectangle(300, 0, 301, 1), xy());
    ASSERT_TRUE(beside.bAppendPendingDeltas());
    // The rewrite runs in the background, so the file may be compared only after this call has
    // succeeded.
    ASSERT_TRUE(beside.bFinishRewrite());
    // The first frame of this file was as long as expected. The added square brings four more line
    // records, so a greater length shows that a new key frame was really written and counted.
    ASSERT_GT(beside.keyFrameBytes(), expected.size());
    const Bytes now = keyFrame(s, 0);
    EXPECT_EQ(beside.keyFrameBytes(), now.size());
    EXPECT_EQ(readBytes(besidePath), now);
}

TEST(AppliedRegionsFile, DamagedInputIsReportedAndTheLevelKept)
{
    setWorkingZone(15.0, 50.0);
    NoDelay delay;
    Store src(&delay, nullptr, &kCmp, 1, false);
    src.addDelayedEpoch(rectangle(0, 0, 10, 10), xy());
    src.addDelayedEpoch(rectangle(20, 0, 30, 10), xy());
    const Bytes good = keyFrame(src, 0);

    // Overwrites bytes of a valid frame in place and keeps its length, so each case differs from
    // good input in one spot. The offset plus the number of bytes must stay inside the frame.
    auto patched = [&](std::size_t at, std::initializer_list<std::uint8_t> bytes)
    {
        Bytes b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<long>(at));
        return b;
    };
    // The values index kindNames below, so both lists must keep the same order.
    enum Kind
    {
        Eof,
        Bad,
        Version,
        Zone,
        Hemisphere
    };
    struct Case
    {
        const char* name;
        Bytes bytes;
        Kind kind;
    };
    const char* const kindNames[] = {"UnexpectedEOF", "BadData", "UnsupportedVersion", "BadZone", "BadHemisphere"};
    // The offsets follow the layout: version text at 14 to 18, line feed at 19, zone at 20 and
    // hemisphere at 22. Both numbers are big-endian, so {0, 61} reads as 61. The zones lie just
    // outside 1 to 60, and the hemispheres just outside the valid values 1 and 2.
    const Case cases[] = {
        {"55 bytes", Bytes(good.begin(), good.begin() + 55), Eof},
        {"10 bytes", Bytes(good.begin(), good.begin() + 10), Eof},
        {"byte 19 not a line feed", patched(19, {'X'}), Bad},
        {"not the mark", patched(0, {'B'}), Bad},
        {"version 01_01", patched(14, {'0', '1', '_', '0', '1'}), Version},
        {"zone 0", patched(20, {0, 0}), Zone},
        {"zone 61", patched(20, {0, 61}), Zone},
        {"hemisphere 0", patched(22, {0, 0}), Hemisphere},
        {"hemisphere 3", patched(22, {0, 3}), Hemisphere},
    };
    for (const Case& c : cases)
    {
        Store dst(&kCmp, 1, false);
        // The level starts with a square of area 1, so a failed read that cleared or partly filled
        // it would show in the area check.
        dst.addEpoch(rectangle(100, 100, 101, 101));
        for (bool tolerant : {false, true})
        {
            try
            {
                // Each header error must be thrown with tolerance as well: tolerance covers a
                // damaged run of records, not a header that gives the records no meaning.
                dst.unserialize(0, c.bytes.begin(), c.bytes.end(), tolerant, false);
                ADD_FAILURE() << c.name << ": no error";
            }
            catch (const SerializationErrors::UnexpectedEOF&)
            {
                EXPECT_EQ(c.kind, Eof) << c.name;
            }
            catch (const SerializationErrors::BadData&)
            {
                EXPECT_EQ(c.kind, Bad) << c.name;
            }
            catch (const SerializationErrors::UnsupportedVersion&)
            {
                EXPECT_EQ(c.kind, Version) << c.name;
            }
            catch (const SerializationErrors::BadZone&)
            {
                EXPECT_EQ(c.kind, Zone) << c.name;
            }
            catch (const SerializationErrors::BadHemisphere&)
            {
                EXPECT_EQ(c.kind, Hemisphere) << c.name;
            }
            EXPECT_NEAR(dst.appliedArea(0), 1.0, 1e-9) << c.name << ": a failed read changes nothing";
        }
        EXPECT_EQ(ArdDecoder::decodeBytes(c.bytes).error, kindNames[c.kind]) << c.name;
    }

    // A header alone is an empty level.
    Store dst(&kCmp, 1, false);
    const Bytes headerOnly(good.begin(), good.begin() + 56);
    // This strict read succeeds although no check record follows, so an absent record section is
    // not treated as a cut one.
    dst.unserialize(0, headerOnly.begin(), headerOnly.end(), false, false);
    EXPECT_TRUE(dst.empty(0));
    EXPECT_DOUBLE_EQ(dst.appliedAreaTotal(0), 0.0);
    ArdDecoder::expectMatches(ArdDecoder::decodeBytes(headerOnly), dst, 0, "header only");

    // An unknown record kind in the middle: an error, or with tolerance the state before it.
    Bytes withJunk = good;
    Store more(&kCmp, 1, false);
    const Bytes tail = [&]
    {
        Bytes t;
        src.addDelayedEpoch(rectangle(40, 0, 50, 10), xy());
        src.serializePendingDeltas(0, std::back_inserter(t));
        return t;
    }();
    withJunk.push_back(14);
    withJunk.insert(withJunk.end(), tail.begin(), tail.end());
    EXPECT_THROW(more.unserialize(0, withJunk.begin(), withJunk.end(), false, false), SerializationErrors::BadData);
    more.unserialize(0, withJunk.begin(), withJunk.end(), true, false);
    // The two squares before the junk give 2 * 100 = 200. The records after the junk are valid in
    // themselves and describe a third square, so 300 would mean that reading had resumed behind
    // the unknown kind.
    EXPECT_NEAR(more.appliedArea(0), 200.0, 1e-9);
    EXPECT_NEAR(more.appliedAreaTotal(0), 200.0, 1e-9);
    const ArdDecoder::SDecoded junk = ArdDecoder::decodeBytes(withJunk);
    EXPECT_EQ(junk.tail, "BadData");
    EXPECT_EQ(junk.lineSet, linesOf(more, 0));
    EXPECT_DOUBLE_EQ(junk.area, more.appliedArea(0));
    EXPECT_DOUBLE_EQ(junk.total, more.appliedAreaTotal(0));
}

// Coordinates stored in zone 33 north come into working zone 34 north as PROJ puts them there.
TEST(AppliedRegionsFile, AFileOfAnotherZoneIsMovedIntoTheWorkingZone)
{
    setWorkingZone(21.0, 50.0);
    ASSERT_EQ(CPosition::iGetUTMZone(), 34);
    const std::vector<xy> corners = {xy(700000, 5550000), xy(700100, 5550000), xy(700100, 5550100),
                                     xy(700000, 5550100)};
    Bytes file(20);
    // The literal has a terminating zero as its 21st byte, which must stay out of the file; hence
    // the explicit count of 20.
    std::memcpy(file.data(), "APPLY_REGIONS_01_00\n", 20);
    Bytes header(36);
    // The header is packed by hand because a store writes its own working zone, and this file has
    // to name zone 33 while 34 is in force. The value 2 means north.
    ASSERT_TRUE(Packing::bPack(header.data(), "!hhdddd", int16_t(33), int16_t(2), 700050.0, 5550050.0, 100.0, 100.0));
    file.insert(file.end(), header.begin(), header.end());
    CompGeom::Deltas::Deltas j;
    for (std::size_t i = 0; i < 4; ++i)
        j.recordAddLine(line(corners[i], corners[(i + 1) % 4]));
    j.recordAreaChange(10000.0);
    j.recordTotal1Change(10000.0);
    // The check record closes the step. Without it the lines and areas before it would count as an
    // incomplete step.
    j.recordCheck();
    j.serialize(std::back_inserter(file));

    Store s(&kCmp, 1, false);
    s.unserialize(0, file.begin(), file.end(), false, false);
    // The area is the recorded number, not one measured from the moved lines. The map scale
    // differs between the two zones, so measuring the moved square would not give exactly 10000.
    EXPECT_DOUBLE_EQ(s.appliedArea(0), 10000.0);
    const ArdDecoder::SDecoded stored = ArdDecoder::decodeBytes(file);
    EXPECT_EQ(stored.zone, 33);
    EXPECT_EQ(stored.lines, 4);
    EXPECT_DOUBLE_EQ(stored.area, 10000.0);

    // The oracle: PROJ's cs2cs from WGS 84 / UTM 33N to UTM 34N.
    const std::string in = TestEnv::root() + "/corners.txt";
    {
        std::ofstream f(in);
        f.precision(17);
        for (const xy& c : corners)
            f << c.x << " " << c.y << "\n";
    }
    // Error output is merged into the pipe, where lines that do not start with two numbers are
    // skipped. If cs2cs is absent or fails, the count of four corners below is not reached and the
    // test fails there.
    const std::string cmd = "cs2cs -f %.6f EPSG:32633 EPSG:32634 < '" + in + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::vector<xy> expected;
    char buf[256];
    while (fgets(buf, sizeof buf, p) != nullptr)
    {
        xy e;
        if (std::sscanf(buf, "%lf %lf", &e.x, &e.y) == 2)
            expected.push_back(e);
    }
    pclose(p);
    ASSERT_EQ(expected.size(), 4U);
    const auto got = linesOf(s, 0);
    ASSERT_EQ(got.size(), 4U);
    // The order of the stored lines is not that of the corners, so each corner is searched for. In
    // a closed ring every corner is the start of one line, so comparing one end of each line is
    // enough. The tolerance is a millimetre.
    for (const xy& e : expected)
    {
        bool found = false;
        for (const auto& l : got)
            found = found || (std::abs(l[0] - e.x) < 0.001 && std::abs(l[1] - e.y) < 0.001);
        EXPECT_TRUE(found) << e.x << " " << e.y;
    }
}

TEST(AppliedRegionsFile, AFirstFileFixesTheWorkingZone)
{
    // The test depends on no zone being fixed yet. With one in force, the file's coordinates would
    // be moved into it and its zone would not be adopted.
    ASSERT_FALSE(CPosition::bUTMValid());
    Bytes file(20);
    std::memcpy(file.data(), "APPLY_REGIONS_01_00\n", 20);
    Bytes header(36);
    ASSERT_TRUE(Packing::bPack(header.data(), "!hhdddd", int16_t(56), int16_t(1), 0.0, 0.0, 0.0, 0.0));
    file.insert(file.end(), header.begin(), header.end());
    Store s(&kCmp, 1, false);
    s.unserialize(0, file.begin(), file.end(), false, false);
    EXPECT_EQ(CPosition::iGetUTMZone(), 56);
    EXPECT_EQ(CPosition::iGetUTMHemisphere(), CDefine::SOUTH);
    ArdDecoder::expectMatches(ArdDecoder::decodeBytes(file), s, 0, "zone 56 south");
}

// A key frame and three appended steps, cut at every length: a tolerant load gives the state of
// the last complete step inside the cut.
TEST(AppliedRegionsFile, EveryCutOfTheFileLoadsItsLastCompleteStep)
{
    setWorkingZone(15.0, 50.0);
    NoDelay delay;
    StraightBoom boom(0.0, 12.0, 3U, 0.0);
    Store s(&delay, &boom, &kCmp, 1, false);
    const SectionsStatus on(true);
    s.newPosition(xy(500000.0, 5500000.0), 0.0, on);
    s.newPosition(xy(500010.0, 5500000.0), 0.0, on);
    const std::string path = AppliedRegionsFile::fileName(TestEnv::root(), 0);
    AppliedRegionsFile file(s, 0, path);
    ASSERT_TRUE(file.bWriteKeyFrame());
    expectDecodedMatches(path, s, 0);

    // The file length after a step, with the state the store had then. A cut contains the step if
    // end is not greater than the cut.
    struct Snapshot
    {
        std::size_t end;
        double area, total;
        std::multiset<std::vector<double>> lines;
    };
    std::vector<Snapshot> steps;
    steps.push_back({readBytes(path).size(), s.appliedArea(0), s.appliedAreaTotal(0), linesOf(s, 0)});
    const xy next[3] = {xy(500020.0, 5500000.0), xy(500025.0, 5500004.0), xy(500025.0, 5500020.0)};
    for (const xy& p : next)
    {
        // The heading is the direction from (500020, 5500000) to the new point. The tiny term
        // makes the first point, which is that origin, atan2(0, 1e-9) = 0; the second gives
        // atan2(4, 5), about 0.67 rad, and the third atan2(20, 5), about 1.33 rad.
        s.newPosition(p, std::atan2(p.y - 5500000.0, p.x - 500020.0 + 1e-9), on);
        ASSERT_TRUE(file.bAppendPendingDeltas());
        steps.push_back({readBytes(path).size(), s.appliedArea(0), s.appliedAreaTotal(0), linesOf(s, 0)});
        expectDecodedMatches(path, s, 0);
    }
    const Bytes whole = readBytes(path);
    // The Python reader sees the same state in every cut.
    std::vector<std::string> cutPaths;
    // Both bounds are included, so the empty file and the uncut file are tested as well.
    for (std::size_t cut = 0; cut <= whole.size(); ++cut)
    {
        cutPaths.push_back(TestEnv::root() + "/cut" + std::to_string(cut) + ".ard");
        writeBytes(cutPaths.back(), Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)));
    }
    // All cuts are decoded in one call, and the results are matched to them by index; hence the
    // size check before the loop.
    const std::vector<ArdDecoder::SDecoded> decoded = ArdDecoder::decode(cutPaths);
    ASSERT_EQ(decoded.size(), cutPaths.size());
    for (std::size_t cut = 0; cut <= whole.size(); ++cut)
    {
        Store r(&kCmp, 1, false);
        // Below 56 bytes the header is incomplete, which is an error even for a tolerant read.
        if (cut < 56)
        {
            EXPECT_THROW(r.unserialize(0, whole.begin(), whole.begin() + static_cast<long>(cut), true, false),
                         SerializationErrors::UnexpectedEOF)
                << cut;
            EXPECT_EQ(decoded[cut].error, "UnexpectedEOF") << cut;
            continue;
        }
        r.unserialize(0, whole.begin(), whole.begin() + static_cast<long>(cut), true, false);
        EXPECT_EQ(decoded[cut].lineSet, linesOf(r, 0)) << cut;
        EXPECT_DOUBLE_EQ(decoded[cut].area, r.appliedArea(0)) << cut;
        EXPECT_DOUBLE_EQ(decoded[cut].total, r.appliedAreaTotal(0)) << cut;
        // Ends grow from step to step, so the last match is the latest step that fits: one byte
        // before the end of the second snapshot still selects the first. Nothing matches while the
        // key frame itself is cut, and the level must then be empty, not partly filled.
        const Snapshot* want = nullptr;
        for (const Snapshot& st : steps)
            if (st.end <= cut)
                want = &st;
        if (want == nullptr)
        {
            EXPECT_TRUE(r.empty(0)) << cut;
            EXPECT_DOUBLE_EQ(r.appliedAreaTotal(0), 0.0) << cut;
            continue;
        }
        EXPECT_DOUBLE_EQ(r.appliedArea(0), want->area) << cut;
        EXPECT_DOUBLE_EQ(r.appliedAreaTotal(0), want->total) << cut;
        EXPECT_EQ(linesOf(r, 0), want->lines) << cut;
    }
}

TEST(AppliedRegionsFile, LoadRewritesAndAnUnreadableFileIsKeptAside)
{
    setWorkingZone(15.0, 50.0);
    NoDelay delay;
    Store s(&delay, nullptr, &kCmp, 2, false);
    s.addDelayedEpoch(rectangle(0, 0, 10, 10), xy());
    s.addDelayedEpoch(rectangle(5, 0, 15, 10), xy());
    const std::string p0 = AppliedRegionsFile::fileName(TestEnv::root(), 0);
    const std::string p1 = AppliedRegionsFile::fileName(TestEnv::root(), 1);
    AppliedRegionsFile f0(s, 0, p0);
    AppliedRegionsFile f1(s, 1, p1);
    ASSERT_TRUE(f0.bWriteKeyFrame());
    ASSERT_TRUE(f1.bWriteKeyFrame());
    expectDecodedMatches(p0, s, 0);
    expectDecodedMatches(p1, s, 1);

    Store r(&kCmp, 2, false);
    AppliedRegionsFile r0(r, 0, p0);
    AppliedRegionsFile r1(r, 1, p1);
    EXPECT_EQ(r0.eLoad(), AppliedRegionsFile::LoadedOk);
    EXPECT_EQ(r1.eLoad(), AppliedRegionsFile::LoadedOk);
    // Two squares of 100 overlap by 5 * 10 = 50. Level 0 holds the union, 150, level 1 holds what
    // was covered twice, 50, and the total counts both passes, 200.
    EXPECT_NEAR(r.appliedArea(0), 150.0, 1e-9);
    EXPECT_NEAR(r.appliedAreaTotal(0), 200.0, 1e-9);
    EXPECT_NEAR(r.appliedArea(1), 50.0, 1e-9);
    // Both files were rewritten as key frames of what was read.
    expectDecodedMatches(p0, r, 0);
    expectDecodedMatches(p1, r, 1);

    // A newer version: kept aside as it is, the level starts empty, a fresh file takes its place.
    Bytes newer = readBytes(p0);
    std::memcpy(newer.data() + 14, "02_00", 5);
    writeBytes(p0, newer);
    EXPECT_EQ(r0.eLoad(), AppliedRegionsFile::KeptAside);
    EXPECT_EQ(r0.badPath(), p0 + ".bad");
    EXPECT_EQ(readBytes(p0 + ".bad"), newer);
    EXPECT_TRUE(r.empty(0));
    // 75 bytes is the size of an empty level's key frame, so nothing of the refused file has
    // entered its replacement.
    EXPECT_EQ(readBytes(p0).size(), 75U);
    expectDecodedMatches(p0, r, 0);

    // A second bad file does not overwrite the first one kept aside.
    writeBytes(p0, Bytes(30, 0x41));
    EXPECT_EQ(r0.eLoad(), AppliedRegionsFile::KeptAside);
    EXPECT_EQ(r0.badPath(), p0 + ".bad1");
    EXPECT_EQ(readBytes(p0 + ".bad"), newer);
    expectDecodedMatches(p0, r, 0);
    const auto kept = ArdDecoder::decode(std::vector<std::string>{p0 + ".bad", p0 + ".bad1"});
    ASSERT_EQ(kept.size(), 2U);
    EXPECT_EQ(kept[0].error, "UnsupportedVersion");
    // These 30 bytes are shorter than a header, yet the result is BadData: with 20 bytes present
    // the mark can be judged, and it is wrong before the missing header matters.
    EXPECT_EQ(kept[1].error, "BadData");

    EXPECT_EQ(AppliedRegionsFile(r, 0, TestEnv::root() + "/none.ard").eLoad(), AppliedRegionsFile::NoFile);
}

TEST(AppliedRegionsFile, AFailedRewriteLeavesTheOldFile)
{
    setWorkingZone(15.0, 50.0);
    NoDelay delay;
    Store s(&delay, nullptr, &kCmp, 1, false);
    s.addDelayedEpoch(rectangle(0, 0, 10, 10), xy());
    const std::string path = AppliedRegionsFile::fileName(TestEnv::root(), 0);
    AppliedRegionsFile f(s, 0, path);
    ASSERT_TRUE(f.bWriteKeyFrame());
    const Bytes before = readBytes(path);
    // The temporary file cannot be made: a folder stands in its place.
    std::filesystem::create_directory(path + ".tmp");
    // An empty folder could be cleared away by a plain remove. The inner one keeps it in place
    // until remove_all below.
    std::filesystem::create_directory(path + ".tmp/x");
    s.addDelayedEpoch(rectangle(20, 0, 30, 10), xy());
    EXPECT_FALSE(f.bWriteKeyFrame());
    EXPECT_EQ(readBytes(path), before);
    EXPECT_DOUBLE_EQ(ArdDecoder::decode(path).area, 100.0);
    // Once it can be written, the owed key frame holds everything.
    std::filesystem::remove_all(path + ".tmp");
    EXPECT_TRUE(f.bAppendPendingDeltas());
    expectDecodedMatches(path, s, 0);
}

TEST(AppliedRegionsFile, AJobStartedBeforeTheFirstFixWritesNoZoneZero)
{
    ASSERT_FALSE(CPosition::bUTMValid());
    NoDelay delay;
    Store s(&delay, nullptr, &kCmp, 1, false);
    const std::string path = AppliedRegionsFile::fileName(TestEnv::root(), 0);
    AppliedRegionsFile f(s, 0, path);
    // Having no zone yet is not a failure: the call succeeds and leaves no file, so a caller need
    // not treat a job started early as a write error.
    EXPECT_TRUE(f.bWriteKeyFrame());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(f.bAppendPendingDeltas());
    EXPECT_FALSE(std::filesystem::exists(path));
    setWorkingZone(15.0, 50.0);
    s.addDelayedEpoch(rectangle(0, 0, 10, 10), xy());
    // The file does not exist yet, so this append has to produce mark, header and content
    // together. The header read below confirms that it carries the newly fixed zone.
    EXPECT_TRUE(f.bAppendPendingDeltas());
    short zone = 0;
    AppliedRegionsFile::vReadHeader(path, &zone, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(zone, 33);
    expectDecodedMatches(path, s, 0);
}

TEST(AppliedRegionsFile, AClearSurvivesARestart)
{
    setWorkingZone(15.0, 50.0);
    NoDelay delay;
    Store s(&delay, nullptr, &kCmp, 1, false);
    s.addDelayedEpoch(rectangle(0, 0, 10, 10), xy());
    const std::string path = AppliedRegionsFile::fileName(TestEnv::root(), 0);
    AppliedRegionsFile f(s, 0, path);
    ASSERT_TRUE(f.bWriteKeyFrame());
    s.clearApplied(0);
    // The file still holds the key frame with the square, followed by the appended clear. The load
    // below must apply both in order; stopping after the key frame would bring back an area of
    // 100.
    ASSERT_TRUE(f.bAppendPendingDeltas());
    expectDecodedMatches(path, s, 0);

    Store r(&kCmp, 1, false);
    AppliedRegionsFile g(r, 0, path);
    EXPECT_EQ(g.eLoad(), AppliedRegionsFile::LoadedOk);
    EXPECT_TRUE(r.empty(0));
    EXPECT_DOUBLE_EQ(r.appliedArea(0), 0.0);
    EXPECT_DOUBLE_EQ(r.appliedAreaTotal(0), 0.0);
    expectDecodedMatches(path, r, 0);
}

// A record with a coordinate no tree can hold (here a far point or line end before an ordinary
// line) marks the file damaged: nothing is loaded, however tolerant the read, and the file is kept
// aside as any damaged one.
TEST(AppliedRegionsFile, AFarCoordinateMarksTheFileDamaged)
{
    setWorkingZone(15.0, 50.0);
    const xy far(1.26e83, -2.65e94);
    const xy a(500000.0, 5500000.0), b(500010.0, 5500000.0), c(500010.0, 5500010.0);
    struct Case
    {
        const char* name;
        // Writes the one bad record of a case. The lambdas below capture nothing, so they convert
        // to this plain function pointer; each gets the far point and an ordinary one and may
        // ignore either.
        void (*record)(CompGeom::Deltas::Deltas&, const xy&, const xy&);
    };
    const Case cases[] = {
        {"far point", [](CompGeom::Deltas::Deltas& j, const xy& f, const xy&) { j.recordAddPoint(f); }},
        {"far line end", [](CompGeom::Deltas::Deltas& j, const xy& f, const xy& o) { j.recordAddLine(line(f, o)); }},
        {"far removal", [](CompGeom::Deltas::Deltas& j, const xy& f, const xy& o) { j.recordRemoveLine(line(o, f)); }},
        {"not a number",
         [](CompGeom::Deltas::Deltas& j, const xy&, const xy& o) { j.recordAddLine(line(o, xy(std::nan(""), 0.0))); }},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        Bytes file(20);
        std::memcpy(file.data(), "APPLY_REGIONS_01_00\n", 20);
        Bytes header(36);
        ASSERT_TRUE(Packing::bPack(header.data(), "!hhdddd", int16_t(33), int16_t(2), 500005.0, 5500005.0, 10.0, 10.0));
        file.insert(file.end(), header.begin(), header.end());
        CompGeom::Deltas::Deltas j;
        j.setEnabled(true);
        k.record(j, far, a);
        // The rest is a sound step: a right triangle with legs of 10, its area of 50 and a check
        // record. The bad coordinate is thus the sole reason for a refusal.
        j.recordAddLine(line(a, b));
        j.recordAddLine(line(b, c));
        j.recordAddLine(line(c, a));
        j.recordAreaChange(50.0);
        j.recordTotal1Change(50.0);
        j.recordCheck();
        j.serialize(std::back_inserter(file));

        Store s(&kCmp, 1, false);
        s.addEpoch(rectangle(100, 100, 101, 101));
        // Tolerance makes no difference here, unlike with an unknown record kind, where a tolerant
        // read keeps the state before it.
        for (bool tolerant : {false, true})
        {
            EXPECT_THROW(s.unserialize(0, file.begin(), file.end(), tolerant, false), SerializationErrors::BadData);
            EXPECT_NEAR(s.appliedArea(0), 1.0, 1e-9) << "a failed read changes nothing";
            EXPECT_EQ(s.applied(0).tree()->lineCount(), 4U);
        }
        const std::string path = AppliedRegionsFile::fileName(TestEnv::root(), 0);
        writeBytes(path, file);
        AppliedRegionsFile f(s, 0, path);
        EXPECT_EQ(f.eLoad(), AppliedRegionsFile::KeptAside);
        EXPECT_EQ(readBytes(f.badPath()), file);
        EXPECT_TRUE(s.empty(0));
        // Removed so that the next case starts without a file kept aside by this one. The fresh
        // key frame left at path needs no removal, since writeBytes truncates it.
        std::filesystem::remove(f.badPath());
    }
}

}  // namespace AppliedRegionsFileTestFile
