// The tools tab of the main window: the menu of the chosen category beside a column of four
// category buttons. Built once with the main view; every menu, area and page lives as long as it.
#pragma once

#include <QWidget>

class QSpacerItem;
class QStackedWidget;

namespace ToolsViewWidgets
{
class ToolsViewButtonBar;
class ToolsViewConfiguration;
class ToolsViewManagement;
class ToolsViewConsole;
class ToolsViewMisc;
} // namespace ToolsViewWidgets

class ToolsView : public QWidget
{
    Q_OBJECT

public:
    explicit ToolsView(QWidget* parent);

    QStackedWidget* menuStack() const { return m_menuStack; }
    ToolsViewWidgets::ToolsViewButtonBar* buttonBar() const { return m_buttonBar; }
    ToolsViewWidgets::ToolsViewConfiguration* configurationMenu() const { return m_configurationMenu; }
    ToolsViewWidgets::ToolsViewManagement* dataMenu() const { return m_dataMenu; }
    ToolsViewWidgets::ToolsViewConsole* consoleMenu() const { return m_consoleMenu; }
    ToolsViewWidgets::ToolsViewMisc* toolsMenu() const { return m_toolsMenu; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void resetPages();

private:
    QStackedWidget* m_menuStack;
    ToolsViewWidgets::ToolsViewConfiguration* m_configurationMenu;
    ToolsViewWidgets::ToolsViewManagement* m_dataMenu;
    ToolsViewWidgets::ToolsViewConsole* m_consoleMenu;
    ToolsViewWidgets::ToolsViewMisc* m_toolsMenu;
    ToolsViewWidgets::ToolsViewButtonBar* m_buttonBar;
    QSpacerItem* m_tabBarSpace;
};
