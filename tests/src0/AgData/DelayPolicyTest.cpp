/*
 * Drives the policies that hold back pushed trees and hand them out again after a number of
 * pushes, a time or a travelled distance. A push takes ownership of a tree or of a null pointer;
 * result() then shows what that push released, until the next push replaces it. Release rules run
 * as scripted tables through one runner, on a fake clock that moves only when a test moves it. The
 * other tests cover the resets by releaseAll and clear, the lifetime of the trees and the dump
 * texts.
 */
#include "AgData/AppliedPaths_DelayPolicy.h"

#include "Tools/SvClock.h"

#include <gtest/gtest.h>

#include <iterator>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace DelayPolicyTestFile {

using namespace AppliedPaths;
using CompGeom::PMQT::Forest;
using CompGeom::PMQT::Tree;

namespace
{

// Copies only the addresses, which is how the tests tell one epoch from another. They are borrowed
// from the forest and dangle once the policy drops the trees.
std::vector<const Tree*> trees(const Forest& f)
{
    return std::vector<const Tree*>(f.begin(), f.end());
}

// A tree that counts its own destruction, to see when the policy lets go of it.
struct CountedTree : Tree
{
    explicit CountedTree(int* destroyed) : m_destroyed(destroyed) {}
    ~CountedTree() override { ++*m_destroyed; }
    // The counter belongs to the test and must outlive every counted tree, including those
    // destroyed together with the policy.
    int* m_destroyed;
};

// One push of a scripted run: epoch number (0 = none), the position and the clock step before it.
struct Step
{
    int epoch;
    xy position;
    double secondsBefore;
    // Exactly what result() must hold right after this push, in order; earlier releases are not
    // repeated.
    std::vector<int> released; // epoch numbers; -1 stands for an empty placeholder tree
};

struct PolicyCase
{
    const char* name;
    // A factory and not a policy, so that the policy is made after the fake clock is in place and
    // each run starts without history.
    std::function<std::unique_ptr<DelayPolicy>()> make;
    std::vector<Step> steps;
};

// Replays the steps on a new policy and compares result() after each push with the expected epochs
// by address. The vectors are indexed by epoch number; slot 0 stays null because 0 means that no
// tree is pushed.
void runCase(const PolicyCase& c)
{
    // Declared before the policy, so the clock is installed when the policy is made and still
    // there when it is destroyed.
    SvClock::ScopedFakeClock clock;
    std::unique_ptr<DelayPolicy> policy = c.make();
    std::vector<const Tree*> epochs(1, nullptr);
    // A released epoch dies at the next push, and a later tree may take its address.
    std::vector<bool> gone(1, false);
    int stepNo = 0;
    for (const Step& s : c.steps)
    {
        ++stepNo;
        // The clock moves before the push, so the step already counts for what this push releases.
        clock.advance(std::chrono::duration_cast<SvClock::Duration>(std::chrono::duration<double>(s.secondsBefore)));
        std::unique_ptr<Tree> e;
        if (s.epoch != 0)
        {
            e = std::make_unique<Tree>();
            // Resizes to exactly epoch + 1, so a script must number its epochs upwards; a lower
            // number later would cut off the entries above it.
            epochs.resize(static_cast<std::size_t>(s.epoch) + 1, nullptr);
            gone.resize(epochs.size(), false);
            // The address is noted before the push takes ownership and leaves e null.
            epochs[static_cast<std::size_t>(s.epoch)] = e.get();
        }
        policy->push(std::move(e), s.position);
        const std::vector<const Tree*> got = trees(policy->result());
        // A fatal failure returns from runCase only, so the remaining cases of the table still
        // run. It also keeps the loop below from indexing past the expected list.
        ASSERT_EQ(got.size(), s.released.size()) << c.name << " step " << stepNo;
        for (std::size_t i = 0; i < got.size(); ++i)
        {
            if (s.released[i] < 0)
            {
                EXPECT_EQ(got[i]->lineCount(), 0U) << c.name << " step " << stepNo;
                // The runner never fills the epochs it pushes, so the line count alone might not
                // tell one from a placeholder; the addresses are compared as well.
                for (std::size_t k = 1; k < epochs.size(); ++k)
                    if (!gone[k])
                    {
                        EXPECT_NE(got[i], epochs[k]) << c.name << " step " << stepNo << ": a placeholder expected";
                    }
            }
            else
            {
                EXPECT_EQ(got[i], epochs[static_cast<std::size_t>(s.released[i])]) << c.name << " step " << stepNo;
            }
        }
        // Marked only after the checks, because the trees released by this step are still alive
        // during it. Entries of -1 have no slot and are skipped.
        for (const int r : s.released)
            if (r > 0)
                gone[static_cast<std::size_t>(r)] = true;
    }
}

} // namespace

