/*
 * Binds a group of implement settings to combos and numeric rows in both directions. An edit
 * writes the setting, and the setting's changed signal refreshes the widget, so changes made
 * elsewhere show up too. Construction has two stages: the constructor makes and connects the
 * shared rows, then the derived page calls finishConstruction, which needs that page's captions.
 * The numeric rows share one keypad, and the help buttons share one slot that tells them apart by
 * topic id.
 */
#include "ToolsPages/ToolsViewConfigImplement_LinearBoom.h"

#include "ConfigSettings/ImplementSettings.h"
#include "ConfigSettings/SettingsValueBool.h"
#include "ConfigSettings/SettingsValueRange.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/NumericKeypadWidget.h"
#include "Common/ScreenMetrics.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ChoiceFill.h"
#include "ToolsPages/NumericSettingRow.h"
#include "ToolsPages/ToolsServices.h"
#include "ToolsPages/JobLock.h"

#include <QGridLayout>

namespace ToolsViewWidgets
{

// Copies the struct of setting pointers, not the settings, so these must outlive the page. No text
// is set here except the overlap options, because the captions come from pure virtual methods that
// cannot be called while the base is being constructed.
ToolsViewConfigImplement_LinearBoom::ToolsViewConfigImplement_LinearBoom(QWidget* parent, const Settings& settings)
    : ToolsViewPageSettingGrid(parent), m_settings(settings),
      m_keypad(std::make_unique<NumericKeypadWidget>(QString(), true, nullptr))
{
    using Page = ToolsViewConfigImplement_LinearBoom;
    // Help ids follow the order the rows are made in, not the order they are shown in.
    m_overlapHelp = new SettingHelpButton(OverlapHelp, QString(), nullptr);
    // The items carry the enum values as data, so the code selects by mode and does not depend on
    // the item order.
    m_overlap = new SettingComboBox(nullptr);
    m_overlap->addItem(tr("0%", "overlap option"), static_cast<int>(CSwathManager::Overlap0));
    m_overlap->addItem(tr("50%", "overlap option"), static_cast<int>(CSwathManager::Overlap50));
    m_overlap->addItem(tr("100%", "overlap option"), static_cast<int>(CSwathManager::Overlap100));
    // Selected before the signal is connected, so showing the stored mode neither writes it back
    // nor plays the confirmation.
    m_overlap->setCurrentIndex(m_overlap->findData(static_cast<int>(m_settings.overlapMode->value())));
    svCheckConnected(connect(m_overlap, &QComboBox::currentIndexChanged, this, &Page::overlapChanged));

    m_delayOn = new NumericSettingRow(DelayOnHelp, NumericSetting::of(m_settings.delayOn), UnitKind::Seconds,
                                      m_keypad.get(), this);
    m_delayOff = new NumericSettingRow(DelayOffHelp, NumericSetting::of(m_settings.delayOff), UnitKind::Seconds,
                                       m_keypad.get(), this);
    m_directionHelp = new SettingHelpButton(DirectionHelp, QString(), nullptr);
    // Stays empty until populateDirToBoomCombo fills it, which first happens in
    // finishConstruction.
    m_direction = new SettingComboBox(nullptr);
    m_distance = new NumericSettingRow(DistanceHelp, NumericSetting::of(m_settings.backset), UnitKind::Length,
                                       m_keypad.get(), this);
    for (SettingHelpButton* help :
         {m_overlapHelp, m_delayOn->helpButton(), m_delayOff->helpButton(), m_directionHelp, m_distance->helpButton()})
        connectHelp(help);

    m_keypad->resize(Quenmark::Common::pageSizeWithSideBar());

    // The screen order is direction, distance, overlap, delay on, delay off in grid rows 0 to 4.
    // Direction is thus in row 0 although its help id is 3.
    m_gridLayout->addWidget(m_directionHelp, 0, 1, Qt::AlignLeft);
    m_gridLayout->addWidget(m_direction, 0, 2);
    m_distance->addToGrid(m_gridLayout, 1);
    m_gridLayout->addWidget(m_overlapHelp, 2, 1, Qt::AlignLeft);
    m_gridLayout->addWidget(m_overlap, 2, 2);
    m_delayOn->addToGrid(m_gridLayout, 3);
    m_delayOff->addToGrid(m_gridLayout, 4);

    // From here on the settings report back to the page. The slots that take no argument read the
    // value again from the setting instead of using the one in the signal.
    svCheckConnected(connect(
        m_settings.overlapMode,
        qOverload<CSwathManager::EOverlapMode>(&ConfigSettings::SettingsValueEnumCSwathManagerEOverlapMode::changed),
        this, &Page::changeOverlap));
    svCheckConnected(connect(m_settings.delayOn, qOverload<double>(&ConfigSettings::SettingsValueRangeDouble::changed),
                             this, &Page::updateDelayOnValue));
    svCheckConnected(connect(m_settings.delayOff, qOverload<double>(&ConfigSettings::SettingsValueRangeDouble::changed),
                             this, &Page::updateDelayOffValue));
    svCheckConnected(connect(m_settings.behindAntenna, qOverload<bool>(&ConfigSettings::SettingsValueBool::changed),
                             this, &Page::populateDirToBoomCombo));
    svCheckConnected(connect(m_settings.backset, qOverload<float>(&ConfigSettings::SettingsValueRangeFloat::changed),
                             this, &Page::updateDistToBoomValue));
    // Covers a probe that ends while the page exists; finishConstruction picks up a result that is
    // already there. The slot is virtual, so a derived page's override receives the signal.
    svCheckConnected(
        connect(&ToolsServices::instance(), &ToolsServices::boomSectionProbeFinished, this, &Page::pvaProbeFinished));
}

// Defined here, where NumericKeypadWidget is a complete type that the unique_ptr can delete.
ToolsViewConfigImplement_LinearBoom::~ToolsViewConfigImplement_LinearBoom() = default;

// Brings the page to the current state once, since the signals only report later changes. Called
// from the derived constructor, the virtual calls reach that page's overrides.
void ToolsViewConfigImplement_LinearBoom::finishConstruction()
{
    const ToolsServices& services = ToolsServices::instance();
    pvaProbeFinished(services.boomSectionFound(), services.boomSectionCompatible());
    retranslate();
    jobStateChanged(services.jobActive());
}

// The button's signal carries an int, which showHelp takes as the topic.
void ToolsViewConfigImplement_LinearBoom::connectHelp(SettingHelpButton* button)
{
    svCheckConnected(connect(button, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &ToolsViewConfigImplement_LinearBoom::showHelp));
}

// Also refreshes the values and refills the direction combo, because its item texts are translated
// too. The %1 in the delay titles is left for the row to fill with the unit.
void ToolsViewConfigImplement_LinearBoom::retranslate()
{
    m_overlapHelp->setText(tr("Overlap", "setting label"));
    m_delayOn->setTexts(tr("Delay On Time", "setting label"), tr("Delay On Time (%1)", "keyboard header"));
    m_delayOff->setTexts(tr("Delay Off Time", "setting label"), tr("Delay Off Time (%1)", "keyboard header"));
    m_directionHelp->setText(directionCaption());
    m_distance->setTexts(distanceCaption(), distanceKeypadTitle());
    updateDelayOnValue();
    updateDelayOffValue();
    populateDirToBoomCombo();
    updateDistToBoomValue();
}

void ToolsViewConfigImplement_LinearBoom::jobStateChanged(bool active)
{
    // Overlap and delays stay adjustable during a job; the geometry does not.
    JobLock::lockDuringJob(this, {m_direction, m_distance->valueLabel()}, active);
}

// Both flags are needed: a device that was found but is not compatible hides the overlap and delay
// rows just as no device does. Direction and distance stay visible either way.
void ToolsViewConfigImplement_LinearBoom::pvaProbeFinished(bool haveDevice, bool haveCompatibleDevice)
{
    const bool present = haveDevice && haveCompatibleDevice;
    // The list type is spelled out because the elements are pointers to different widget classes,
    // from which no common type would be deduced.
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_overlapHelp, m_overlap, m_delayOn->helpButton(), m_delayOn->valueLabel(),
                                         m_delayOff->helpButton(), m_delayOff->valueLabel()})
        w->setVisible(present);
}

