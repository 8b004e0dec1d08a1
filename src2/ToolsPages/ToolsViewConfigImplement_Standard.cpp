/*
 * Shows the implement's common settings and stores a choice as soon as it is made. Choice boxes
 * store from their change handlers, value rows through one shared keypad, and the changed signals
 * of settings such as the offset or the guidance width bring the widgets up to date again. The
 * section module probe decides which rows show, which implement types and section counts are
 * offered, and whether the width is a sum of sections or a single value. The constructor applies
 * the probe result first, then the texts, then the job lock. The arrow beside the type opens the
 * stored type's own page.
 */
#include "ToolsPages/ToolsViewConfigImplement_Standard.h"

#include "ConfigSettings/AutoSteerSettings.h"
#include "ConfigSettings/CultureSettings.h"
#include "ConfigSettings/GpsSettings.h"
#include "ConfigSettings/GuidanceSettings.h"
#include "ConfigSettings/ImplementSettings.h"
#include "Common/ScreenScaling.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/NumericKeypadWidget.h"
#include "Common/ScreenMetrics.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ChoiceFill.h"
#include "ToolsPages/NumericSettingRow.h"
#include "ToolsPages/ToolsServices.h"
#include "ToolsPages/ToolsViewConfigImplement.h"
#include "ToolsPages/ToolsViewConfigImplement_Sections.h"
#include "ToolsPages/JobLock.h"