// Null pushes count as well. With a count of 2, pushes 1 and 2 release nothing, push 3 releases
// epoch 1, and the null pushes 4 and 5 release epochs 2 and 3. Push 6 then brings out what push 4
// put in, an empty placeholder. NoDelay differs from a count of 0 here: a null push leaves its
// result empty, while the count policy answers with a placeholder.
TEST(DelayPolicy, ReleasesByCountTimeAndDistance)
{
    const xy o(0.0, 0.0);
    // Time and distance limits must be exceeded, not just reached. An epoch held for 3 s is still
    // held at 3.0 s and comes out at 3.001 s; one held for 4 m stays at 4.0 m and comes out at 4.5
    // m. The distance adds up the steps between pushes: 2.5 m out and 2.5 m back make 5 m,
    // although the last position is the first one again. These two policies answer a null push
    // with no placeholder, and one push may release several epochs.
    const std::vector<PolicyCase> cases = {
        {"no delay",
         [] { return std::make_unique<NoDelay>(); },
         {{0, o, 0.0, {}}, {1, o, 0.0, {1}}, {0, o, 0.0, {}}, {2, o, 0.0, {2}}}},
        {"count 2",
         [] { return std::make_unique<CountBasedDelay>(2); },
         {{1, o, 0.0, {}}, {2, o, 0.0, {}}, {3, o, 0.0, {1}}, {0, o, 0.0, {2}}, {0, o, 0.0, {3}}, {0, o, 0.0, {-1}}}},
        {"count 0", [] { return std::make_unique<CountBasedDelay>(0); }, {{1, o, 0.0, {1}}, {0, o, 0.0, {-1}}}},
        {"count -3 acts as 0", [] { return std::make_unique<CountBasedDelay>(-3); }, {{1, o, 0.0, {1}}}},
        {"time 3 s",
         [] { return std::make_unique<TimeBasedDelay>(3.0); },
         {{1, o, 0.0, {}}, {0, o, 3.0, {}}, {2, o, 0.001, {1}}, {0, o, 2.0, {}}, {0, o, 1.5, {2}}}},
        {"time: a push at the same instant releases both in order",
         [] { return std::make_unique<TimeBasedDelay>(1.0); },
         {{1, o, 0.0, {}}, {2, o, 0.5, {}}, {0, o, 5.0, {1, 2}}}},
        {"time: a negative delay releases the epoch at its own push",
         [] { return std::make_unique<TimeBasedDelay>(-1.0); },
         {{1, o, 0.0, {1}}}},
        {"distance 4 m",
         [] { return std::make_unique<DistanceBasedDelay>(4.0); },
         {{1, xy(0.0, 0.0), 0.0, {}}, {0, xy(3.0, 0.0), 0.0, {}}, {0, xy(3.0, 1.5), 0.0, {1}}}},
        {"distance: exactly 4 m does not release",
         [] { return std::make_unique<DistanceBasedDelay>(4.0); },
         {{1, xy(0.0, 0.0), 0.0, {}}, {0, xy(4.0, 0.0), 0.0, {}}, {0, xy(4.0, 0.5), 0.0, {1}}}},
        {"distance follows the path, not the straight line",
         [] { return std::make_unique<DistanceBasedDelay>(4.0); },
         {{1, xy(0.0, 0.0), 0.0, {}}, {0, xy(2.5, 0.0), 0.0, {}}, {0, xy(0.0, 0.0), 0.0, {1}}}},
    };
    for (const PolicyCase& c : cases)
        runCase(c);
}

