// The area container: which page shows, its history, the header path and the page veto.
#include "ToolsPagesFixture.h"

#include "ConfigSettings/CultureSettings.h"
#include "ToolsPages/PageHeader.h"
#include "ToolsPages/ToolsViewBase.h"
#include "ToolsPages/ToolsViewPageNew.h"

#include <QSignalSpy>
#include <QStackedWidget>

#include <string>
#include <vector>

namespace ToolsViewBaseTestFile {

using ToolsViewWidgets::ToolsViewBase;
using ToolsViewWidgets::ToolsViewPageNew;

namespace
{
// Stands in for the menu that owns an area and supplies the first part of the header path. The
// tests put logging pages into a real area container, move through them with showPage(), the
// header's back, retreats and resets, and compare the shown page, history, path and log of
// questions asked.
class Owner : public ToolsViewWidgets::ToolsViewBaseParentInterface
{
public:
    QString parentTitle() const override { return title; }
    QString title = "Config";
};

// A page that logs what it is asked and can refuse one kind of transition.
class Page : public ToolsViewWidgets::ToolsViewPageNonScrolling
{
public:
    // Keeps a reference to the log, which must outlive the page.
    Page(QString name, std::vector<std::string>& log) : ToolsViewPageNonScrolling(nullptr), m_name(name), m_log(log) {}
    QString title() const override
    {
        // The title depends on the unit system, so a test can see whether the header was
        // rewritten. An empty name stays empty in metric too.
        return ConfigSettings::Culture::metric()->value() && !m_name.isEmpty() ? m_name + " (m)" : m_name;
    }
    // Logs the question before answering, so refused transitions appear in the log as well.
    bool allowTransition(Transition t) override
    {
        // Indexed by the transition value, so the order must match the Transition enumeration.
        static const char* names[] = {"EnterForward", "EnterBackward", "LeaveBackward", "LeaveForward"};
        m_log.push_back(m_name.toStdString() + ":" + names[t]);
        return t != refuse;
    }
    // The transition to refuse. The value -1 matches none of them, so the page agrees to
    // everything.
    int refuse = -1;

private:
    QString m_name;
    std::vector<std::string>& m_log;
};

class Container : public ToolsTest::Fixture
{
protected:
    // Registers the pages under ids 0, 1, 2 and so on in the order of the titles, and leaves the
    // first one showing with an empty log.
    void build(const QStringList& titles)
    {
        start();
        area = std::make_unique<ToolsViewBase>(&owner, nullptr);
        int id = 0;
        for (const QString& t : titles)
        {
            pages.push_back(new Page(t, log));
            // A failed assertion here returns from build() only; the calling test would carry on.
            ASSERT_TRUE(area->addPage(pages.back(), id++));
        }
        area->resetStack();
        // Drops whatever was asked during setup, so a test's log starts with its own moves.
        log.clear();
    }
    QString path() const { return area->header()->context(); }
    int shown() const { return area->currentIndex(); }
    QList<int> history() const { return area->history(); }

