#include "ToolsPages/ToolsView.h"

#include "QtGUI/Geometry.h"
#include "QtGUI/QuenmarkCommon.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsViewButtonBar.h"
#include "ToolsPages/ToolsViewConfiguration.h"
#include "ToolsPages/ToolsViewConsole.h"
#include "ToolsPages/ToolsViewManagement.h"
#include "ToolsPages/ToolsViewMisc.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace ToolsViewWidgets;

ToolsView::ToolsView(QWidget* parent) : QWidget(parent)
{
    setContentsMargins(0, 0, 0, 0);
    m_buttonBar = new ToolsViewButtonBar(nullptr);
    m_configurationMenu = new ToolsViewConfiguration(nullptr);
    m_dataMenu = new ToolsViewManagement(nullptr);
    m_consoleMenu = new ToolsViewConsole(nullptr);
    m_toolsMenu = new ToolsViewMisc(nullptr);

    m_menuStack = new QStackedWidget;
    m_menuStack->addWidget(m_configurationMenu);
    m_menuStack->addWidget(m_dataMenu);
    m_menuStack->addWidget(m_consoleMenu);
    m_menuStack->addWidget(m_toolsMenu);
    m_menuStack->setContentsMargins(0, 0, 0, 0);
    m_menuStack->setCurrentIndex(0);

    auto* frame = new QGroupBox;
    frame->setContentsMargins(0, 0, 0, 0);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(m_menuStack);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Geometry::scale(2));
    row->addWidget(frame, 10);
    row->addWidget(m_buttonBar, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(Quenmark::Common::defaultMargins());
    outer->addLayout(row);
    outer->addSpacing(Quenmark::Common::scaled34());

    bool okay = static_cast<bool>(
        connect(m_buttonBar, &ToolsViewButtonBar::buttonTouched, m_menuStack, &QStackedWidget::setCurrentIndex));
    okay = okay && connect(m_buttonBar, &ToolsViewButtonBar::buttonTouched, this, &ToolsView::resetPages);
    SV_ASSERT(okay);
}

void ToolsView::resetPages()
{
    m_configurationMenu->showTopPage();
    m_dataMenu->showTopPage();
    m_consoleMenu->showTopPage();
    m_toolsMenu->showTopPage();
}
