/*
 * Builds a settings grid for LED brightness, display mode and LED spacing. Changes to brightness
 * and mode pass through slots here that write the setting at once, while the spacing row is handed
 * its setting and the page's keypad and needs no slot for its value. The constructor makes and
 * places the widgets before it calls retranslate, which fills in the texts and the mode choices.
 * Help buttons carry an id that showHelp turns into a header and a text.
 */
#include "ToolsPages/ToolsViewConfigLightbar_MainPage.h"

#include "ConfigSettings/CultureSettings.h"
#include "ConfigSettings/GuidanceSettings.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/NumericKeypadWidget.h"
#include "Common/ScreenMetrics.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ChoiceFill.h"
#include "ToolsPages/NumericSettingRow.h"
#include "ToolsPages/SpinSetting.h"
#include "ToolsPages/ToolsServices.h"

#include <QGridLayout>

namespace ToolsViewWidgets
{
namespace
{
// Ids given to the help buttons and switched on in showHelp, so a new topic needs both a value
// here and a case there.
enum LightbarHelpTopics
{
    LightbarBrightnessHelp = 0,
    LightbarModeHelp = 1,
    LightbarSpacingHelp = 2
};
}

ToolsViewConfigLightbar_MainPage::ToolsViewConfigLightbar_MainPage(QWidget* parent)
    : ToolsViewPageSettingGrid(parent),
      m_keypad(std::make_unique<NumericKeypadWidget>(QString(), true, nullptr))
{
    m_keypad->resize(Quenmark::Common::pageSizeWithSideBar());
    m_brightnessHelp = new SettingHelpButton(LightbarBrightnessHelp, QString(), nullptr);
    m_brightness = makeSpinBox(ConfigSettings::LightBar::ledBrightness(), QStringLiteral("%"));
    // Connected after makeSpinBox has returned, so setting the starting value does not run
    // brightnessChanged and write the setting back.
    svCheckConnected(
        connect(m_brightness, &QSpinBox::valueChanged, this, &ToolsViewConfigLightbar_MainPage::brightnessChanged));

    m_modeHelp = new SettingHelpButton(LightbarModeHelp, QString(), nullptr);
    m_mode = new SettingComboBox(nullptr);

    m_spacing = new NumericSettingRow(LightbarSpacingHelp, NumericSetting::of(ConfigSettings::LightBar::driveSensitivity()),
                                      UnitKind::Length, m_keypad.get(), this);

    // The spacing row makes its own help button, so that one is fetched from the row and joined to
    // the same slot.
    for (SettingHelpButton* help : {m_brightnessHelp, m_modeHelp, m_spacing->helpButton()})
        svCheckConnected(connect(help, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                                 &ToolsViewConfigLightbar_MainPage::showHelp));

    m_gridLayout->addWidget(m_brightnessHelp, 0, 1, Qt::AlignLeft);
    m_gridLayout->addWidget(m_brightness, 0, 2);
    m_gridLayout->addWidget(m_modeHelp, 1, 1, Qt::AlignLeft);
    m_gridLayout->addWidget(m_mode, 1, 2);
    m_spacing->addToGrid(m_gridLayout, 2);

    retranslate();
}

// Defined here because unique_ptr needs the complete NumericKeypadWidget to delete it, and the
// header only forward-declares that class.
ToolsViewConfigLightbar_MainPage::~ToolsViewConfigLightbar_MainPage() = default;

QString ToolsViewConfigLightbar_MainPage::title() const
{
    return tr("Lightbar", "pathway text");
}

// Needs the mode combo and the spacing row to exist. The combo is refilled because its item texts
// are translated, and its selection is taken from the setting: true selects the item with value 1,
// Vehicle, and false the one with 0, Swath.
void ToolsViewConfigLightbar_MainPage::retranslate()
{
    m_brightnessHelp->setText(tr("LED Brightness", "setting label"));
    m_modeHelp->setText(tr("Display Mode", "setting label"));
    const bool okay =
        refillChoice(m_mode, {{tr("Swath", "display mode"), 0}, {tr("Vehicle", "display mode"), 1}},
                     ConfigSettings::LightBar::driveToVehicle()->value() ? 1 : 0, this,
                     &ToolsViewConfigLightbar_MainPage::modeChanged);
    SV_ASSERT(okay);
    m_spacing->setTexts(tr("LED Spacing", "setting label"),
                        tr("LED Spacing (%1)", "keyboard header. %1 will be the units"));
}

// QSpinBox signals each change of value, so going from 50 to 53 in steps of one writes the setting
// three times.
void ToolsViewConfigLightbar_MainPage::brightnessChanged(int value)
{
    ConfigSettings::LightBar::ledBrightness()->setValue(value);
}

// The argument is a combo index. The data stored with the item decides what is written, so the
// items can be reordered without changing this slot.
void ToolsViewConfigLightbar_MainPage::modeChanged(int value)
{
    ConfigSettings::LightBar::driveToVehicle()->setValue(m_mode->itemData(value).toInt() == 1);
    ToolsServices::instance().playConfirmation();
}

void ToolsViewConfigLightbar_MainPage::showHelp(int which)
{
    QString header;
    QString text;
    switch (which)
    {
    case LightbarBrightnessHelp:
        header = tr("LED Brightness", "definition header");
        text = tr("Adjusts the brightness of the LEDs.", "definition");
        break;
    case LightbarModeHelp:
        header = tr("Display Mode", "definition header");
        text = tr("Determines whether the lightbar represents the swath or vehicle. When set to \"Swath\", the LEDs "
                  "represent guideline location and the moving LED represents the vehicle. When set to \"Vehicle\", "
                  "the center LED represents vehicle location and the moving LED represents the guideline.",
                  "definition");
        break;
    case LightbarSpacingHelp:
        header = tr("LED Spacing", "definition header");
        // The metric setting is read at each tap, so the text follows a change of units without a
        // call to retranslate.
        text = m_spacing->withRange(
            ConfigSettings::Culture::metric()->value()
                ? tr("Sets the distance away from the guideline or vehicle each illuminated LED represents. Range "
                     "is %L1 through %L2 meters.",
                     "definition")
                : tr("Sets the distance away from the guideline or vehicle each illuminated LED represents. Range "
                     "is %L1 through %L2 feet.",
                     "definition"));
        break;
    default:
        // An unknown id leaves here, before an information box with no text could be shown.
        return;
    }
    ToolsServices::instance().showInformation(header, text);
}

} // namespace ToolsViewWidgets
