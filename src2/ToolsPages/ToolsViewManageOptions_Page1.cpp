/*
 * Lets the operator switch the stored job mode through a combo box, with a confirmation and a wipe
 * of the internal jobs in between. A new choice only opens a query; the setting is written in the
 * response handler, after the deletion has succeeded. Until then the box may show one mode while
 * the setting still holds the other. Changes to the setting come back through jobModeChanged, so
 * the box also follows changes made elsewhere.
 */
#include "ToolsPages/ToolsViewManageOptions_Page1.h"

#include "ConfigSettings/ConsoleSettings.h"
#include "Jobs/JobManager.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/CPopupQuery.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsServices.h"
#include "ToolsPages/JobLock.h"

#include <QGridLayout>

namespace ToolsViewWidgets
{
namespace
{
constexpr int kJobModeHelp = 0;
constexpr int kOptionsAnswerYes = 0;
constexpr int kOptionsAnswerNo = 1;

// Maps the setting to the row order built in the constructor: false is row 0, true is row 1. The
// same numbers are stored as item data, so itemData(index).toBool() reverses this.
int indexOf(bool advanced)
{
    return advanced ? 1 : 0;
}
} // namespace

ToolsViewManageOptions_Page1::ToolsViewManageOptions_Page1(QWidget* parent) : ToolsViewPageSettingGrid(parent)
{
    m_jobModeLabel = new SettingHelpButton(kJobModeHelp, QString(), nullptr);
    svCheckConnected(connect(m_jobModeLabel, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &ToolsViewManageOptions_Page1::showHelp));
    m_jobModeChoice = new SettingComboBox(nullptr);
    // Added with empty text because retranslate sets the names; the data value, not the text,
    // tells the modes apart.
    m_jobModeChoice->addItem(QString(), 0);
    m_jobModeChoice->addItem(QString(), 1);
    svCheckConnected(connect(m_jobModeChoice, &QComboBox::currentIndexChanged, this,
                             &ToolsViewManageOptions_Page1::cboxJobModeIndexChanged));
    m_gridLayout->addWidget(m_jobModeLabel, 0, 1, Qt::AlignLeft);
    m_gridLayout->addWidget(m_jobModeChoice, 0, 2);

    ConfigSettings::SettingsValueBool* mode = ConfigSettings::Console::multiJobMode();
    svCheckConnected(connect(mode, qOverload<bool>(&ConfigSettings::SettingsValueBool::changed), this,
                             &ToolsViewManageOptions_Page1::jobModeChanged));
    // The slot is already connected, so a stored advanced mode moves the box from 0 to 1 and calls
    // it. The choice then equals the setting and no query opens.
    m_jobModeChoice->setCurrentIndex(indexOf(mode->value()));
    // Covers a job that is already active when the page is built; later changes arrive through
    // jobStateChanged.
    JobLock::lockDuringJob(this, {m_jobModeChoice}, ToolsServices::instance().jobActive());
    retranslate();
}

QString ToolsViewManageOptions_Page1::title() const
{
    return tr("Options", "Pathway text");
}

QString ToolsViewManageOptions_Page1::deletionFailedText()
{
    return tr("Not all job data could be deleted.  The job mode was not changed.");
}

void ToolsViewManageOptions_Page1::retranslate()
{
    m_jobModeLabel->setText(tr("Job Mode", "Setting label"));
    m_jobModeChoice->setItemText(0, tr("Simple", "Job Mode option"));
    m_jobModeChoice->setItemText(1, tr("Advanced", "Job Mode option"));
    m_jobModeChoice->adjustSize();
}

void ToolsViewManageOptions_Page1::jobModeChanged(bool advanced)
{
    m_jobModeChoice->setCurrentIndex(indexOf(advanced));
}

void ToolsViewManageOptions_Page1::jobStateChanged(bool jobActive)
{
    JobLock::lockDuringJob(this, {m_jobModeChoice}, jobActive);
}

void ToolsViewManageOptions_Page1::cboxJobModeIndexChanged(int index)
{
    m_jobModeChoice->adjustSize();
    // A combo box reports -1 when it has no current item, and there is no mode to read then.
    if (index < 0)
        return;
    const bool chosen = m_jobModeChoice->itemData(index).toBool();
    // Stops every index change that merely follows the setting: the initial value, jobModeChanged
    // and the resets after a refusal or a failed deletion. Without it, putting the box back would
    // raise the query again.
    if (chosen == ConfigSettings::Console::multiJobMode()->value())
        return;
    CPopupQuery* query = CPopupQuery::pclAskYesNo(
        tr("Changing job modes requires deleting all job data.\n\nDo you wish to change modes?",
           "Query to user that indicates that changing jobs will delete all the data."),
        kOptionsAnswerYes, kOptionsAnswerNo, CPopupQuery::SOUND_NONE, 0);
    // The answer arrives later by signal, so nothing is deleted or stored in this function.
    svCheckConnected(connect(query, &CPopupQuery::ResponseReceived, this,
                             &ToolsViewManageOptions_Page1::handleDeleteJobYesNoResponse));
}

void ToolsViewManageOptions_Page1::handleDeleteJobYesNoResponse(CPopupQuery*, int response)
{
    ConfigSettings::SettingsValueBool* mode = ConfigSettings::Console::multiJobMode();
    if (response != kOptionsAnswerYes)
    {
        // The box already shows the refused mode, so it is set back to the stored one.
        m_jobModeChoice->setCurrentIndex(indexOf(mode->value()));
        return;
    }
    // Jobs left behind would belong to the other mode: change only over an empty store.
    if (!QMJM::manager().deleteAllInternalJobs())
    {
        m_jobModeChoice->setCurrentIndex(indexOf(mode->value()));
        ToolsServices::instance().showError(deletionFailedText());
        return;
    }
    // The query opens only when the choice differs from the setting, so with two modes the
    // opposite value is the chosen one: stored false with row 1 picked becomes true. The change
    // then reaches jobModeChanged, which finds the box already on that row.
    mode->setValue(!mode->value());
}

void ToolsViewManageOptions_Page1::showHelp(int id)
{
    if (id != kJobModeHelp)
        return;
    ToolsServices::instance().showInformation(
        tr("Job Mode", "definition header"),
        tr("Advanced job mode allows you to store multiple job sessions on the device.  Simple job mode does not.",
           "Job Mode definition"));
}

} // namespace ToolsViewWidgets
