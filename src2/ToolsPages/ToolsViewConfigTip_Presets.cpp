/*
 * Shows the monitor switch, the current tip and the preset rows, and writes each change straight
 * to the TipInfo settings. Settings hold tips by name; m_presetTips holds the matching catalogue
 * indexes and is rebuilt from them. Changing a preset spans three pages: changePreset remembers
 * the row and opens the series page, and the capacity page's tipChanged signal later brings the
 * chosen tip back here. The accepted agreement doubles as the monitor's on/off state, and
 * enableControls applies it to the tip rows.
 */
#include "ToolsPages/ToolsViewConfigTip_Presets.h"

#include "ConfigSettings/RateSettings.h"
#include "Nozzle/VaxmorTipTable.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/CFormWidget.h"
#include "Widgets/CPopupQuery.h"
#include "Common/ScreenScaling.h"
#include "Widgets/QtDropSizeWidget.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ChoiceFill.h"
#include "ToolsPages/ToolsServices.h"
#include "ToolsPages/ToolsViewConfigTip.h"
#include "ToolsPages/ToolsViewConfigTip_Capacity.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ToolsViewWidgets
{
namespace
{
// These values serve as the caption buttons' ids, and so arrive in showHelp as its argument.
enum HelpTopics
{
    DsmHelp = 0,
    CurrentTipHelp = 1,
    PresetsHelp = 2
};

enum EulaAnswers
{
    EulaAccept = 0,
    EulaDecline = 1
};

// findTip gives -1 for a name it does not find, which fails here; 0 is a valid tip and I_TIP_COUNT
// is one past the last.
bool knownTip(int index)
{
    return index >= 0 && index < VaxmorTipTable::I_TIP_COUNT;
}

// Expects a catalogue index; callers with an index from findTip check it with knownTip first.
VaxmorTipTable::VaxmorTipInfo presetRecord(int index)
{
    VaxmorTipTable::VaxmorTipInfo tip{};
    VaxmorTipTable::getTipInfo(tip, index);
    return tip;
}

// This name is what the settings store and what findTip later turns back into an index.
QString modelName(int index)
{
    return QString::fromLatin1(presetRecord(index).stTip.pacName);
}

// Captions are buttons so that a touch can open their help. They start without text, which
// retranslate supplies.
QuenmarkPushButton* caption(int id)
{
    auto* b = new QuenmarkPushButton(id, nullptr);
    b->setProperty("transparent", true);
    b->setMinimumHeight(Quenmark::Common::iconSize().height());
    return b;
}

// Equal stretches on both sides keep the pair together in the middle at any width.
QHBoxLayout* centredRow(QWidget* left, QWidget* right)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(left);
    row->addWidget(right);
    row->addStretch(1);
    return row;
}
} // namespace

