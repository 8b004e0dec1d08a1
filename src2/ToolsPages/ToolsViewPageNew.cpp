/*
 * Gives tools pages a content widget and wires them to outside changes. The base constructor makes
 * that widget without a parent; a scrolling page then hands it to its scroll area, a non-scrolling
 * one puts it straight into its layout. Unit changes and language changes both end in retranslate
 * and job changes in jobStateChanged, so a page reacts by overriding those two. The showEvent
 * overrides set the content's width limit afresh when the page is shown.
 */
#include "ToolsPages/ToolsViewPageNew.h"

#include "ConfigSettings/CultureSettings.h"
#include "Common/ScreenScaling.h"
#include "Common/ScreenMetrics.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsServices.h"

#include <QEvent>
#include <QGridLayout>
#include <QScrollBar>
#include <QVBoxLayout>

namespace ToolsViewWidgets
{

// setupLayout is pure virtual here and cannot be called from this constructor, so the direct
// subclasses call their own version once this part of the object exists.
ToolsViewPageNew::ToolsViewPageNew(QWidget* parent) : QWidget(parent), m_contentWidget(new QWidget(nullptr))
{
    setContentsMargins(0, 0, 0, 0);
    setProperty("hasBackground", true);
    m_contentWidget->setContentsMargins(0, 0, 0, 0);
    m_contentWidget->setProperty("hasBackground", true);

    // Both reach the page's overrides: the slots are virtual.
    svCheckConnected(connect(ConfigSettings::Culture::metric(),
                             qOverload<bool>(&ConfigSettings::SettingsValueBool::changed), this,
                             &ToolsViewPageNew::retranslate));
    svCheckConnected(
        connect(&ToolsServices::instance(), &ToolsServices::jobStateChanged, this, &ToolsViewPageNew::jobStateChanged));
}

bool ToolsViewPageNew::allowTransition(Transition)
{
    return true;
}

void ToolsViewPageNew::jobStateChanged(bool) {}

void ToolsViewPageNew::retranslate() {}

void ToolsViewPageNew::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (parentWidget())
        m_contentWidget->setMaximumWidth(parentWidget()->width() - 1);
}

void ToolsViewPageNew::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

ToolsViewPageScrolling::ToolsViewPageScrolling(QWidget* parent)
    : ToolsViewPageNew(parent), m_scrollArea(new SettingScrollArea(nullptr))
{
    m_scrollArea->setWidget(m_contentWidget);
    // During construction a virtual call reaches no further than this class, and the qualified
    // name makes that plain: an override in a subclass is not run here.
    ToolsViewPageScrolling::setupLayout();
}

void ToolsViewPageScrolling::setupLayout()
{
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Geometry::scaleHeight(2));
    layout->addWidget(m_scrollArea);
    setLayout(layout);
}

void ToolsViewPageScrolling::setHorizontalScrollEnabled(bool enabled)
{
    m_horizontalScroll = enabled;
    m_scrollArea->setHorizontalScrollBarPolicy(enabled ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void ToolsViewPageScrolling::showEvent(QShowEvent* event)
{
    ToolsViewPageNew::showEvent(event);
    if (m_horizontalScroll)
    {
        // Lifts the limit the base showEvent has just set, so that the content can be wider than
        // the view and be scrolled sideways.
        m_contentWidget->setMaximumWidth(100000);
        return;
    }
    const QScrollBar* bar = m_scrollArea->verticalScrollBar();
    // Equal ends mean there is nothing to scroll, so the base limit stays. Otherwise, with a
    // parent 800 wide, a right margin of 10 and a bar of 20, the limit drops from 799 to 770.
    if (bar->minimum() == bar->maximum() || !parentWidget())
        return;
    // Keep the rows clear of the scroll bar.
    m_contentWidget->setMaximumWidth(parentWidget()->width() - Quenmark::Common::defaultMargins().right() -
                                     bar->sizeHint().width());
}

ToolsViewPageNonScrolling::ToolsViewPageNonScrolling(QWidget* parent) : ToolsViewPageNew(parent)
{
    ToolsViewPageNonScrolling::setupLayout();
}

void ToolsViewPageNonScrolling::setupLayout()
{
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Geometry::scaleHeight(2));
    layout->addWidget(m_contentWidget);
    setLayout(layout);
}

namespace
{
// The position in the list is the column number: {1, 0, 0, 0, 1} lets columns 0 and 4 share the
// spare width equally.
QGridLayout* makeGrid(QWidget* content, const std::initializer_list<int>& stretches)
{
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(Geometry::scaleWidth(2));
    grid->setVerticalSpacing(Geometry::scaleHeight(2));
    int column = 0;
    for (int stretch : stretches)
        grid->setColumnStretch(column++, stretch);
    auto* outer = new QVBoxLayout;
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(Geometry::scaleHeight(2));
    outer->addLayout(grid);
    // Takes up the spare height, which keeps the rows together at the top.
    outer->addStretch();
    content->setLayout(outer);
    return grid;
}
} // namespace

// The base is built first, so m_contentWidget already exists when makeGrid gives it a layout.
ToolsViewPageButtonGrid::ToolsViewPageButtonGrid(QWidget* parent)
    : ToolsViewPageScrolling(parent), m_gridLayout(makeGrid(m_contentWidget, {1, 1}))
{
}

ToolsViewPageSettingGrid::ToolsViewPageSettingGrid(QWidget* parent)
    : ToolsViewPageScrolling(parent), m_gridLayout(makeGrid(m_contentWidget, {1, 0, 0, 0, 1}))
{
}

} // namespace ToolsViewWidgets
