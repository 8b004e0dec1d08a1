// The sensors area's first page: one button per sensor page.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

class QuenmarkPushButton;

namespace ToolsViewWidgets
{
class ToolsViewConfigSensors_MainPage : public ToolsViewPageButtonGrid
{
    Q_OBJECT

public:
    explicit ToolsViewConfigSensors_MainPage(QWidget* parent);
    QString title() const override;
    QuenmarkPushButton* pressureSensorButton() const { return m_pressureSensorButton; }

private slots:
    void retranslate() override;
    void showSubPage(int which);

private:
    QuenmarkPushButton* m_pressureSensorButton;
};
} // namespace ToolsViewWidgets
