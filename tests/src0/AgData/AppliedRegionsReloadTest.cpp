// Random boom walks through the applied-region store and its two level files: a file (key frame
// and increments, cut at any record) loads back into exactly the border the Python reader finds in
// it, with no vertex that no line uses; files compacted on the way load back into the live border
// after every fix; and the net area of each level stays the area its own border encloses.
#include "AgData/AppliedRegionsFile.h"
#include "ArdDecoder.h"

#include "Geodetic/CPosition.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace AppliedRegionsReloadTestFile {

using AppliedRegions::AppliedRegionsFile;
using Store = AppliedRegions::AppliedRegions;
using Bytes = std::vector<std::uint8_t>;
using ArdDecoder::linesOf;

namespace
{

const epsilonDoubleComparer kCmp(0.1);
const xy kOrigin(500000.0, 5500000.0);

void setWorkingZone()
{
    const CPosition p(CDefine::LATLONG, xyz(15.0, 50.0, 0.0), timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT);
    ASSERT_TRUE(CPosition::bUTMValid());
}

Bytes readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const Bytes& b)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Shoelace sum over the level's directed lines, worked about the walk's origin.
double borderArea(const Store& s, std::size_t level)
{
    double twice = 0.0;
    for (auto it = s.appliedLinesBegin(level); it != s.appliedLinesEnd(level); ++it)
    {
        const line l = *it;
        const xy a = l.stP1 - kOrigin, b = l.stP2 - kOrigin;
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2.0;
}

// Vertices of the level's tree that no line starts or ends at.
long strayPoints(const Store& s, std::size_t level)
{
    std::set<std::pair<double, double>> ends;
    for (auto it = s.appliedLinesBegin(level); it != s.appliedLinesEnd(level); ++it)
    {
        const line l = *it;
        ends.insert({l.stP1.x, l.stP1.y});
        ends.insert({l.stP2.x, l.stP2.y});
    }
    return static_cast<long>(s.applied(level).tree()->pointCount()) - static_cast<long>(ends.size());
}

// Where each journal record of a file starts, and the file's end.
std::vector<std::size_t> recordBoundaries(const Bytes& file)
{
    static const std::map<std::uint8_t, std::size_t> payload = {{0, 16}, {1, 16}, {2, 32},  {3, 32}, {4, 8},
                                                                 {5, 8},  {6, 8},  {7, 0},   {8, 0},  {9, 0},
                                                                 {10, 0}, {11, 8}, {12, 8}, {13, 8}};
    std::vector<std::size_t> out;
    std::size_t at = 56;
    while (at < file.size())
    {
        out.push_back(at);
        at += 1 + payload.at(file[at]);
    }
    out.push_back(file.size());
    return out;
}

// A boom walk: straight runs and curves, turns back onto the ground just sprayed with a random
// overlap, and sections switched off at random for a stretch.
class BoomWalk
{
public:
    explicit BoomWalk(unsigned seed) : m_rng(seed) {}

    struct SFix
    {
        xy p;
        double heading;
        std::uint32_t sections;
    };

    SFix next()
    {
        if (m_left == 0)
        {
            m_left = std::uniform_int_distribution<int>(8, 40)(m_rng);
            m_turn = std::uniform_real_distribution<double>(-0.06, 0.06)(m_rng);
            const int kind = std::uniform_int_distribution<int>(0, 5)(m_rng);
            m_sections = kind == 5 ? std::uniform_int_distribution<std::uint32_t>(1, 62)(m_rng) : 63U;
            if (kind == 4)
            {
                // Back along the last pass, shifted by part of the boom: boom off for the turn.
                const double shift = 12.0 * std::uniform_real_distribution<double>(0.3, 1.05)(m_rng);
                m_p = m_p + xy(-std::sin(m_h), std::cos(m_h)) * shift;
                m_h += M_PI;
                return {m_p, m_h, 0U};
            }
            if (kind < 2)
                m_turn = 0.0;
        }
        --m_left;
        m_h += m_turn;
        const double step = std::uniform_real_distribution<double>(0.4, 2.0)(m_rng);
        m_p = m_p + xy(std::cos(m_h), std::sin(m_h)) * step;
        return {m_p, m_h, m_sections};
    }

private:
    std::mt19937 m_rng;
    xy m_p = kOrigin;
    double m_h = 0.4;
    int m_left = 0;
    double m_turn = 0.0;
    std::uint32_t m_sections = 63U;
};

struct SWalkStore
{
    SWalkStore() : boom(0.0, 12.0, 6U, 0.0), store(&delay, &boom, &kCmp, 2, false) { store.setDeltaLimitCheck(true); }

    AppliedPaths::NoDelay delay;
    AppliedPaths::StraightBoom boom;
    Store store;
};

void expectAreaFollowsBorder(const Store& s, const std::string& what)
{
    for (std::size_t level = 0; level < 2; ++level)
    {
        const double border = borderArea(s, level);
        EXPECT_NEAR(s.appliedArea(level), border, 0.0005 * border + 1e-6) << what << " level " << level;
    }
}

// Loads bytes into a fresh two-level store.
void load(Store& r, std::size_t level, const Bytes& b, std::size_t end)
{
    r.unserialize(level, b.begin(), b.begin() + static_cast<long>(end), true, false);
}

} // namespace

