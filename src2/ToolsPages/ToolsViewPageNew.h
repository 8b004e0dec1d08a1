// A page of a tools area and its kinds: scrolling or not, a two-column button grid, a centred grid
// of setting rows. Every page follows the unit system and the job state; its container sets
// itself when it stacks the page.
#pragma once

#include <QString>
#include <QWidget>

class QGridLayout;
class SettingScrollArea;

namespace ToolsViewWidgets
{
class ToolsViewBase;

class ToolsViewPageNew : public QWidget
{
    Q_OBJECT
    friend class ToolsViewBase;

public:
    enum Transition
    {
        EnterForward = 0,
        EnterBackward = 1,
        LeaveBackward = 2,
        LeaveForward = 3
    };

    explicit ToolsViewPageNew(QWidget* parent);

    // The pathway text; an empty title keeps the page out of the header path.
    virtual QString title() const = 0;
    // Asked before the container shows or leaves the page; false vetoes the change.
    virtual bool allowTransition(Transition transition);

    ToolsViewBase* container() const { return m_container; }
    QWidget* contentWidget() const { return m_contentWidget; }

protected slots:
    virtual void jobStateChanged(bool jobActive);
    virtual void retranslate();

protected:
    virtual void setupLayout() = 0;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

    // Opens a sibling page when the page sits in a container of class Area.
    template <class Area> void showPageIn(int id)
    {
        if (auto* area = qobject_cast<Area*>(m_container))
            area->showPage(id);
    }

    QWidget* m_contentWidget;
    ToolsViewBase* m_container = nullptr;
};

class ToolsViewPageScrolling : public ToolsViewPageNew
{
    Q_OBJECT

public:
    explicit ToolsViewPageScrolling(QWidget* parent);
    void setHorizontalScrollEnabled(bool enabled);
    SettingScrollArea* scrollArea() const { return m_scrollArea; }

protected:
    void setupLayout() override;
    void showEvent(QShowEvent* event) override;

    SettingScrollArea* m_scrollArea;
    bool m_horizontalScroll = false;
};

class ToolsViewPageNonScrolling : public ToolsViewPageNew
{
    Q_OBJECT

public:
    explicit ToolsViewPageNonScrolling(QWidget* parent);

protected:
    void setupLayout() override;
};

class ToolsViewPageButtonGrid : public ToolsViewPageScrolling
{
    Q_OBJECT

public:
    explicit ToolsViewPageButtonGrid(QWidget* parent);
    QGridLayout* gridLayout() const { return m_gridLayout; }

protected:
    QGridLayout* m_gridLayout;
};

// Rows go in columns 1 to 3; the empty outer columns centre them.
class ToolsViewPageSettingGrid : public ToolsViewPageScrolling
{
    Q_OBJECT

public:
    explicit ToolsViewPageSettingGrid(QWidget* parent);
    QGridLayout* gridLayout() const { return m_gridLayout; }

protected:
    QGridLayout* m_gridLayout;
};
} // namespace ToolsViewWidgets
