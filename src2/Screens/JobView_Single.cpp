/*
 * Offers the console's one unnamed job to be carried on or replaced by a new one. Both choices
 * stay disabled until the first antenna position arrives and while a job is active; job state
 * signals make the page check again. Starting anew may first pass through a query whose answer
 * arrives later in a slot, and then deletes, creates, selects and starts, in that order.
 * Continuing selects the stored job with the first key and starts it. The jobs themselves stay in
 * the job manager; the page keeps just its widgets and whether a position has been seen.
 */
#include "Screens/JobView_Single.h"

#include "Common/OperatorPort.h"
#include "ConfigSettings/ConsoleSettings.h"
#include "Jobs/JobManager.h"
#include "Model/FieldModelPosition.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/CPopupQuery.h"
#include "Common/ScreenScaling.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Screens/HomeView.h"
#include "Screens/JobViewSupport.h"
#include "Tools/SvAssert.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

JobView_Single::JobView_Single(QWidget* parent)
    : QWidget(parent),
      m_clock(new HomeViewWidgets::HomeViewClockWidget),
      m_waitingLabel(new QLabel),
      m_questionLabel(new QLabel),
      m_newJobButton(new QuenmarkPushButton),
      m_continueButton(new QuenmarkPushButton)
{
    m_waitingLabel->setAlignment(Qt::AlignHCenter);
    m_waitingLabel->setWordWrap(true);
    m_waitingLabel->setMinimumWidth(Geometry::scale(250));
    m_questionLabel->setAlignment(Qt::AlignHCenter);
    m_questionLabel->setWordWrap(true);
    m_questionLabel->setMinimumWidth(Geometry::scale(300));
    m_newJobButton->setMinimumSize(Quenmark::Common::scaledSize60x35());
    m_continueButton->setMinimumSize(Quenmark::Common::scaledSize60x35());

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_newJobButton);
    buttons->addStretch(1);
    buttons->addWidget(m_continueButton);
    buttons->addStretch(1);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_clock);
    column->addStretch();
    // Added without an alignment of their own: an aligned label gets no room for its wrapped lines.
    column->addWidget(m_waitingLabel);
    column->addWidget(m_questionLabel);
    column->addStretch();
    column->addLayout(buttons);
    column->addStretch();
    HomeViewWidgets::framePage(this, column);

    QMJobManager::JobManager& jobs = QMJM::manager();
    svCheckConnected(
        connect(m_newJobButton, qOverload<int>(&QuenmarkPushButton::takeAction), this, &JobView_Single::newJobPressed));
    svCheckConnected(
        connect(m_continueButton, qOverload<int>(&QuenmarkPushButton::takeAction), this, &JobView_Single::continueJob));
    svCheckConnected(connect(&FieldApplicationModel::positionPart(), &FieldModelPosition::antennaPositionChanged, this,
                             &JobView_Single::antennaPositionChanged));
    svCheckConnected(
        connect(&jobs, &QMJobManager::JobManager::jobStateChanged, this, &JobView_Single::jobStatusChanged));
    svCheckConnected(connect(ConfigSettings::Console::multiJobMode(), &ConfigSettings::SettingsValueBool::changed, this,
                             &JobView_Single::jobStatusChanged));

    // The labels and buttons were made without text and no signal has come yet, so these two calls
    // set the first state: waiting text shown, question hidden, both buttons disabled.
    retranslate();
    updateVisibility();
}

void JobView_Single::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void JobView_Single::retranslate()
{
    m_waitingLabel->setText(tr("Must have valid GPS signal before starting job.\nPlease wait."));
    m_questionLabel->setText(tr("Do you want to start a new job data or continue last job?\n\n"
                                "Starting a new job will clear the previous job data."));
    // The second argument is part of the translation lookup, so changing it loses existing
    // translations of the caption.
    m_newJobButton->setText(tr("New Job", "button"));
    m_continueButton->setText(tr("Continue", "button"));
}

void JobView_Single::updateVisibility()
{
    m_waitingLabel->setVisible(!m_havePosition);
    m_questionLabel->setVisible(m_havePosition);
    updateButtons();
}

void JobView_Single::antennaPositionChanged()
{
    // The first position is enough: the flag is never cleared, so a later loss of position does
    // not bring the waiting text back. Disconnecting below spares the page a refresh on each
    // further position.
    m_havePosition = true;
    updateVisibility();
    disconnect(&FieldApplicationModel::positionPart(), &FieldModelPosition::antennaPositionChanged, this,
               &JobView_Single::antennaPositionChanged);
}

void JobView_Single::jobStatusChanged()
{
    updateButtons();
}

void JobView_Single::updateButtons()
{
    const QMJobManager::JobManager& jobs = QMJM::manager();
    if (!m_havePosition || jobs.jobActive())
    {
        m_newJobButton->setEnabled(false);
        m_continueButton->setEnabled(false);
        return;
    }
    m_newJobButton->setEnabled(true);
    // Continue also needs a stored job that can be started. With a position, no active job and an
    // empty list, New Job is enabled and Continue is not.
    m_continueButton->setEnabled(!jobs.internalItemList().isEmpty() && JobViewSupport::currentJobStartable());
}

void JobView_Single::newJobPressed()
{
    // Without "Continue" the old job cannot be carried on here, but its coverage, boundaries and
    // guidelines are still the operator's work: ask before it goes.
    const int previous = QMJM::manager().jobNameIndex(QString());
    // The query is skipped just when Continue is disabled and the old job holds no operator work.
    // An enabled Continue is reason enough to ask, whatever the job holds.
    if (!m_continueButton->isEnabled() && !JobViewSupport::internalJobHoldsOperatorWork(previous))
    {
        startNewJob();
        return;
    }
    CPopupQuery* query =
        CPopupQuery::pclAskYesNo(tr("Starting a new job will delete the previous job."), 1, 0, CPopupQuery::SOUND_NONE, 0);
    query->vSetButtonText(0, tr("OK"));
    query->vSetButtonText(1, tr("Cancel"));
    svCheckConnected(connect(query, &CPopupQuery::ResponseReceived, this, &JobView_Single::clearQueryResponceJob));
}

void JobView_Single::clearQueryResponceJob(CPopupQuery* /*sender*/, int response)
{
    // Any response other than 1 leaves the previous job untouched.
    if (response == 1)
        startNewJob();
}

void JobView_Single::startNewJob()
{
    QMJobManager::JobManager& jobs = QMJM::manager();
    // Looked up again because the query's answer comes after newJobPressed has returned. -1 means
    // there is no unnamed job, so nothing has to be deleted.
    const int previous = jobs.jobNameIndex(QString());
    // A second unnamed job beside one that would not go would be found first and continued.
    if (previous != -1 && !jobs.deleteInternalItem(previous))
    {
        Operator::port().tell({Operator::Kind::Error, std::nullopt,
                               tr("The previous job could not be deleted. No new job was started."), 9.0F, 3.0F,
                               21.0F, Operator::PRIORITY_NORMAL});
        return;
    }
    jobs.newJob(QString());
    // startJob takes no id, so the new job, found by its empty name, has to be made current first.
    jobs.setCurrentJob(jobs.jobNameIndex(QString()));
    jobs.startJob();
}

void JobView_Single::continueJob()
{
    QMJobManager::JobManager& jobs = QMJM::manager();
    const auto& list = jobs.internalItemList();
    // firstKey must not be called on an empty map.
    if (list.isEmpty())
        return;
    jobs.setCurrentJob(list.firstKey());
    jobs.startJob();
}