// One file, never compacted, cut at every record boundary: the loaded border is the reader's border
// of the same bytes, line for line, and the tree keeps no vertex without a line. At the end of every
// fix it is also the border the live store had then.
TEST(AppliedRegionsReload, EveryRecordCutLoadsTheBorderTheReaderFinds)
{
    setWorkingZone();
    for (unsigned seed : {5U, 17U, 40U})
    {
        SCOPED_TRACE(seed);
        SWalkStore w;
        const std::string path = TestEnv::root() + "/walk" + std::to_string(seed) + ".ard";
        AppliedRegionsFile file(w.store, 0, path);
        file.vSetCompactionBound(std::size_t(1) << 40, 1);
        // Level 1 is written only so that its increments leave the journal.
        AppliedRegionsFile file1(w.store, 1, path + "1");
        ASSERT_TRUE(file.bWriteKeyFrame());
        ASSERT_TRUE(file1.bWriteKeyFrame());
        BoomWalk walk(seed);
        std::map<std::size_t, ArdDecoder::LineSet> atFixEnd;
        for (int fix = 0; fix < 70; ++fix)
        {
            const BoomWalk::SFix f = walk.next();
            w.store.newPosition(f.p, f.heading, SwathManager::SectionsStatus(f.sections));
            ASSERT_TRUE(file.bAppendPendingDeltas());
            ASSERT_TRUE(file1.bAppendPendingDeltas());
            atFixEnd[readBytes(path).size()] = linesOf(w.store, 0);
            expectAreaFollowsBorder(w.store, "fix " + std::to_string(fix));
        }
        const Bytes whole = readBytes(path);
        const std::vector<std::size_t> cuts = recordBoundaries(whole);
        ASSERT_GT(cuts.size(), 300U);
        std::vector<std::string> paths;
        for (std::size_t cut : cuts)
        {
            paths.push_back(TestEnv::root() + "/cut" + std::to_string(cut) + ".ard");
            writeBytes(paths.back(), Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)));
        }
        const std::vector<ArdDecoder::SDecoded> decoded = ArdDecoder::decode(paths);
        ASSERT_EQ(decoded.size(), cuts.size());
        for (std::size_t i = 0; i < cuts.size(); ++i)
        {
            Store r(&kCmp, 2, false);
            load(r, 0, whole, cuts[i]);
            ASSERT_EQ(linesOf(r, 0), decoded[i].lineSet) << "cut at " << cuts[i];
            ASSERT_EQ(strayPoints(r, 0), 0) << "cut at " << cuts[i];
            EXPECT_DOUBLE_EQ(r.appliedArea(0), decoded[i].area) << cuts[i];
            EXPECT_DOUBLE_EQ(r.appliedAreaTotal(0), decoded[i].total) << cuts[i];
            const auto live = atFixEnd.find(cuts[i]);
            if (live != atFixEnd.end())
            {
                ASSERT_EQ(linesOf(r, 0), live->second) << "fix ending at " << cuts[i];
            }
        }
    }
}