    Owner owner;
    std::vector<std::string> log;
    std::vector<Page*> pages;
    // Declared last and therefore destroyed first, while the owner and the log that it and its
    // pages refer to still exist.
    std::unique_ptr<ToolsViewBase> area;
};
} // namespace

TEST_F(Container, ForwardAndBackThroughThreePages)
{
    build({"A", "B", "C"});
    QSignalSpy goBack(area.get(), &ToolsViewBase::goBack);
    EXPECT_EQ(path(), "Config->A");
    ASSERT_TRUE(area->showPage(1));
    ASSERT_TRUE(area->showPage(2));
    // The history holds the pages left behind, not the shown one. The path is the owner's title,
    // the history's titles and then the current title.
    EXPECT_EQ(history(), (QList<int>{0, 1}));
    EXPECT_EQ(path(), "Config->A->B->C");

    const auto back = [&] { emit area->header()->goBack(); };
    back();
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(path(), "Config->A->B");
    back();
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(goBack.count(), 0);
    // With the history empty, back moves nothing and the area emits its own goBack for the owner
    // to act on.
    back();
    EXPECT_EQ(goBack.count(), 1);
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(path(), "Config->A");
}

TEST_F(Container, ShowingTheCurrentPageAddsItToTheHistory)
{
    build({"A"});
    QSignalSpy goBack(area.get(), &ToolsViewBase::goBack);
    ASSERT_TRUE(area->showPage(0));
    EXPECT_EQ(history(), (QList<int>{0}));
    // The page is treated as both the one left and the one entered, so it is asked twice.
    EXPECT_EQ(log, (std::vector<std::string>{"A:LeaveForward", "A:EnterForward"}));
    EXPECT_EQ(path(), "Config->A->A");
    // The first back uses up the repeated entry and stays on the page; the second one leaves the
    // area.
    emit area->header()->goBack();
    EXPECT_TRUE(history().isEmpty());
    EXPECT_EQ(goBack.count(), 0);
    emit area->header()->goBack();
    EXPECT_EQ(goBack.count(), 1);
}

TEST_F(Container, RetreatToAnIdStopsThere)
{
    build({"A", "B", "C"});
    area->showPage(1);
    area->showPage(2);
    // From history 0, 1 with page 2 shown, the retreat stops at 1 and leaves just 0 in the
    // history.
    area->retreatToPreviousPage(1);
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(history(), (QList<int>{0}));

    area->showPage(2);
    // Here the history is 0, 1 again, so the retreat passes page 1 on its way to 0.
    area->retreatToPreviousPage(0);
    EXPECT_EQ(shown(), 0);
    EXPECT_TRUE(history().isEmpty());

    area->showPage(2);
    area->retreatToPreviousPage(7); // not registered: nothing moves
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(history(), (QList<int>{0}));
}

TEST_F(Container, ResetWalksBackAskingEveryPageJumpAsksNone)
{
    build({"A", "B", "C"});
    area->showPage(1);
    area->showPage(2);
    log.clear();
    area->resetStack();
    EXPECT_EQ(shown(), 0);
    EXPECT_TRUE(history().isEmpty());
    // Each step back asks the page being left first and then the one being entered, and page B is
    // asked in both roles.
    EXPECT_EQ(log, (std::vector<std::string>{"C:LeaveBackward", "B:EnterBackward", "B:LeaveBackward",
                                             "A:EnterBackward"}));

    area->showPage(1);
    area->showPage(2);
    log.clear();
    // The jump reaches the same end state without asking, so a page cannot veto it.
    area->resetStack(ToolsViewBase::JumpToFirstPage);
    EXPECT_EQ(shown(), 0);
    EXPECT_TRUE(history().isEmpty());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(path(), "Config->A");
}

TEST_F(Container, RefusedTransitionsChangeNothing)
{
    build({"A", "B", "C"});
    pages[1]->refuse = ToolsViewPageNew::EnterForward;
    EXPECT_FALSE(area->showPage(1));
    EXPECT_EQ(shown(), 0);
    EXPECT_TRUE(history().isEmpty());
    // An id that was not registered is refused through the return value as well.
    EXPECT_FALSE(area->showPage(9));

    pages[1]->refuse = -1;
    area->showPage(1);
    area->showPage(2);
    // C agrees to leave but B will not be entered, so the walk back ends at its first step.
    pages[1]->refuse = ToolsViewPageNew::EnterBackward;
    area->resetStack(); // stopped at C: the history stays
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(history(), (QList<int>{0, 1}));
}

TEST_F(Container, AddingRefusesNullAndDuplicateIds)
{
    build({"A"});
    auto* extra = new Page("X", log);
    EXPECT_FALSE(area->addPage(extra, 0));
    EXPECT_FALSE(area->addPage(nullptr, 5));
    EXPECT_EQ(area->pageCount(), 1);
    EXPECT_EQ(extra->container(), nullptr);
    // A refused page has not been taken over by the area, so it still belongs to the test.
    delete extra;
    EXPECT_EQ(pages[0]->container(), area.get());
}

TEST_F(Container, EmptyTitlesAreLeftOutButTheOwnersIsKept)
{
    // Set before build(), so that the first path is already made with the empty title.
    owner.title = "";
    build({"", "B"});
    EXPECT_EQ(path(), "");
    area->showPage(1);
    // The leading arrow comes from the owner's empty title, which keeps its place, while the empty
    // title of page 0 adds nothing.
    EXPECT_EQ(path(), "->B");
}

TEST_F(Container, TheUnitSystemRewritesTheHeader)
{
    build({"A", "B"});
    area->showPage(1);
    // No page change follows, so the new path must come from the setting's change alone. Both the
    // history's title and the current one are renewed.
    ConfigSettings::Culture::metric()->setValue(true);
    EXPECT_EQ(path(), "Config->A (m)->B (m)");
}

namespace
{
// Records the job states delivered to a page through its virtual handler, in order of arrival.
class JobPage : public ToolsViewWidgets::ToolsViewPageSettingGrid
{
public:
    JobPage() : ToolsViewPageSettingGrid(nullptr) {}
    QString title() const override { return "Job"; }
    QList<bool> seen;

protected:
    void jobStateChanged(bool jobActive) override { seen << jobActive; }
};
} // namespace

TEST_F(Container, EveryPageHearsTheJobState)
{
    // Calls start() and not build(): the page stands alone without a container, but the services
    // must be installed before it is constructed.
    start();
    JobPage page;
    emit services.jobStateChanged(true);
    emit services.jobStateChanged(false);
    EXPECT_EQ(page.seen, (QList<bool>{true, false}));
}

}  // namespace ToolsViewBaseTestFile
