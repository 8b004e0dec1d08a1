// The speaker volume in steps of ten percent. Each step is stored at once; the sound manager
// follows the setting and sounds its tone at the new level.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

class SettingHelpButton;
class SettingSpinBox;

namespace ToolsViewWidgets
{
class ToolsViewConsoleSound_MainPage : public ToolsViewPageSettingGrid
{
    Q_OBJECT

public:
    explicit ToolsViewConsoleSound_MainPage(QWidget* parent);
    QString title() const override;

    SettingSpinBox* volumeBox() const { return m_volume; }
    SettingHelpButton* helpButton() const { return m_help; }

protected slots:
    void retranslate() override;

private slots:
    void volumeChanged(int value);
    void showHelp(int id);

private:
    SettingSpinBox* m_volume = nullptr;
    SettingHelpButton* m_help = nullptr;
};
} // namespace ToolsViewWidgets