TEST(DelayPolicy, TimeDelayIgnoresStepsOfTheSystemClock)
{
    SvClock::ScopedFakeClock clock;
    TimeBasedDelay policy(3.0);
    auto owned = std::make_unique<Tree>();
    const Tree* epoch = owned.get();
    policy.push(std::move(owned), xy());
    // Only the wall time jumps. No time has passed on the clock that measures the hold, so the
    // epoch must stay; measured on wall time, the next push would release it.
    clock.setWall(timeval{2000000000, 0}); // the clock set from GPS: years later
    policy.push(nullptr, xy());
    EXPECT_TRUE(policy.result().empty());
    // One millisecond past the limit, since exactly 3 s would not release.
    clock.advance(std::chrono::milliseconds(3001));
    policy.push(nullptr, xy());
    EXPECT_EQ(policy.result().front(), epoch);
}

TEST(DelayPolicy, ATimeHoldCountsFromWhenTheGroundWasSprayed)
{
    // A fix that waited a second for the track beyond it: its epoch comes out 3 s after the boom
    // was there, not 3 s after it was recorded; a later epoch is never let out before it.
    SvClock::ScopedFakeClock clock;
    TimeBasedDelay policy(3.0);
    auto first = std::make_unique<Tree>();
    auto second = std::make_unique<Tree>();
    const Tree* late = first.get();
    const Tree* fresh = second.get();
    policy.pushSprayedAgo(std::move(first), xy(), 1.0);
    // Sprayed 5 s ago, this epoch is past its 3 s hold as soon as it is pushed, yet it waits
    // behind the first one, which still has 2 s to go.
    policy.pushSprayedAgo(std::move(second), xy(), 5.0);
    // The first epoch is now 1.0 + 2.001 = 3.001 s old, just past the hold, and the second follows
    // it in push order.
    clock.advance(std::chrono::milliseconds(2001));
    policy.push(nullptr, xy());
    ASSERT_EQ(policy.result().size(), 2U);
    EXPECT_EQ(*policy.result().begin(), late);
    EXPECT_EQ(*std::next(policy.result().begin()), fresh);
    auto third = std::make_unique<Tree>();
    policy.push(std::move(third), xy());
    // The same wait that released the first epoch is too short for this one, which entered with an
    // age of zero.
    clock.advance(std::chrono::milliseconds(2001));
    policy.push(nullptr, xy());
    EXPECT_TRUE(policy.result().empty()) << "a plain push is held the full 3 s";
}

TEST(DelayPolicy, ReleaseAllKeepsPushOrderAndResetsHistory)
{
    SvClock::ScopedFakeClock clock;
    std::vector<std::unique_ptr<DelayPolicy>> policies;
    // The limits are set so that the three pushes release nothing by themselves: 5 pushes against
    // 3, a clock that stands still, and 100 m against a path of 2 m.
    policies.push_back(std::make_unique<CountBasedDelay>(5));
    policies.push_back(std::make_unique<TimeBasedDelay>(3.0));
    policies.push_back(std::make_unique<DistanceBasedDelay>(100.0));
    for (auto& p : policies)
    {
        std::vector<const Tree*> pushed;
        for (int i = 0; i < 3; ++i)
        {
            auto epoch = std::make_unique<Tree>();
            pushed.push_back(epoch.get());
            p->push(std::move(epoch), xy(i, 0.0));
        }
        p->releaseAll();
        EXPECT_EQ(trees(p->result()), pushed);
        EXPECT_TRUE(p->deferred().empty());
        if (auto* t = dynamic_cast<TimeBasedDelay*>(p.get()))
        {
            // Push times and tallies belong to held epochs. Once none is held, an entry left
            // behind would match no epoch.
            EXPECT_EQ(t->pushTimeCount(), 0U);
        }
        if (auto* d = dynamic_cast<DistanceBasedDelay*>(p.get()))
        {
            EXPECT_EQ(d->pushTallyCount(), 0U);
            EXPECT_DOUBLE_EQ(d->distanceTally(), 0.0);
        }
        // The next push drops the released trees.
        p->push(nullptr, xy());
        // None of the three old trees may remain; the bound leaves room for one placeholder from
        // the null push.
        EXPECT_LE(p->result().size(), 1U);
    }
}