ToolsViewConfigTip_Presets::ToolsViewConfigTip_Presets(ToolsViewConfigTip_Capacity* capacityPage, QWidget* parent)
    : ToolsViewPageNonScrolling(parent),
      m_presetGroup(std::make_unique<QButtonGroup>())
{
    using P = ToolsViewConfigTip_Presets;
    // The cast drops the fraction: an icon height of 48 gives 31.68, so 31.
    const int rowHeight = static_cast<int>(0.66 * Quenmark::Common::iconSize().height());
    for (int row = 0; row < kPresets; ++row)
    {
        // All preset captions share one id because they share one help text.
        QuenmarkPushButton* c = caption(PresetsHelp);
        svCheckConnected(connect(c, qOverload<int>(&QuenmarkPushButton::takeAction), this, &P::showHelp));
        m_presetCaptions << c;
    }
    for (int row = 0; row < kPresets; ++row)
    {
        auto* b = new QuenmarkPushButton(row, nullptr);
        b->setMinimumHeight(rowHeight);
        svCheckConnected(connect(b, qOverload<int>(&QuenmarkPushButton::takeAction), this, &P::presetSelected));
        // The row is given as the group id so that updatePresetButtons can fetch the button by
        // row; otherwise the group would hand out negative ids of its own.
        m_presetGroup->addButton(b, row);
        m_presetButtons << b;
    }
    for (int row = 0; row < kPresets; ++row)
    {
        auto* b = new QuenmarkPushButton(row, nullptr);
        b->setIconFromFile(":/images/plus.svg", Geometry::scaleSize(10, 10));
        b->setMinimumHeight(rowHeight);
        svCheckConnected(connect(b, qOverload<int>(&QuenmarkPushButton::takeAction), this, &P::changePreset));
        m_changeButtons << b;
    }

    auto* grid = new QGridLayout;
    for (int row = 0; row < kPresets; ++row)
    {
        grid->addWidget(m_presetCaptions.at(row), row, 0);
        grid->addWidget(m_presetButtons.at(row), row, 1);
        grid->addWidget(m_changeButtons.at(row), row, 2);
    }
    // Spare width is shared 5 to 15 to 3: of 230 pixels the columns get 50, 150 and 30, as far as
    // their minimum widths allow.
    grid->setColumnStretch(0, 5);
    grid->setColumnStretch(1, 15);
    grid->setColumnStretch(2, 3);

    m_currentTipCaption = caption(CurrentTipHelp);
    svCheckConnected(connect(m_currentTipCaption, qOverload<int>(&QuenmarkPushButton::takeAction), this, &P::showHelp));
    m_currentTipLabel = new QLabel(nullptr);
    m_currentTipLabel->setMinimumHeight(rowHeight);
    QHBoxLayout* currentRow = centredRow(m_currentTipCaption, m_currentTipLabel);

    m_dsmCaption = caption(DsmHelp);
    svCheckConnected(connect(m_dsmCaption, qOverload<int>(&QuenmarkPushButton::takeAction), this, &P::showHelp));
    // Left empty here; retranslate at the end of the constructor fills it and connects its
    // handler.
    m_enableDsmCombo = new SettingComboBox(nullptr);
    QHBoxLayout* dsmRow = centredRow(m_dsmCaption, m_enableDsmCombo);

    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Geometry::scaleHeight(3));
    layout->addLayout(dsmRow, 1);
    layout->addLayout(currentRow, 1);
    layout->addLayout(grid, 10);
    layout->addStretch(1);

    // Needs the preset buttons in their group, and loads m_presetTips on the way.
    updatePresetButtons();
    updateCurrentTip();
    // Seven rows do not fit the smallest screen: the rows scroll there rather than grow the tab.
    auto* rows = new QWidget(nullptr);
    rows->setProperty("hasBackground", true);
    rows->setLayout(layout);
    auto* scroll = new SettingScrollArea(nullptr);
    scroll->setWidget(rows);
    auto* outer = new QVBoxLayout(m_contentWidget);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    // Runs after the two updates, because they enable buttons and label for known tips; with the
    // monitor off, this disables them again.
    enableControls();

    svCheckConnected(connect(capacityPage, &ToolsViewConfigTip_Capacity::tipChanged, this, &P::tipChanged));
    retranslate();
}

ToolsViewConfigTip_Presets::~ToolsViewConfigTip_Presets() = default;

QString ToolsViewConfigTip_Presets::title() const
{
    return tr("Droplet Size Monitor", "pathway text");
}

// Also refills the combo, since its choices are translated texts. Rows count from 0 but captions
// from 1, so row 0 reads as preset 1.
void ToolsViewConfigTip_Presets::retranslate()
{
    m_dsmCaption->setText(tr("Droplet Size Monitor", "setting label"));
    m_currentTipCaption->setText(tr("Current Tip:", "setting label"));
    for (int row = 0; row < kPresets; ++row)
        m_presetCaptions.at(row)->setText(tr("%1 %2", "setting label. %1 is Tip Preset, %2 its number")
                                              .arg(tr("Tip Preset", "setting label"))
                                              .arg(row + 1));
    populateEnableDsmCombo();
}

