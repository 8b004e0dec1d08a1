/*
 * Draws the strip that shows the driver a steering prompt in the middle and one chosen reading at
 * each side. While the bar is shown, a timer polls the field model, the arbitrator and the
 * settings and rewrites the labels; nothing is pushed to it by the model. The middle text is
 * picked by GPS state first, then by guidance mode. Tapping a side box opens one shared list, and
 * the pick is stored as a setting and drawn at once. Child widgets are placed by hand, so
 * setBarSize has to be called whenever the bar's size is to change.
 */
#include "Screens/GuidanceBar.h"

#include "AgData/CGuideNextRow.h"
#include "ConfigSettings/CultureSettings.h"
#include "ConfigSettings/GuidanceSettings.h"
#include "Controllers/BoardStatusViewer.h"
#include "Model/FieldModelGuidance.h"
#include "Model/FieldModelPosition.h"
#include "Controllers/GuidanceArbitrator.h"
#include "Controllers/SystemPressureViewer.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/BackgroundWidget.h"
#include "Widgets/LanguageManager.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Screens/GuidanceBarWidgets.h"
#include "Tools/SvAssert.h"

#include <QLabel>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

using GuidanceBarWidgets::GuidanceBarInfoChoiceWidget;
using GuidanceBarWidgets::InfoChoices;

namespace
{
constexpr int kBarRefreshMs = 500;
constexpr double kFeetPerMetre = 3.280839895;
constexpr double kMilesPerMetre = 0.000621371192;
// The model calls GPS usable below 450 ms; one more millisecond of slack before the bar says so.
constexpr int kSlowGgaMs = 451;

// Works on the font's pixel size and drops the fraction: 15 px times 0.75 gives 11 px.
void scaleFont(QLabel* label, double factor)
{
    QFont font = label->font();
    font.setPixelSize(static_cast<int>(font.pixelSize() * factor));
    label->setFont(font);
}

// Qt matches style-sheet rules when a widget is polished, so a later change of object name or
// style needs this round trip to take effect.
void repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}
} // namespace

GuidanceBar::GuidanceBar(QWidget* parent) : QWidget(parent)
{
    m_leftChoice = ConfigSettings::GuidanceBar::infoLeft()->value();
    m_rightChoice = ConfigSettings::GuidanceBar::infoRight()->value();

    buildBox(m_leftBox, m_leftValue, m_leftCaption, m_leftButton);
    // Made without a parent, so it is a window of its own and the unique_ptr owns it, unlike the
    // labels and buttons, which Qt deletes with the bar.
    m_chooser = std::make_unique<GuidanceBarInfoChoiceWidget>();
    buildBox(m_rightBox, m_rightValue, m_rightCaption, m_rightButton);

    m_middle = new QLabel(QStringLiteral("--"), this);
    m_middle->setObjectName(QStringLiteral("m_barMiddle"));
    m_middle->setProperty("hasBorder", true);
    m_middle->setProperty("hasBackground", true);
    m_middle->setStyleSheet("border-top: none;");
    m_middle->setAlignment(Qt::AlignCenter);
    m_middle->setContentsMargins(0, 0, 0, 0);

    svCheckConnected(connect(QMLanguageManager::LanguageManager::instance(),
                             qOverload<>(&QMLanguageManager::LanguageManager::languageChanged), this,
                             &GuidanceBar::adjustBarMiddleFontSize));
    // Needs m_middle to exist; the connection above covers only later language changes.
    adjustBarMiddleFontSize();
    svCheckConnected(
        connect(m_leftButton, qOverload<int>(&QuenmarkPushButton::takeAction), this, &GuidanceBar::leftInfoPressed));
    svCheckConnected(
        connect(m_rightButton, qOverload<int>(&QuenmarkPushButton::takeAction), this, &GuidanceBar::rightInfoPressed));

    // Only set up here; showEvent starts it, so a bar that has not been shown does no polling.
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setInterval(kBarRefreshMs);
    svCheckConnected(connect(m_refreshTimer, &QTimer::timeout, this, &GuidanceBar::refresh));
}

GuidanceBar::~GuidanceBar() = default;

