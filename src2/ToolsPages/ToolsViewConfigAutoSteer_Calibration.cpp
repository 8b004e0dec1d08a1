/*
 * Edits four steering settings, with a help button beside each. An edit in a spin box is written
 * to its setting at once, and the setting's change signal brings the box up to date, so changes
 * from elsewhere appear too. Three boxes show the stored value as it is. The deadband box shows
 * the sensitivity turned round, and the two conversion functions translate in each direction, for
 * the value, the range and the help text alike.
 */
#include "ToolsPages/ToolsViewConfigAutoSteer_Calibration.h"

#include "ConfigSettings/AutoSteerSettings.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/FloatSpinSetting.h"
#include "ToolsPages/ToolsServices.h"

#include <QGridLayout>

namespace ToolsViewWidgets
{
namespace
{
// One number serves as the grid row, the help button's id and the index into m_help and the
// editors array. The values must therefore stay consecutive from 0, with LookAheadRow last, since
// the loops end there.
enum Rows
{
    CoarseRow = 0,
    FineRow = 1,
    DeadbandRow = 2,
    LookAheadRow = 3
};

} // namespace

// Turns the scale round, so a higher sensitivity gives a smaller deadband: 0 gives 10, 3 gives 7
// and 8 gives 2. Anything outside 0 to 8 gives 1, which is also the proper partner of 9, as 10 - 9
// is 1. The result always lies between 1 and 10.
int ToolsViewConfigAutoSteer_Calibration::deadbandForSensitivity(int sensitivity)
{
    return sensitivity >= 0 && sensitivity <= 8 ? 10 - sensitivity : 1;
}

// The reverse of deadbandForSensitivity(): 10 gives 0, 7 gives 3 and 2 gives 8. A deadband of 1,
// like any value outside 2 to 10, gives 9. Sensitivities 0 to 9 survive the trip there and back
// unchanged; others do not, for example 12 becomes deadband 1 and returns as 9. Change the two
// functions together.
int ToolsViewConfigAutoSteer_Calibration::sensitivityForDeadband(int deadband)
{
    return deadband >= 2 && deadband <= 10 ? 10 - deadband : 9;
}

ToolsViewConfigAutoSteer_Calibration::ToolsViewConfigAutoSteer_Calibration(QWidget* parent)
    : ToolsViewPageSettingGrid(parent)
{
    using Page = ToolsViewConfigAutoSteer_Calibration;
    for (int row = CoarseRow; row <= LookAheadRow; ++row)
    {
        m_help[row] = new SettingHelpButton(row, QString(), nullptr);
        svCheckConnected(connect(m_help[row], qOverload<int>(&QuenmarkPushButton::takeAction), this, &Page::showHelp));
    }

    auto* sensitivity = ConfigSettings::AutoSteer::sensitivity();
    m_coarse = makeDoubleSpinBox(ConfigSettings::AutoSteer::valveGain(), QString());
    m_fine = makeDoubleSpinBox(ConfigSettings::AutoSteer::aggressiveness(), QString());
    m_deadband = new SettingSpinBox(nullptr);
    // The ends swap places, because the highest sensitivity belongs to the smallest deadband. With
    // a sensitivity from 0 to 9 the box runs from 1 to 10. Passing them in the usual order would
    // put the larger number first.
    m_deadband->setRange(deadbandForSensitivity(sensitivity->maximum()),
                         deadbandForSensitivity(sensitivity->minimum()));
    // Set after the range, since a spin box forces its value into the range it has at that moment.
    m_deadband->setValue(deadbandForSensitivity(sensitivity->value()));
    m_lookAhead = makeDoubleSpinBox(ConfigSettings::AutoSteer::lookAhead(), tr(" sec", "spin box suffix"));

    // Connected only now, so building the page writes nothing.
    svCheckConnected(connect(m_coarse, &QDoubleSpinBox::valueChanged, this, &Page::coarseAdjustChanged));
    svCheckConnected(connect(m_fine, &QDoubleSpinBox::valueChanged, this, &Page::fineAdjustChanged));
    svCheckConnected(connect(m_deadband, &QSpinBox::valueChanged, this, &Page::deadBandChanged));
    svCheckConnected(connect(m_lookAhead, &QDoubleSpinBox::valueChanged, this, &Page::lookAheadChanged));

    // The order must match Rows, as the loop below pairs each editor with the help button of the
    // same index.
    QWidget* const editors[] = {m_coarse, m_fine, m_deadband, m_lookAhead};
    for (int row = CoarseRow; row <= LookAheadRow; ++row)
    {
        m_gridLayout->addWidget(m_help[row], row, 1, Qt::AlignLeft);
        m_gridLayout->addWidget(editors[row], row, 2);
    }

    // The change signal is overloaded, so the float version is picked out once and used for the
    // three float settings. The sensitivity is an int setting and names its own overload.
    const auto floatChanged = qOverload<float>(&ConfigSettings::SettingsValueRangeFloat::changed);
    svCheckConnected(
        connect(ConfigSettings::AutoSteer::aggressiveness(), floatChanged, this, &Page::updateAggressiveness));
    svCheckConnected(connect(ConfigSettings::AutoSteer::lookAhead(), floatChanged, this, &Page::updateLookahead));
    svCheckConnected(connect(sensitivity, qOverload<int>(&ConfigSettings::SettingsValueRangeInt::changed), this,
                             &Page::updateSensitivity));
    svCheckConnected(connect(ConfigSettings::AutoSteer::valveGain(), floatChanged, this, &Page::updateValveGain));
    retranslate();
}

QString ToolsViewConfigAutoSteer_Calibration::title() const
{
    return tr("Steering Settings", "pathway text");
}

void ToolsViewConfigAutoSteer_Calibration::retranslate()
{
    m_help[CoarseRow]->setText(tr("Coarse Steering Adjustment", "setting label"));
    m_help[FineRow]->setText(tr("Fine Steering Adjustment", "setting label"));
    m_help[DeadbandRow]->setText(tr("Deadband", "setting label"));
    m_help[LookAheadRow]->setText(tr("Lookahead", "setting label"));
}

void ToolsViewConfigAutoSteer_Calibration::coarseAdjustChanged(double value)
{
    // The spin box works in double and the setting in float, so the value is narrowed here.
    ConfigSettings::AutoSteer::valveGain()->setValue(static_cast<float>(value));
}

void ToolsViewConfigAutoSteer_Calibration::fineAdjustChanged(double value)
{
    ConfigSettings::AutoSteer::aggressiveness()->setValue(static_cast<float>(value));
}

void ToolsViewConfigAutoSteer_Calibration::deadBandChanged(int value)
{
    // The setting holds a sensitivity, so the shown deadband is converted before it is stored:
    // choosing 4 writes 6.
    ConfigSettings::AutoSteer::sensitivity()->setValue(sensitivityForDeadband(value));
}

void ToolsViewConfigAutoSteer_Calibration::lookAheadChanged(double value)
{
    ConfigSettings::AutoSteer::lookAhead()->setValue(static_cast<float>(value));
}

void ToolsViewConfigAutoSteer_Calibration::updateAggressiveness()
{
    // A plain setValue() with a new number would emit valueChanged and run fineAdjustChanged(),
    // which writes to the setting again. The other update functions use showQuietly() for the same
    // reason.
    showQuietly(m_fine, ConfigSettings::AutoSteer::aggressiveness()->value());
}

void ToolsViewConfigAutoSteer_Calibration::updateLookahead()
{
    showQuietly(m_lookAhead, ConfigSettings::AutoSteer::lookAhead()->value());
}

void ToolsViewConfigAutoSteer_Calibration::updateSensitivity()
{
    // Converts as the constructor does; a stored sensitivity of 6 is shown as deadband 4.
    showQuietly(m_deadband, deadbandForSensitivity(ConfigSettings::AutoSteer::sensitivity()->value()));
}

void ToolsViewConfigAutoSteer_Calibration::updateValveGain()
{
    showQuietly(m_coarse, ConfigSettings::AutoSteer::valveGain()->value());
}

void ToolsViewConfigAutoSteer_Calibration::showHelp(int which)
{
    // Puts a setting's limits into the help text with one decimal. Each arg() call replaces the
    // lowest numbered marker left, so the minimum takes %L1 and the maximum then takes %L2.
    // Reading them from the setting keeps the text in step with the limits in force.
    const auto floatRange = [](const QString& text, const ConfigSettings::SettingsValueRangeFloat* setting)
    {
        return text.arg(static_cast<double>(setting->minimum()), 0, 'f', 1)
            .arg(static_cast<double>(setting->maximum()), 0, 'f', 1);
    };
    QString header;
    QString text;
    switch (which)
    {
    case FineRow:
        header = tr("Fine Steering Adjustment", "definition header");
        text = floatRange(tr("This value is typically adjusted while in curved mode.  If the vehicle cuts corners, "
                             "decrease this value in increments of one.  If the vehicle drives outside of corners, "
                             "increase this value.  Range is %L1 through %L2.",
                             "definition"),
                          ConfigSettings::AutoSteer::aggressiveness());
        break;
    case DeadbandRow:
    {
        const auto* sensitivity = ConfigSettings::AutoSteer::sensitivity();
        header = tr("Deadband", "definition header");
        // The sensitivity's maximum comes first because it gives the lowest deadband, the same
        // swap as in the spin box's range. The numbers are whole, so floatRange() is not used.
        text = tr("Increase this value if the steering is too choppy or too responsive.  Decrease the value if the "
                  "vehicle remains consistently off the guideline.  As the value is increased, stability will "
                  "increase but so will steady state error.  Range is %L1 through %L2.",
                  "definition")
                   .arg(deadbandForSensitivity(sensitivity->maximum()))
                   .arg(deadbandForSensitivity(sensitivity->minimum()));
        break;
    }
    case LookAheadRow:
        header = tr("Lookahead", "definition header");
        text = floatRange(tr("In straight mode, fine tune the Look Ahead by conducting several approaches to the "
                             "guideline.  If the vehicle is overshooting the guideline when approaching, increase "
                             "the value.  If the vehicle does not overshoot the guideline but instead takes too long "
                             "to get to the guideline, decrease the value.  Range is %L1 through %L2 seconds.",
                             "definition"),
                          ConfigSettings::AutoSteer::lookAhead());
        break;
    // CoarseRow has no case of its own and is handled here, together with any id that is not a
    // row.
    default:
        header = tr("Coarse Steering Adjustment", "definition header");
        text = floatRange(tr("If the vehicle is drifting away from the line or not approaching it fast enough, "
                             "increase the value in increments of one.  Decrease the value if the vehicle is "
                             "oscillating rapidly or overshooting the guideline.  Range is %L1 through %L2.",
                             "definition"),
                          ConfigSettings::AutoSteer::valveGain());
        break;
    }
    ToolsServices::instance().showInformation(header, text);
}

} // namespace ToolsViewWidgets