void ToolsViewConfigImplement_LinearBoom::updateDelayOnValue()
{
    m_delayOn->updateLabel();
}

void ToolsViewConfigImplement_LinearBoom::updateDelayOffValue()
{
    m_delayOff->updateLabel();
}

// After a choice in the combo the setting's signal comes back here, but selecting the index
// already shown emits nothing, so the round ends. A mode without an item gives index -1, which
// clears the selection.
void ToolsViewConfigImplement_LinearBoom::changeOverlap(CSwathManager::EOverlapMode mode)
{
    m_overlap->setCurrentIndex(m_overlap->findData(static_cast<int>(mode)));
}

void ToolsViewConfigImplement_LinearBoom::overlapChanged(int value)
{
    const QVariant data = m_overlap->itemData(value);
    // An index of -1, from a cleared selection, has no data and must not be stored as a mode.
    if (!data.isValid())
        return;
    m_settings.overlapMode->setValue(static_cast<CSwathManager::EOverlapMode>(data.toInt()));
    ToolsServices::instance().playConfirmation();
}

void ToolsViewConfigImplement_LinearBoom::updateDistToBoomValue()
{
    m_distance->updateLabel();
}

// True for behindAntenna selects data 0, "Backward", and false selects data 1, "Forward". Runs on
// a language change and whenever the setting changes.
void ToolsViewConfigImplement_LinearBoom::populateDirToBoomCombo()
{
    // Item data 0 is a boom behind the antenna.
    const bool okay = refillChoice(
        m_direction, {{tr("Backward", "boom direction"), 0}, {tr("Forward", "boom direction"), 1}},
        m_settings.behindAntenna->value() ? 0 : 1, this, &ToolsViewConfigImplement_LinearBoom::dirToBoomChanged);
    SV_ASSERT(okay);
}

