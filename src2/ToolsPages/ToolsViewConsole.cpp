/*
 * Builds the console settings menu, a fixed grid of buttons over a stack of areas. The constructor
 * creates the areas, ties each one's goBack signal to the top page, creates and places the
 * buttons, then sets the texts and shows the top page. A pressed button runs its show slot, which
 * hands the matching area to openArea(). Apart from the check for a WLAN device while the menu is
 * built, nothing here depends on hardware state.
 */
#include "ToolsPages/ToolsViewConsole.h"

#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/PageHeader.h"
#include "ToolsPages/ToolsServices.h"
#include "ToolsPages/ToolsViewConsoleAbout.h"
#include "ToolsPages/ToolsViewConsoleCulture.h"
#include "ToolsPages/ToolsViewConsoleDemo.h"
#include "ToolsPages/ToolsViewConsoleDisplay.h"
#include "ToolsPages/ToolsViewConsoleSound.h"
#include "ToolsPages/ToolsViewConsoleWifi.h"

#include <QGridLayout>
#include <QStackedLayout>

namespace ToolsViewWidgets
{

ToolsViewConsole::ToolsViewConsole(QWidget* parent) : ToolsViewMenuBase(parent)
{
    // Each area gets this menu through its interface side; the widget parent is null at first and
    // comes with the adding to the stack.
    ToolsViewBaseParentInterface* self = this;
    m_culture = new ToolsViewConsoleCulture(self, nullptr);
    m_display = new ToolsViewConsoleDisplay(self, nullptr);
    m_sound = new ToolsViewConsoleSound(self, nullptr);
    m_about = new ToolsViewConsoleAbout(self, nullptr);
    m_wifi = new ToolsViewConsoleWifi(self, nullptr);
    m_demo = new ToolsViewConsoleDemo(self, nullptr);

    for (ToolsViewBase* area : {m_culture, m_display, m_sound, m_about, m_wifi, m_demo})
    {
        svCheckConnected(connect(area, &ToolsViewBase::goBack, this, &ToolsViewConsole::showTopPage));
        m_menuStack->addWidget(area);
    }

    using Slot = void (ToolsViewConsole::*)();
    // The button starts without parent and text. The grid, or the branch without WLAN, supplies
    // the parent, and retranslate() the text.
    const auto button = [this](Slot slot)
    {
        auto* b = new ToolsViewMenuButton(nullptr);
        svCheckConnected(connect(b, qOverload<int>(&QuenmarkPushButton::takeAction), this, slot));
        return b;
    };
    m_displayButton = button(&ToolsViewConsole::showDisplayPage);
    m_cultureButton = button(&ToolsViewConsole::showCulturePage);
    m_soundButton = button(&ToolsViewConsole::showSoundPage);
    m_aboutButton = button(&ToolsViewConsole::showAboutPage);
    m_wifiButton = button(&ToolsViewConsole::showWifiPage);
    m_demoButton = button(&ToolsViewConsole::showDemoPage);

    // Cells are given explicitly, so a new button needs a free one: row 2, column 1 is unused.
    QGridLayout* grid = m_buttonGrid->gridLayout();
    grid->addWidget(m_displayButton, 0, 0);
    grid->addWidget(m_cultureButton, 0, 1);
    grid->addWidget(m_soundButton, 1, 0);
    grid->addWidget(m_demoButton, 1, 1);
    grid->addWidget(m_aboutButton, 2, 0);
    // Asked once, during construction: a WLAN device that appears later does not bring the button
    // into this menu.
    if (ToolsServices::instance().wlanPresent())
    {
        grid->addWidget(m_wifiButton, 3, 0);
    }
    else
    {
        // Not placed: kept inside the menu so it never shows as a window of its own.
        m_wifiButton->setParent(m_buttonGrid);
        // The button is kept, not deleted, because retranslate() sets its text in either case.
        m_wifiButton->hide();
    }

    // Comes after all buttons exist, since it uses each of them unchecked.
    retranslate();
    showTopPage();
}

// The short form for the pathway; the menu's own header uses the longer text set in retranslate().
QString ToolsViewConsole::parentTitle() const
{
    return tr("Console", "pathway text");
}

void ToolsViewConsole::retranslate()
{
    m_header->setContext(tr("Console Settings", "menu header"));
    m_displayButton->setText(tr("Display", "menu button"));
    m_cultureButton->setText(tr("Cultural", "menu button"));
    m_soundButton->setText(tr("Audio Volume", "menu button"));
    m_aboutButton->setText(tr("About", "menu button"));
    m_wifiButton->setText(tr("WiFi", "menu button"));
    m_demoButton->setText(tr("Demo Mode", "menu button"));
}

void ToolsViewConsole::showDisplayPage()
{
    openArea(m_display);
}

void ToolsViewConsole::showCulturePage()
{
    openArea(m_culture);
}

void ToolsViewConsole::showSoundPage()
{
    openArea(m_sound);
}

void ToolsViewConsole::showAboutPage()
{
    openArea(m_about);
}

void ToolsViewConsole::showWifiPage()
{
    openArea(m_wifi);
}

void ToolsViewConsole::showDemoPage()
{
    openArea(m_demo);
}

} // namespace ToolsViewWidgets
