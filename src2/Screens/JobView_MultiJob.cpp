/*
 * Lets the operator pick, create and start a job from a combo box whose entries carry the job ids,
 * with -1 standing for no job. Until the first antenna position arrives, only the clock and a
 * waiting text are shown. A selection goes from the combo to the job manager, and
 * currentJobChanged brings the manager's choice back to the combo. While no job runs, a timer
 * keeps moving the two nearest jobs to the top. A new job gets its name from the clock or the
 * keyboard, and both ways end in commitNewJob().
 */
#include "Screens/JobView_MultiJob.h"

#include "ConfigSettings/CultureSettings.h"
#include "Jobs/JobManager.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Model/FieldModelPosition.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/CPopupMessage.h"
#include "Widgets/CPopupQuery.h"
#include "Widgets/KeyboardWidget.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Widgets/SettingWidgets.h"
#include "Screens/HomeView.h"
#include "Screens/JobViewSupport.h"
#include "Tools/SvAssert.h"
#include "Tools/SvClock.h"

#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
// Metres to kilometres to miles: 5000 m is 5 km, which gives about 3.107 miles.
constexpr double kMetresToMiles = 0.621371192 / 1000.0;
// Farther than this a job is left where the id order put it.
constexpr double kResortReach = 1000000.0;
} // namespace

// The layouts adopt the labels, buttons, clock and combo. The keyboard is in no layout, so the
// unique_ptr keeps it for the life of the page.
JobView_MultiJob::JobView_MultiJob(QWidget* parent)
    : QWidget(parent),
      m_clock(new HomeViewWidgets::HomeViewClockWidget),
      m_waitingLabel(new QLabel),
      m_jobCaption(new QLabel),
      m_jobCombo(new SettingComboBox),
      m_infoCaptions{},
      m_infoValues{},
      m_newJobButton(new QuenmarkPushButton),
      m_startJobButton(new QuenmarkPushButton),
      m_keyboard(std::make_unique<KeyboardWidget>(QString(), true)),
      m_resortTimer(new QTimer(this))
{
    m_waitingLabel->setAlignment(Qt::AlignCenter);
    m_waitingLabel->setWordWrap(true);
    m_jobCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_newJobButton->setMinimumSize(Quenmark::Common::scaledSize60x35());
    m_startJobButton->setMinimumSize(Quenmark::Common::scaledSize60x35());
    m_keyboard->hide();
    m_resortTimer->setInterval(Quenmark::Common::jobListRefreshInterval());

    auto* grid = new QGridLayout;
    grid->addWidget(m_jobCaption, 0, 0);
    // The combo spans columns 1 and 2, and the info captions and values stand below it in the same
    // two. Column 3 holds no widget; its stretch only leaves room on the right.
    grid->addWidget(m_jobCombo, 0, 1, 1, 2);
    for (int row = 0; row < InfoCount; ++row)
    {
        m_infoCaptions[row] = new QLabel;
        m_infoValues[row] = new QLabel("--");
        grid->addWidget(m_infoCaptions[row], row + 1, 1);
        grid->addWidget(m_infoValues[row], row + 1, 2);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 5);
    grid->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(2);
    buttons->addWidget(m_newJobButton);
    buttons->addStretch(1);
    buttons->addWidget(m_startJobButton);
    buttons->addStretch(2);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_clock);
    column->addWidget(m_waitingLabel);
    column->addLayout(grid);
    column->addLayout(buttons);
    HomeViewWidgets::framePage(this, column);

    QMJobManager::JobManager& jobs = QMJM::manager();
    using QMJobManager::JobManager;
    svCheckConnected(connect(&jobs, &JobManager::internalItemListChanged, this, &JobView_MultiJob::populateJobCombo));
    svCheckConnected(connect(&FieldApplicationModel::positionPart(), &FieldModelPosition::antennaPositionChanged, this,
                             &JobView_MultiJob::antennaPositionChanged));
    svCheckConnected(connect(m_newJobButton, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &JobView_MultiJob::startAddNewJob));
    svCheckConnected(
        connect(m_startJobButton, qOverload<int>(&QuenmarkPushButton::takeAction), &jobs, &JobManager::startJob));
    svCheckConnected(connect(&jobs, &JobManager::currentJobChanged, this, &JobView_MultiJob::currentJobChanged));
    svCheckConnected(connect(m_resortTimer, &QTimer::timeout, this, &JobView_MultiJob::organizeJobCombo));
    svCheckConnected(connect(&jobs, &JobManager::jobStateChanged, this, &JobView_MultiJob::jobStateChanged));
    svCheckConnected(connect(ConfigSettings::Culture::metric(), &ConfigSettings::SettingsValueBool::changed, this,
                             &JobView_MultiJob::refreshJobInfo));

    m_resortTimer->start();
    // The connections report later changes only, so the list, the texts and the visibility are set
    // up once here.
    populateJobCombo();
    retranslate();
    updateVisibility();
}

