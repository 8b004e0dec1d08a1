/*
 * Lets the user switch tilt correction on or off and run a level calibration in two steps. The
 * field level button opens a first query; OK there sends step 1 and opens a second query, and OK
 * in that one sends step 2 and reports completion. Cancel in either query ends the run. Whether
 * the button and the OK buttons can be pressed is worked out in updateFieldLevelEnabled, which
 * runs after a choice in the combo and after each auto steer status signal.
 */
#include "ToolsPages/ToolsViewConfigTilt_MainPage.h"

#include "ConfigSettings/AutoSteerSettings.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/CPopupMessage.h"
#include "Widgets/CPopupQuery.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/Diagnostics.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ChoiceFill.h"
#include "ToolsPages/ToolsServices.h"

#include <QGridLayout>

#include <ostream>

namespace ToolsViewWidgets
{
namespace
{
// The step numbers passed to sendTiltLevel, counted from 1.
enum LevelSteps
{
    FieldLevelStep1 = 1,
    FieldLevelStep2 = 2
};

// The responses the queries are told to give back. AnswerOk also serves as a button number in
// vSetButtonEnabled, and askStep labels that same button as 0, so the value must not change.
enum Answers
{
    AnswerOk = 0,
    AnswerCancel = 1
};
} // namespace

ToolsViewConfigTilt_MainPage::ToolsViewConfigTilt_MainPage(QWidget* parent) : ToolsViewPageSettingGrid(parent)
{
    m_enableHelp = new SettingHelpButton(0, QString(), nullptr);
    svCheckConnected(connect(m_enableHelp, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &ToolsViewConfigTilt_MainPage::showEnableHelpText));
    m_enableCombo = new SettingComboBox(nullptr);
    m_fieldLevelButton = new QuenmarkPushButton(nullptr);
    m_fieldLevelButton->setMinimumSize(Quenmark::Common::iconSize());
    svCheckConnected(connect(m_fieldLevelButton, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &ToolsViewConfigTilt_MainPage::startFieldLevel));

    m_gridLayout->addWidget(m_enableHelp, 0, 1, Qt::AlignLeft);
    m_gridLayout->addWidget(m_enableCombo, 0, 2);
    m_gridLayout->addWidget(m_fieldLevelButton, 1, 1, 1, 2, Qt::AlignCenter);

    svCheckConnected(connect(&ToolsServices::instance(), &ToolsServices::autoSteerStatusChanged, this,
                             &ToolsViewConfigTilt_MainPage::statusChanged));
    // The signal tells only of later changes, so the present status is taken in once here.
    statusChanged();
    retranslate();
    updateFieldLevelEnabled();
}

// Defined here, where CPopupQuery is a complete type, as the pointers that own the queries need it
// to delete them.
ToolsViewConfigTilt_MainPage::~ToolsViewConfigTilt_MainPage() = default;

QString ToolsViewConfigTilt_MainPage::title() const
{
    return tr("Tilt Correction", "pathway text");
}

// Queries that exist already keep the texts they were made with; only the button, the label and
// the combo are renewed.
void ToolsViewConfigTilt_MainPage::retranslate()
{
    m_fieldLevelButton->setText(tr("Field Level", "button text"));
    m_enableHelp->setText(tr("Tilt Correction", "setting label"));
    populateEnableCombo();
}

void ToolsViewConfigTilt_MainPage::populateEnableCombo()
{
    // The combo follows the setting only here; a change made elsewhere shows at the next refill.
    const bool okay = refillChoice(m_enableCombo,
                                   {{tr("Enabled", "setting choice"), 0}, {tr("Disabled", "setting choice"), 1}},
                                   ConfigSettings::TiltCorrection::enable()->value() ? 0 : 1, this,
                                   &ToolsViewConfigTilt_MainPage::enableChanged);
    SV_ASSERT(okay);
}

// The item data runs opposite to a bool: 0 is Enabled and 1 is Disabled, as set in
// populateEnableCombo. The setting must be written before updateFieldLevelEnabled reads it, or the
// button would show the state of the previous choice.
void ToolsViewConfigTilt_MainPage::enableChanged(int index)
{
    ConfigSettings::TiltCorrection::enable()->setValue(m_enableCombo->itemData(index).toInt() == 0);
    ToolsServices::instance().playConfirmation();
    updateFieldLevelEnabled();
}

void ToolsViewConfigTilt_MainPage::statusChanged()
{
    updateFieldLevelEnabled();
}

// Calibration needs both tilt correction switched on and permission from ToolsServices. If either
// is missing when this runs in the middle of a calibration, OK goes grey in the open query, and a
// later run with both present enables it again.
void ToolsViewConfigTilt_MainPage::updateFieldLevelEnabled()
{
    const bool allowed =
        ConfigSettings::TiltCorrection::enable()->value() && ToolsServices::instance().fieldLevelAllowed();
    m_fieldLevelButton->setEnabled(allowed);
    // Only OK follows the rule; Cancel always ends the calibration.
    for (CPopupQuery* query : {m_step1Query.get(), m_step2Query.get()})
        if (query)
            query->vSetButtonEnabled(AnswerOk, allowed);
}

void ToolsViewConfigTilt_MainPage::showEnableHelpText()
{
    ToolsServices::instance().showInformation(
        tr("Tilt Correction", "definition header"),
        tr("When a Steering Control Module or Tilt Gyro Module is present, tilt correction can be enabled/disabled. "
           "When \"Enabled\" is selected, tilt correction will be applied to the GPS antenna position to correct for "
           "ground slope.\nNote: If Assisted/Auto Steering is being used, a Tilt Gyro Module is built into the "
           "system.",
           "definition"));
}

// Makes one query of the calibration and hands it to the caller, who must keep the pointer for as
// long as the query is to stay open. The handler gets the response as one of the Answers values.
std::unique_ptr<CPopupQuery> ToolsViewConfigTilt_MainPage::askStep(
    const QString& heading, const QString& body, void (ToolsViewConfigTilt_MainPage::*handler)(CPopupQuery*, int))
{
    std::unique_ptr<CPopupQuery> query(CPopupQuery::pclAskYesNo(QStringLiteral("%1\n\n%2").arg(heading, body),
                                                                 AnswerOk, AnswerCancel, CPopupQuery::SOUND_NONE, 0));
    // The unique_ptr owns the query. If closing deleted it as well, it would be destroyed twice,
    // and updateFieldLevelEnabled would reach it through a dangling pointer.
    query->vSetDeleteOnClose(false);
    query->vSetButtonText(0, tr("OK", "button text"));
    query->vSetButtonText(1, tr("Cancel", "button text"));
    svCheckConnected(connect(query.get(), &CPopupQuery::ResponseReceived, this, handler));
    return query;
}

// The assignment destroys the query of an earlier run, if there is one.
void ToolsViewConfigTilt_MainPage::startFieldLevel()
{
    m_step1Query = askStep(tr("Level Tilt Position One", "query heading"),
                           tr("Position the vehicle on a level surface and press \"OK\" to advance to the next step, "
                              "or \"Cancel\" to cancel.\nNote: Antenna Height must be entered prior to Tilt "
                              "Calibration.",
                              "query text"),
                           &ToolsViewConfigTilt_MainPage::handleStep1Response);
}

// Runs from a signal of the first query, so it must not replace m_step1Query, which would destroy
// the sender during its own signal. A response other than OK sends nothing and opens no second
// query.
void ToolsViewConfigTilt_MainPage::handleStep1Response(CPopupQuery*, int response)
{
    if (response != AnswerOk)
        return;
    Diagnostics::console() << "$DUDO,DBG,Set level step 1" << std::endl;
    // Sent before the second query asks for the turn, while the vehicle still stands in its first
    // position.
    ToolsServices::instance().sendTiltLevel(FieldLevelStep1);
    m_step2Query = askStep(tr("Level Tilt Position Two", "query heading"),
                           tr("Turn the vehicle 180 degrees and return to the same location.  Press \"OK\" to record "
                              "the level position.",
                              "query text"),
                           &ToolsViewConfigTilt_MainPage::handleStep2Response);
}

// Cancelling here leaves out step 2 and the completion message, but step 1 has been sent by then.
void ToolsViewConfigTilt_MainPage::handleStep2Response(CPopupQuery*, int response)
{
    if (response != AnswerOk)
        return;
    // std::endl flushes the stream, so the line is written out before the command is sent.
    Diagnostics::console() << "$DUDO,DBG,Set level step 2" << std::endl;
    ToolsServices::instance().sendTiltLevel(FieldLevelStep2);
    CPopupMessage::pclShowPlain(tr("Tilt Calibration Completed", "message"), 9, 3, 21, 0);
}

} // namespace ToolsViewWidgets
