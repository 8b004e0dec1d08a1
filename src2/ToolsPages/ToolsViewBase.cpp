/*
 * Moves between the pages of one area and keeps the header path in step. Callers name pages by id,
 * while the stack and the history work with stack indices; m_pageIds translates between them.
 * showPage and the retreat methods go through switchTo, which lets the pages refuse, and change
 * the history only after a switch has succeeded. An empty history means the area's way back is
 * used up, and the back button then emits goBack for the owner.
 */
#include "ToolsPages/ToolsViewBase.h"

#include "ConfigSettings/CultureSettings.h"
#include "Common/ScreenScaling.h"
#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/PageHeader.h"
#include "ToolsPages/ToolsViewPageNew.h"

#include <QEvent>
#include <QStackedWidget>
#include <QStringList>
#include <QVBoxLayout>

namespace ToolsViewWidgets
{

ToolsViewBase::ToolsViewBase(ToolsViewBaseParentInterface* parentInterface, QWidget* parent)
    : QWidget(parent), m_parentInterface(parentInterface)
{
    setContentsMargins(0, 0, 0, 0);

    m_header = new PageHeader(true, nullptr);
    svCheckConnected(connect(m_header, &PageHeader::goBack, this, &ToolsViewBase::goBackPressed));

    m_pageStack = new QStackedWidget(nullptr);
    m_pageStack->setProperty("hasBackground", true);
    m_pageStack->setContentsMargins(0, 0, 0, 0);
    svCheckConnected(connect(m_pageStack, &QStackedWidget::currentChanged, this, &ToolsViewBase::updateHeader));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Geometry::scaleHeight(2));
    layout->addWidget(m_header);
    layout->addWidget(m_pageStack);

    // The header path carries unit-dependent titles.
    svCheckConnected(connect(ConfigSettings::Culture::metric(),
                             qOverload<bool>(&ConfigSettings::SettingsValueBool::changed), this,
                             &ToolsViewBase::retranslate));
}

ToolsViewPageNew* ToolsViewBase::getPage(int index) const
{
    SV_ASSERT(validPageIndex(index));
    // Gives null for a widget that is not a ToolsViewPageNew, so callers check the result.
    return dynamic_cast<ToolsViewPageNew*>(m_pageStack->widget(index));
}

bool ToolsViewBase::validPageIndex(int index) const
{
    return index >= 0 && index < m_pageStack->count();
}

int ToolsViewBase::pageCount() const
{
    return m_pageStack->count();
}

int ToolsViewBase::currentIndex() const
{
    return m_pageStack->currentIndex();
}

bool ToolsViewBase::addPage(ToolsViewPageNew* page, int id)
{
    if (!page || m_pageIds.contains(id))
        return false;
    // The stack takes ownership from here on; a page refused above stays with the caller. The
    // first page becomes current at once and the header asks for its title before m_container is
    // set, so title() must not need the container.
    const int index = m_pageStack->addWidget(page);
    if (index < 0)
        return false;
    page->m_container = this;
    // The stored index stays right only as long as no page is removed from the stack or inserted
    // before another.
    m_pageIds.insert(id, index);
    return true;
}

bool ToolsViewBase::switchTo(int index, bool forward)
{
    ToolsViewPageNew* current = m_pageStack->currentIndex() >= 0 ? getPage(m_pageStack->currentIndex()) : nullptr;
    ToolsViewPageNew* next = getPage(index);
    if (!next)
        return false;
    // The page being left is asked first. It may agree and still stay, if the next page then
    // refuses, so agreeing does not prove that the switch happens.
    if (current &&
        !current->allowTransition(forward ? ToolsViewPageNew::LeaveForward : ToolsViewPageNew::LeaveBackward))
        return false;
    if (!next->allowTransition(forward ? ToolsViewPageNew::EnterForward : ToolsViewPageNew::EnterBackward))
        return false;
    m_pageStack->setCurrentIndex(index);
    return true;
}

bool ToolsViewBase::showPage(int id)
{
    const auto found = m_pageIds.constFind(id);
    if (found == m_pageIds.constEnd())
        return false;
    // Read before the switch, which changes the current index.
    const int previous = m_pageStack->currentIndex();
    if (!switchTo(found.value(), true))
        return false;
    m_history.append(previous);
    // The stack's currentChanged has already refreshed the header, but before the history had its
    // new entry, so the path must be built again.
    updateHeader();
    return true;
}

// An id of -1 means one step back. Any other known id walks back page by page until that page is
// current, or to the oldest entry if it is not in the history; an unknown id moves nothing.
void ToolsViewBase::retreatToPreviousPage(int id)
{
    if (m_history.isEmpty())
    {
        updateHeader();
        return;
    }
    if (id == -1)
    {
        if (switchTo(m_history.last(), false))
            m_history.removeLast();
        updateHeader();
        return;
    }
    const auto found = m_pageIds.constFind(id);
    if (found != m_pageIds.constEnd())
    {
        // With history 0, 1, 2 and page 3 current, a retreat to index 1 shows 2, then 1, and
        // leaves 0 in the history. A page that refuses ends the walk there, with the history still
        // fitting the page shown.
        while (!m_history.isEmpty() && switchTo(m_history.last(), false))
        {
            m_history.removeLast();
            if (m_pageStack->currentIndex() == found.value())
                break;
        }
    }
    updateHeader();
}

void ToolsViewBase::resetStack(ResetOptions option)
{
    if (option == RetreatThroughHistory && !m_history.isEmpty())
    {
        while (!m_history.isEmpty() && switchTo(m_history.last(), false))
            m_history.removeLast();
        updateHeader();
        return;
    }
    // Reached by JumpToFirstPage, or when there is no history to walk: the first page is shown
    // without asking any page.
    m_history.clear();
    m_pageStack->setCurrentIndex(0);
    updateHeader();
}

void ToolsViewBase::clearHistory()
{
    m_history.clear();
    updateHeader();
}

void ToolsViewBase::goBackPressed()
{
    if (m_history.isEmpty())
        emit goBack();
    else
        retreatToPreviousPage(-1);
}

void ToolsViewBase::retranslate()
{
    updateHeader();
}

void ToolsViewBase::updateHeader()
{
    // The path is the parent's title, the titles along the history and the current title. Parent
    // "A", history page "B" and current page "C" give "A->B->C"; a page with an empty title is
    // left out, arrow included.
    QStringList path;
    if (m_parentInterface)
        path << m_parentInterface->parentTitle();
    const auto addTitle = [&](int index)
    {
        // An empty stack reports -1 as its current index, which getPage does not accept.
        if (!validPageIndex(index))
            return;
        if (ToolsViewPageNew* page = getPage(index); page && !page->title().isEmpty())
            path << page->title();
    };
    for (int index : m_history)
        addTitle(index);
    addTitle(m_pageStack->currentIndex());
    m_header->setContext(path.join(QStringLiteral("->")));
}

void ToolsViewBase::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

} // namespace ToolsViewWidgets
