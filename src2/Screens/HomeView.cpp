/*
 * Puts a clock, nine caption-and-value rows and a close button into one framed column and keeps
 * them current through signals. The update slots take no value from their signal: they read the
 * job manager and the field model afresh and show dashes when no job is active. Both a language
 * change and a unit change go through retranslate(), which rewrites the captions and then runs
 * those same slots. The clock is independent of the job and runs a one-second timer between its
 * show and hide events.
 */
#include "Screens/HomeView.h"

#include "ConfigSettings/ConsoleSettings.h"
#include "ConfigSettings/CultureSettings.h"
#include "Jobs/JobManager.h"
#include "Model/FieldModelBoundaries.h"
#include "Model/FieldModelCoverage.h"
#include "Model/FieldModelPosition.h"
#include "Common/ScreenScaling.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/InfoFormat.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Tools/SvAssert.h"
#include "Tools/SvClock.h"

#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace HomeViewWidgets
{

// Sets the text once so that the label has its proper size before the first show. The timer is
// only connected here; showEvent() starts it.
HomeViewClockWidget::HomeViewClockWidget(QWidget* parent)
    : QWidget(parent), m_timeLabel(new QLabel(this)), m_timer(new QTimer(this))
{
    setContentsMargins(Quenmark::Common::defaultMargins());
    m_timeLabel->setProperty("transparent", true);
    m_timeLabel->setContentsMargins(0, 0, 0, 0);
    m_timeLabel->setAlignment(Qt::AlignCenter);

    // The rules either side of the text are drawn by their own style rule.
    setStyleSheet("QWidget#clockSpacer { background-color: rgb(128, 128, 128); }");
    auto makeSpacer = [this]
    {
        auto* spacer = new QWidget(this);
        spacer->setObjectName("clockSpacer");
        spacer->setAttribute(Qt::WA_StyledBackground, true);
        spacer->setFixedHeight(Quenmark::Common::scaled1());
        // Expanding in width only: the two lines share what the label leaves over, which keeps the
        // text centred between them.
        spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        spacer->setContentsMargins(0, 0, 0, 0);
        return spacer;
    };
    QWidget* left = makeSpacer();
    QWidget* right = makeSpacer();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(left);
    row->addWidget(m_timeLabel);
    row->addWidget(right);

    svCheckConnected(connect(m_timer, &QTimer::timeout, this, &HomeViewClockWidget::updateTime));
    updateTime();
}

void HomeViewClockWidget::updateTime()
{
    // The clock's seconds count from the epoch and become local time only here. QLocale() is the
    // application's default locale, read on every call, so a new default shows at the next tick.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(SvClock::wallNow().tv_sec).toLocalTime();
    const QString text = QLocale().toString(now, QLocale::ShortFormat);
    // A minute-resolution format changes once a minute; skip the repaint the other 59 ticks.
    if (text != m_timeLabel->text())
        m_timeLabel->setText(text);
}

void HomeViewClockWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance when the window is restored
    // after being minimized. The timer was not stopped for those, so there is nothing to restart.
    if (event->spontaneous())
        return;
    // The timer stood still while the widget was hidden, so the old text may be out of date;
    // waiting for the first tick would show it for another second.
    updateTime();
    m_timer->start(1000);
}

void HomeViewClockWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        m_timer->stop();
}


// Takes over the content: the box owns the layout, and the page owns the box through the outer
// layout. The page must not have a layout yet, as Qt refuses to install a second one.
void framePage(QWidget* page, QLayout* content, bool roomBelow)
{
    auto* box = new QGroupBox;
    box->setContentsMargins(0, 0, 0, 0);
    box->setLayout(content);

    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(Quenmark::Common::defaultMargins());
    outer->addWidget(box);
    if (roomBelow)
        outer->addSpacing(Quenmark::Common::scaled34());
}
} // namespace HomeViewWidgets