#include <QGridLayout>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace ToolsViewWidgets
{
namespace CS = ConfigSettings;

namespace
{
// Each value is both the id a help button is built with and the case showHelp picks, since
// takeAction passes the id along. The values have to stay distinct, but they do not follow the
// grid's row numbers.
enum HelpTopics
{
    VehicleTypeHelp = 0,
    BoomTypeHelp = 1,
    SymmetricHelp = 2,
    OffsetDistanceHelp = 3,
    OffsetDirectionHelp = 4,
    HeightHelp = 5,
    SectionsHelp = 6,
    GuidanceWidthHelp = 7,
    WidthHelp = 8,
    AlertHelp = 9,
    AlertExitHelp = 10,
    AlertEntryHelp = 11
};

// Never more sections than this on the page, whatever the hardware drives.
constexpr int kMostOfferedSections = 15;

// Asks the stored type and not the choice box, which may show Straight in place of a type it does
// not offer. The width row's caption, its keypad title and its help text depend on the answer.
bool spreader()
{
    return CS::BoomCommon::boomType()->value() == AppliedPaths::SpreaderType;
}

// The offset row edits the magnitude; the direction choice carries the sign.
NumericSetting offsetMagnitude(const SettingComboBox* direction)
{
    // The stored offset is negative for left and positive for right, while the keypad works from 0
    // up to the setting's maximum. A stored -1.5 reads as 1.5, and typing 2 while Left is chosen
    // stores -2. The side is read from the choice box at the moment of storing, so the box has to
    // live as long as the returned setting is in use.
    auto* offset = CS::BoomCommon::lateralImplementOffset();
    return NumericSetting{[offset] { return std::fabs(static_cast<double>(offset->value())); }, [] { return 0.0; },
                          [offset] { return static_cast<double>(offset->maximum()); },
                          [offset, direction](double magnitude)
                          {
                              const double sign = direction->currentData().toInt() != 0 ? 1.0 : -1.0;
                              return offset->setValue(static_cast<float>(sign * magnitude));
                          }};
}
} // namespace

// The keypad has no parent and belongs to m_keypad; the value rows are only lent its pointer. The
// width row uses the same keypad, which is why editApplicationWidth clears its connections before
// use.
ToolsViewConfigImplement_Standard::ToolsViewConfigImplement_Standard(QWidget* parent)
    : ToolsViewPageSettingGrid(parent), m_keypad(std::make_unique<NumericKeypadWidget>(QString(), true, nullptr))
{
    using Page = ToolsViewConfigImplement_Standard;
    m_keypad->resize(Quenmark::Common::pageSizeWithSideBar());
    // The longer captions take two lines on the smallest screen; should a caption not fit even so,
    // the rows scroll sideways rather than cut it short.
    setHorizontalScrollEnabled(true);
    // The widgets are made without a parent and get one when they are added to the page's grid.
    const auto help = [](int id) { return new SettingHelpButton(id, QString(), nullptr); };

    m_boomTypeHelp = help(BoomTypeHelp);
    m_boomType = new SettingComboBox(nullptr);
    m_symmetricHelp = help(SymmetricHelp);
    m_symmetric = new SettingComboBox(nullptr);
    m_offsetDirectionHelp = help(OffsetDirectionHelp);
    m_offsetDirection = new SettingComboBox(nullptr);
    // The direction box has to be made before this row, because offsetMagnitude copies its pointer
    // into the function that stores the value.
    m_offset = new NumericSettingRow(OffsetDistanceHelp, offsetMagnitude(m_offsetDirection), UnitKind::Length,
                                     m_keypad.get(), this);
    m_vehicleTypeHelp = help(VehicleTypeHelp);
    m_vehicleType = new SettingComboBox(nullptr);
    m_height = new NumericSettingRow(HeightHelp, NumericSetting::of(CS::Vehicle::antennaHeight()), UnitKind::Length,
                                     m_keypad.get(), this);
    m_sectionsHelp = help(SectionsHelp);
    m_sections = new SettingComboBox(nullptr);
    m_guidanceWidth = new NumericSettingRow(GuidanceWidthHelp, NumericSetting::of(CS::GenericGuidance::guidanceWidth()),
                                            UnitKind::Length, m_keypad.get(), this);
    m_widthHelp = help(WidthHelp);
    m_width = new SettingLabel(nullptr);
    m_alertHelp = help(AlertHelp);
    m_alert = new SettingComboBox(nullptr);
    // The exit row edits the alert's on time and the entry row its off time. The changed signals
    // and the two update slots below keep the same pairing, so it has to be altered in all of
    // these places or in none.
    m_alertExit = new NumericSettingRow(AlertExitHelp, NumericSetting::of(CS::BoomCommon::appliedAlertOnTime()),
                                        UnitKind::Seconds, m_keypad.get(), this);
    m_alertEntry = new NumericSettingRow(AlertEntryHelp, NumericSetting::of(CS::BoomCommon::appliedAlertOffTime()),
                                         UnitKind::Seconds, m_keypad.get(), this);
    for (NumericSettingRow* time : {m_alertExit, m_alertEntry})
        time->setDecimals(1, 1);

    m_setupButton = new QuenmarkPushButton(nullptr);
    m_setupButton->setIconFromFile(":/images/arrow_right_green.svg", Quenmark::Common::scaledSize20x20());
    m_setupButton->setMinimumSize(Quenmark::Common::iconSize());

    svCheckConnected(connect(m_setupButton, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &Page::showImplementSpecificSetupPage));
    // The width is a plain label and not a value row, because what a tap does depends on the
    // section module: editApplicationWidth either opens a page or the keypad.
    svCheckConnected(connect(m_width, &SettingLabel::takeAction, this, &Page::editApplicationWidth));
    // The list mixes the page's own help buttons with those inside the value rows, so that all of
    // their ids reach showHelp. A new row needs its button here, a topic in HelpTopics and a case
    // in showHelp.
    for (SettingHelpButton* button :
         {m_boomTypeHelp, m_symmetricHelp, m_offset->helpButton(), m_offsetDirectionHelp, m_vehicleTypeHelp,
          m_height->helpButton(), m_sectionsHelp, m_guidanceWidth->helpButton(), m_widthHelp, m_alertHelp,
          m_alertExit->helpButton(), m_alertEntry->helpButton()})
    {
        button->allowTwoLines();
        svCheckConnected(connect(button, qOverload<int>(&QuenmarkPushButton::takeAction), this, &Page::showHelp));
    }

    // Only the type row has the way to its own page beside its value: every other value reaches
    // over that column too, so a longer choice shows whole.
    const auto place = [this](int row, QWidget* label, QWidget* control, int columns = 2)
    {
        m_gridLayout->addWidget(label, row, 1, Qt::AlignLeft);
        m_gridLayout->addWidget(control, row, 2, 1, columns);
    };
    // The row numbers are written out, and rows that are hidden for the moment keep theirs. A row
    // put in between means renumbering those below it.
    place(0, m_vehicleTypeHelp, m_vehicleType);
    m_height->addToGrid(m_gridLayout, 1, 2);
    place(2, m_boomTypeHelp, m_boomType, 1);
    m_gridLayout->addWidget(m_setupButton, 2, 3);
    place(3, m_symmetricHelp, m_symmetric);
    m_offset->addToGrid(m_gridLayout, 4, 2);
    place(5, m_offsetDirectionHelp, m_offsetDirection);
    place(6, m_sectionsHelp, m_sections);
    m_guidanceWidth->addToGrid(m_gridLayout, 7, 2);
    place(8, m_widthHelp, m_width);
    place(9, m_alertHelp, m_alert);
    m_alertEntry->addToGrid(m_gridLayout, 10, 2);
    m_alertExit->addToGrid(m_gridLayout, 11, 2);

    svCheckConnected(connect(CS::Vehicle::antennaHeight(), qOverload<float>(&CS::SettingsValueRangeFloat::changed),
                             this, &Page::updateAntennaHeightValue));
    // qOverload<> picks the version without arguments, which asks the services whether a
    // compatible module is there instead of taking anything from the signal.
    svCheckConnected(connect(CS::BoomCommon::boomType(),
                             qOverload<AppliedPaths::BoomType>(&CS::SettingsValueEnumAppliedPathsBoomType::changed),
                             this, qOverload<>(&Page::populateBoomTypeCombo)));
    svCheckConnected(connect(CS::BoomCommon::symmetricBoom(), qOverload<bool>(&CS::SettingsValueBool::changed), this,
                             &Page::populateSymmetricCombo));
    svCheckConnected(connect(CS::BoomCommon::boomSections(), qOverload<int>(&CS::SettingsValueRangeInt::changed), this,
                             &Page::sectionNumChanged));
    svCheckConnected(connect(CS::GenericGuidance::guidanceWidth(),
                             qOverload<double>(&CS::SettingsValueRangeDouble::changed), this,
                             &Page::updateGuidanceWidthValue));
    svCheckConnected(connect(CS::BoomCommon::appliedAlertOnTime(),
                             qOverload<float>(&CS::SettingsValueRangeFloat::changed), this,
                             &Page::updateAppliedAlertOnTimeValue));
    svCheckConnected(connect(CS::BoomCommon::appliedAlertOffTime(),
                             qOverload<float>(&CS::SettingsValueRangeFloat::changed), this,
                             &Page::updateAppliedAlertOffTimeValue));
    svCheckConnected(connect(CS::BoomCommon::lateralImplementOffset(),
                             qOverload<float>(&CS::SettingsValueRangeFloat::changed), this,
                             &Page::updateImpOffsetDistanceValue));
    // The offset has a second listener because one signed number fills two rows: its size goes to
    // the distance row and its sign to the direction box.
    svCheckConnected(connect(CS::BoomCommon::lateralImplementOffset(),
                             qOverload<float>(&CS::SettingsValueRangeFloat::changed), this,
                             &Page::populateImpOffsetDirectionCombo));
    svCheckConnected(
        connect(&ToolsServices::instance(), &ToolsServices::boomSectionProbeFinished, this, &Page::pvaProbeFinished));

    // The probe may have ended before this page was made, and a signal is not repeated for a late
    // listener. The result held by ToolsServices is therefore applied once by hand.
    const ToolsServices& services = ToolsServices::instance();
    pvaProbeFinished(services.boomSectionFound(), services.boomSectionCompatible());
    // This fills the choice boxes except the section count, which pvaProbeFinished fills.
    retranslate();
    jobStateChanged(services.jobActive());
}

// Deleting the keypad through its smart pointer needs the complete NumericKeypadWidget type, whose
// header is included here.
ToolsViewConfigImplement_Standard::~ToolsViewConfigImplement_Standard() = default;

QString ToolsViewConfigImplement_Standard::title() const
{
    return tr("Implement", "pathway text");
}

// True for a module that is found, compatible or not. The width follows this test:
// totalSectionWidth and editApplicationWidth reckon with several sections as soon as a module is
// there.
bool ToolsViewConfigImplement_Standard::moduleFound() const
{
    return ToolsServices::instance().boomSectionFound();
}

// The stricter of the two tests. It opens the Staggered type and takes the applied alert rows off
// the page.
bool ToolsViewConfigImplement_Standard::compatibleModulePresent() const
{
    const ToolsServices& services = ToolsServices::instance();
    return services.boomSectionFound() && services.boomSectionCompatible();
}

// Besides the captions this refills choice boxes and value labels, since they hold translated
// words and units as well. boomTypeChanged relies on it to rename the width row, whose caption
// depends on spreader().
void ToolsViewConfigImplement_Standard::retranslate()
{
    m_vehicleTypeHelp->setText(tr("Machine Type", "setting label"));
    m_boomTypeHelp->setText(tr("Implement Type", "setting label"));
    m_symmetricHelp->setText(tr("Symmetric Implement Layout", "setting label"));
    m_offset->setTexts(tr("Implement Offset Distance", "setting label"),
                       tr("Implement Offset Distance (%1)", "keyboard header. %1 will be the units"));
    m_offsetDirectionHelp->setText(tr("Implement Offset Direction", "setting label"));
    m_height->setTexts(tr("GPS Antenna Height", "setting label"),
                       tr("GPS Antenna Height (%1)", "keyboard header. %1 will be the units"));
    m_alertHelp->setText(tr("Applied Alert", "setting label"));
    m_alertExit->setTexts(tr("Applied Alert Exit Time", "setting label"),
                          tr("Applied Alert Exit Time (%1)", "keyboard header. %1 will be the units"));
    m_alertEntry->setTexts(tr("Applied Alert Entry Time", "setting label"),
                           tr("Applied Alert Entry Time (%1)", "keyboard header. %1 will be the units"));

    populateVehicleTypeCombo();
    populateBoomTypeCombo();
    populateImpOffsetDirectionCombo();
    updateAntennaHeightValue();
    populateAppliedAlertCombo();
    populateSymmetricCombo();

    m_sectionsHelp->setText(tr("Number of Implement Sections", "setting label"));
    m_guidanceWidth->setTexts(tr("Guidance Width", "setting label"),
                              tr("Guidance Width (%1)", "keyboard header. %1 will be the units"));
    m_widthHelp->setText(spreader() ? tr("Working Width", "setting label") : tr("Application Width", "setting label"));

    updateGuidanceWidthValue();
    updateApplicationWidthValue();
    updateAppliedAlertOnTimeValue();
    updateAppliedAlertOffTimeValue();
    updateImpOffsetDistanceValue();
}

void ToolsViewConfigImplement_Standard::jobStateChanged(bool jobActive)
{
    // The alert, the help and the way to the type's own page stay usable during a job.
    JobLock::lockDuringJob(this,
                           {m_vehicleType, m_boomType, m_symmetric, m_sections, m_offset->valueLabel(),
                            m_offsetDirection, m_width, m_height->valueLabel(), m_guidanceWidth->valueLabel()},
                           jobActive);
}

// The two flags make three cases. With no module the symmetry and count rows are hidden and the
// width is that of one section. With an incompatible one the rows are hidden too, yet the count is
// still filled and checked and the width still covers the stored count. With a compatible one the
// rows show and Staggered is offered.
void ToolsViewConfigImplement_Standard::pvaProbeFinished(bool haveDevice, bool haveCompatibleDevice)
{
    const bool present = haveDevice && haveCompatibleDevice;
    for (QWidget* w : std::initializer_list<QWidget*>{m_symmetricHelp, m_symmetric, m_sectionsHelp, m_sections})
        w->setVisible(present);
    updateAppliedAlertControlsVisibility();
    if (haveDevice)
    {
        // The count comes before the width, because filling it may store a count, which
        // totalSectionWidth then reads.
        populateNumSectionsCombo();
        updateApplicationWidthValue();
        populateBoomTypeCombo(haveCompatibleDevice);
    }
    else
    {
        updateApplicationWidthValue();
        populateBoomTypeCombo(false);
    }
}

void ToolsViewConfigImplement_Standard::updateAntennaHeightValue()
{
    m_height->updateLabel();
}

void ToolsViewConfigImplement_Standard::populateBoomTypeCombo()
{
    populateBoomTypeCombo(compatibleModulePresent());
}

// The selection starts at the first item and moves to the stored type only if that type is in the
// list. With StaggeredType stored and haveDevice false nothing matches, so the box shows Straight
// while the arrow beside it still opens the Staggered page.
void ToolsViewConfigImplement_Standard::populateBoomTypeCombo(bool haveDevice)
{
    QList<ChoiceItem> items{{tr("Straight", "implement type"), static_cast<int>(AppliedPaths::StraightType)},
                            {tr("Spreader", "implement type"), static_cast<int>(AppliedPaths::SpreaderType)}};
    if (haveDevice)
        items.append({tr("Staggered", "implement type"), static_cast<int>(AppliedPaths::StaggeredType)});
    // A type not offered here keeps its stored value; the first item shows in its place.
    QVariant selected = items.first().data;
    const int stored = static_cast<int>(CS::BoomCommon::boomType()->value());
    for (const ChoiceItem& item : items)
        if (item.data.toInt() == stored)
            selected = item.data;
    const bool okay =
        refillChoice(m_boomType, items, selected, this, &ToolsViewConfigImplement_Standard::boomTypeChanged);
    // The refill stands outside the macro, so it takes place whatever SV_ASSERT expands to.
    SV_ASSERT(okay);
}

// The argument is a position in the box and not a type; the type is kept in the item's data.
// Position -1, which stands for no selection, has no valid data, so nothing is stored for it. The
// other change handlers with this test work the same way.
void ToolsViewConfigImplement_Standard::boomTypeChanged(int value)
{
    const QVariant data = m_boomType->itemData(value);
    if (!data.isValid())
        return;
    CS::BoomCommon::boomType()->setValue(static_cast<AppliedPaths::BoomType>(data.toInt()));
    ToolsServices::instance().playConfirmation();
    // The width row's name and unit follow the type.
    retranslate();
}

// The item data runs opposite to the stored bool: 0 is enabled and 1 is disabled. symmetricChanged
// turns it back by comparing with 0, so the two methods have to be changed together.
void ToolsViewConfigImplement_Standard::populateSymmetricCombo()
{
    const bool okay = refillChoice(
        m_symmetric, {{tr("Enabled", "symmetric layout"), 0}, {tr("Disabled", "symmetric layout"), 1}},
        CS::BoomCommon::symmetricBoom()->value() ? 0 : 1, this, &ToolsViewConfigImplement_Standard::symmetricChanged);
    SV_ASSERT(okay);
}

void ToolsViewConfigImplement_Standard::symmetricChanged(int index)
{
    const QVariant data = m_symmetric->itemData(index);
    if (!data.isValid())
        return;
    CS::BoomCommon::symmetricBoom()->setValue(data.toInt() == 0);
    ToolsServices::instance().playConfirmation();
}

void ToolsViewConfigImplement_Standard::populateNumSectionsCombo()
{
    // The smallest of the three limits wins. If the setting allows 32 and the module reports 8,
    // the choices are 1 to 8; if the module reports 20, they end at 15.
    const int limit = std::min({kMostOfferedSections, CS::BoomCommon::boomSections()->maximum(),
                                ToolsServices::instance().boomSectionModuleSections()});
    QList<ChoiceItem> items;
    for (int n = 1; n <= limit; ++n)
        items.append({QStringLiteral("%L1").arg(n), n});
    const bool okay = refillChoice(m_sections, items, CS::BoomCommon::boomSections()->value(), this,
                                   &ToolsViewConfigImplement_Standard::numSectionsChanged);
    SV_ASSERT(okay);
    m_sections->setMinimumWidth(Geometry::scale(60));
    // The count shown is checked and stored at once.
    numSectionsChanged(m_sections->currentIndex());
}

void ToolsViewConfigImplement_Standard::updateGuidanceWidthValue()
{
    m_guidanceWidth->updateLabel();
}

// The stored count is replaced for this sum alone and not overwritten. A stored 6 counts as 1
// while no module is found and as 6 again once there is one.
double ToolsViewConfigImplement_Standard::totalSectionWidth() const
{
    int count = CS::BoomCommon::boomSections()->value();
    // Without a section module the implement is one section as wide as the whole implement.
    if (!moduleFound())
        count = 1;
    return ImplementSections::storedWidthTotal(count);
}

// The total stays in the stored unit up to this point, where the factor turns it into the display
// unit. A total of 12.5 with a factor of 1 reads 12.50 followed by the unit's abbreviation, with
// the decimal sign of the locale.
void ToolsViewConfigImplement_Standard::updateApplicationWidthValue()
{
    const DisplayUnit unit = displayUnit(UnitKind::Length);
    m_width->setText(QStringLiteral("%L1 %2").arg(totalSectionWidth() * unit.factor, 0, 'f', 2).arg(unit.abbreviation));
}

// When numSectionsChanged has just stored the count itself, the box already stands on that entry.
// Setting the same index reports no change, and so the circle between box and setting ends here.
void ToolsViewConfigImplement_Standard::sectionNumChanged(int sections)
{
    // The combo's own change runs the check, as for a choice made here.
    m_sections->setCurrentIndex(m_sections->findData(sections));
}

// Connects the width settings of sections not followed so far. m_followedWidths only grows, so no
// width is connected twice: once 4 are followed, a count of 6 adds indexes 4 and 5, and a later
// count of 3 adds nothing.
void ToolsViewConfigImplement_Standard::followWidths(int count)
{
    for (; m_followedWidths < count; ++m_followedWidths)
        svCheckConnected(connect(CS::BoomCommon::sectionWidth(m_followedWidths),
                                 qOverload<float>(&CS::SettingsValueRangeFloat::changed), this,
                                 &ToolsViewConfigImplement_Standard::updateApplicationWidthValue));
}

// Accepts a count only if the stored widths of that many sections add up to at least the smallest
// guidance width. With a minimum of 1.0 and sections of 0.4 each, a count of 2 gives 0.8 and is
// refused, while 3 gives 1.2 and is stored. An entry without data is treated as 0 sections.
void ToolsViewConfigImplement_Standard::numSectionsChanged(int value)
{
    const QVariant data = m_sections->itemData(value);
    const int count = data.isValid() ? data.toInt() : 0;
    // This also happens for a count that is then refused; the extra connections do no more than
    // renew the width label.
    followWidths(count);
    // The count is not stored yet, so the total is worked out for the new number and not taken
    // from totalSectionWidth. A total equal to the minimum passes.
    if (ImplementSections::storedWidthTotal(count) >= CS::GenericGuidance::guidanceWidth()->minimum())
    {
        CS::BoomCommon::boomSections()->setValue(count);
        ToolsServices::instance().playConfirmation();
        // Needed besides the followed widths, because a new count changes the total without a
        // change to any single width.
        updateApplicationWidthValue();
        return;
    }
    ToolsServices::instance().showError(tr("Current number of sections would result in an invalid total section "
                                           "width.  Please select valid number of sections.",
                                           "error message"));
    // Back to the stored count without checking it again.
    const QSignalBlocker quiet(m_sections);
    m_sections->setCurrentIndex(m_sections->findData(CS::BoomCommon::boomSections()->value()));
}

// With a module found, the total is made up of the sections' own widths and cannot be entered as
// one number, so the tap leads to the page of section widths. The keypad serves the case without a
// module.
void ToolsViewConfigImplement_Standard::editApplicationWidth()
{
    if (moduleFound())
    {
        showSubPage(ToolsViewConfigImplement::SectionWidthsPage);
        return;
    }
    // One section: the keypad edits its width as the whole width.
    disconnect(m_keypad.get(), &NumericKeypadWidget::commitValue, nullptr, nullptr);
    // The value rows share this keypad, which is why the earlier receivers of commitValue were
    // removed just before. Otherwise a width typed here could also be stored by the row that used
    // the keypad last, or arrive here twice after a second tap.
    svCheckConnected(connect(m_keypad.get(), &NumericKeypadWidget::commitValue, this,
                             &ToolsViewConfigImplement_Standard::commitApplicationWidth));
    auto* width = CS::BoomCommon::sectionWidth(0);
    const DisplayUnit unit = displayUnit(UnitKind::Length);
    // The keypad works in the display unit, so the value and both limits go through the same
    // factor; commitApplicationWidth undoes it.
    m_keypad->setValue(width->value() * unit.factor, false);
    const KeypadRange range = keypadRange(width->minimum(), width->maximum(), unit.factor);
    m_keypad->setRange(range.minimum, range.maximum, unit.word);
    m_keypad->setTitle((spreader() ? tr("Working Width (%1)", "keyboard header. %1 will be the units")
                                   : tr("Application Width (%1)", "keyboard header. %1 will be the units"))
                           .arg(unit.abbreviation));
    m_keypad->show();
}

// The value comes in the display unit and is turned back with the current length factor, held
// against the limits of section 1's width. An empty result leaves the stored width as it was.
void ToolsViewConfigImplement_Standard::commitApplicationWidth(double value)
{
    auto* width = CS::BoomCommon::sectionWidth(0);
    const std::optional<double> stored =
        storedFromTyped(value, displayUnit(UnitKind::Length).factor, width->minimum(), width->maximum());
    if (!stored)
        return; // the keypad's range keeps such values out
    width->setValue(static_cast<float>(*stored));
    // Section 1's width is followed only after a section count has passed through
    // numSectionsChanged, which need not have happened without a module. The label is therefore
    // renewed here.
    updateApplicationWidthValue();
}

void ToolsViewConfigImplement_Standard::populateAppliedAlertCombo()
{
    // Here the item data is the stored bool itself, not a reversed number as in the symmetry box.
    const bool okay =
        refillChoice(m_alert, {{tr("Enabled", "applied alert"), true}, {tr("Disabled", "applied alert"), false}},
                     CS::BoomCommon::appliedAlertEnable()->value(), this,
                     &ToolsViewConfigImplement_Standard::appliedAlertEnableChanged);
    SV_ASSERT(okay);
}

void ToolsViewConfigImplement_Standard::appliedAlertEnableChanged(int value)
{
    const QVariant data = m_alert->itemData(value);
    if (!data.isValid())
        return;
    CS::BoomCommon::appliedAlertEnable()->setValue(data.toBool());
    ToolsServices::instance().playConfirmation();
    // Whether the two time rows show depends on the value just stored, so this has to come after
    // setValue.
    updateAppliedAlertControlsVisibility();
}

void ToolsViewConfigImplement_Standard::updateAppliedAlertOnTimeValue()
{
    m_alertExit->updateLabel();
}

void ToolsViewConfigImplement_Standard::updateAppliedAlertOffTimeValue()
{
    m_alertEntry->updateLabel();
}

void ToolsViewConfigImplement_Standard::updateImpOffsetDistanceValue()
{
    m_offset->updateLabel();
}

// The side is read from the sign alone: -1.5 shows Left and 1.5 shows Right. An offset of 0 has no
// side and shows Right.
void ToolsViewConfigImplement_Standard::populateImpOffsetDirectionCombo()
{
    const bool okay =
        refillChoice(m_offsetDirection, {{tr("Left", "offset direction"), 0}, {tr("Right", "offset direction"), 1}},
                     CS::BoomCommon::lateralImplementOffset()->value() < 0.0f ? 0 : 1, this,
                     &ToolsViewConfigImplement_Standard::impOffsetDirectionChanged);
    SV_ASSERT(okay);
}

// Changes the side and keeps the distance: a stored 1.5 becomes -1.5 when Left is chosen, and
// choosing Left again leaves it at -1.5. Through the setting's changed signal both offset rows are
// brought up to date.
void ToolsViewConfigImplement_Standard::impOffsetDirectionChanged(int index)
{
    const QVariant data = m_offsetDirection->itemData(index);
    if (!data.isValid())
        return;
    auto* offset = CS::BoomCommon::lateralImplementOffset();
    const float magnitude = std::fabs(offset->value());
    // No offset stays no offset, whichever way it points.
    offset->setValue(magnitude == 0.0f ? 0.0f : (data.toInt() == 1 ? magnitude : -magnitude));
    ToolsServices::instance().playConfirmation();
}

void ToolsViewConfigImplement_Standard::updateAppliedAlertControlsVisibility()
{
    // A section module runs its own applied-area handling.
    const bool alert = !compatibleModulePresent();
    // The time rows need two things, no compatible module and an enabled alert. A module hides
    // them without touching the stored alert setting, so the earlier choice is there again when
    // the module is gone.
    const bool times = alert && CS::BoomCommon::appliedAlertEnable()->value();
    m_alertHelp->setVisible(alert);
    m_alert->setVisible(alert);
    for (NumericSettingRow* row : {m_alertEntry, m_alertExit})
    {
        row->helpButton()->setVisible(times);
        row->valueLabel()->setVisible(times);
    }
}

// A case does no more than set header and text, and the single call at the end shows them. An
// unknown topic returns before that call, so no empty box appears. Metric and US texts are whole
// sentences of their own, because the wording differs in more than the unit, as with feet and
// tenths of feet.
void ToolsViewConfigImplement_Standard::showHelp(int which)
{
    const bool metric = CS::Culture::metric()->value();
    QString header;
    QString text;
    switch (which)
    {
    case VehicleTypeHelp:
        header = tr("Machine Type", "definition header");
        text = tr("Select the type of machine that most closely represents your machine.  Options include Front "
                  "Wheel, Articulated, and Tracked.",
                  "definition");
        break;
    case BoomTypeHelp:
        header = tr("Implement Type", "definition header");
        text = tr("The layout of the sections for the applied product location. Straight - sections have no length "
                  "and are on a line a fixed distance from antenna. Spreader - sections can vary in length and can "
                  "be at different distances from antenna. Staggered - sections have no length and can be at "
                  "different distances from antenna.",
                  "definition");
        break;
    case SymmetricHelp:
        header = tr("Symmetric Implement Layout", "definition header");
        text = tr("When enabled, sections are paired and share the same width, offset, and length values. For "
                  "example, on a 6 section implement, sections 1 and 6, 2 and 5, 3 and 4 will share the same width, "
                  "offset, and length values. Sections are numbered from left to right while facing in the "
                  "machine's forward direction.",
                  "definition");
        break;
    case OffsetDistanceHelp:
        header = tr("Implement Offset Distance", "definition header");
        text = m_offset->withRange(metric ? tr("The distance from the centerline of the machine to the center of the "
                                               "implement. Range is %L1 through %L2 meters.",
                                               "definition")
                                          : tr("The distance from the centerline of the machine to the center of the "
                                               "implement. Range is %L1 through %L2 feet.",
                                               "definition"));
        break;
    case OffsetDirectionHelp:
        header = tr("Implement Offset Direction", "definition header");
        text = tr("The direction from the centerline of the machine to the center of the implement while facing in "
                  "the machine's forward direction.",
                  "definition");
        break;
    case HeightHelp:
        header = tr("GPS Antenna Height", "definition header");
        text = m_height->withRange(
            metric ? tr("Measure the height of the antenna from the ground.  Enter the antenna height in meters.  "
                        "Range is %L1 through %L2 meters.\n\nThis setting is required for Assisted/Auto Steering "
                        "and Tilt Correction operation.",
                        "definition")
                   : tr("Measure the height of the antenna from the ground.  Enter the antenna height in feet and "
                        "tenths of feet.  Range is %L1 through %L2 feet.\n\nThis setting is required for "
                        "Assisted/Auto Steering and Tilt Correction operation.",
                        "definition"));
        break;
    case SectionsHelp:
        header = tr("Number of Implement Sections", "definition header");
        text = tr("Used to select the number of implement sections. The number of available sections is dependent "
                  "upon which Tessavrine and/or SDM is detected.",
                  "definition");
        break;
    case GuidanceWidthHelp:
        header = tr("Guidance Width", "definition header");
        text = m_guidanceWidth->withRange(
            metric ? tr("The distance between guidelines. Range is %L1 through %L2 meters.", "definition")
                   : tr("The distance between guidelines. Range is %L1 through %L2 feet.", "definition"));
        break;
    // This text needs three numbers, the smallest and largest section width and the least total,
    // so it is filled here and not by a row's withRange. The least total is the guidance width's
    // minimum, the same limit that numSectionsChanged checks.
    case WidthHelp:
    {
        header = spreader() ? tr("Working Width", "definition header") : tr("Application Width", "definition header");
        // In US units a spreader's sections are in feet, every other implement's in inches.
        const DisplayUnit unit = displayUnit(spreader() ? UnitKind::Length : UnitKind::ShortLength, metric);
        QString pattern;
        if (metric)
            pattern = tr("The total width of all sections of the implement. Each section can be a different width. "
                         "Sections are numbered from left to right while facing in the machine's forward direction. "
                         "Range for each section is %L1 through %L2 meters. Total for all sections must be greater "
                         "than %L3 meter.",
                         "definition");
        else if (spreader())
            pattern = tr("The total width of all sections of the implement. Each section can be a different width. "
                         "Sections are numbered from left to right while facing in the machine's forward direction. "
                         "Range for each section is %L1 through %L2 feet. Total for all sections must be greater "
                         "than %L3 feet.",
                         "definition");
        else
            pattern = tr("The total width of all sections of the implement. Each section can be a different width. "
                         "Sections are numbered from left to right while facing in the machine's forward direction. "
                         "Range for each section is %L1 through %L2 inches. Total for all sections must be greater "
                         "than %L3 inches.",
                         "definition");
        // Section 1's limits stand for those of the other sections. The arg calls fill %L1, %L2
        // and %L3 in turn, so their order matters; the 'g' format drops trailing zeros and writes
        // 3.5, not 3.50.
        auto* width = CS::BoomCommon::sectionWidth(0);
        text = pattern.arg(width->minimum() * unit.factor, 0, 'g', 6)
                   .arg(width->maximum() * unit.factor, 0, 'g', 6)
                   .arg(CS::GenericGuidance::guidanceWidth()->minimum() * unit.factor, 0, 'g', 6);
        break;
    }
    case AlertHelp:
        header = tr("Applied Alert", "definition header");
        text = tr("An alert to signal when exiting or entering an applied area.", "definition");
        break;
    case AlertExitHelp:
        header = tr("Applied Alert Exit Time", "definition header");
        text = m_alertExit->withRange(tr("Sets the amount of time before exiting an applied area at which the alarm "
                                         "will sound. Range is %L1 through %L2 seconds.",
                                         "definition"));
        break;
    case AlertEntryHelp:
        header = tr("Applied Alert Entry Time", "definition header");
        text = m_alertEntry->withRange(tr("Sets the amount of time before entering an applied area at which the "
                                          "alarm will sound. Range is %L1 through %L2 seconds.",
                                          "definition"));
        break;
    default:
        return;
    }
    ToolsServices::instance().showInformation(header, text);
}

// The enum values travel as item data, so the order of the entries can change without changing
// what vehicleTypeChanged stores.
void ToolsViewConfigImplement_Standard::populateVehicleTypeCombo()
{
    const bool okay = refillChoice(m_vehicleType,
                                   {{tr("Front Wheel", "machine type"), static_cast<int>(FrontWheelSteer)},
                                    {tr("Articulated", "machine type"), static_cast<int>(Articulated)},
                                    {tr("Tracked", "machine type"), static_cast<int>(Tracked)}},
                                   static_cast<int>(CS::AutoSteer::steerType()->value()), this,
                                   &ToolsViewConfigImplement_Standard::vehicleTypeChanged);
    SV_ASSERT(okay);
}

void ToolsViewConfigImplement_Standard::vehicleTypeChanged(int index)
{
    const QVariant data = m_vehicleType->itemData(index);
    if (!data.isValid())
        return;
    CS::AutoSteer::steerType()->setValue(static_cast<EVehicleTypes>(data.toInt()));
    ToolsServices::instance().playConfirmation();
}

// The number has to be a page id of ToolsViewConfigImplement, the area named in the template
// argument.
void ToolsViewConfigImplement_Standard::showSubPage(int which)
{
    showPageIn<ToolsViewConfigImplement>(which);
}

// There is no default case, so a type not listed opens nothing. A new implement type needs a case
// here and an item in populateBoomTypeCombo.
void ToolsViewConfigImplement_Standard::showImplementSpecificSetupPage()
{
    // The stored type decides, also when the combo shows another in its place.
    switch (CS::BoomCommon::boomType()->value())
    {
    case AppliedPaths::StraightType:
        showSubPage(ToolsViewConfigImplement::StraightPage);
        break;
    case AppliedPaths::SpreaderType:
        showSubPage(ToolsViewConfigImplement::SpreaderPage);
        break;
    case AppliedPaths::StaggeredType:
        showSubPage(ToolsViewConfigImplement::StaggeredPage);
        break;
    }
}

} // namespace ToolsViewWidgets