// Fills the caller's four pointers for one side. Both sides get the same widgets, but no geometry
// until setBarSize runs.
void GuidanceBar::buildBox(BackgroundWidget*& box, QLabel*& value, QLabel*& caption, QuenmarkPushButton*& button)
{
    box = new BackgroundWidget(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setProperty("hasBorder", true);
    box->setProperty("hasBackground", true);
    box->setStyleSheet("border-top: none; border-left: none; border-right: none; border-radius: 0px;");

    // The labels start without a parent; setLayout below hands them to the box.
    value = new QLabel;
    value->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    scaleFont(value, 1.5);
    caption = new QLabel;
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scaleFont(caption, 0.75);

    // An invisible tap area over the box, so the whole box opens the list.
    button = new QuenmarkPushButton(this);
    button->setStyleSheet("border: none; background: none;");

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(value);
    column->addWidget(caption);
    column->setAlignment(Qt::AlignCenter);
    box->setLayout(column);
}

void GuidanceBar::setBarSize(int width, int height)
{
    // For a bar of 800 by 100, the side boxes are 200 by 80 at x 0 and 600, and the middle is 400
    // by 100 at x 200. The right box copies the left one's size, so the left is sized first, and
    // each button takes its box's geometry only after the box is placed.
    resize(width, height);
    m_leftBox->resize(width / 4, height - height / 5);
    m_leftBox->move(0, 0);
    // The boxes reach below the top of the map and video pictures, which start under the bar's
    // strip, and have no background of their own: their texts keep to the strip, whole.
    const int below = std::max(0, m_leftBox->height() - Quenmark::Common::scaledSize0x30().y());
    // The surplus goes into the bottom margin: a box 80 high over a strip of 60 gets 20, which
    // leaves the texts the upper 60.
    m_leftBox->layout()->setContentsMargins(0, 0, 0, below);
    m_rightBox->layout()->setContentsMargins(0, 0, 0, below);
    m_leftButton->setGeometry(m_leftBox->geometry());
    m_rightBox->resize(m_leftBox->size());
    m_rightBox->move(width - m_rightBox->width(), 0);
    m_rightButton->setGeometry(m_rightBox->geometry());
    m_middle->resize(width / 2, height);
    m_middle->move(width / 2 - m_middle->width() / 2, 0);
    // The tap areas lie over the boxes.
    m_leftButton->raise();
    m_rightButton->raise();
}

void GuidanceBar::setBarSize(const QSize& size)
{
    setBarSize(size.width(), size.height());
}

void GuidanceBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance on minimising. Both handlers
    // skip them, so the timer keeps its state across such a pair.
    if (event->spontaneous())
        return;
    // Fills the labels now; the first timeout comes only after a full interval.
    refresh();
    m_refreshTimer->start();
}

void GuidanceBar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    m_refreshTimer->stop();
    // As a separate window the list would otherwise stay open after the bar is gone.
    m_chooser->hide();
}

void GuidanceBar::openChooser(void (GuidanceBar::*pickedSlot)(int))
{
    // Both sides share the list, so the former slot must go first; otherwise a pick would also
    // change the other box, and reopening would stack up connections. This drops every connection
    // from the list's signals, not just the bar's own.
    m_chooser->disconnect();
    svCheckConnected(
        connect(m_chooser.get(), &GuidanceBarWidgets::GuidanceBarInfoChoiceWidget::buttonPressed, this, pickedSlot));
    m_chooser->show();
    const QPoint corner = Quenmark::Common::centeredPosition(m_chooser->width(), m_chooser->height());
    // The list is a top-level window and is placed in screen coordinates, so the position is
    // mapped from the bar's.
    m_chooser->move(mapToGlobal(corner));
}

void GuidanceBar::leftInfoPressed()
{
    openChooser(&GuidanceBar::leftInfoPicked);
}

void GuidanceBar::rightInfoPressed()
{
    openChooser(&GuidanceBar::rightInfoPicked);
}

void GuidanceBar::leftInfoPicked(int choice)
{
    // The member drives the drawing and the setting carries the choice to the next construction;
    // both are written together so they stay equal.
    m_leftChoice = static_cast<InfoChoices>(choice);
    ConfigSettings::GuidanceBar::infoLeft()->setValue(m_leftChoice);
    refresh();
}