// Files compacted whenever their increments pass a small bound: after every fix both files load
// back into the live border and areas, read the same in the Python reader, and a store loaded from
// them goes on exactly as the live one does.
TEST(AppliedRegionsReload, CompactedFilesLoadBackIntoTheLiveStoreAfterEveryFix)
{
    setWorkingZone();
    SWalkStore w;
    AppliedRegionsFile files[2] = {AppliedRegionsFile(w.store, 0, AppliedRegionsFile::fileName(TestEnv::root(), 0)),
                                   AppliedRegionsFile(w.store, 1, AppliedRegionsFile::fileName(TestEnv::root(), 1))};
    for (AppliedRegionsFile& f : files)
    {
        f.vSetCompactionBound(3000, 1);
        ASSERT_TRUE(f.bWriteKeyFrame());
    }
    BoomWalk walk(23U);
    struct SSnapshot
    {
        ArdDecoder::LineSet lines;
        double area, total;
    };
    std::vector<std::string> copies;
    std::vector<SSnapshot> snapshots;
    int compactions = 0;
    std::unique_ptr<SWalkStore> resumed;
    for (int fix = 0; fix < 160; ++fix)
    {
        SCOPED_TRACE(fix);
        const BoomWalk::SFix f = walk.next();
        w.store.newPosition(f.p, f.heading, SwathManager::SectionsStatus(f.sections));
        if (resumed)
            resumed->store.newPosition(f.p, f.heading, SwathManager::SectionsStatus(f.sections));
        for (std::size_t level = 0; level < 2; ++level)
        {
            const std::size_t before = files[level].journalBytes();
            ASSERT_TRUE(files[level].bAppendPendingDeltas());
            compactions += files[level].journalBytes() < before ? 1 : 0;
            ASSERT_LE(files[level].journalBytes(), files[level].compactionBound());
            const Bytes b = readBytes(files[level].path());
            Store r(&kCmp, 2, false);
            load(r, level, b, b.size());
            ASSERT_EQ(linesOf(r, level), linesOf(w.store, level)) << level;
            ASSERT_EQ(strayPoints(r, level), 0) << level;
            EXPECT_DOUBLE_EQ(r.appliedArea(level), w.store.appliedArea(level)) << level;
            EXPECT_DOUBLE_EQ(r.appliedAreaTotal(level), w.store.appliedAreaTotal(level)) << level;
            copies.push_back(TestEnv::root() + "/fix" + std::to_string(fix) + "-" + std::to_string(level) + ".ard");
            writeBytes(copies.back(), b);
            snapshots.push_back({linesOf(w.store, level), w.store.appliedArea(level), w.store.appliedAreaTotal(level)});
        }
        expectAreaFollowsBorder(w.store, "live");
        if (fix == 80)
        {
            // A restart half way, loaded from the files.
            resumed = std::make_unique<SWalkStore>();
            for (std::size_t level = 0; level < 2; ++level)
            {
                const Bytes b = readBytes(files[level].path());
                load(resumed->store, level, b, b.size());
            }
            // The path maker starts from the last boom position, as it would after a restart with
            // the same fix.
            resumed->store.newPosition(f.p, f.heading, SwathManager::SectionsStatus(f.sections));
        }
        // The restarted store goes on recording from the same border. Its sets are walked in its
        // own creation order, so a clean-up may choose another of two equal merges: the border
        // stays within the tolerance of the live one, not line for line.
        for (std::size_t level = 0; resumed && level < 2; ++level)
        {
            EXPECT_EQ(strayPoints(resumed->store, level), 0) << level;
            EXPECT_NEAR(resumed->store.appliedArea(level), w.store.appliedArea(level),
                        0.0005 * w.store.appliedArea(level) + 0.05)
                << level;
        }
        EXPECT_EQ(strayPoints(w.store, 0), 0);
    }
    EXPECT_GT(compactions, 10);
    const std::vector<ArdDecoder::SDecoded> decoded = ArdDecoder::decode(copies);
    ASSERT_EQ(decoded.size(), copies.size());
    for (std::size_t i = 0; i < copies.size(); ++i)
    {
        EXPECT_EQ(decoded[i].tail, "clean") << copies[i];
        EXPECT_EQ(decoded[i].lineSet, snapshots[i].lines) << copies[i];
        EXPECT_DOUBLE_EQ(decoded[i].area, snapshots[i].area) << copies[i];
        EXPECT_DOUBLE_EQ(decoded[i].total, snapshots[i].total) << copies[i];
    }
}

