// The console's own jobs: create, copy (through the copy page) and delete them. While a job
// records the whole page stands still.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

#include <memory>

class CPopupQuery;
class KeyboardWidget;
class QListWidget;
class QuenmarkPushButton;

namespace ToolsViewWidgets
{
class ToolsViewManageJob_DataCopy;

class ToolsViewManageJob_Data : public ToolsViewPageNonScrolling
{
    Q_OBJECT

public:
    // The copy page is not owned.
    ToolsViewManageJob_Data(ToolsViewManageJob_DataCopy* copyPage, QWidget* parent);
    ~ToolsViewManageJob_Data() override;
    QString title() const override;

    QListWidget* listWidget() const { return m_listWidget; }
    QuenmarkPushButton* newButton() const { return m_newButton; }
    QuenmarkPushButton* copyButton() const { return m_copyButton; }
    QuenmarkPushButton* deleteButton() const { return m_deleteButton; }
    KeyboardWidget* keyboard() const { return m_keyboard.get(); }

protected slots:
    void retranslate() override;

private slots:
    void copyPressed();
    void newJob();
    void commitNewJob(const QString& name);
    void deleteJobPressed();
    void commitJobDelete(CPopupQuery* query, int response);
    void refreshControls();
    void populateListWidget();

private:
    ToolsViewManageJob_DataCopy* m_copyPage;
    std::unique_ptr<KeyboardWidget> m_keyboard;
    QListWidget* m_listWidget;
    QuenmarkPushButton* m_newButton;
    QuenmarkPushButton* m_copyButton;
    QuenmarkPushButton* m_deleteButton;
};
} // namespace ToolsViewWidgets
