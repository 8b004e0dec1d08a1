// One area of the tools tab: its pages stacked under a header that shows the way in, and the
// history of pages that led to the current one, walked back by the header's back button.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

class PageHeader;
class QStackedWidget;

namespace ToolsViewWidgets
{
class ToolsViewPageNew;

// What a container needs of the menu that owns it: the title that opens its header path.
class ToolsViewBaseParentInterface
{
public:
    virtual ~ToolsViewBaseParentInterface() = default;
    virtual QString parentTitle() const = 0;
};

class ToolsViewBase : public QWidget
{
    Q_OBJECT

public:
    enum ResetOptions
    {
        RetreatThroughHistory = 0,
        JumpToFirstPage = 1
    };

    // The parent interface is not owned and may be null.
    ToolsViewBase(ToolsViewBaseParentInterface* parentInterface, QWidget* parent);

    // A stack index below pageCount() is required.
    ToolsViewPageNew* getPage(int index) const;
    bool validPageIndex(int index) const;
    int pageCount() const;
    int currentIndex() const;
    // Stack indices of the pages that led to the current one, oldest first.
    const QList<int>& history() const { return m_history; }
    PageHeader* header() const { return m_header; }
    QStackedWidget* pageStack() const { return m_pageStack; }

signals:
    void goBack();

public slots:
    virtual bool addPage(ToolsViewWidgets::ToolsViewPageNew* page, int id);
    virtual void resetStack(ToolsViewWidgets::ToolsViewBase::ResetOptions option);
    void resetStack() { resetStack(RetreatThroughHistory); }
    virtual bool showPage(int id);
    virtual void retreatToPreviousPage(int id);
    void retreatToPreviousPage() { retreatToPreviousPage(-1); }

protected slots:
    virtual void retranslate();
    void clearHistory();

private slots:
    void goBackPressed();
    void updateHeader();

protected:
    void changeEvent(QEvent* event) override;

private:
    // Asks the page being left and the page being shown; false leaves everything as it was.
    bool switchTo(int index, bool forward);

    ToolsViewBaseParentInterface* m_parentInterface;
    QStackedWidget* m_pageStack;
    QMap<int, int> m_pageIds;
    PageHeader* m_header;
    QList<int> m_history;
};
} // namespace ToolsViewWidgets