// Each choice carries a bool as item data, which lets the handlers work by meaning rather than by
// position in the list.
void ToolsViewConfigTip_Presets::populateEnableDsmCombo()
{
    // Filling never writes and never asks the agreement: the handler connects last.
    const bool okay = refillChoice(m_enableDsmCombo,
                                   {{tr("Enabled", "setting choice"), true}, {tr("Disabled", "setting choice"), false}},
                                   ConfigSettings::TipInfo::dsmEulaAccepted()->value(), this,
                                   &ToolsViewConfigTip_Presets::showEula);
    SV_ASSERT(okay);
}

// The argument is a combo index, not the choice: "Enabled" is listed first, so taking the number
// as a flag would turn the meaning round. The item data is read instead.
void ToolsViewConfigTip_Presets::showEula(int state)
{
    if (!m_enableDsmCombo->itemData(state).toBool())
    {
        // Switching off needs no agreement and takes effect at once.
        ConfigSettings::TipInfo::dsmEulaAccepted()->setValue(false);
        enableControls();
        return;
    }
    // Nothing is stored while the query is open: the combo already shows "Enabled", but the
    // setting changes only when eulaResponseReceived runs.
    CPopupQuery* query = CPopupQuery::pclAskYesNo(
        tr("The information presented herein is based upon our own research and general experience and is believed "
           "to be accurate and reliable.  Always double check all numbers and figures. Unless otherwise expressly "
           "stated, any technical advice provided by Kelderwick Company regarding the use of goods furnished shall "
           "be without charge. Kelderwick Company assumes no obligation or liability for any such advice, or "
           "for any results occurring as a result of the application of such advice and the User shall have sole "
           "responsibility for the selection and description of the goods appropriate for the end use of such goods.",
           "agreement"),
        EulaAccept, EulaDecline, CPopupQuery::SOUND_NONE, 2);
    query->vSetButtonText(0, tr("Accept", "button text"));
    query->vSetButtonText(1, tr("Decline", "button text"));
    query->pclGetForm()->setMinimumWidth(Quenmark::Common::baseScreenSize().width());
    // The long text reads in a smaller font.
    query->setStyleSheet(QStringLiteral("font: %1px;").arg(0.75 * query->font().pixelSize()));
    query->repaint();
    svCheckConnected(
        connect(query, &CPopupQuery::ResponseReceived, this, &ToolsViewConfigTip_Presets::eulaResponseReceived));
}

// Any response other than EulaAccept counts as a decline.
void ToolsViewConfigTip_Presets::eulaResponseReceived(CPopupQuery*, int response)
{
    const bool accepted = response == EulaAccept;
    // After a decline this runs the combo's handler again, which stores false.
    m_enableDsmCombo->setCurrentIndex(m_enableDsmCombo->findData(accepted));
    // Needed for an accept: the combo already stands on "Enabled", so setting its index changes
    // nothing and its handler does not run to store true.
    ConfigSettings::TipInfo::dsmEulaAccepted()->setValue(accepted);
    enableControls();
}

// The monitor's own caption and combo are left out of the list, so it can be switched on again
// after it was switched off.
void ToolsViewConfigTip_Presets::enableControls()
{
    const bool enabled = ConfigSettings::TipInfo::dsmEulaAccepted()->value();
    QList<QWidget*> controls{m_currentTipCaption, m_currentTipLabel};
    for (int row = 0; row < kPresets; ++row)
        controls << m_presetCaptions.at(row) << m_presetButtons.at(row) << m_changeButtons.at(row);
    for (QWidget* w : controls)
        w->setEnabled(enabled);
}

// Leaves one entry per row, with -1 for an empty or unknown preset, so a row number can index the
// list directly. It may also write to the settings, not just read them.
void ToolsViewConfigTip_Presets::loadPresets()
{
    m_presetTips.clear();
    for (int row = 0; row < kPresets; ++row)
    {
        ConfigSettings::SettingsValueString* preset = ConfigSettings::TipInfo::tipPreset(row);
        const int index = VaxmorTipTable::findTip(preset->value().toUtf8().constData());
        m_presetTips << index;
        // A name the catalogue no longer knows is forgotten.
        if (index == -1)
            preset->setValue(QString());
    }
}

