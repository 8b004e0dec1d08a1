/*
 * Fills the pages of the status pop-up with text. Each constructor puts its labels into the frame
 * from buildCellFrame(), and refresh() then pulls the current values from the board viewer, the
 * field model or the settings and rewrites the labels. A refresh() on a page that is not visible
 * returns at once, so a page has to be shown before it is refreshed. The steering page also
 * depends on the module kind stored by its probe slot, and the GPS text comes from a static
 * function that needs no page.
 */
#include "Screens/StatusBarWidgets.h"

#include "AgData/CGuideCircle.h"
#include "AgData/CGuideline.h"
#include "ConfigSettings/AutoSteerSettings.h"
#include "ConfigSettings/GpsSettings.h"
#include "Controllers/BoardStatusViewer.h"
#include "Geodetic/CPosition.h"
#include "Guidance/CGuidance.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelGuidance.h"
#include "Common/ScreenMetrics.h"
#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace StatusBarWidgets
{

// Nests the cell's layout, a scroll area, a container and the labels' layout. The returned layout
// belongs to the container, so the caller must not delete it, and widgets added to it become
// children of the container.
QVBoxLayout* buildCellFrame(QWidget* cell, bool withMargins)
{
    auto* inner = new QVBoxLayout;
    if (withMargins)
        inner->setContentsMargins(0, 0, 0, 0);

    auto* container = new QWidget;
    container->setProperty("hasBackground", true);
    // The container gets its layout before it goes into the scroll area, as
    // QScrollArea::setWidget() requires.
    container->setLayout(inner);

    auto* scroll = new QScrollArea;
    scroll->setWidget(container);
    scroll->setAlignment(Qt::AlignCenter);
    scroll->setProperty("hasBackground", true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the container follow the width of the viewport. With the horizontal bar switched off
    // below, long pages scroll up and down only.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* outer = new QVBoxLayout;
    if (withMargins)
        outer->setContentsMargins(Quenmark::Common::defaultMargins());
    outer->addWidget(scroll);
    cell->setLayout(outer);
    return inner;
}

// ---- steering and tilt

AutoSteerStatusInfoWidget::AutoSteerStatusInfoWidget(QWidget* parent)
    : BackgroundWidget(parent), m_readings(new QLabel), m_status(new QLabel)
{
    // The labels start without a parent; adding them to the frame's layout hands them over to its
    // container.
    QVBoxLayout* labels = buildCellFrame(this, true);
    labels->addWidget(m_readings);
    labels->addWidget(m_status);
    labels->addStretch();

    BoardStatusViewer* board = boardStatusViewer();
    // Status changes redraw the page at once, without waiting for the bar's next timer tick.
    svCheckConnected(
        connect(board, &BoardStatusViewer::autoSteerStatusChanged, this, &AutoSteerStatusInfoWidget::refresh));
    svCheckConnected(connect(board, &BoardStatusViewer::autoSteerProbeFinished, this,
                             &AutoSteerStatusInfoWidget::autoSteerProbeFinished));
}

// Stores the kind from which refresh() chooses its lines. It does not redraw; the new kind shows
// at the next refresh().
void AutoSteerStatusInfoWidget::autoSteerProbeFinished()
{
    m_moduleKind = static_cast<int>(boardStatusViewer()->autoSteerModuleType());
}

void AutoSteerStatusInfoWidget::refresh()
{
    if (!isVisible())
        return;
    CantrelProtocol::CCantrel& engine = boardStatusViewer()->steeringEngine();
    // Kind 1 shows turn rate, tilt and status, kind 2 the tilt alone. For any other kind the
    // readings are empty.
    const bool steering = m_moduleKind == 1;
    const bool gyro = steering || m_moduleKind == 2;

    QString readings;
    if (steering)
    {
        //: Abbreviation for Turn Rate, keep as short as possible
        readings += tr("TR: ");
        //: %L1 is the value, deg/sec is the abbreviations for degrees per second, the unit of turn rate.  Keep short.
        readings += tr("%L1 deg/sec").arg(engine.dGetTurnRate(), 0, 'f', 1) + "\n";
    }
    if (gyro)
    {
        // With the correction switched off, one line replaces both angles, whichever kind of
        // module supplies them.
        if (!ConfigSettings::TiltCorrection::enable()->value())
        {
            readings += tr("Tilt Corrections Disabled");
        }
        else
        {
            //: X is abbreviation for X-Axis
            readings += tr("Tilt X: ");
            //: %L1 is the value, deg is the abbreviation for degrees, the unit of angle. Keep short
            readings += tr("%L1 deg").arg(engine.dGetTiltAngleX(), 0, 'f', 1) + "\n";
            //: Y is abbreviation for Y-Axis
            readings += tr("Tilt Y: ");
            readings += tr("%L1 deg").arg(engine.dGetTiltAngleY(), 0, 'f', 1) + "\n";
        }
    }
    m_readings->setText(readings);

    if (!steering)
        return;
    const CantrelProtocol::ULStatusMask status = engine.ulGetStatus();
    struct Line
    {
        CantrelProtocol::ULStatusMask bit;
        const char* text;
    };
    // One line of text for each status bit. Bit 0x001 is missing because it is written separately
    // as engaged or disengaged, and 0x400 has no line here. QT_TR_NOOP only marks the strings for
    // translation; tr() looks them up at each refresh, so the static table suits any language.
    static const Line lines[] = {
        {0x002, QT_TR_NOOP("Over Maximum Speed")},
        {0x004, QT_TR_NOOP("Under Minimum Speed")},
        {0x008, QT_TR_NOOP("Seat Unoccupied")},
        {0x010, QT_TR_NOOP("Steering Wheel Turning")},
        {0x020, QT_TR_NOOP("Reverse Active")},
        {0x040, QT_TR_NOOP("Lost Communication with Console")},
        {0x080, QT_TR_NOOP("Auto Steering in Test Mode")},
        {0x100, QT_TR_NOOP("Turn Rate Error")},
        {0x200, QT_TR_NOOP("Steering Angle Sensor Error")},
        {0x800, QT_TR_NOOP("Steering Wheel Sensor Error")},
    };
    QString text = tr("Assisted/Auto Steering Status:") + "\n";
    text += "  " + ((status & 0x001U) != 0 ? tr("Engaged") : tr("Disengaged")) + "\n";
    // Several bits can be set together, and each adds its own line in table order. A status of
    // 0x00A gives "Disengaged", then "Over Maximum Speed" (0x002) and "Seat Unoccupied" (0x008).
    for (const Line& line : lines)
        if ((status & line.bit) != 0)
            text += "  " + tr(line.text) + "\n";
    m_status->setText(text);
}

// ---- boom sections

PvaStatusInfoWidget::PvaStatusInfoWidget(QWidget* parent) : BackgroundWidget(parent), m_label(new QLabel)
{
    QVBoxLayout* labels = buildCellFrame(this, true);
    labels->addWidget(m_label);
    labels->addStretch();
}

void PvaStatusInfoWidget::refresh()
{
    if (!isVisible())
        return;
    m_label->setText(tr("Number of Sections: %L1").arg(FieldApplicationModel::boomPart().boomSections()));
}

// ---- guidance pattern

GuidePatternStatusInfoWidget::GuidePatternStatusInfoWidget(QWidget* parent)
    : BackgroundWidget(parent), m_pattern(new QLabel), m_name(new QLabel), m_count(new QLabel)
{
    QVBoxLayout* labels = buildCellFrame(this, true);
    labels->addWidget(m_pattern);
    labels->addWidget(m_name);
    labels->addWidget(m_count);
    labels->addStretch();
}

// Works in two passes over the pattern: the first picks its title, the second the name and count
// of its stored lines. The name and count labels are then hidden where they do not apply.
void GuidePatternStatusInfoWidget::refresh()
{
    if (!isVisible())
        return;
    const FieldModelGuidance& model = FieldApplicationModel::guidancePart();
    const Guidance::EGuidePattern pattern = model.currentGuidancePattern();

    QString patternName;
    switch (pattern)
    {
    case Guidance::I_PATTERN_AB:
        patternName = tr("Straight AB Guidance", "Guidance Pattern option");
        break;
    case Guidance::I_PATTERN_FREEFORM:
        patternName = tr("Last Pass Guidance", "Guidance Pattern option");
        break;
    case Guidance::I_PATTERN_CIRCLE:
        patternName = tr("Circle Pivot Guidance", "Guidance Pattern option");
        break;
    case Guidance::I_PATTERN_CURVE_AB:
        patternName = tr("Curved AB Guidance", "Guidance Pattern option");
        break;
    case Guidance::I_PATTERN_NEXTROW:
        patternName = tr("NextRow Guidance", "Guidance Pattern option");
        break;
    // An unlisted pattern leaves the name empty, so the label shows its caption alone.
    default:
        break;
    }
    m_pattern->setText(tr("Guidance Pattern: %1").arg(patternName));

    // Only the patterns that keep a list of stored lines have a name and a count to show.
    const char* activeName = nullptr;
    bool listed = true;
    unsigned count = 0;
    switch (pattern)
    {
    case Guidance::I_PATTERN_AB:
        // Without an active line activeName stays null and the name is hidden, but the count of
        // stored lines is still shown. The circle and curve cases work the same way.
        if (const CGuideline* line = model.straightABGuidance())
            activeName = line->pcGetName();
        count = model.engine().uiCountAB();
        break;
    case Guidance::I_PATTERN_CIRCLE:
        if (const CGuideCircle* circle = model.circleGuidance())
            activeName = circle->pcGetName();
        count = model.engine().uiCountCircles();
        break;
    case Guidance::I_PATTERN_CURVE_AB:
        if (const CGuideCurvedAB* curve = model.curvedABGuidance())
            activeName = curve->pcGetName();
        count = model.engine().uiCountCurvedAB();
        break;
    // Freeform and next row end up here together with unknown patterns: both the name and the
    // count are hidden.
    default:
        listed = false;
        break;
    }

    // A line still being recorded has no name yet: the one shown would be the previous line's.
    const bool showName = listed && activeName != nullptr && !model.collectingGuideline(pattern);
    // When hidden, the label is also emptied, so no earlier name stays in it.
    m_name->setText(tr("Guideline Name: %1").arg(showName ? QString::fromLocal8Bit(activeName) : QString()));
    m_name->setVisible(showName);

    m_count->setText(tr("Total Number of Guidelines: %1").arg(count));
    m_count->setVisible(listed);
}

// ---- GPS

GpsStatusInfoWidget::GpsStatusInfoWidget(QWidget* parent) : BackgroundWidget(parent), m_label(new QLabel)
{
    QVBoxLayout* labels = buildCellFrame(this, false);
    labels->addWidget(m_label);
    labels->addStretch();
}

void GpsStatusInfoWidget::refresh()
{
    if (!isVisible())
        return;
    m_label->setText(statusText());
}

// The label holds text that is already translated, so a change of language means building it
// again. On a hidden page refresh() does nothing; the page is rebuilt when it is next opened.
void GpsStatusInfoWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        refresh();
    BackgroundWidget::changeEvent(event);
}

namespace
{
// Records per second from the interval between them, to the nearest whole number.
int iRate(long intervalMs)
{
    // 200 ms gives 5 and 150 ms gives 6.67, rounded to 7; intervals above 2000 ms round to 0. An
    // interval of 0 must be kept out by the caller, as rateLine() does.
    return static_cast<int>(std::lround(1000.0 / static_cast<double>(intervalMs)));
}

// Both texts arrive untranslated and are looked up here under the QObject context, which the
// QT_TRANSLATE_NOOP markers at the calls must match. No record or a zero interval gives the
// invalid text; an interval of 100 ms gives "GGA Rate: 10 Hz".
QString rateLine(const char* known, const char* invalid, bool have, long intervalMs)
{
    if (!have || intervalMs == 0)
        return QObject::tr(invalid);
    return QObject::tr(known).arg(iRate(intervalMs)).arg(QObject::tr("Hz", "Abbr for Hertz"));
}
} // namespace

QString GpsStatusInfoWidget::statusText()
{
    const BoardStatusViewer* board = boardStatusViewer();
    const bool haveGga = board->haveGga();
    // Without a record an empty structure takes its place. Its fields never reach the text, since
    // each line that uses them tests haveGga or haveVtg first.
    const SVFamily::GPS::SGGA gga = haveGga ? board->gga() : SVFamily::GPS::SGGA{};
    const bool haveVtg = board->haveVtg();
    const SVFamily::GPS::SVTG vtg = haveVtg ? board->velocity() : SVFamily::GPS::SVTG{};
    const bool uncorrectedOnly = ConfigSettings::GPS::requirement()->value() == LibPlatform::GPS::GpsUncorrOnly;

    QStringList lines;
    //: %L1 is the value, %2 is the units
    lines << rateLine(QT_TRANSLATE_NOOP("QObject", "GGA Rate: %L1 %2"),
                      QT_TRANSLATE_NOOP("QObject", "GGA Rate: Invalid"), haveGga, gga.iIntervalMs);
    //: %L1 is the value, %2 is the units
    lines << rateLine(QT_TRANSLATE_NOOP("QObject", "VTG Rate: %L1 %2"),
                      QT_TRANSLATE_NOOP("QObject", "VTG Rate: Invalid"), haveVtg, static_cast<long>(vtg.uiIntervalMs));
    lines << (haveGga ? QObject::tr("Number of Satellites: %L1").arg(gga.iSatellites)
                      : QObject::tr("Number of Satellites: Invalid"));
    lines << (haveGga ? QObject::tr("HDOP: %L1").arg(gga.dHdop) : QObject::tr("HDOP: Invalid"));
    // The PRN counts as invalid while the settings ask for uncorrected GPS only, even when a GGA
    // record is present.
    lines << (haveGga && !uncorrectedOnly ? QObject::tr("PRN: %L1").arg(gga.iDiffPrn) : QObject::tr("PRN: Invalid"));
    lines << (haveGga ? QObject::tr("GGA Quality: %L1").arg(gga.iQuality) : QObject::tr("GGA Quality: Invalid"));
    const int receiver = board->receiverType();
    // Types outside 1 to 7 are shown as 0, so a receiver type of 9 reads "Receiver: 0".
    lines << QObject::tr("Receiver: %1").arg(receiver >= 1 && receiver <= 7 ? receiver : 0);
    lines << QObject::tr("Receiver Version: %L1").arg(QString::fromStdString(board->receiverVersion()));
    lines << QObject::tr("UTM Zone: %L1").arg(CPosition::iGetUTMZone());
    return lines.join('\n');
}

} // namespace StatusBarWidgets
