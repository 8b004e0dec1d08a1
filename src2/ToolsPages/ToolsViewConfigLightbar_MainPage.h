// The light bar's brightness, display mode and LED spacing. The light bar driver follows the
// settings by itself, so every change shows on the LEDs at once.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

#include <memory>

class NumericKeypadWidget;
class SettingComboBox;
class SettingHelpButton;
class SettingSpinBox;

namespace ToolsViewWidgets
{
class NumericSettingRow;

class ToolsViewConfigLightbar_MainPage : public ToolsViewPageSettingGrid
{
    Q_OBJECT

public:
    explicit ToolsViewConfigLightbar_MainPage(QWidget* parent);
    ~ToolsViewConfigLightbar_MainPage() override;
    QString title() const override;

    SettingSpinBox* brightnessSpinBox() const { return m_brightness; }
    SettingComboBox* modeComboBox() const { return m_mode; }
    NumericSettingRow* spacingRow() const { return m_spacing; }
    NumericKeypadWidget* keypad() const { return m_keypad.get(); }

private slots:
    void retranslate() override;
    void brightnessChanged(int value);
    void modeChanged(int value);
    void showHelp(int which);

private:
    std::unique_ptr<NumericKeypadWidget> m_keypad;
    SettingHelpButton* m_brightnessHelp;
    SettingSpinBox* m_brightness;
    SettingHelpButton* m_modeHelp;
    SettingComboBox* m_mode;
    NumericSettingRow* m_spacing;
};
} // namespace ToolsViewWidgets
