/*
 * Ties one spin box to the stored speaker volume: the box is made from the setting, and
 * volumeChanged writes each new value back to it. Nothing here touches the sound hardware, so the
 * setting is the page's whole link to the speaker.
 */
#include "ToolsPages/ToolsViewConsoleSound_MainPage.h"

#include "ConfigSettings/ConsoleSettings.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/SpinSetting.h"
#include "ToolsPages/ToolsServices.h"

#include <QGridLayout>

namespace ToolsViewWidgets
{

ToolsViewConsoleSound_MainPage::ToolsViewConsoleSound_MainPage(QWidget* parent) : ToolsViewPageSettingGrid(parent)
{
    m_help = new SettingHelpButton(0, QString(), nullptr);
    svCheckConnected(connect(m_help, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &ToolsViewConsoleSound_MainPage::showHelp));

    // Connected after it is made and given its step, so the set-up does not write the volume back
    // to the setting.
    m_volume = makeSpinBox(ConfigSettings::Console::speakerVolume(), QStringLiteral("%"));
    // One press moves the value by ten, for example from 40 to 50 percent.
    m_volume->setSingleStep(10);
    svCheckConnected(connect(m_volume, &QSpinBox::valueChanged, this, &ToolsViewConsoleSound_MainPage::volumeChanged));

    m_gridLayout->addWidget(m_help, 0, 1, Qt::AlignLeft);
    m_gridLayout->addWidget(m_volume, 0, 2);
    retranslate();
}

QString ToolsViewConsoleSound_MainPage::title() const
{
    return tr("Audio Volume", "Pathway text");
}

void ToolsViewConsoleSound_MainPage::retranslate()
{
    m_help->setText(tr("Audio Volume", "button"));
}

void ToolsViewConsoleSound_MainPage::volumeChanged(int value)
{
    ConfigSettings::Console::speakerVolume()->setValue(value);
}

void ToolsViewConsoleSound_MainPage::showHelp(int id)
{
    if (id == 0)
        ToolsServices::instance().showInformation(tr("Audio Volume", "Definition header"),
                                                  tr("The volume level of the audio speaker.",
                                                     "Audio Volume definition"));
}

} // namespace ToolsViewWidgets