void ToolsViewConfigImplement_LinearBoom::dirToBoomChanged(int value)
{
    const QVariant data = m_direction->itemData(value);
    if (!data.isValid())
        return;
    // The reverse of the mapping in populateDirToBoomCombo: 0 stores true, 1 stores false. The two
    // have to be changed together.
    m_settings.behindAntenna->setValue(data.toInt() != 1);
    ToolsServices::instance().playConfirmation();
}

QString ToolsViewConfigImplement_LinearBoom::withDistanceRange(const QString& text) const
{
    return m_distance->withRange(text);
}

// Builds the text at the moment of asking, so language and ranges are current. withRange fills %L1
// and %L2 with the row's limits.
void ToolsViewConfigImplement_LinearBoom::showHelp(int which)
{
    QString header;
    QString text;
    switch (which)
    {
    case OverlapHelp:
        header = tr("Overlap", "definition header");
        text = tr("Amount of overlap allowed when using automatic boom section control.", "definition");
        break;
    case DelayOnHelp:
        header = tr("Delay On Time", "definition header");
        text = m_delayOn->withRange(
            tr("Sets the time when each section will switch on when entering an area that has not been applied. If "
               "the application turns on too soon when entering an unapplied area, decrease the Delay On time. If "
               "the application turns on too late, increase the Delay On time. Range is %L1 through %L2 seconds.",
               "definition"));
        break;
    case DelayOffHelp:
        header = tr("Delay Off Time", "definition header");
        text = m_delayOff->withRange(
            tr("Sets the time when each section will switch off when entering an area that has been applied. If "
               "the application turns off too soon when entering an applied area, decrease the Delay Off time. If "
               "the application turns off too late, increase the Delay Off time. Range is %L1 through %L2 seconds.",
               "definition"));
        break;
    // Direction, distance and a page's own topics from FirstOwnHelp on are worded by the page. If
    // it does not know the topic, no pop-up appears.
    default:
        if (!pageHelp(which, &header, &text))
            return;
        break;
    }
    ToolsServices::instance().showInformation(header, text);
}

} // namespace ToolsViewWidgets
