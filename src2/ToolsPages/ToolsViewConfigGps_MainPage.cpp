/*
 * Shows the GPS settings in a grid and writes the operator's choices back to ConfigSettings. The
 * type and port slots only store their value, while a PRN choice goes through updatePrnConfig,
 * which rewrites the enable flag of each PRN in the range and then has reinitializeReceiver commit
 * the settings and restart the GPS service. retranslate does the reverse and derives the two PRN
 * choices from those flags. A repeating timer polls the receiver type, since that decides whether
 * GLONASS is offered and whether the PRN rows can be hidden.
 */
#include "ToolsPages/ToolsViewConfigGps_MainPage.h"

#include "ConfigSettings/ConfigSettings.h"
#include "ConfigSettings/GpsSettings.h"
#include "Controllers/GpsServiceController.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/CPopupQuery.h"
#include "Widgets/CWaitMessage.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ChoiceFill.h"
#include "ToolsPages/ToolsServices.h"
#include "ToolsPages/ToolsViewConfigGps.h"
#include "ToolsPages/JobLock.h"

#include <QGridLayout>

namespace ToolsViewWidgets
{
namespace
{
constexpr int kFirstPrn = 120;
// The range covers PRN 120 to 158, as 120 + 39 - 1 = 158. Both the lists and the enable flags are
// walked over exactly this range.
constexpr int kPrnCount = 39;
// The receiver type that can track GLONASS as well.
constexpr int kGlonassReceiver = 7;
constexpr int kReceiverCheckMs = 10000;

// Row labels are numbered in the order the page makes them; the page shows help by slot instead.
class StandardButton : public SettingHelpButton
{
public:
    // The text is left empty because retranslate sets it, at construction and again on a language
    // change.
    explicit StandardButton(int id) : SettingHelpButton(id, QString(), nullptr) {}
};
} // namespace

// The receiver type is read before anything else because retranslate, called at the end, needs it
// to fill the type list.
ToolsViewConfigGps_MainPage::ToolsViewConfigGps_MainPage(QWidget* parent)
    : ToolsViewPageSettingGrid(parent),
      m_receiverType(ToolsServices::instance().gpsReceiverType())
{
    using P = ToolsViewConfigGps_MainPage;
    // Captured by reference, so each call of label takes the next number: GPS type gets 1, port 2,
    // status 3, programming 4, PRN 5 and alternate PRN 6. Reordering the calls below renumbers the
    // rows.
    int nextLabelId = 1;
    // Takes the help slot as a member pointer, so each label is created and connected in one step.
    const auto label = [this, &nextLabelId](void (P::*help)())
    {
        auto* b = new StandardButton(nextLabelId++);
        svCheckConnected(connect(b, qOverload<int>(&QuenmarkPushButton::takeAction), this, help));
        return b;
    };
    const auto button = [this](void (P::*action)())
    {
        auto* b = new QuenmarkPushButton(nullptr);
        b->setMinimumSize(Quenmark::Common::iconSize());
        svCheckConnected(connect(b, qOverload<int>(&QuenmarkPushButton::takeAction), this, action));
        return b;
    };
    m_typeLabel = label(&P::showGpsTypeHelp);
    m_typeCombo = new SettingComboBox(nullptr);
    m_portLabel = label(&P::showGpsPortHelp);
    m_portCombo = new SettingComboBox(nullptr);
    m_statusLabel = label(&P::showStatusHelp);
    m_statusButton = button(&P::showGpsStatusInfo);
    m_programLabel = label(&P::showProgramHelp);
    m_startButton = button(&P::showProgramGpsPage);
    m_prn1Label = label(&P::showPrn1Help);
    m_prn1Combo = new SettingComboBox(nullptr);
    m_prn2Label = label(&P::showPrn2Help);
    m_prn2Combo = new SettingComboBox(nullptr);

    // The position in this list is the grid row, independent of the label numbers; labels go in
    // column 1 and their controls in column 2.
    const QList<std::pair<QWidget*, QWidget*>> rows{{m_typeLabel, m_typeCombo},     {m_portLabel, m_portCombo},
                                                    {m_statusLabel, m_statusButton}, {m_programLabel, m_startButton},
                                                    {m_prn1Label, m_prn1Combo},      {m_prn2Label, m_prn2Combo}};
    for (int row = 0; row < rows.size(); ++row)
    {
        m_gridLayout->addWidget(rows.at(row).first, row, 1, Qt::AlignLeft);
        m_gridLayout->addWidget(rows.at(row).second, row, 2);
    }

    m_receiverTimer.setInterval(kReceiverCheckMs);
    m_receiverTimer.setSingleShot(false);
    svCheckConnected(connect(&m_receiverTimer, &QTimer::timeout, this, &P::checkReceiver));
    // The timer runs for the life of the page, also while it is hidden, so the type list is
    // already up to date when the page is shown.
    m_receiverTimer.start();

    retranslate();
}

ToolsViewConfigGps_MainPage::~ToolsViewConfigGps_MainPage() = default;

QString ToolsViewConfigGps_MainPage::title() const
{
    return tr("GPS", "pathway text");
}

// Refills the lists as well as the texts, because the choices themselves are translated. The PRN
// lists have to be filled before the visibility update at the end, which reads the first list's
// current entry.
void ToolsViewConfigGps_MainPage::retranslate()
{
    m_typeLabel->setText(tr("GPS Type", "setting label"));
    populateGpsTypeCombo();

    m_portLabel->setText(tr("GPS Port", "setting label"));
    const bool okay = refillChoice(
        m_portCombo,
        {{tr("Internal", "setting choice"), int(LibPlatform::GPS::Internal)},
         {tr("External", "setting choice"), int(LibPlatform::GPS::External)}},
        int(ConfigSettings::GPS::port()->value()), this, &ToolsViewConfigGps_MainPage::gpsPortChanged);

    m_statusLabel->setText(tr("GPS Status Information", "setting label"));
    m_statusButton->setText(tr("View Status", "button text"));
    m_programLabel->setText(tr("Programming Receiver", "setting label"));
    m_startButton->setText(tr("Start", "button text"));

    // The two lowest enabled PRNs; none or all of them enabled reads as automatic selection.
    int enabled = 0;
    // Zero means "not found yet", which cannot clash with a real PRN since the range starts at
    // 120.
    int first = 0;
    int second = 0;
    for (int prn = kFirstPrn; prn < kFirstPrn + kPrnCount; ++prn)
    {
        if (!ConfigSettings::GPS::enablePrn(prn)->value())
            continue;
        ++enabled;
        if (first == 0)
            first = prn;
        else if (second == 0)
            second = prn;
    }
    // With 131, 133 and 138 enabled the lists show 131 and 133, and 138 is not shown. With only
    // 131 enabled the second choice stays 0, which is the None entry. All 39 enabled is what
    // updatePrnConfig stores for automatic, so that choice reads back as it was made.
    int prnChoice = first;
    int alternateChoice = second;
    if (enabled == 0 || enabled == kPrnCount)
        prnChoice = alternateChoice = 0;

    m_prn1Label->setText(tr("PRN", "setting label"));
    retranslatePrnCombo(m_prn1Combo, prnChoice);
    m_prn2Label->setText(tr("Alternate PRN", "setting label"));
    retranslatePrnCombo(m_prn2Combo, alternateChoice);
    updatePrnControlsVisibility();
    SV_ASSERT(okay);
}

// Called again by checkReceiver when the receiver type changes, because the GLONASS entry exists
// for one type only.
void ToolsViewConfigGps_MainPage::populateGpsTypeCombo()
{
    using namespace LibPlatform::GPS;
    QList<ChoiceItem> items{{tr("GPS only", "setting choice"), int(GpsUncorrOnly)}};
    if (m_receiverType == kGlonassReceiver)
        items << ChoiceItem{tr("GPS + GLONASS", "setting choice"), int(GpsPlusGlonass)};
    items << ChoiceItem{tr("GPS/DGPS", "setting choice"), int(GpsAny)}
          << ChoiceItem{tr("DGPS only", "setting choice"), int(GpsDiffOnly)};
    bool okay = refillChoice(m_typeCombo, items, int(ConfigSettings::GPS::requirement()->value()), this,
                             &ToolsViewConfigGps_MainPage::gpsTypeChanged);
    svCheckConnected(connect(m_typeCombo, &QComboBox::currentIndexChanged, this,
                             &ToolsViewConfigGps_MainPage::updatePrnControlsVisibility));
    SV_ASSERT(okay);
}

// Both lists use 0 as the data of their first entry, but it means Automatic in the first list and
// None in the second. The other entries carry the PRN itself as data.
void ToolsViewConfigGps_MainPage::retranslatePrnCombo(SettingComboBox* list, int value)
{
    SV_ASSERT(list == m_prn1Combo || list == m_prn2Combo);
    QList<ChoiceItem> items{{list == m_prn1Combo ? tr("Automatic", "setting choice") : tr("None", "setting choice"), 0}};
    for (int prn = kFirstPrn; prn < kFirstPrn + kPrnCount; ++prn)
        items << ChoiceItem{QString::number(prn), prn};
    const bool okay = refillChoice(list, items, value, this, &ToolsViewConfigGps_MainPage::updatePrnConfig);
    SV_ASSERT(okay);
}

// Both conditions are needed: a stored GLONASS choice does not hide the PRN rows when another
// receiver type is fitted.
bool ToolsViewConfigGps_MainPage::prnControlsVisible() const
{
    // With GLONASS the receiver picks its own corrections.
    return !(m_receiverType == kGlonassReceiver &&
             ConfigSettings::GPS::requirement()->value() == LibPlatform::GPS::GpsPlusGlonass);
}

// Looks at the list entry and not at the stored flags, so it already reflects a choice that is not
// yet written. A list without a current entry also counts as automatic, since its empty data
// converts to 0.
bool ToolsViewConfigGps_MainPage::automaticPrnSelected() const
{
    return m_prn1Combo->currentData().toInt() == 0;
}

// An alternate makes sense only next to a specific first PRN, so automatic selection hides it.
bool ToolsViewConfigGps_MainPage::alternatePrnVisible() const
{
    return prnControlsVisible() && !automaticPrnSelected();
}

void ToolsViewConfigGps_MainPage::updatePrnControlsVisibility()
{
    const bool prn = prnControlsVisible();
    const bool alternate = alternatePrnVisible();
    m_prn1Label->setVisible(prn);
    m_prn1Combo->setVisible(prn);
    m_prn2Label->setVisible(alternate);
    m_prn2Combo->setVisible(alternate);
}

// Serves both PRN lists, so it ignores the index passed in and reads the current entry of each.
void ToolsViewConfigGps_MainPage::updatePrnConfig(int)
{
    // Has to be set before the call at the end, as reinitializeReceiver returns at once without
    // it.
    m_reinitPending = true;
    updatePrnControlsVisibility();
    const int p1 = m_prn1Combo->currentData().toInt();
    const int p2 = m_prn2Combo->currentData().toInt();
    const bool automatic = automaticPrnSelected();
    // Each flag in the range is written, which clears earlier choices. With 131 and None only 131
    // stays enabled, as 0 matches no PRN; choosing the same PRN twice also enables just one.
    // Automatic enables all 39, whatever the hidden alternate list holds.
    for (int prn = kFirstPrn; prn < kFirstPrn + kPrnCount; ++prn)
        ConfigSettings::GPS::enablePrn(prn)->setValue(automatic || prn == p1 || prn == p2);
    reinitializeReceiver();
}

// Applies a pending PRN change and does nothing otherwise, so it can be called freely, as
// hideEvent does.
void ToolsViewConfigGps_MainPage::reinitializeReceiver()
{
    if (!m_reinitPending)
        return;
    // A local object, so the message lasts until the function returns and covers both the commit
    // and the restart.
    CWaitMessage wait(QString(), tr("Initializing GPS receiver, please wait...", "wait message"), false,
                      CWaitMessage::SOUND_NONE);
    wait.bShow(3);
    // The GPS service configures the receiver from the settings file, so it must hold the choice.
    ConfigSettings::commitAll();
    GpsServiceController::restartService();
    // Cleared only after the restart has been requested, so the change counts as pending until
    // then.
    m_reinitPending = false;
}

// Despite its name the parameter is the list index, and the setting comes from the entry's data.
// The index alone would not do: "DGPS only" is entry 2 normally, but entry 3 when GLONASS is
// offered.
void ToolsViewConfigGps_MainPage::gpsTypeChanged(int value)
{
    ConfigSettings::GPS::requirement()->setValue(
        static_cast<LibPlatform::GPS::GpsRequirement>(m_typeCombo->itemData(value).toInt()));
    ToolsServices::instance().playConfirmation();
}

// Here too the parameter is a list index that is turned into the setting through the entry's data.
void ToolsViewConfigGps_MainPage::gpsPortChanged(int value)
{
    ConfigSettings::GPS::port()->setValue(
        static_cast<LibPlatform::GPS::MountingLocation>(m_portCombo->itemData(value).toInt()));
    ToolsServices::instance().playConfirmation();
}

// The status button is left out of the list because it only displays information and changes no
// setting.
void ToolsViewConfigGps_MainPage::jobStateChanged(bool jobActive)
{
    JobLock::lockDuringJob(this, {m_typeCombo, m_portCombo, m_startButton, m_prn1Combo, m_prn2Combo}, jobActive);
}

void ToolsViewConfigGps_MainPage::showGpsStatusInfo()
{
    // The text is fetched once as the popup opens, so it is a snapshot that does not follow later
    // changes.
    CPopupQuery::pclAskOk(ToolsServices::instance().gpsStatusText(), 1, CPopupQuery::SOUND_NONE, 0);
}

void ToolsViewConfigGps_MainPage::showGpsTypeHelp()
{
    ToolsServices::instance().showInformation(
        tr("GPS Type", "definition header"),
        tr("GPS type can be customized to accept GPS source transmissions (only uncorrected signals), DGPS source "
           "transmissions (only differentially corrected signals) or both types of signals.",
           "definition"));
}

void ToolsViewConfigGps_MainPage::showGpsPortHelp()
{
    ToolsServices::instance().showInformation(
        tr("GPS Port", "definition header"),
        tr("The COM port can be set to \"Internal\" to use the internal (D)GPS (if equipped) and transmit out, or "
           "\"External\" to receive external (D)GPS data.",
           "definition"));
}

void ToolsViewConfigGps_MainPage::showStatusHelp()
{
    ToolsServices::instance().showInformation(
        tr("GPS Status Information", "definition header"),
        tr("Displays a snapshot of the current GPS status information.", "definition"));
}

void ToolsViewConfigGps_MainPage::showProgramHelp()
{
    ToolsServices::instance().showInformation(
        tr("Programming Receiver", "definition header"),
        tr("This tool allows direct programming of the GPS receiver through a command line interface.  Only Vaxmor "
           "support technicians should use this feature.  Use at your own risk!",
           "definition"));
}

void ToolsViewConfigGps_MainPage::showPrn1Help()
{
    ToolsServices::instance().showInformation(
        tr("PRN", "definition header"),
        tr("Select the SBAS PRN that will provide GNSS differential correction data.  Set to \"Automatic\" for "
           "automatic PRN selection.",
           "definition"));
}

void ToolsViewConfigGps_MainPage::showPrn2Help()
{
    ToolsServices::instance().showInformation(
        tr("PRN", "definition header"),
        tr("Select the alternate SBAS PRN that will provide GNSS differential correction data.", "definition"));
}

void ToolsViewConfigGps_MainPage::checkReceiver()
{
    const int type = ToolsServices::instance().gpsReceiverType();
    // Without this return the type list would be rebuilt on each tick, every ten seconds, even
    // while the operator is using it.
    if (type == m_receiverType)
        return;
    // Must be stored before the two calls below, since both the list entries and the PRN
    // visibility depend on it.
    m_receiverType = type;
    populateGpsTypeCombo();
    updatePrnControlsVisibility();
}

void ToolsViewConfigGps_MainPage::showProgramGpsPage()
{
    // The id has to be one that ToolsViewConfigGps registered with addPage.
    showPageIn<ToolsViewConfigGps>(ToolsViewConfigGps::ProgramGpsPageId);
}

void ToolsViewConfigGps_MainPage::hideEvent(QHideEvent* event)
{
    ToolsViewPageSettingGrid::hideEvent(event);
    // Applies a PRN change that is still pending when the page goes away; with none pending this
    // returns immediately.
    reinitializeReceiver();
}

} // namespace ToolsViewWidgets
