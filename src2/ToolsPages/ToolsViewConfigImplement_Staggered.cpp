/*
 * Sets up a staggered implement by reusing the linear boom page with the staggered settings, and
 * adds one row that leads to the section offsets. The base page works on the settings handed to
 * its constructor and gets captions and help texts from the overrides here. The slots for texts,
 * job state and module probe run the base version first and then treat the added row the same way.
 * That row shows only with a compatible section module.
 */
#include "ToolsPages/ToolsViewConfigImplement_Staggered.h"

#include "ConfigSettings/CultureSettings.h"
#include "ConfigSettings/ImplementSettings.h"
#include "Common/ScreenMetrics.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/DisplayUnits.h"
#include "ToolsPages/ToolsViewConfigImplement.h"
#include "ToolsPages/JobLock.h"

#include <QGridLayout>

namespace ToolsViewWidgets
{
namespace
{
// The page id of the section offsets list in the implement area.
constexpr int kOffsetsPage = 9;
} // namespace

// Settings is filled by position: side of the antenna, distance, overlap, delay on, delay off. The
// order has to match the struct, since two members of the same type could be swapped without any
// message.
ToolsViewConfigImplement_Staggered::ToolsViewConfigImplement_Staggered(QWidget* parent)
    : ToolsViewConfigImplement_LinearBoom(parent, Settings{ConfigSettings::StaggeredBoom::implementBehindAntenna(),
                                                           ConfigSettings::StaggeredBoom::implementBackset(),
                                                           ConfigSettings::StaggeredBoom::overlapMode(),
                                                           ConfigSettings::StaggeredBoom::delayOn(),
                                                           ConfigSettings::StaggeredBoom::delayOff()}),
      m_offsetsHelp(new SettingHelpButton(FirstOwnHelp, QString(), nullptr)),
      m_offsetsButton(new QuenmarkPushButton(kOffsetsPage, nullptr))
{
    m_offsetsButton->setIconFromFile(":/images/keyboard.svg", Quenmark::Common::largeIconSize());
    m_offsetsButton->setProperty("transparent", true);
    connectHelp(m_offsetsHelp);
    // The button's id, kOffsetsPage, travels with takeAction and arrives in showSubPage as the
    // page to open.
    svCheckConnected(connect(m_offsetsButton, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &ToolsViewConfigImplement_Staggered::showSubPage));
    // Both widgets were made without a parent; adding them to the page's grid gives them one,
    // which then deletes them.
    m_gridLayout->addWidget(m_offsetsHelp, 5, 1, Qt::AlignLeft);
    m_gridLayout->addWidget(m_offsetsButton, 5, 2);
    // This has to stay last. The overrides for texts, job state and probe use m_offsetsHelp and
    // m_offsetsButton, which do not exist yet while the base constructor runs, and virtual calls
    // made there would not reach this class anyway.
    finishConstruction();
}

QString ToolsViewConfigImplement_Staggered::title() const
{
    return tr("Staggered", "pathway text");
}

void ToolsViewConfigImplement_Staggered::retranslate()
{
    ToolsViewConfigImplement_LinearBoom::retranslate();
    m_offsetsHelp->setText(tr("Section Offsets", "setting label"));
}

// The way to the offsets is handed to the job lock too, while the caption beside it is left out so
// that its help stays within reach.
void ToolsViewConfigImplement_Staggered::jobStateChanged(bool active)
{
    ToolsViewConfigImplement_LinearBoom::jobStateChanged(active);
    JobLock::lockDuringJob(this, {m_offsetsButton}, active);
}

// Both flags are needed: a module that is found but not compatible leaves the row hidden, just as
// no module does.
void ToolsViewConfigImplement_Staggered::pvaProbeFinished(bool haveDevice, bool haveCompatibleDevice)
{
    ToolsViewConfigImplement_LinearBoom::pvaProbeFinished(haveDevice, haveCompatibleDevice);
    m_offsetsHelp->setVisible(haveDevice && haveCompatibleDevice);
    m_offsetsButton->setVisible(haveDevice && haveCompatibleDevice);
}

void ToolsViewConfigImplement_Staggered::showSubPage(int which)
{
    showPageIn<ToolsViewConfigImplement>(which);
}

QString ToolsViewConfigImplement_Staggered::directionCaption() const
{
    return tr("Section 1 Offset Direction", "setting label");
}

QString ToolsViewConfigImplement_Staggered::distanceCaption() const
{
    return tr("Antenna to Section 1 Distance", "setting label");
}

// %1 is left in the returned title as the place for the unit.
QString ToolsViewConfigImplement_Staggered::distanceKeypadTitle() const
{
    return tr("Antenna to Section 1 Distance (%1)", "keyboard header. %1 will be the units");
}

// Returns true once header and text are both filled. For a topic it does not know it returns false
// and leaves both strings untouched, so the caller can tell that there is nothing to show from
// here.
bool ToolsViewConfigImplement_Staggered::pageHelp(int which, QString* header, QString* text) const
{
    const bool metric = ConfigSettings::Culture::metric()->value();
    switch (which)
    {
    case DirectionHelp:
        *header = tr("Section 1 Offset Direction", "definition header");
        *text = tr("As the vehicle moves in a forward direction, establishes if Section 1 (the zero-point of the "
                   "Section Offsets) is located in front of or behind the GPS antenna.",
                   "definition");
        return true;
    case DistanceHelp:
        *header = tr("Antenna to Section 1 Distance", "definition header");
        *text = withDistanceRange(
            metric ? tr("Defines the distance from the GPS antenna to Section 1 (the zero-point of the Section "
                        "Offsets) in meters. Sections are numbered from left to right while facing in the machine's "
                        "forward direction. Range is %L1 through %L2 meters.",
                        "definition")
                   : tr("Defines the distance from the GPS antenna to Section 1 (the zero-point of the Section "
                        "Offsets) in feet and tenths of feet. Sections are numbered from left to right while facing "
                        "in the machine's forward direction. Range is %L1 through %L2 feet.",
                        "definition"));
        return true;
    case FirstOwnHelp:
    {
        // Section 1's limits stand for those of the other sections. They are turned into the
        // display unit and written with up to six digits: a limit of 50 with a factor of 3.28084
        // reads 164.042.
        auto* offset = ConfigSettings::StaggeredBoom::sectionOffset(0);
        const double factor = displayUnit(UnitKind::Length, metric).factor;
        *header = tr("Section Offsets", "definition header");
        *text =
            (metric ? tr("Sets the offset distance from Section 1 (the Antenna to Section 1 Distance line) to each "
                         "section. Positive offset value will move the section behind Section 1. Negative offset "
                         "value will move the section in front of Section 1.  Section 1 is always 0 meters. All other "
                         "sections can be a different distances. Sections are numbered from left to right while "
                         "facing in the machine's forward direction. Range is %L1 through %L2 meters.",
                         "definition")
                    : tr("Sets the offset distance from Section 1 (the Antenna to Section 1 Distance line) to each "
                         "section. Positive offset value will move the section behind Section 1. Negative offset "
                         "value will move the section in front of Section 1.  Section 1 is always 0 feet. All other "
                         "sections can be a different distances. Sections are numbered from left to right while "
                         "facing in the machine's forward direction. Range is %L1 through %L2 feet.",
                         "definition"))
                .arg(offset->minimum() * factor, 0, 'g', 6)
                .arg(offset->maximum() * factor, 0, 'g', 6);
        return true;
    }
    default:
        return false;
    }
}

} // namespace ToolsViewWidgets