// Defined in this source file because the unique_ptr needs the complete KeyboardWidget type to
// delete it.
JobView_MultiJob::~JobView_MultiJob() = default;

void JobView_MultiJob::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void JobView_MultiJob::retranslate()
{
    m_waitingLabel->setText(tr("Must have valid GPS signal before starting job.\nPlease wait."));
    m_jobCaption->setText(tr("Job"));
    m_infoCaptions[ClientInfo]->setText(tr("%1:").arg(tr("Client")));
    m_infoCaptions[FarmInfo]->setText(tr("%1:").arg(tr("Farm")));
    m_infoCaptions[FieldInfo]->setText(tr("%1:").arg(tr("Field")));
    m_infoCaptions[DistanceInfo]->setText(tr("%1:").arg(tr("Distance")));
    m_newJobButton->setText(tr("New Job"));
    m_startJobButton->setText(tr("Start Job"));
}

void JobView_MultiJob::updateVisibility()
{
    m_waitingLabel->setVisible(!m_havePosition);
    m_jobCaption->setVisible(m_havePosition);
    m_jobCombo->setVisible(m_havePosition);
    for (int row = 0; row < InfoCount; ++row)
    {
        m_infoCaptions[row]->setVisible(m_havePosition);
        m_infoValues[row]->setVisible(m_havePosition);
    }
    m_newJobButton->setVisible(m_havePosition);
    m_startJobButton->setVisible(m_havePosition);
    // Sorting comes before updateButtons(), which selects the first entry when nothing is
    // selected; in this order the default is the nearest job. The info comes last because it
    // describes the job that this selection made current.
    organizeJobCombo();
    updateButtons();
    refreshJobInfo();
}

// Works once: the first position opens the page for good, and the disconnect saves a full refresh
// at each later position.
void JobView_MultiJob::antennaPositionChanged()
{
    m_havePosition = true;
    updateVisibility();
    disconnect(&FieldApplicationModel::positionPart(), &FieldModelPosition::antennaPositionChanged, this,
               &JobView_MultiJob::antennaPositionChanged);
}

void JobView_MultiJob::populateJobCombo()
{
    // With the slot disconnected, emptying and filling the combo does not switch the manager's
    // current job entry by entry.
    disconnect(m_jobCombo, nullptr, this, nullptr);
    m_jobCombo->clear();
    const auto& list = QMJM::manager().internalItemList();
    for (auto it = list.cbegin(); it != list.cend(); ++it)
        m_jobCombo->addItem(it.value().jobName(), it.key());
    // A combo selects the first item added to it when empty. Undoing that leaves the choice to
    // updateButtons(), after the sort.
    m_jobCombo->setCurrentIndex(-1);
    organizeJobCombo();

    // Must be connected again before updateButtons(), or the entry selected there would not become
    // the manager's current job.
    svCheckConnected(
        connect(m_jobCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &JobView_MultiJob::jobIndexChanged));
    updateButtons();
    refreshJobInfo();
}

