/*
 * Shows the spreader settings as a grid with a help button and a control per row, and decides
 * which rows apply. The constructor fills the parallel arrays m_help and m_control by row number,
 * and the layout, visibility, job lock and help texts all index by that same number. Choices and
 * keyed values go to the SpreaderBoom settings, whose changed signals come back to the update
 * slots, so a change made elsewhere reaches the page too. The setup type together with the section
 * module probe selects the visible rows through a constant table. Per-section values are edited on
 * sub-pages opened from here.
 */
#include "ToolsPages/ToolsViewConfigImplement_Spreader.h"

#include "ConfigSettings/CultureSettings.h"
#include "ConfigSettings/ImplementSettings.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/NumericKeypadWidget.h"
#include "Common/ScreenMetrics.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ChoiceFill.h"
#include "ToolsPages/NumericSettingRow.h"
#include "ToolsPages/ToolsServices.h"
#include "ToolsPages/ToolsViewConfigImplement.h"
#include "ToolsPages/JobLock.h"

#include <QGridLayout>
#include <QSignalBlocker>

namespace ToolsViewWidgets
{
namespace SB = ConfigSettings::SpreaderBoom;

namespace
{
// The condition under which a row is visible. The two module values depend on whether
// ToolsServices has found a boom section module. Always stands first and so has the value 0, which
// is what a table entry left out of kVisibility would get: a row added without a rule shows up in
// both setups.
enum class Shown
{
    Always,
    Never,
    WithModule,
    WithoutModule
};

// The rules of one row, one per setup type. The console rule serves for whatever setup is not
// OEMSetup. The table is indexed by row number, so its lines must stay in the order of the row
// constants.
struct Visibility
{
    Shown oem;
    Shown console;
};

// Which rows each setup type shows, and which of them need a section module.
constexpr Visibility kVisibility[ToolsViewConfigImplement_Spreader::RowCount] = {
    {Shown::Always, Shown::Always},       // setup type
    {Shown::Always, Shown::Always},       // antenna to disks
    {Shown::Always, Shown::Never},        // start distance
    {Shown::Always, Shown::Never},        // stop distance
    {Shown::WithModule, Shown::Never},    // section start offsets
    {Shown::WithModule, Shown::Never},    // section stop offsets
    {Shown::Never, Shown::WithModule},    // overlap
    {Shown::Never, Shown::WithModule},    // delay on
    {Shown::Never, Shown::WithModule},    // delay off
    {Shown::Never, Shown::Always},        // spread offset
    {Shown::Never, Shown::WithModule},    // section offsets
    {Shown::Never, Shown::WithModule},    // section lengths
    {Shown::Never, Shown::WithoutModule}, // spread length
};

// Turns a rule into a yes or no for the present module state. WithModule and WithoutModule are
// exact opposites, so two rows carrying them under the same setup replace each other when the
// module comes or goes.
bool shown(Shown rule, bool module)
{
    switch (rule)
    {
    case Shown::Always:
        return true;
    case Shown::Never:
        return false;
    case Shown::WithModule:
        return module;
    case Shown::WithoutModule:
        return !module;
    }
    // Reached only with a value outside the enumerators; such a row stays hidden.
    return false;
}
} // namespace

// Builds the rows first, then lays them out, then connects the settings, and fills in texts and
// states last. The later steps use the pointers set by the earlier ones, so a new row has to be
// created before the layout loop. The keypad has no parent widget and belongs to the unique_ptr;
// the value rows share it.
ToolsViewConfigImplement_Spreader::ToolsViewConfigImplement_Spreader(QWidget* parent)
    : ToolsViewPageSettingGrid(parent), m_keypad(std::make_unique<NumericKeypadWidget>(QString(), true, nullptr))
{
    using Page = ToolsViewConfigImplement_Spreader;
    // Stores the button in its row's slot. The row number goes in as the button's number, which is
    // what showHelp switches on when the button is pressed.
    const auto helpButton = [this](int row) { return m_help[row] = new SettingHelpButton(row, QString(), nullptr); };

    helpButton(SetupTypeRow);
    m_control[SetupTypeRow] = m_setupType = new SettingComboBox(nullptr);
    // The last argument picks the unit kind: true for a distance in metres or feet, false for a
    // time in seconds.
    m_dispersal =
        makeValueRow(DispersalDistanceRow, NumericSetting::of(SB::antennaToDispersalMechanismDistance()), true);
    m_startDistance = makeValueRow(StartDistanceRow, NumericSetting::of(SB::startDistance()), true);
    m_stopDistance = makeValueRow(StopDistanceRow, NumericSetting::of(SB::stopDistance()), true);
    // The per-section values do not fit one row, so these rows hold a button that leads to a page
    // of their own.
    makeSubPageButton(StartOffsetsRow, ToolsViewConfigImplement::SpreaderStartOffsetsPage);
    makeSubPageButton(StopOffsetsRow, ToolsViewConfigImplement::SpreaderStopOffsetsPage);
    helpButton(OverlapRow);
    m_control[OverlapRow] = m_overlap = new SettingComboBox(nullptr);
    // The mode travels as item data, so neither the wording nor the order of the items matters
    // when a choice is stored or looked up.
    m_overlap->addItem(tr("0%", "overlap option"), static_cast<int>(CSwathManager::Overlap0));
    m_overlap->addItem(tr("50%", "overlap option"), static_cast<int>(CSwathManager::Overlap50));
    m_overlap->addItem(tr("100%", "overlap option"), static_cast<int>(CSwathManager::Overlap100));
    // Selected before currentIndexChanged is connected further down. Otherwise opening the page
    // would run overlapChanged, which writes the setting and plays the confirmation.
    m_overlap->setCurrentIndex(m_overlap->findData(static_cast<int>(SB::overlapMode()->value())));
    m_delayOn = makeValueRow(DelayOnRow, NumericSetting::of(SB::delayOn()), false);
    m_delayOff = makeValueRow(DelayOffRow, NumericSetting::of(SB::delayOff()), false);
    m_spreadBackset = makeValueRow(SpreadBacksetRow, NumericSetting::of(SB::spreadBackset()), true);
    makeSubPageButton(SectionOffsetsRow, ToolsViewConfigImplement::SpreaderBacksetsPage);
    makeSubPageButton(SectionLengthsRow, ToolsViewConfigImplement::SpreaderLengthsPage);
    // Without a module there is a single length to set, and it is kept as the length of section 1,
    // index 0. The section lengths page takes this row's place once a module is found.
    m_spreadLength = makeValueRow(SpreadLengthRow, NumericSetting::of(SB::sectionLength(0)), true);

    m_keypad->resize(Quenmark::Common::pageSizeWithSideBar());
    // Expects both arrays to be filled for every row from 0 to RowCount - 1; a row without its
    // help button or control would put a null pointer into the layout and the connect call. The
    // widgets were made without a parent, and the layout provides one.
    for (int row = 0; row < RowCount; ++row)
    {
        m_gridLayout->addWidget(m_help[row], row, 1, Qt::AlignLeft);
        m_gridLayout->addWidget(m_control[row], row, 2);
        svCheckConnected(connect(m_help[row], qOverload<int>(&QuenmarkPushButton::takeAction), this, &Page::showHelp));
    }
    svCheckConnected(connect(m_overlap, &QComboBox::currentIndexChanged, this, &Page::overlapChanged));

    // From here on the page follows the settings themselves. An entry made on this page takes the
    // same way back as a change from elsewhere, so labels and rows are brought up to date in one
    // place.
    svCheckConnected(connect(
        SB::setupType(),
        qOverload<AppliedPaths::SpreaderSetup>(&ConfigSettings::SettingsValueEnumAppliedPathsSpreaderSetup::changed),
        this, &Page::updateSetupType));
    svCheckConnected(connect(SB::antennaToDispersalMechanismDistance(),
                             qOverload<float>(&ConfigSettings::SettingsValueRangeFloat::changed), this,
                             &Page::updateDistToDispersalMechanism));
    svCheckConnected(connect(SB::startDistance(), qOverload<float>(&ConfigSettings::SettingsValueRangeFloat::changed),
                             this, &Page::updateStartDistanceValue));
    svCheckConnected(connect(SB::stopDistance(), qOverload<float>(&ConfigSettings::SettingsValueRangeFloat::changed),
                             this, &Page::updateStopDistanceValue));
    svCheckConnected(connect(
        SB::overlapMode(),
        qOverload<CSwathManager::EOverlapMode>(&ConfigSettings::SettingsValueEnumCSwathManagerEOverlapMode::changed),
        this, &Page::changeOverlap));
    svCheckConnected(connect(SB::delayOn(), qOverload<double>(&ConfigSettings::SettingsValueRangeDouble::changed), this,
                             &Page::updateDelayOnValue));
    svCheckConnected(connect(SB::delayOff(), qOverload<double>(&ConfigSettings::SettingsValueRangeDouble::changed),
                             this, &Page::updateDelayOffValue));
    svCheckConnected(connect(SB::spreadBackset(), qOverload<double>(&ConfigSettings::SettingsValueRangeDouble::changed),
                             this, &Page::updateSpreadBackset));
    // Section 1 stands behind the spread length row, so only its changes matter here; the lengths
    // of the other sections are not watched.
    svCheckConnected(connect(SB::sectionLength(0),
                             qOverload<double>(&ConfigSettings::SettingsValueRangeDouble::changed), this,
                             &Page::updateSpreadLength));
    // The module probe can finish while the page is open, and the rows that depend on it must then
    // appear or disappear.
    svCheckConnected(
        connect(&ToolsServices::instance(), &ToolsServices::boomSectionProbeFinished, this, &Page::pvaProbeFinished));

    const ToolsServices& services = ToolsServices::instance();
    // Applies the probe result known so far, as the signal may have come before this page existed.
    // The setup choices are not filled in yet, so nothing can be selected at this point;
    // retranslate adds them and runs updateSetupType again.
    pvaProbeFinished(services.boomSectionFound(), services.boomSectionCompatible());
    retranslate();
    // Signals report only later changes, so a job already running has to be applied by hand. The
    // controls exist by now, which the lock needs.
    jobStateChanged(services.jobActive());
}

// Defined here, where NumericKeypadWidget is a complete type, as the unique_ptr needs that to
// delete the keypad.
ToolsViewConfigImplement_Spreader::~ToolsViewConfigImplement_Spreader() = default;

// Creates a row for one number and enters its help button and value label in the arrays, so the
// layout and visibility code can treat it like the other kinds of row. The shared keypad is passed
// in, and the page becomes the row's parent.
NumericSettingRow* ToolsViewConfigImplement_Spreader::makeValueRow(int row, const NumericSetting& setting, bool length)
{
    auto* value =
        new NumericSettingRow(row, setting, length ? UnitKind::Length : UnitKind::Seconds, m_keypad.get(), this);
    m_help[row] = value->helpButton();
    m_control[row] = value->valueLabel();
    return value;
}

// Two numbers are in play: the help button carries the row, while the control carries the page to
// open. Pressing the control hands that page number to showSubPage.
QuenmarkPushButton* ToolsViewConfigImplement_Spreader::makeSubPageButton(int row, int page)
{
    m_help[row] = new SettingHelpButton(row, QString(), nullptr);
    auto* button = new QuenmarkPushButton(page, nullptr);
    button->setIconFromFile(":/images/keyboard.svg", Quenmark::Common::largeIconSize());
    button->setProperty("transparent", true);
    svCheckConnected(connect(button, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &ToolsViewConfigImplement_Spreader::showSubPage));
    m_control[row] = button;
    return button;
}

// Finds the number row by comparing help button pointers, since makeValueRow puts the row's own
// button into m_help. Choice rows and sub-page rows match none of the seven and give null. The row
// must lie within the array, as it is used as an index unchecked.
NumericSettingRow* ToolsViewConfigImplement_Spreader::valueRow(int row) const
{
    for (NumericSettingRow* value :
         {m_dispersal, m_startDistance, m_stopDistance, m_delayOn, m_delayOff, m_spreadBackset, m_spreadLength})
        if (value->helpButton() == m_help[row])
            return value;
    return nullptr;
}

QString ToolsViewConfigImplement_Spreader::title() const
{
    return tr("Spreader", "pathway text");
}

// Sets the texts again after a language change and also serves as the first fill from the
// constructor. Number rows take their label and keypad header through setTexts; the remaining rows
// have their help button labelled directly.
void ToolsViewConfigImplement_Spreader::retranslate()
{
    m_help[SetupTypeRow]->setText(tr("Setup Type", "setting label"));
    // The %1 in the second text is left open here, because the unit depends on the measuring
    // system and is put in later.
    m_dispersal->setTexts(tr("Antenna to Disks Distance", "setting label"),
                          tr("Antenna to Disks Distance (%1)", "keyboard header. %1 will be the units"));
    m_startDistance->setTexts(tr("Start Distance", "setting label"),
                              tr("Start Distance (%1)", "keyboard header. %1 will be the units"));
    m_stopDistance->setTexts(tr("Stop Distance", "setting label"),
                             tr("Stop Distance (%1)", "keyboard header. %1 will be the units"));
    m_help[StartOffsetsRow]->setText(tr("Section Start Offsets", "setting label"));
    m_help[StopOffsetsRow]->setText(tr("Section Stop Offsets", "setting label"));
    m_help[OverlapRow]->setText(tr("Overlap", "setting label"));
    m_delayOn->setTexts(tr("Delay On Time", "setting label"),
                        tr("Delay On Time (%1)", "keyboard header. %1 will be the units"));
    m_delayOff->setTexts(tr("Delay Off Time", "setting label"),
                         tr("Delay Off Time (%1)", "keyboard header. %1 will be the units"));
    m_spreadBackset->setTexts(tr("Spread Offset Distance", "setting label"),
                              tr("Spread Offset Distance (%1)", "keyboard header. %1 will be the units"));
    m_help[SectionOffsetsRow]->setText(tr("Section Offsets", "setting label"));
    m_help[SectionLengthsRow]->setText(tr("Section Lengths", "setting label"));
    m_spreadLength->setTexts(tr("Spread Length", "setting label"),
                             tr("Spread Length (%1)", "keyboard header. %1 will be the units"));

    // The items carry the setup type as data, which updateSetupType searches for and
    // setupTypeChanged reads back, so translated names have no effect on what is stored.
    const bool okay = refillChoice(m_setupType,
                                   {{tr("Vaxmor", "spreader setup type"), static_cast<int>(AppliedPaths::DefaultSetup)},
                                    {tr("OEM", "spreader setup type"), static_cast<int>(AppliedPaths::OEMSetup)}},
                                   static_cast<int>(SB::setupType()->value()), this,
                                   &ToolsViewConfigImplement_Spreader::setupTypeChanged);
    SV_ASSERT(okay);

    // The number labels are refreshed as well, so that they match the current language and units.
    updateDistToDispersalMechanism();
    updateStartDistanceValue();
    updateStopDistanceValue();
    updateDelayOnValue();
    updateDelayOffValue();
    updateSpreadBackset();
    updateSpreadLength();
    // Has to follow the refill above: it looks up the stored type among the items and then sets
    // the visibility of the rows.
    updateSetupType();
}

// Locks ten of the thirteen rows and leaves out overlap and the two delays. Only the control is
// handed to the lock, not the help button. A new row stays adjustable during a job unless it is
// added to this list.
void ToolsViewConfigImplement_Spreader::jobStateChanged(bool active)
{
    // Overlap and delays stay adjustable during a job; the geometry does not.
    for (int row : {SetupTypeRow, DispersalDistanceRow, StartDistanceRow, StopDistanceRow, StartOffsetsRow,
                    StopOffsetsRow, SpreadBacksetRow, SectionOffsetsRow, SectionLengthsRow, SpreadLengthRow})
        JobLock::lockDuringJob(this, {m_control[row]}, active);
}

// The number is the page given to makeSubPageButton, not a row of this grid.
void ToolsViewConfigImplement_Spreader::showSubPage(int which)
{
    showPageIn<ToolsViewConfigImplement>(which);
}

// Both results are ignored, because updateSetupType asks ToolsServices for the module itself. The
// service must therefore have updated its own state before it emits the signal.
void ToolsViewConfigImplement_Spreader::pvaProbeFinished(bool, bool)
{
    updateSetupType();
}

// Brings the choice and the row visibility in line with the stored setup type and the module
// state. It changes no setting, so it can be called as often as needed: from the constructor,
// after a language change, on a new setup type and after a probe.
void ToolsViewConfigImplement_Spreader::updateSetupType()
{
    const AppliedPaths::SpreaderSetup setup = SB::setupType()->value();
    {
        // Showing the stored type writes nothing back.
        const QSignalBlocker quiet(m_setupType);
        m_setupType->setCurrentIndex(m_setupType->findData(static_cast<int>(setup)));
    }
    // Read once before the loop, so that all rows are judged by the same module state.
    const bool module = ToolsServices::instance().boomSectionFound();
    for (int row = 0; row < RowCount; ++row)
    {
        const Visibility& rule = kVisibility[row];
        // With the default setup and no module, overlap is WithModule and hides, while spread
        // length is WithoutModule and shows. Finding a module swaps the two. With the OEM setup
        // both are Never and stay hidden either way.
        const bool visible = shown(setup == AppliedPaths::OEMSetup ? rule.oem : rule.console, module);
        // The help button and the control are switched together, so that no half row is left
        // behind.
        m_help[row]->setVisible(visible);
        m_control[row]->setVisible(visible);
    }
}

// The argument is a position in the list, not a setup type; the type comes from the item data.
// Position -1, which the box reports when nothing is selected, has no valid data and stores
// nothing. The rows are not touched here: the setting's changed signal leads to updateSetupType,
// which does that.
void ToolsViewConfigImplement_Spreader::setupTypeChanged(int value)
{
    const QVariant data = m_setupType->itemData(value);
    if (!data.isValid())
        return;
    SB::setupType()->setValue(static_cast<AppliedPaths::SpreaderSetup>(data.toInt()));
    ToolsServices::instance().playConfirmation();
}

// The signal's new value is not taken over; Qt lets a slot accept fewer arguments than the signal
// sends. The row was built with its setting and refreshes its own label, and retranslate can call
// this slot without a value. The other number rows work the same way.
void ToolsViewConfigImplement_Spreader::updateDistToDispersalMechanism()
{
    m_dispersal->updateLabel();
}

void ToolsViewConfigImplement_Spreader::updateStartDistanceValue()
{
    m_startDistance->updateLabel();
}

void ToolsViewConfigImplement_Spreader::updateStopDistanceValue()
{
    m_stopDistance->updateLabel();
}

// Delays are held as double and shown in seconds, so the measuring system plays no part in this
// label.
void ToolsViewConfigImplement_Spreader::updateDelayOnValue()
{
    m_delayOn->updateLabel();
}

void ToolsViewConfigImplement_Spreader::updateDelayOffValue()
{
    m_delayOff->updateLabel();
}

// Follows the setting into the box. After a choice made on this page the index is already the
// current one, so QComboBox emits no further signal and the round trip ends here.
void ToolsViewConfigImplement_Spreader::changeOverlap(CSwathManager::EOverlapMode mode)
{
    m_overlap->setCurrentIndex(m_overlap->findData(static_cast<int>(mode)));
}

// Stores the chosen overlap. The position is translated through the item data, and an empty
// selection is dropped before it can overwrite the setting. The confirmation comes after the value
// has been set.
void ToolsViewConfigImplement_Spreader::overlapChanged(int value)
{
    const QVariant data = m_overlap->itemData(value);
    if (!data.isValid())
        return;
    SB::overlapMode()->setValue(static_cast<CSwathManager::EOverlapMode>(data.toInt()));
    ToolsServices::instance().playConfirmation();
}

void ToolsViewConfigImplement_Spreader::updateSpreadBackset()
{
    m_spreadBackset->updateLabel();
}

// Shows the length of section 1, which the section lengths page can change as well; the signal
// connected in the constructor keeps this label in step.
void ToolsViewConfigImplement_Spreader::updateSpreadLength()
{
    m_spreadLength->updateLabel();
}

// Puts together the header and the definition for one row and shows them. Numbers outside the grid
// are dropped at the start. Rows with a number of their own fill in their limits through
// withRange, while per-section rows go through sectionRange with the limits of section 1.
void ToolsViewConfigImplement_Spreader::showHelp(int which)
{
    if (which < 0 || which >= RowCount)
        return;
    const bool metric = ConfigSettings::Culture::metric()->value();
    // Limits are stored in metres and multiplied for display. With a factor of 3.28084 a maximum
    // of 10 reads 32.8084, which just fits the six significant digits used below.
    const double factor = displayUnit(UnitKind::Length, metric).factor;
    // A per-section range is the same for every section; section 1's stands for all.
    const auto sectionRange = [factor](const QString& text, double minimum, double maximum)
    { return text.arg(minimum * factor, 0, 'g', 6).arg(maximum * factor, 0, 'g', 6); };
    // Chooses between whole sentences rather than unit words, because some definitions differ in
    // more than the unit and translators need the complete text. Both versions must keep %L1 for
    // the minimum and %L2 for the maximum.
    const auto pick = [metric](const QString& metricText, const QString& usText)
    { return metric ? metricText : usText; };
    QString header;
    QString text;
    // Has a case for each of the thirteen rows. A new row needs one too, or its help button does
    // nothing.
    switch (which)
    {
    case SetupTypeRow:
        header = tr("Setup Type", "definition header");
        text = tr("Establishes the spreader setup structure. Vaxmor section settings are based from a Spread Offset "
                  "and offer Overlap Percentage, Delay On Time and Delay Off Time options. OEM section settings are "
                  "provided by the spreader manufacturer.",
                  "definition");
        break;
    case DispersalDistanceRow:
        header = tr("Antenna to Disks Distance", "definition header");
        text = m_dispersal->withRange(
            pick(tr("Defines the distance from the GPS antenna to the disks, or dispersal mechanism, in meters.  "
                    "Range is %L1 through %L2 meters.",
                    "definition"),
                 tr("Defines the distance from the GPS antenna to the disks, or dispersal mechanism, in feet and "
                    "tenths of feet.  Range is %L1 through %L2 feet.",
                    "definition")));
        break;
    case StartDistanceRow:
        header = tr("Start Distance", "definition header");
        text = m_startDistance->withRange(
            pick(tr("Sets the start distance when exiting an applied area. Consult spreader manufacturer for value. "
                    "Range is %L1 through %L2 meters.",
                    "definition"),
                 tr("Sets the start distance when exiting an applied area. Consult spreader manufacturer for value. "
                    "Range is %L1 through %L2 feet.",
                    "definition")));
        break;
    case StopDistanceRow:
        header = tr("Stop Distance", "definition header");
        text = m_stopDistance->withRange(
            pick(tr("Sets the stop distance when entering an applied area. Consult spreader manufacturer for value. "
                    "Range is %L1 through %L2 meters.",
                    "definition"),
                 tr("Sets the stop distance when entering an applied area. Consult spreader manufacturer for value. "
                    "Range is %L1 through %L2 feet.",
                    "definition")));
        break;
    // This row has a button instead of a NumericSettingRow, so there is no withRange to call and
    // the limits are read from the setting directly.
    case StartOffsetsRow:
        header = tr("Section Start Offset", "definition header");
        text = sectionRange(
            pick(tr("Sets the offset distance from  Section 1 to the leading edge of each section. Section 1 is "
                    "always 0 meters. All other sections can be a different distances. Consult spreader "
                    "manufacturer for values. Sections are numbered from left to right while facing in the "
                    "machine's forward direction. Range is %L1 through %L2 meters.",
                    "definition"),
                 tr("Sets the offset distance from  Section 1 to the leading edge of each section. Section 1 is "
                    "always 0 feet. All other sections can be a different distances. Consult spreader manufacturer "
                    "for values. Sections are numbered from left to right while facing in the machine's forward "
                    "direction. Range is %L1 through %L2 feet.",
                    "definition")),
            SB::sectionStartOffset(0)->minimum(), SB::sectionStartOffset(0)->maximum());
        break;
    case StopOffsetsRow:
        header = tr("Section Stop Offset", "definition header");
        text = sectionRange(
            pick(tr("Sets the offset distance from Section 1 to the trailing edge of each section. Each section can "
                    "be a different distances. Consult spreader manufacturer for value. Sections are numbered from "
                    "left to right while facing in the machine's forward direction. Range is %L1 through %L2 "
                    "meters.",
                    "definition"),
                 tr("Sets the offset distance from Section 1 to the trailing edge of each section. Each section can "
                    "be a different distances. Consult spreader manufacturer for value. Sections are numbered from "
                    "left to right while facing in the machine's forward direction. Range is %L1 through %L2 feet.",
                    "definition")),
            SB::sectionStopOffset(0)->minimum(), SB::sectionStopOffset(0)->maximum());
        break;
    // The choices are fixed percentages, so the text has no range to fill in.
    case OverlapRow:
        header = tr("Overlap", "definition header");
        text = tr("Amount of overlap allowed when using automatic boom section control.", "definition");
        break;
    // One text serves both measuring systems, as the range is in seconds.
    case DelayOnRow:
        header = tr("Delay On Time", "definition header");
        text = m_delayOn->withRange(
            tr("Sets the time when each section will switch on when entering an area that has not been applied. If "
               "the application turns on too soon when entering an unapplied area, decrease the Delay On time. If "
               "the application turns on too late, increase the Delay On time. Range is %L1 through %L2 seconds.",
               "definition"));
        break;
    case DelayOffRow:
        header = tr("Delay Off Time", "definition header");
        text = m_delayOff->withRange(
            tr("Sets the time when each section will switch off when entering an area that has been applied. If "
               "the application turns off too soon when entering an applied area, decrease the Delay Off time. If "
               "the application turns off too late, increase the Delay Off time. Range is %L1 through %L2 seconds.",
               "definition"));
        break;
    case SpreadBacksetRow:
        header = tr("Spread Offset Distance", "definition header");
        text = m_spreadBackset->withRange(
            pick(tr("Sets the distance between the disks, or dispersal mechanism, and where product initially hits "
                    "the ground on Section 1. Sections are numbered from left to right while facing in the "
                    "machine's forward direction. Range is %L1 through %L2 meters.",
                    "definition"),
                 tr("Sets the distance between the disks, or dispersal mechanism, and where product initially hits "
                    "the ground on Section 1. Sections are numbered from left to right while facing in the "
                    "machine's forward direction. Range is %L1 through %L2 feet.",
                    "definition")));
        break;
    case SectionOffsetsRow:
        header = tr("Section Offsets", "definition header");
        text = sectionRange(
            pick(tr("Sets the offset distance from Section 1 (the Spread Offset line) to the leading edge of each "
                    "section. Section 1 is always 0 meters. All other sections can be a different distances. "
                    "Sections are numbered from left to right while facing in the machine's forward direction. "
                    "Range is %L1 through %L2 meters.",
                    "definition"),
                 tr("Sets the offset distance from Section 1 (the Spread Offset line) to the leading edge of each "
                    "section. Section 1 is always 0 feet. All other sections can be a different distances. "
                    "Sections are numbered from left to right while facing in the machine's forward direction. "
                    "Range is %L1 through %L2 feet.",
                    "definition")),
            SB::sectionBackset(0)->minimum(), SB::sectionBackset(0)->maximum());
        break;
    // Takes its limits from the same setting as the spread length row below, so the two
    // definitions quote the same range.
    case SectionLengthsRow:
        header = tr("Section Lengths", "definition header");
        text = sectionRange(
            pick(tr("Sets the length of application in each section. Each section can be a different length. "
                    "Sections are numbered from left to right while facing in the machine's forward direction. "
                    "Range is %L1 through %L2 meters.",
                    "definition"),
                 tr("Sets the length of application in each section. Each section can be a different length. "
                    "Sections are numbered from left to right while facing in the machine's forward direction. "
                    "Range is %L1 through %L2 feet.",
                    "definition")),
            SB::sectionLength(0)->minimum(), SB::sectionLength(0)->maximum());
        break;
    case SpreadLengthRow:
        header = tr("Spread Length", "definition header");
        text = m_spreadLength->withRange(
            pick(tr("Sets the length of application for the section. Range is %L1 through %L2 meters.", "definition"),
                 tr("Sets the length of application for the section. Range is %L1 through %L2 feet.", "definition")));
        break;
    // Leaves without showing anything, so an empty information window cannot appear for a row that
    // has no text.
    default:
        return;
    }
    ToolsServices::instance().showInformation(header, text);
}

} // namespace ToolsViewWidgets
