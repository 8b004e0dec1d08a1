/*
 * Checks how services are made on first request, found again and destroyed under a Services::Root.
 * Small structs ask for each other in their constructors and destructors and record the order in
 * g_log, which the first test compares with a fixed list. Other tests cover nested roots, a
 * factory that throws, and misuse that must end the process. Requests name no root: they go to the
 * current one, so a Root has to be alive before service() is called.
 */
#include "Tools/ServiceRoot.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> g_log;

// Three services in the shape of the power notifier: Top asks for Middle and Bottom while it is
// being made, Middle asks for Bottom; each destructor still reaches what it was made over.
struct Bottom
{
    Bottom() { g_log.push_back("+Bottom"); }
    ~Bottom() { g_log.push_back("-Bottom"); }
    int value = 7;
};

struct Middle
{
    Middle() : bottom(Services::service<Bottom>("Bottom")) { g_log.push_back("+Middle"); }
    ~Middle() { g_log.push_back("-Middle sees " + std::to_string(Services::service<Bottom>("Bottom").value)); }
    Bottom& bottom;
};

struct Top
{
    Top()
    {
        // Middle's constructor already asks for Bottom, so Bottom completes first and the request
        // on the next line finds it made.
        Services::service<Middle>("Middle");
        Services::service<Bottom>("Bottom");
        g_log.push_back("+Top");
    }
    ~Top() { g_log.push_back("-Top"); }
};

struct Counter
{
    int n = 0;
};

struct SelfNeeding
{
    SelfNeeding() { Services::service<SelfNeeding>("SelfNeeding"); }
};

struct LateAsker
{
    // Counter must not have been made earlier in the test, so that this request would have to
    // create a service during teardown.
    ~LateAsker() { Services::service<Counter>("Counter"); }
};
} // namespace

TEST(ServiceRoot, ServicesAreMadeOnceAndTornDownInReverseOfCompletion)
{
    g_log.clear();
    {
        Services::Root root;
        Top& top = Services::service<Top>("Top");
        EXPECT_EQ(&top, &Services::service<Top>("Top"));
        EXPECT_EQ(root.uiCount(), 3u);
        // Middle's stored reference and the root's own entry must be the same object, not two
        // Bottoms.
        EXPECT_EQ(&Services::service<Middle>("Middle").bottom, root.pPeek<Bottom>());
    }
    const std::vector<std::string> expected{"+Bottom", "+Middle", "+Top", "-Top", "-Middle sees 7", "-Bottom"};
    EXPECT_EQ(g_log, expected);
}

TEST(ServiceRoot, AnInnerRootStandsInForTheOuterOneUntilItEnds)
{
    Services::Root outer;
    Services::service<Counter>("Counter").n = 5;
    {
        Services::Root inner;
        EXPECT_EQ(inner.pPeek<Counter>(), nullptr);
        EXPECT_EQ(Services::service<Counter>("Counter").n, 0);
        Services::service<Counter>("Counter").n = 9;
    }
    EXPECT_EQ(&Services::Root::current(), &outer);
    EXPECT_EQ(Services::service<Counter>("Counter").n, 5);
}

TEST(ServiceRoot, AFailedMakeLeavesNothingBehind)
{
    Services::Root root;
    EXPECT_THROW(
        Services::service<Counter>("Counter", []() -> std::unique_ptr<Counter> { throw std::runtime_error("no"); }),
        std::runtime_error);
    // The throwing factory leaves no half-made entry, so the next request can make Counter
    // normally.
    EXPECT_EQ(root.uiCount(), 0u);
    EXPECT_EQ(Services::service<Counter>("Counter").n, 0);
    EXPECT_EQ(root.uiCount(), 1u);
}

TEST(ServiceRootDeathTest, MisuseStopsWithAClearMessage)
{
    // The threadsafe style runs the test program afresh for the dying statement instead of
    // carrying on in a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Services::Root root;
            Services::service<SelfNeeding>("SelfNeeding");
        },
        "needs itself while it is being made \\(SelfNeeding\\)");
    EXPECT_DEATH(
        {
            Services::Root root;
            Services::service<LateAsker>("LateAsker");
        },
        "asked for while the services are being destroyed \\(Counter\\)");
    EXPECT_DEATH(
        {
            auto first = std::make_unique<Services::Root>();
            Services::Root second;
            first.reset();
        },
        "must end in the reverse order");
}