// Moves only the two nearest jobs to the top; the rest keep their order. It relies on the combo
// holding the same ids as the manager's list, since it finds its entries by id.
void JobView_MultiJob::organizeJobCombo()
{
    const QMJobManager::JobManager& jobs = QMJM::manager();
    if (jobs.jobActive() || !m_havePosition)
        return;

    const CPosition antenna = FieldApplicationModel::positionPart().position(0);
    const xy here(antenna.dGetEasting(), antenna.dGetNorthing());
    // One pass finds the two smallest distances. With 500, 200 and 300, the 200 pushes 500 down to
    // second, then 300 replaces it. Both start at the reach, so a job at or beyond it is not
    // picked and its id stays -1.
    double nearestDistance = kResortReach;
    double secondDistance = kResortReach;
    int nearest = -1;
    int second = -1;
    const auto& list = jobs.internalItemList();
    for (auto it = list.cbegin(); it != list.cend(); ++it)
    {
        const CPosition poi = it.value().pointOfInterest();
        // A job without a point of interest is measured as if it lay at the coordinate origin.
        const xy there = poi.bTestFlag(CPosition::BIT_HAVE_DATA) ? xy(poi.dGetEasting(), poi.dGetNorthing()) : xy(0, 0);
        const double d = CompGeom::Primitives::dDistance(here, there);
        if (d < nearestDistance)
        {
            second = nearest;
            secondDistance = nearestDistance;
            nearest = it.key();
            nearestDistance = d;
        }
        else if (d < secondDistance)
        {
            second = it.key();
            secondDistance = d;
        }
    }

    // The selection is remembered by id, because moving entries changes their indices.
    const int index = m_jobCombo->currentIndex();
    const int currentId = index == -1 ? -1 : m_jobCombo->itemData(index).toInt();
    {
        // Moving entries passes through other indices; the job manager need not follow them.
        const QSignalBlocker quiet(m_jobCombo);
        // Each entry is put at index 0, so the nearest must go last to end on top. With A, B, C,
        // D, nearest C and second D, the list becomes D, A, B, C and then C, D, A, B.
        for (const int id : {second, nearest})
        {
            if (id == -1)
                continue;
            const auto iter = list.find(id);
            SV_ASSERT(iter != QMJM::manager().internalItemList().end());
            m_jobCombo->removeItem(m_jobCombo->findData(id));
            m_jobCombo->insertItem(0, iter.value().jobName(), id);
        }
        // Taking out the sole entry and putting it back makes the combo select it, so the empty
        // selection is restored while signals are still blocked.
        if (currentId == -1)
            m_jobCombo->setCurrentIndex(-1);
    }
    // Runs after the blocker is gone: if the index changes here, jobIndexChanged() runs with the
    // id that was selected before and refreshes the buttons and the info.
    if (currentId != -1)
        m_jobCombo->setCurrentIndex(m_jobCombo->findData(currentId));
}

void JobView_MultiJob::stepJobSelection(bool up)
{
    const int n = m_jobCombo->count();
    if (n < 1)
        return;
    const int current = m_jobCombo->currentIndex();
    // Wraps at both ends. With four entries, up from 0 gives (0 + 3) % 4 = 3, and down from 3
    // gives (3 + 1) % 4 = 0.
    m_jobCombo->setCurrentIndex(((current + (up ? n - 1 : 1)) % n + n) % n);
    m_jobCombo->hidePopup();
}

void JobView_MultiJob::jobIndexChanged(int index)
{
    if (index != -1)
    {
        QMJobManager::JobManager& jobs = QMJM::manager();
        const int id = m_jobCombo->itemData(index).toInt();
        // The manager may keep another job, so its current id is read back afterwards. Selecting
        // that entry enters this slot again, now with matching ids, so it goes no deeper.
        jobs.setCurrentJob(id);
        // A running job stays current: the list shows it again.
        if (jobs.currentJobIndex() != -1 && jobs.currentJobIndex() != id)
            selectEntryWithId(jobs.currentJobIndex());
    }
    updateButtons();
    refreshJobInfo();
}

// An id that is not in the combo clears the selection, because findData() then returns -1.
void JobView_MultiJob::selectEntryWithId(int id)
{
    m_jobCombo->setCurrentIndex(m_jobCombo->findData(id));
}

// Also arrives as the echo of a selection made in the combo. The index is then already right,
// setCurrentIndex() emits nothing, and the loop ends.
void JobView_MultiJob::currentJobChanged(int id)
{
    if (id != -1)
        selectEntryWithId(id);
}

void JobView_MultiJob::updateButtons()
{
    // A filled list should not stay without a selection. This call runs jobIndexChanged() before
    // it returns, which sets the manager's current job and enters this method once more, so the
    // checks below already see the new job.
    if (m_jobCombo->count() > 0 && m_jobCombo->currentIndex() == -1)
        m_jobCombo->setCurrentIndex(0);
    m_newJobButton->setEnabled(m_havePosition);
    const bool haveJob = QMJM::manager().currentJobIndex() != -1 && m_jobCombo->currentIndex() != -1;
    // The test for a job must come first: currentJobStartable() is also true when there is no
    // current job, and it may have to look into the job's folder.
    m_startJobButton->setEnabled(m_havePosition && haveJob && JobViewSupport::currentJobStartable());
}