namespace
{
// Indexed by HomeView::Rows, so the order must match the enum. The words stay untranslated here,
// marked with the context that tr() uses in HomeView, and are looked up anew in retranslate().
const char* const kRowWords[HomeView::RowCount] = {
    QT_TRANSLATE_NOOP("HomeView", "Client"),          QT_TRANSLATE_NOOP("HomeView", "Farm"),
    QT_TRANSLATE_NOOP("HomeView", "Field"),           QT_TRANSLATE_NOOP("HomeView", "Job"),
    QT_TRANSLATE_NOOP("HomeView", "Bounded Area"),    QT_TRANSLATE_NOOP("HomeView", "Single Coverage"),
    QT_TRANSLATE_NOOP("HomeView", "Double Coverage"), QT_TRANSLATE_NOOP("HomeView", "Total Coverage"),
    QT_TRANSLATE_NOOP("HomeView", "Application Time"),
};
} // namespace

// The button, labels and clock are created without a parent. They get one when framePage()
// installs the finished column, so everything must be in the column by then.
HomeView::HomeView(QWidget* parent)
    : QWidget(parent), m_closeJobButton(new QuenmarkPushButton), m_captions{}, m_values{}, m_clock(nullptr)
{
    setContentsMargins(0, 0, 0, 0);

    QMJobManager::JobManager& jobs = QMJM::manager();
    m_closeJobButton->hide();
    m_closeJobButton->setMinimumSize(Quenmark::Common::scaledSize60x35());
    // The action goes straight to the job manager. The view learns of the result through
    // jobStateChanged, which also hides the button again.
    svCheckConnected(connect(m_closeJobButton, qOverload<int>(&QuenmarkPushButton::takeAction), &jobs,
                             &QMJobManager::JobManager::stopJob));
    svCheckConnected(connect(&jobs, &QMJobManager::JobManager::jobStateChanged, this, &HomeView::jobStateChanged));

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_closeJobButton);
    buttonRow->addStretch();

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(Geometry::scale(1));
    for (int row = 0; row < RowCount; ++row)
    {
        m_captions[row] = new QLabel;
        m_values[row] = new QLabel;
        grid->addWidget(m_captions[row], row, 0, Qt::AlignRight);
        grid->addWidget(m_values[row], row, 1, Qt::AlignLeft);
    }

    auto* gridRow = new QHBoxLayout;
    gridRow->setContentsMargins(0, 0, 0, 0);
    gridRow->addStretch();
    gridRow->addLayout(grid);
    gridRow->addStretch();

    m_clock = new HomeViewWidgets::HomeViewClockWidget;

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_clock);
    column->addStretch();
    column->addLayout(gridRow);
    column->addStretch();
    column->addLayout(buttonRow);
    column->addStretch();
    HomeViewWidgets::framePage(this, column, false);

    const FieldModelBoundaries* boundaries = &FieldApplicationModel::boundariesPart();
    const FieldModelCoverage* coverage = &FieldApplicationModel::coveragePart();
    // The bounded area depends on two things, whether the region is valid and how large it is, so
    // either signal refreshes the row.
    svCheckConnected(
        connect(boundaries, &FieldModelBoundaries::validBoundedRegionChanged, this, &HomeView::updateBoundedArea));
    svCheckConnected(
        connect(boundaries, &FieldModelBoundaries::boundedAreaChanged, this, &HomeView::updateBoundedArea));
    svCheckConnected(
        connect(coverage, &FieldModelCoverage::singleAppliedAreaChanged, this, &HomeView::updateSingleAppliedArea));
    svCheckConnected(
        connect(coverage, &FieldModelCoverage::doubleAppliedAreaChanged, this, &HomeView::updateDoubleAppliedArea));
    svCheckConnected(
        connect(coverage, &FieldModelCoverage::totalAppliedAreaChanged, this, &HomeView::updateTotalAppliedArea));
    // The application time is read again whenever a position has been handled, so it advances
    // along with the positions.
    svCheckConnected(connect(&FieldApplicationModel::positionPart(), &FieldModelPosition::positionHandled, this,
                             &HomeView::updateApplicationTime));
    svCheckConnected(connect(ConfigSettings::Console::multiJobMode(), &ConfigSettings::SettingsValueBool::changed, this,
                             &HomeView::jobModeChanged));
    // The values contain their unit, so a change between metric and acres needs the same full
    // rewrite as a change of language.
    svCheckConnected(connect(ConfigSettings::Culture::metric(), &ConfigSettings::SettingsValueBool::changed, this,
                             &HomeView::retranslate));

    // The signals above report later changes only, so the present mode and all texts are applied
    // once by hand.
    jobModeChanged(ConfigSettings::Console::multiJobMode()->value());
    retranslate();
}

