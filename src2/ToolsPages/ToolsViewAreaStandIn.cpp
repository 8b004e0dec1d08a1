/*
 * Fills an area with empty titled pages on top of ToolsViewBase, which does the paging and the
 * header.
 */
#include "ToolsPages/ToolsViewAreaStandIn.h"

#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsViewPageNew.h"

namespace ToolsViewWidgets
{
namespace
{
class StandInPage : public ToolsViewPageNonScrolling
{
public:
    explicit StandInPage(const QString& title) : ToolsViewPageNonScrolling(nullptr), m_title(title) {}
    QString title() const override { return m_title; }

private:
    QString m_title;
};
} // namespace

ToolsViewAreaStandIn::ToolsViewAreaStandIn(const QStringList& pageTitles, bool clearHistoryOnShow,
                                           ToolsViewBaseParentInterface* parentInterface, QWidget* parent)
    : ToolsViewBase(parentInterface, parent), m_clearHistoryOnShow(clearHistoryOnShow)
{
    int id = 0;
    for (const QString& title : pageTitles)
    {
        // The ids count up from 0 and the stack starts empty, so each id is also the page's stack
        // index.
        const bool pageAdded = addPage(new StandInPage(title), id++);
        SV_ASSERT(pageAdded);
    }
    // The history is still empty here, so this goes to the first page without asking any page.
    resetStack(RetreatThroughHistory);
}

bool ToolsViewAreaStandIn::showPage(int id)
{
    const bool shown = ToolsViewBase::showPage(id);
    // It must come after the base call, which has just recorded the page being left. With that
    // entry gone, the back button emits goBack.
    if (m_clearHistoryOnShow)
        clearHistory();
    return shown;
}

} // namespace ToolsViewWidgets