// A power cut at any byte of a fix's append and of the compaction that follows it: the file left
// behind loads into the state before the fix or the state after it, and once the append is whole,
// always the state after it.
TEST(AppliedRegionsReload, APowerCutDuringCompactionLosesNothing)
{
    setWorkingZone();
    const std::string path = AppliedRegionsFile::fileName(TestEnv::root(), 0);
    SWalkStore w;
    {
        AppliedRegionsFile file(w.store, 0, path);
        file.vSetCompactionBound(std::size_t(1) << 40, 1);
        ASSERT_TRUE(file.bWriteKeyFrame());
        BoomWalk walk(8U);
        for (int fix = 0; fix < 60; ++fix)
        {
            const BoomWalk::SFix f = walk.next();
            w.store.newPosition(f.p, f.heading, SwathManager::SectionsStatus(f.sections));
            ASSERT_TRUE(file.bAppendPendingDeltas());
        }
    }
    const ArdDecoder::LineSet before = linesOf(w.store, 0);
    const Bytes onDisk = readBytes(path);
    // One more fix, its increments kept so that every attempt below appends the same ones.
    w.store.newPosition(w.store.lastPosition() + xy(std::cos(0.4), std::sin(0.4)) * 1.5, 0.4,
                        SwathManager::SectionsStatus(true));
    const ArdDecoder::LineSet after = linesOf(w.store, 0);
    ASSERT_NE(before, after);
    CompGeom::Deltas::Deltas pending;
    pending.setEnabled(true);
    pending.append(*w.store.collector(0)->journal());
    const std::size_t appendBytes = pending.serializedSize();
    Bytes key;
    w.store.serializeKeyFrame(0, std::back_inserter(key));

    for (std::size_t step = 0; step <= 2 * (appendBytes + key.size()) + 1; ++step)
    {
        // In line, then on the rewrite's own thread (waited for when the file object goes).
        const bool background = step > appendBytes + key.size();
        const std::size_t cut = background ? step - (appendBytes + key.size() + 1) : step;
        SCOPED_TRACE(cut);
        SCOPED_TRACE(background ? "background" : "in line");
        writeBytes(path, onDisk);
        CompGeom::Deltas::Deltas* journal = w.store.collector(0)->journal();
        journal->clear();
        journal->append(pending);
        {
            AppliedRegionsFile file(w.store, 0, path);
            file.vSetBackgroundRewrite(background);
            // Any increment passes this bound: the append is followed by a compaction.
            file.vSetCompactionBound(1, 1);
            file.vSetPowerCutAfter(static_cast<long>(cut));
            file.bAppendPendingDeltas();
        }
        // The next start reads whatever is on the disk.
        Store r(&kCmp, 1, false);
        AppliedRegionsFile reload(r, 0, path);
        ASSERT_EQ(reload.eLoad(), AppliedRegionsFile::LoadedOk);
        const ArdDecoder::LineSet got = linesOf(r, 0);
        if (cut < appendBytes)
            EXPECT_TRUE(got == before || got == after);
        else
            EXPECT_EQ(got, after);
        EXPECT_EQ(strayPoints(r, 0), 0);
    }
}

