// The way into the machine settings pages; each button's id is the page it opens.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

class QuenmarkPushButton;

namespace ToolsViewWidgets
{
class ToolsViewManageVehicle_MainPage : public ToolsViewPageButtonGrid
{
    Q_OBJECT

public:
    explicit ToolsViewManageVehicle_MainPage(QWidget* parent);
    QString title() const override;

    QuenmarkPushButton* transferButton() const { return m_transferButton; }
    QuenmarkPushButton* manageButton() const { return m_manageButton; }

protected slots:
    void retranslate() override;

private slots:
    void showSubPage(int id);

private:
    QuenmarkPushButton* m_transferButton;
    QuenmarkPushButton* m_manageButton;
};
} // namespace ToolsViewWidgets