void HomeView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// Rewrites the measured values as well as the captions, because their unit abbreviations are
// translated too. The four job names are data and stay as they are.
void HomeView::retranslate()
{
    m_closeJobButton->setText(tr("Close Job", "button"));
    for (int row = 0; row < RowCount; ++row)
        m_captions[row]->setText(tr("%1: ").arg(tr(kRowWords[row])));
    updateBoundedArea();
    updateSingleAppliedArea();
    updateDoubleAppliedArea();
    updateTotalAppliedArea();
    updateApplicationTime();
}

// Fills the four name rows from the manager's current job. The dashes depend on the argument
// alone, so names the manager may still hold after the end of a job are not shown.
void HomeView::jobStateChanged(bool active)
{
    const QMJobManager::JobManager& jobs = QMJM::manager();
    const QString none = "--";
    m_values[ClientRow]->setText(active ? QString("%1").arg(jobs.currentClientName()) : none);
    m_values[FarmRow]->setText(active ? QString("%1").arg(jobs.currentFarmName()) : none);
    m_values[FieldRow]->setText(active ? QString("%1").arg(jobs.currentFieldName()) : none);
    m_values[JobRow]->setText(active ? QString("%1").arg(jobs.currentJobName()) : none);
    m_closeJobButton->setVisible(active);
}

void HomeView::jobModeChanged(bool multiJob)
{
    // Relies on the name rows being consecutive in the enum, here 0 to 3. Rows 4 to 8 stay visible
    // in both modes.
    for (int row = ClientRow; row <= JobRow; ++row)
    {
        m_captions[row]->setVisible(multiJob);
        m_values[row]->setVisible(multiJob);
    }
}

// The number arrives as finished text. The L in %L1 affects only numeric arguments, so the text
// goes in unchanged: "12.5" becomes "12.5 ha" in metric mode.
QString HomeView::areaValueText(const QString& number) const
{
    const QString unit = InfoFormat::isMetric() ? tr("ha", "Abbr for hectares") : tr("ac", "Abbr for acres");
    return tr("%L1 %2", "%L1 is the value, %2 is the units").arg(number).arg(unit);
}

// Needs a valid region as well as an active job. Without the region there are dashes rather than
// an area, even while a job runs.
void HomeView::updateBoundedArea()
{
    const FieldModelBoundaries& m = FieldApplicationModel::boundariesPart();
    if (!QMJM::manager().jobActive() || !m.haveValidBoundedRegion())
        m_values[BoundedAreaRow]->setText("--");
    else
        m_values[BoundedAreaRow]->setText(areaValueText(InfoFormat::areaText(m.boundedArea(), InfoFormat::isMetric())));
}

// Coverage needs no boundary, so an active job is the sole condition here and in the two slots
// below.
void HomeView::updateSingleAppliedArea()
{
    if (!QMJM::manager().jobActive())
        m_values[SingleCoverageRow]->setText("--");
    else
        m_values[SingleCoverageRow]->setText(areaValueText(
            InfoFormat::areaText(FieldApplicationModel::coveragePart().singleAppliedArea(), InfoFormat::isMetric())));
}

void HomeView::updateDoubleAppliedArea()
{
    // The overlap: everything applied more than once.
    if (!QMJM::manager().jobActive())
        m_values[DoubleCoverageRow]->setText("--");
    else
        m_values[DoubleCoverageRow]->setText(areaValueText(
            InfoFormat::areaText(FieldApplicationModel::coveragePart().totalOverlapArea(), InfoFormat::isMetric())));
}

void HomeView::updateTotalAppliedArea()
{
    if (!QMJM::manager().jobActive())
        m_values[TotalCoverageRow]->setText("--");
    else
        m_values[TotalCoverageRow]->setText(areaValueText(
            InfoFormat::areaText(FieldApplicationModel::coveragePart().totalAppliedArea(), InfoFormat::isMetric())));
}

// Follows the same rule as the areas, but a duration has no metric or acre form, so it skips
// areaValueText().
void HomeView::updateApplicationTime()
{
    const QMJobManager::JobManager& jobs = QMJM::manager();
    if (!jobs.jobActive())
        m_values[ApplicationTimeRow]->setText("--");
    else
        m_values[ApplicationTimeRow]->setText(InfoFormat::durationText(jobs.currentAccumAppliedTime()));
}
