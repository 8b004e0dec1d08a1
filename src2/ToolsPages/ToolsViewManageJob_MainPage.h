// The entry page of the job data area: Transfer and Manage.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

class QuenmarkPushButton;

namespace ToolsViewWidgets
{
class ToolsViewManageJob_MainPage : public ToolsViewPageButtonGrid
{
    Q_OBJECT

public:
    explicit ToolsViewManageJob_MainPage(QWidget* parent);
    QString title() const override;

    QuenmarkPushButton* transferButton() const { return m_transferButton; }
    QuenmarkPushButton* manageButton() const { return m_manageButton; }

protected slots:
    void retranslate() override;

private slots:
    // The button ids are the page ids of the container.
    void showSubPage(int id);

private:
    QuenmarkPushButton* m_transferButton;
    QuenmarkPushButton* m_manageButton;
};
} // namespace ToolsViewWidgets