// Compactions on their own thread while the fixes go on, on both levels: after every append the
// file in place loads into the live state, and whenever the rewrites are done the files hold the
// same bytes as files compacted in line.
TEST(AppliedRegionsReload, BackgroundRewritesKeepEveryAppendAndWriteTheSameBytes)
{
    setWorkingZone();
    const std::string inLineFolder = TestEnv::root() + "/inline";
    const std::string besideFolder = TestEnv::root() + "/beside";
    std::filesystem::create_directories(inLineFolder);
    std::filesystem::create_directories(besideFolder);
    SWalkStore a;
    SWalkStore b;
    std::vector<std::unique_ptr<AppliedRegionsFile>> inLine;
    std::vector<std::unique_ptr<AppliedRegionsFile>> beside;
    for (std::size_t level = 0; level < 2; ++level)
    {
        inLine.push_back(
            std::make_unique<AppliedRegionsFile>(a.store, level, AppliedRegionsFile::fileName(inLineFolder, level)));
        beside.push_back(
            std::make_unique<AppliedRegionsFile>(b.store, level, AppliedRegionsFile::fileName(besideFolder, level)));
        beside.back()->vSetBackgroundRewrite(true);
        for (AppliedRegionsFile* f : {inLine.back().get(), beside.back().get()})
        {
            f->vSetCompactionBound(3000, 1);
            ASSERT_TRUE(f->bWriteKeyFrame());
        }
    }
    BoomWalk walk(31U);
    int rewrites = 0;
    for (int fix = 0; fix < 200; ++fix)
    {
        SCOPED_TRACE(fix);
        const BoomWalk::SFix f = walk.next();
        a.store.newPosition(f.p, f.heading, SwathManager::SectionsStatus(f.sections));
        b.store.newPosition(f.p, f.heading, SwathManager::SectionsStatus(f.sections));
        for (std::size_t level = 0; level < 2; ++level)
        {
            ASSERT_TRUE(inLine[level]->bAppendPendingDeltas());
            const bool was = beside[level]->bRewriting();
            ASSERT_TRUE(beside[level]->bAppendPendingDeltas());
            rewrites += !was && beside[level]->bRewriting() ? 1 : 0;
            const Bytes now = readBytes(beside[level]->path());
            Store r(&kCmp, 2, false);
            load(r, level, now, now.size());
            ASSERT_EQ(linesOf(r, level), linesOf(b.store, level)) << level;
            EXPECT_DOUBLE_EQ(r.appliedArea(level), b.store.appliedArea(level)) << level;
            EXPECT_DOUBLE_EQ(r.appliedAreaTotal(level), b.store.appliedAreaTotal(level)) << level;
        }
        // Now and then the rewrites are waited for, so that both sides compact at the same fixes.
        if (fix % 5 == 4)
        {
            for (std::size_t level = 0; level < 2; ++level)
            {
                ASSERT_TRUE(beside[level]->bFinishRewrite());
                ASSERT_EQ(readBytes(beside[level]->path()), readBytes(inLine[level]->path())) << level;
                EXPECT_EQ(beside[level]->journalBytes(), inLine[level]->journalBytes()) << level;
                EXPECT_EQ(beside[level]->keyFrameBytes(), inLine[level]->keyFrameBytes()) << level;
            }
        }
    }
    EXPECT_GT(rewrites, 10);
    for (std::size_t level = 0; level < 2; ++level)
        EXPECT_FALSE(std::filesystem::exists(beside[level]->path() + ".tmp"));
}