void JobView_MultiJob::refreshJobInfo()
{
    const QMJobManager::JobManager& jobs = QMJM::manager();
    if (jobs.currentJobIndex() == -1)
    {
        for (QLabel* value : m_infoValues)
            value->setText("--");
        return;
    }
    m_infoValues[ClientInfo]->setText(jobs.currentClientName());
    m_infoValues[FarmInfo]->setText(jobs.currentFarmName());
    m_infoValues[FieldInfo]->setText(jobs.currentFieldName());

    // The cases are tried in order: no position yet, a distance in reach, a job with a place but
    // no distance, and a job without a place. A distance of 5000 m reads "5.000 km" or "3.107 mi".
    QString distance;
    double metres = 0.0;
    if (!m_havePosition)
        distance = tr("No GPS", "The unit hasn't received any GPS positions, yet.");
    else if (jobs.distanceToCurrentJob(metres))
    {
        // Always a decimal point, whatever the language.
        if (ConfigSettings::Culture::metric()->value())
            distance = tr("%L1 km", "%L1 is the distance to the job, followed by the abbreviation for kilometers")
                           .arg(QString::number(metres / 1000.0, 'f', 3));
        else
            distance = tr("%L1 mi", "%L1 is the distance to the job, followed by the abbreviation for miles")
                           .arg(QString::number(metres * kMetresToMiles, 'f', 3));
    }
    else if (JobViewSupport::currentJobHasPositionData())
        distance = tr("Out of Range", "The distance to this job is out of range.");
    else
        distance = tr("No Data", "This job does not have any position data associated with it.");
    m_infoValues[DistanceInfo]->setText(distance);
}

// The answer comes later through ResponseReceived; nothing is created here.
void JobView_MultiJob::startAddNewJob()
{
    CPopupQuery* query = CPopupQuery::pclAskYesNoCancel(tr("Do you want to automatically generate the job name?"), 1,
                                                        0, -1, CPopupQuery::SOUND_NONE, 0);
    svCheckConnected(connect(query, &CPopupQuery::ResponseReceived, this, &JobView_MultiJob::handleYesNoQueryResponse));
}

void JobView_MultiJob::handleYesNoQueryResponse(CPopupQuery* /*sender*/, int response)
{
    // 1 names the job after the local date and time, 0 asks for a name on the keyboard, and any
    // other answer ends without a job. The short format has no seconds, so a second automatic name
    // in the same minute is turned away as a duplicate.
    if (response == 1)
    {
        const QDateTime now = QDateTime::fromSecsSinceEpoch(SvClock::wallNow().tv_sec).toLocalTime();
        commitNewJob(QLocale().toString(now, QLocale::ShortFormat));
    }
    else if (response == 0)
        addNewJob();
}

void JobView_MultiJob::addNewJob()
{
    m_keyboard->resize(Quenmark::Common::pageSizeWithNarrowBar());
    m_keyboard->setTitle(tr("New Job"));
    // The keyboard is reused. Without dropping the earlier connection, each opening would add
    // another, and one commit would run commitNewJob() several times.
    disconnect(m_keyboard.get(), &KeyboardWidget::commitValue, nullptr, nullptr);
    svCheckConnected(connect(m_keyboard.get(), &KeyboardWidget::commitValue, this, &JobView_MultiJob::commitNewJob));
    m_keyboard->clearText();
    m_keyboard->show();
}

void JobView_MultiJob::commitNewJob(QString job)
{
    QMJobManager::JobManager& jobs = QMJM::manager();
    if (jobs.jobNameExists(job))
    {
        CPopupMessage::pclShowError(tr("Error"), tr("Job with same name already exists!"), 9.0F, 3.0F, 21.0F, 0);
        return;
    }
    // Without the new job there is nothing to start; the entry still selected is another job.
    if (!jobs.newJob(job))
        return;
    // startJob() is given no id, so the new job has to be current first, and selecting its entry
    // makes it so. The combo must already contain the id by now; populateJobCombo() adds it on
    // internalItemListChanged.
    selectEntryWithId(jobs.jobNameIndex(job));
    jobs.startJob();
}

// The order of the list is frozen while a job runs. organizeJobCombo() makes its own check for an
// active job because it is also called without the timer.
void JobView_MultiJob::jobStateChanged(bool active)
{
    if (active)
        m_resortTimer->stop();
    else
        m_resortTimer->start(Quenmark::Common::jobListRefreshInterval());
}