void GuidanceBar::rightInfoPicked(int choice)
{
    m_rightChoice = static_cast<InfoChoices>(choice);
    ConfigSettings::GuidanceBar::infoRight()->setValue(m_rightChoice);
    refresh();
}

void GuidanceBar::refresh()
{
    refreshInfoBoxes();
    refreshMiddle();
}

void GuidanceBar::refreshInfoBoxes()
{
    // Styles are cleared first so that red from an earlier alarm disappears once the alarm ends.
    const std::array<QLabel*, 4> labels{m_leftValue, m_leftCaption, m_rightValue, m_rightCaption};
    for (QLabel* label : labels)
        label->setStyleSheet(QString());

    // Each shown choice is made once, even when both boxes show it.
    for (int c = GuidanceBarWidgets::Speed; c <= GuidanceBarWidgets::DropSize; ++c)
    {
        const auto choice = static_cast<InfoChoices>(c);
        if (choice != m_leftChoice && choice != m_rightChoice)
            continue;
        const GuidanceBarWidgets::InfoTexts texts = GuidanceBarWidgets::infoTexts(choice);
        // Only the pressure reading turns red; an alarm does not show while neither box displays
        // it.
        const bool alarm =
            choice == GuidanceBarWidgets::SystemPressure && SystemPressure::systemPressureViewer()->alarmActive();
        const auto fill = [&](QLabel* value, QLabel* caption)
        {
            value->setText(texts.value);
            caption->setText(texts.caption);
            if (alarm)
            {
                value->setStyleSheet("color: red;");
                caption->setStyleSheet("color: red;");
            }
        };
        if (choice == m_leftChoice)
            fill(m_leftValue, m_leftCaption);
        if (choice == m_rightChoice)
            fill(m_rightValue, m_rightCaption);
    }

    for (QLabel* label : labels)
        repolish(label);
}

void GuidanceBar::refreshMiddle()
{
    // Usable GPS is tested first. Without it, the guidance mode is not consulted and a GPS message
    // takes the place of the distance.
    FieldModelPosition& model = FieldApplicationModel::positionPart();
    if (model.haveUsableGps())
    {
        switch (QMGuidanceArbitrator::arbitrator()->guidanceMode())
        {
        case QMGuidanceArbitrator::GuidanceToLine:
            showLineGuidance();
            break;
        case QMGuidanceArbitrator::GuidanceToPoint:
            showReturnToPoint();
            break;
        case QMGuidanceArbitrator::GuidanceOff:
            m_middle->setText(QStringLiteral("--"));
            break;
        }
    }
    else if (boardStatusViewer()->haveGga())
    {
        // Records that come, but too slowly to guide by.
        if (model.ggaPeriod() >= kSlowGgaMs)
            m_middle->setText(tr("Slow GPS", "very limited space - no more than 8 characters"));
    }
    else
    {
        m_middle->setText(tr("No GPS", "very limited space - no more than 8 characters"));
    }
}

