// The console menu: display, culture, sound, about, WiFi (only with a WLAN device) and demo.
#pragma once

#include "ToolsPages/ToolsViewBase.h"
#include "ToolsPages/ToolsViewMenuBase.h"

namespace ToolsViewWidgets
{
// Acts both as the menu widget and, through the interface, as the parent that its areas know.
class ToolsViewConsole : public ToolsViewMenuBase, public ToolsViewBaseParentInterface
{
    Q_OBJECT

public:
    explicit ToolsViewConsole(QWidget* parent);
    QString parentTitle() const override;

    ToolsViewMenuButton* displayButton() const { return m_displayButton; }
    ToolsViewMenuButton* cultureButton() const { return m_cultureButton; }
    ToolsViewMenuButton* soundButton() const { return m_soundButton; }
    ToolsViewMenuButton* aboutButton() const { return m_aboutButton; }
    // Not null even without a WLAN device: the button is then hidden and in no layout, so being
    // hidden, not being null, tells the two cases apart.
    ToolsViewMenuButton* wifiButton() const { return m_wifiButton; }
    ToolsViewMenuButton* demoButton() const { return m_demoButton; }

protected slots:
    void retranslate() override;

private slots:
    // The show slots take no argument, so the int that a button press carries is dropped.
    void showDisplayPage();
    void showCulturePage();
    void showSoundPage();
    void showAboutPage();
    void showWifiPage();
    void showDemoPage();

private:
    // Without initialisers, these are valid only after the constructor has assigned them, which it
    // does before retranslate() reads the buttons.
    ToolsViewMenuButton* m_displayButton;
    ToolsViewMenuButton* m_cultureButton;
    ToolsViewMenuButton* m_soundButton;
    ToolsViewMenuButton* m_aboutButton;
    ToolsViewMenuButton* m_wifiButton;
    ToolsViewMenuButton* m_demoButton;
    ToolsViewBase* m_display;
    ToolsViewBase* m_culture;
    ToolsViewBase* m_sound;
    ToolsViewBase* m_about;
    ToolsViewBase* m_wifi;
    ToolsViewBase* m_demo;
};
} // namespace ToolsViewWidgets