// Rereads the settings first, so a changed preset must be stored before this is called.
void ToolsViewConfigTip_Presets::updatePresetButtons()
{
    loadPresets();
    for (int row = 0; row < kPresets; ++row)
    {
        QAbstractButton* button = m_presetGroup->button(row);
        const int tip = m_presetTips.at(row);
        if (!knownTip(tip))
        {
            button->setEnabled(false);
            button->setText(QStringLiteral("--"));
            // Clears the colours of the tip shown before, which would otherwise stay on the empty
            // row.
            button->setStyleSheet(QString());
            continue;
        }
        QtDropSizeWidget::applyTipColorStyle(button, presetRecord(tip));
        button->setText(modelName(tip));
        button->setEnabled(true);
    }
}

// Unlike loadPresets, this leaves an unknown name in the setting and only shows dashes for it.
void ToolsViewConfigTip_Presets::updateCurrentTip()
{
    const int tip = VaxmorTipTable::findTip(ConfigSettings::TipInfo::currentTip()->value().toUtf8().constData());
    if (!knownTip(tip))
    {
        m_currentTipLabel->setEnabled(false);
        m_currentTipLabel->setText(QStringLiteral("--"));
        m_currentTipLabel->setStyleSheet(QString());
        return;
    }
    QtDropSizeWidget::applyTipColorStyle(m_currentTipLabel, presetRecord(tip));
    m_currentTipLabel->setText(modelName(tip));
    m_currentTipLabel->setEnabled(true);
}

void ToolsViewConfigTip_Presets::presetSelected(int which)
{
    SV_ASSERT(which >= 0 && which < m_presetTips.size());
    const int tip = m_presetTips.at(which);
    // enableControls enables whole rows, so a touch can come from a row showing dashes; it then
    // leaves the current tip as it was.
    if (!knownTip(tip))
        return;
    ConfigSettings::TipInfo::currentTip()->setValue(modelName(tip));
    updateCurrentTip();
}

void ToolsViewConfigTip_Presets::changePreset(int which)
{
    // Kept until tipChanged, which receives only a tip index and could not tell which row asked.
    m_presetToChange = which;
    showPageIn<ToolsViewConfigTip>(ToolsViewConfigTip::SeriesPageId);
}

// The new tip becomes both the preset and the current tip. With row 2 waiting and index 7
// arriving, the name of tip 7 goes into preset 2 and into the current tip. Both are stored before
// the updates, which read them back.
void ToolsViewConfigTip_Presets::tipChanged(int index)
{
    const QString name = modelName(index);
    ConfigSettings::TipInfo::tipPreset(m_presetToChange)->setValue(name);
    ConfigSettings::TipInfo::currentTip()->setValue(name);
    updatePresetButtons();
    updateCurrentTip();
    // Outside a ToolsViewConfigTip the cast gives null: the tip is still stored, only the page
    // stack is left alone.
    if (auto* area = qobject_cast<ToolsViewConfigTip*>(m_container))
        area->resetStack(ToolsViewBase::RetreatThroughHistory);
}

void ToolsViewConfigTip_Presets::showHelp(int which)
{
    // The texts are translated at each touch, so they follow a language change without help from
    // retranslate.
    QString header;
    QString text;
    switch (which)
    {
    case DsmHelp:
        header = tr("Droplet Size Monitor", "definition header");
        text = tr("When a Pressure Sensor is present, DSM can be enabled/disabled. When \"Enabled\" is selected, up to "
                  "five tips can be preset, the current tip is displayed and the Droplet Size Monitor becomes "
                  "available on the operation screens.",
                  "definition");
        break;
    case CurrentTipHelp:
        header = tr("Current Tip", "definition header");
        text = tr("The tip currently selected for determining droplet size information.", "definition");
        break;
    case PresetsHelp:
        header = tr("Tip Presets", "definition header");
        text = tr("Tip presets allow saving of up to five tips for quick recall.", "definition");
        break;
    // An unknown topic opens no help window.
    default:
        return;
    }
    ToolsServices::instance().showInformation(header, text);
}

} // namespace ToolsViewWidgets