TEST(DelayPolicy, DistanceCountsNothingForTheFirstPushAfterClear)
{
    DistanceBasedDelay policy(4.0);
    policy.push(std::make_unique<Tree>(), xy(0.0, 0.0));
    policy.push(nullptr, xy(3.0, 0.0));
    policy.clear();
    EXPECT_TRUE(policy.deferred().empty());
    // Had the position from before clear() been kept, this push would add 97 m to the tally.
    // Starting again from zero keeps the new tree held.
    policy.push(std::make_unique<Tree>(), xy(100.0, 0.0));
    EXPECT_DOUBLE_EQ(policy.distanceTally(), 0.0);
    EXPECT_TRUE(policy.result().empty());
}

TEST(DelayPolicy, ReleasedEpochsLiveUntilTheNextPushAndHeldOnesUntilClear)
{
    // Readers of result() and of the deferred forest borrow the trees: a policy that dropped a tree
    // early would leave them dangling, one that never dropped it would grow without end.
    int destroyed = 0;
    {
        CountBasedDelay policy(1);
        policy.push(std::make_unique<CountedTree>(&destroyed), xy());
        // With a count of 1, this push releases the first tree and holds the second.
        policy.push(std::make_unique<CountedTree>(&destroyed), xy());
        ASSERT_EQ(policy.result().size(), 1U);
        EXPECT_EQ(destroyed, 0) << "a released tree is the reader's until the next push";
        policy.push(nullptr, xy());
        EXPECT_EQ(destroyed, 1) << "the next push drops the released tree";
        ASSERT_EQ(policy.result().size(), 1U);
        // At this point the second tree is in the result and the placeholder of the null push is
        // held. The second tree is destroyed, and the placeholder becomes the only entry of the
        // result.
        policy.releaseAll();
        EXPECT_EQ(destroyed, 2) << "releaseAll drops what the last push released";
        EXPECT_EQ(policy.result().size(), 1U);
        policy.clear();
        EXPECT_EQ(destroyed, 2) << "the placeholder is no counted tree";
        policy.push(std::make_unique<CountedTree>(&destroyed), xy());
        policy.clear();
        EXPECT_EQ(destroyed, 3) << "clear drops the held tree";
        // Left in the policy on purpose of the closing scope: its destructor has to bring the
        // count to 4.
        policy.push(std::make_unique<CountedTree>(&destroyed), xy());
    }
    EXPECT_EQ(destroyed, 4) << "the policy's end drops what it holds";
}

TEST(DelayPolicy, DumpTexts)
{
    struct Case
    {
        std::function<std::unique_ptr<DelayPolicy>()> make;
        const char* text;
    } cases[] = {
        {[] { return std::make_unique<TimeBasedDelay>(3.0); },
         "TimeBasedDelay:\n  result size   = 0\n  deferred size = 0\n  delay         = 3.000000000000000 s\n"},
        {[] { return std::make_unique<NoDelay>(); }, "NoDelay:\n  result size   = 0\n  deferred size = 0\n"},
        {[] { return std::make_unique<CountBasedDelay>(2); },
         "CountBasedDelay:\n  result size   = 0\n  deferred size = 0\n  delay count   = 2\n"},
        {[] { return std::make_unique<DistanceBasedDelay>(4.5); },
         "DistanceBasedDelay:\n  result size    = 0\n  deferred size  = 0\n  distance       = 4.500000000000000 m\n"
         "  distance tally = 0.000000000000000 m\n"},
    };
    for (const Case& c : cases)
    {
        auto p = c.make();
        // The text goes to standard output and is compared byte for byte, so column widths count
        // as well; the distance policy pads its labels by one more space than the others.
        testing::internal::CaptureStdout();
        p->dump();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.text);
    }
}

}  // namespace DelayPolicyTestFile