// A power cut at any byte while fixes go on and compactions run on their own thread, whatever the
// order the two threads' writes take: the file left behind loads into exactly the state of the
// last fix whose append was whole.
TEST(AppliedRegionsReload, APowerCutDuringBackgroundRewritesKeepsTheLastWholeAppend)
{
    setWorkingZone();
    const std::string path = AppliedRegionsFile::fileName(TestEnv::root(), 0);
    constexpr int kFixes = 80;
    // The bytes the walk writes with no cut, to spread the cuts over. The rewrites are waited for
    // every fourth fix: a test's fixes come far faster than a rewrite's syncs.
    std::size_t written = 0;
    {
        SWalkStore w;
        AppliedRegionsFile file(w.store, 0, path);
        file.vSetBackgroundRewrite(true);
        file.vSetCompactionBound(500, 1);
        ASSERT_TRUE(file.bWriteKeyFrame());
        constexpr long kPlenty = 1L << 40;
        file.vSetPowerCutAfter(kPlenty);
        BoomWalk walk(12U);
        int rewrites = 0;
        for (int fix = 0; fix < kFixes; ++fix)
        {
            const BoomWalk::SFix f = walk.next();
            w.store.newPosition(f.p, f.heading, SwathManager::SectionsStatus(f.sections));
            const bool was = file.bRewriting();
            ASSERT_TRUE(file.bAppendPendingDeltas());
            rewrites += !was && file.bRewriting() ? 1 : 0;
            if (fix % 4 == 3)
            {
                ASSERT_TRUE(file.bFinishRewrite());
            }
        }
        ASSERT_TRUE(file.bFinishRewrite());
        ASSERT_GT(rewrites, 5) << rewrites;
        written = static_cast<std::size_t>(kPlenty - file.powerCutBudget());
    }
    ASSERT_GT(written, 10000U);
    for (std::size_t cut = 0; cut < written; cut += written / 97 + 1)
    {
        SCOPED_TRACE(cut);
        std::filesystem::remove(path);
        SWalkStore w;
        int lastWhole = -1;
        ArdDecoder::LineSet expected;
        {
            AppliedRegionsFile file(w.store, 0, path);
            file.vSetBackgroundRewrite(true);
            file.vSetCompactionBound(500, 1);
            ASSERT_TRUE(file.bWriteKeyFrame());
            expected = linesOf(w.store, 0);
            file.vSetPowerCutAfter(static_cast<long>(cut));
            BoomWalk walk(12U);
            for (int fix = 0; fix < kFixes; ++fix)
            {
                const BoomWalk::SFix f = walk.next();
                w.store.newPosition(f.p, f.heading, SwathManager::SectionsStatus(f.sections));
                if (file.bAppendPendingDeltas() && !file.bKeyFramePending())
                {
                    lastWhole = fix;
                    expected = linesOf(w.store, 0);
                }
                // The rewrite's thread and the appends are waited for at the same fixes as above,
                // so the cuts fall on every part of it; between them the order is the threads'.
                if (fix % 4 == 3)
                    file.bFinishRewrite();
            }
        }
        Store r(&kCmp, 1, false);
        AppliedRegionsFile reload(r, 0, path);
        reload.vSetPowerCutAfter(0); // the load's own key frame must not touch what is checked
        ASSERT_EQ(reload.eLoad(), AppliedRegionsFile::LoadedOk);
        EXPECT_EQ(linesOf(r, 0), expected) << "last whole append at fix " << lastWhole;
        EXPECT_EQ(strayPoints(r, 0), 0);
    }
}

namespace
{
// Background rewrites with a small compaction bound, from a first key frame.
void startRewritingInBackground(AppliedRegionsFile& file)
{
    file.vSetBackgroundRewrite(true);
    file.vSetCompactionBound(3000, 1);
    ASSERT_TRUE(file.bWriteKeyFrame());
}
} // namespace