// Shows the distance off the line when guidance exists, otherwise the next step the driver has to
// take to get it.
void GuidanceBar::showLineGuidance()
{
    FieldModelGuidance& model = FieldApplicationModel::guidancePart();
    const bool metric = ConfigSettings::Culture::metric()->value();
    if (model.haveGuidance())
    {
        double pathAngle = 0.0;
        double crossTrack = 0.0;
        int side = 0;
        bool onApplied = false;
        model.guidanceState(pathAngle, crossTrack, side, onApplied);
        // The light bar's centre LED covers half a spacing either way; metres against metres.
        const bool onLine = std::fabs(static_cast<float>(crossTrack)) <=
                            ConfigSettings::LightBar::driveSensitivity()->value() / 2.0F;
        // The sign carries the side: negative puts an arrow on the left, positive on the right.
        // With side 0 and 2 m off, shown is -2, or -6.56 in feet, and reads "< 6.6". With another
        // side and 5 m off, it is 16.4 ft and reads "16 >". On the line it stays 0 and reads ">
        // 0.0 <".
        double shown = 0.0;
        if (!onLine)
            shown = side == 0 ? -crossTrack : crossTrack;
        // Converted only after the on-line test, which compares metres.
        if (!metric)
            shown *= kFeetPerMetre;
        const double magnitude = std::fabs(shown);
        const QString before = onLine ? QStringLiteral(">") : (shown >= 0.0 ? QString() : QStringLiteral("<"));
        const QString after = onLine ? QStringLiteral("<") : (shown <= 0.0 ? QString() : QStringLiteral(">"));
        m_middle->setText(QString("%1 %L2 %3").arg(before).arg(magnitude, 0, 'f', magnitude <= 10.0 ? 1 : 0).arg(after));
        return;
    }

    QString text;
    QMGuidanceArbitrator::GuidanceArbitrator* arbitrator = QMGuidanceArbitrator::arbitrator();
    // Once a guideline exists, a pending mark A request is passed over and mark B is still
    // checked.
    if (arbitrator->showMarkA() && !model.haveGuideline())
    {
        text = tr("Mark A", "very limited space - no more than 8 characters");
    }
    else if (arbitrator->showMarkB())
    {
        if (model.currentGuidancePattern() != Guidance::I_PATTERN_NEXTROW)
        {
            text = tr("Mark B", "very limited space - no more than 8 characters");
        }
        else
        {
            // A missing row object prompts for the row's end too. A row that is neither prelatched
            // nor ready to end leaves the text empty, which clears the label.
            const CGuideNextRow* row = model.nextRowGuidance();
            if (row != nullptr && row->eGetRowState() == CGuideNextRow::Prelatch)
                text = tr("Turn Now", "very limited space - no more than 8 characters");
            else if (row == nullptr || row->bMayEndRow())
                text = tr("End Row", "very limited space - no more than 8 characters");
        }
    }
    m_middle->setText(text);
}

void GuidanceBar::showReturnToPoint()
{
    FieldModelGuidance& model = FieldApplicationModel::guidancePart();
    if (!model.haveReturnToPoint())
    {
        m_middle->setText(QString());
        return;
    }
    // The call fills both values, but only the distance is displayed.
    double distance = 0.0;
    double bearing = 0.0;
    if (!model.returnToPointDistanceAndBearing(distance, bearing))
    {
        m_middle->setText(tr("?", "Note, this means that the Return To Point guidance cannot currently be calculated."));
        return;
    }
    const bool metric = ConfigSettings::Culture::metric()->value();
    // The limits are in metres for both unit systems: 899 m shows as 2949 ft, while 900 m shows as
    // 0.9 km or 0.6 mi. The decimal below 1 m follows the same rule, so 0.5 m reads 1.6 ft.
    if (distance < 900.0)
    {
        const double value = metric ? distance : distance * kFeetPerMetre;
        const QString unit = metric ? tr("m", "Abbr for meters") : tr("ft", "Abbr for feet");
        m_middle->setText(QString("%L1 %2").arg(value, 0, 'f', distance < 1.0 ? 1 : 0).arg(unit));
    }
    else
    {
        const double value = metric ? distance * 0.001 : distance * kMilesPerMetre;
        const QString unit = metric ? tr("km", "Abbr for kilometers") : tr("mi", "Abbr for miles");
        m_middle->setText(QString("%L1 %2").arg(value, 0, 'f', 1).arg(unit));
    }
}

void GuidanceBar::adjustBarMiddleFontSize()
{
    // A style-sheet rule per name sets the font size each language's prompts need.
    const QString language = ConfigSettings::Culture::language()->value();
    QString name = QStringLiteral("m_barMiddle");
    // The match is exact; a language not listed, or one with a region suffix, keeps the base name.
    for (const char* code : {"ja", "ru", "pt", "nl", "de", "zh"})
    {
        if (language == QLatin1String(code))
        {
            name = QStringLiteral("m_barMiddle_") + QLatin1String(code);
            break;
        }
    }
    // The label's object name therefore varies with the language, and code or style rules that
    // look it up by name must allow for each form.
    m_middle->setObjectName(name);
    repolish(m_middle);
}
