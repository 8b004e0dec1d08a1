// A tools menu: a top page with a header and a grid of area buttons, and the area containers
// stacked behind it. A container's back from its first page returns here.
#pragma once

#include "Widgets/QuenmarkPushButton.h"
#include "ToolsPages/ToolsViewPageNew.h"

#include <QWidget>

class PageHeader;
class QStackedLayout;

namespace ToolsViewWidgets
{
class ToolsViewBase;

class ToolsViewMenuButton : public QuenmarkPushButton
{
    Q_OBJECT

public:
    explicit ToolsViewMenuButton(QWidget* parent);
    ToolsViewMenuButton(int id, QWidget* parent);
};

class ToolsViewMenuButtonGrid : public ToolsViewPageButtonGrid
{
    Q_OBJECT

public:
    explicit ToolsViewMenuButtonGrid(QWidget* parent) : ToolsViewPageButtonGrid(parent) {}
    QString title() const override { return QString(); }
};

class ToolsViewMenuBase : public QWidget
{
    Q_OBJECT

public:
    explicit ToolsViewMenuBase(QWidget* parent);

    QStackedLayout* menuStack() const { return m_menuStack; }
    PageHeader* header() const { return m_header; }
    ToolsViewMenuButtonGrid* buttonGrid() const { return m_buttonGrid; }
    bool showsTopPage() const;

public slots:
    virtual void showTopPage();

protected slots:
    virtual void retranslate();

protected:
    void changeEvent(QEvent* event) override;
    // Walks the area back to its first page and shows it.
    void openArea(ToolsViewBase* area);

    QStackedLayout* m_menuStack;
    PageHeader* m_header;
    ToolsViewMenuButtonGrid* m_buttonGrid;
};
} // namespace ToolsViewWidgets