// A rename can wait long on a busy disk. The appends of the fixes that come meanwhile must not wait
// for it, and whichever file is in place must hold every one of them.
TEST(AppliedRegionsReload, AppendsDoNotWaitForTheRewritesRename)
{
    setWorkingZone();
    SWalkStore w;
    const std::string path = AppliedRegionsFile::fileName(TestEnv::root(), 0);
    AppliedRegionsFile file(w.store, 0, path);
    ASSERT_NO_FATAL_FAILURE(startRewritingInBackground(file));
    std::mutex m;
    std::condition_variable cv;
    bool atRename = false;
    bool release = false;
    file.vSetBeforeRename(
        [&]
        {
            std::unique_lock<std::mutex> lock(m);
            atRename = true;
            cv.notify_all();
            cv.wait_for(lock, std::chrono::seconds(20), [&] { return release; });
        });
    const auto expectFileHoldsTheStore = [&](const std::string& what)
    {
        const Bytes now = readBytes(path);
        Store r(&kCmp, 2, false);
        load(r, 0, now, now.size());
        EXPECT_EQ(linesOf(r, 0), linesOf(w.store, 0)) << what;
    };
    BoomWalk walk(7U);
    const auto nextFix = [&]
    {
        const BoomWalk::SFix f = walk.next();
        w.store.newPosition(f.p, f.heading, SwathManager::SectionsStatus(f.sections));
    };
    for (int fix = 0; fix < 200 && !file.bRewriting(); ++fix)
    {
        nextFix();
        ASSERT_TRUE(file.bAppendPendingDeltas());
    }
    ASSERT_TRUE(file.bRewriting());
    {
        std::unique_lock<std::mutex> lock(m);
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(20), [&] { return atRename; }));
    }
    for (int fix = 0; fix < 3; ++fix)
    {
        SCOPED_TRACE(fix);
        nextFix();
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(file.bAppendPendingDeltas());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_TRUE(file.bRewriting());
        expectFileHoldsTheStore("before the rename");
    }
    {
        std::lock_guard<std::mutex> lock(m);
        release = true;
    }
    cv.notify_all();
    ASSERT_TRUE(file.bFinishRewrite());
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    expectFileHoldsTheStore("after the rename");
    ArdDecoder::expectDecodedMatches(path, w.store, 0);
    nextFix();
    ASSERT_TRUE(file.bAppendPendingDeltas());
    expectFileHoldsTheStore("after the next fix");
}

// A rewrite that fails on its thread leaves the old file with every append, and the next append
// writes the owed key frame in line.
TEST(AppliedRegionsReload, AFailedBackgroundRewriteLeavesTheOldFileWhole)
{
    setWorkingZone();
    SWalkStore w;
    const std::string path = AppliedRegionsFile::fileName(TestEnv::root(), 0);
    AppliedRegionsFile file(w.store, 0, path);
    ASSERT_NO_FATAL_FAILURE(startRewritingInBackground(file));
    // A folder in the temporary file's place: the rewrite cannot make it.
    std::filesystem::create_directories(path + ".tmp/x");
    BoomWalk walk(5U);
    bool failed = false;
    for (int fix = 0; fix < 200 && !failed; ++fix)
    {
        const BoomWalk::SFix f = walk.next();
        w.store.newPosition(f.p, f.heading, SwathManager::SectionsStatus(f.sections));
        ASSERT_TRUE(file.bAppendPendingDeltas());
        failed = file.bRewriting() && !file.bFinishRewrite();
        const Bytes now = readBytes(path);
        Store r(&kCmp, 2, false);
        load(r, 0, now, now.size());
        ASSERT_EQ(linesOf(r, 0), linesOf(w.store, 0)) << fix;
    }
    ASSERT_TRUE(failed);
    EXPECT_TRUE(file.bKeyFramePending());
    std::filesystem::remove_all(path + ".tmp");
    const BoomWalk::SFix f = walk.next();
    w.store.newPosition(f.p, f.heading, SwathManager::SectionsStatus(f.sections));
    ASSERT_TRUE(file.bAppendPendingDeltas());
    EXPECT_FALSE(file.bKeyFramePending());
    EXPECT_EQ(file.journalBytes(), 0U);
    ArdDecoder::expectDecodedMatches(path, w.store, 0);
}

}  // namespace AppliedRegionsReloadTestFile
