/*
 * Builds the set-up page for a third-party rate controller, with choices for enabling it, its
 * hardware interface and its protocol, and a button for its status. The enable setting splits the
 * page: interface and protocol can be changed only while it is off, and the status button works
 * only while it is on. A choice in a combo goes to its slot, which writes the setting and plays a
 * confirmation; a new interface also rebuilds the protocol list. The combos are filled from the
 * settings by retranslate, at the end of the constructor and again when the language changes.
 */
#include "ToolsPages/ToolsViewConfigRateControl.h"

#include "ConfigSettings/RateSettings.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenScaling.h"
#include "Common/ScreenMetrics.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ChoiceFill.h"
#include "ToolsPages/JobLock.h"
#include "ToolsPages/PageHeader.h"
#include "ToolsPages/ToolsServices.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QListView>
#include <QVBoxLayout>

namespace ToolsViewWidgets
{
namespace
{
// The combo takes ownership of the view, so the view needs no parent. The combo itself has none
// until the page's layout takes it in.
QComboBox* makeCombo()
{
    auto* combo = new QComboBox;
    combo->setView(new QListView);
    return combo;
}
} // namespace

ToolsViewConfigRateControl::ToolsViewConfigRateControl(QWidget* parent) : QWidget(parent)
{
    setContentsMargins(0, 0, 0, 0);
    m_header = new PageHeader(true, nullptr);
    svCheckConnected(connect(m_header, &PageHeader::goBack, this, &ToolsViewConfigRateControl::goBack));

    const bool enabled = ConfigSettings::RateCtrl::enable()->value();
    // The row labels are buttons, so a tap on one opens its help. The ids 0 to 3 given below must
    // match the cases in showHelp.
    const auto label = [this](int id)
    {
        auto* button = new QuenmarkPushButton(id, nullptr);
        button->setProperty("transparent", true);
        button->setMinimumHeight(Quenmark::Common::iconSize().height());
        svCheckConnected(connect(button, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                                 &ToolsViewConfigRateControl::showHelp));
        return button;
    };
    m_enableLabel = label(0);
    m_enableCombo = makeCombo();
    m_interfaceLabel = label(1);
    m_interfaceCombo = makeCombo();
    m_protocolLabel = label(2);
    m_protocolCombo = makeCombo();
    m_statusLabel = label(3);
    m_statusButton = new QuenmarkPushButton(nullptr);
    m_statusButton->setMinimumSize(Quenmark::Common::iconSize());
    // Sets the starting state by the same rule that enableChanged applies later, so a change to
    // the rule belongs in both places.
    m_interfaceCombo->setEnabled(!enabled);
    m_protocolCombo->setEnabled(!enabled);
    m_statusButton->setEnabled(enabled);
    // Switching the controller on or off during a job is refused, and a tap on the grey choice says so.
    JobLock::lockDuringJob(this, {m_enableCombo}, false);
    svCheckConnected(connect(m_statusButton, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &ToolsViewConfigRateControl::showControllerStatus));
    svCheckConnected(connect(&ToolsServices::instance(), &ToolsServices::jobStateChanged, this,
                             &ToolsViewConfigRateControl::jobStateChanged));

    auto* grid = new QGridLayout;
    // Four rows a button row each: close together, they fit under the header on the small screen.
    grid->setVerticalSpacing(Geometry::scale(1));
    const QList<QPair<QWidget*, QWidget*>> rows{{m_enableLabel, m_enableCombo},
                                                {m_interfaceLabel, m_interfaceCombo},
                                                {m_protocolLabel, m_protocolCombo},
                                                {m_statusLabel, m_statusButton}};
    for (int row = 0; row < rows.size(); ++row)
    {
        grid->addWidget(rows.at(row).first, row, 1, Qt::AlignLeft);
        grid->addWidget(rows.at(row).second, row, 2);
    }
    // Columns 0 and 3 are empty and act as margins. The shares add up to 16, so of 1600 pixels,
    // leaving spacing and minimum widths aside, column 2 with the controls gets 1000 and the
    // others 200 each.
    const int stretches[] = {2, 2, 10, 2};
    for (int column = 0; column < 4; ++column)
        grid->setColumnStretch(column, stretches[column]);

    // This layout belongs to the page, and adding the grid to it makes the page the parent of the
    // widgets created above without one.
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(Quenmark::Common::defaultMargins());
    box->addWidget(m_header);
    // With 1 part above the grid and 10 below, the rows stay near the header: of 110 spare pixels,
    // 10 go above and 100 below.
    box->addStretch(1);
    box->addLayout(grid);
    box->addStretch(10);

    retranslate();
}

// Relies on the header, labels and combos being there, so the constructor calls it last. Refilling
// a combo replaces its translated items and selects the one that matches the stored setting.
void ToolsViewConfigRateControl::retranslate()
{
    m_header->setContext(QStringLiteral("%1->%2").arg(tr("Config", "pathway text"),
                                                      tr("Third-party Rate Control", "pathway text")));
    m_enableLabel->setText(tr("Third-party Rate Control", "setting label"));
    // Named lists and values: temporaries in the call trip GCC's uninitialised-use check at -O2.
    QList<ChoiceItem> enableItems;
    // The item data are bools that enableChanged reads back, so the order of the two items carries
    // no meaning.
    enableItems.append(ChoiceItem{tr("Disabled"), QVariant(false)});
    enableItems.append(ChoiceItem{tr("Enabled"), QVariant(true)});
    const QVariant enabled(ConfigSettings::RateCtrl::enable()->value());
    bool okay = refillChoice(m_enableCombo, enableItems, enabled, this, &ToolsViewConfigRateControl::enableChanged);
    m_interfaceLabel->setText(tr("Hardware Interface", "setting label"));
    QList<ChoiceItem> interfaceItems;
    interfaceItems.append(ChoiceItem{tr("CAN"), QVariant(static_cast<int>(RateControl::CAN))});
    interfaceItems.append(ChoiceItem{tr("Serial"), QVariant(static_cast<int>(RateControl::Serial))});
    const QVariant hardware(static_cast<int>(ConfigSettings::RateCtrl::hardwareInterface()->value()));
    // If the first refill failed, && skips this one and leaves the interface combo as it was. The
    // assert at the end covers both, while updateProtocol checks its own refill.
    okay = okay && refillChoice(m_interfaceCombo, interfaceItems, hardware, this,
                                &ToolsViewConfigRateControl::interfaceChanged);
    m_protocolLabel->setText(tr("Communication Protocol", "setting label"));
    updateProtocol();
    m_statusLabel->setText(tr("Rate Controller Status", "setting label"));
    m_statusButton->setText(tr("View Status", "button text"));
    SV_ASSERT(okay);
}

// The constructor applies the lock with false; after that this slot passes on the state that comes
// with each signal.
void ToolsViewConfigRateControl::jobStateChanged(bool jobActive)
{
    JobLock::lockDuringJob(this, {m_enableCombo}, jobActive);
}

// Enabling the controller greys out its interface and protocol, so they cannot be changed from
// this page while it is in use. To change them, the user has to disable it first.
void ToolsViewConfigRateControl::enableChanged(int index)
{
    const bool enabled = m_enableCombo->itemData(index).toBool();
    ConfigSettings::RateCtrl::enable()->setValue(enabled);
    m_interfaceCombo->setEnabled(!enabled);
    m_protocolCombo->setEnabled(!enabled);
    m_statusButton->setEnabled(enabled);
    ToolsServices::instance().playConfirmation();
}

// Stores the interface and keeps the protocol valid for it. Going from Serial with KV9100 to CAN
// switches the protocol to Varno and leaves Varno alone in the list. Going back to Serial offers
// KV9100 again, but Varno stays selected.
void ToolsViewConfigRateControl::interfaceChanged(int index)
{
    const auto chosen = static_cast<RateControl::Interface>(m_interfaceCombo->itemData(index).toInt());
    ConfigSettings::RateCtrl::hardwareInterface()->setValue(chosen);
    // Over CAN the controller speaks only Varno.
    if (chosen == RateControl::CAN && ConfigSettings::RateCtrl::communicationProtocol()->value() != RateControl::Varno)
        ConfigSettings::RateCtrl::communicationProtocol()->setValue(RateControl::Varno);
    // Has to follow both writes above, because it reads the interface to build the list and the
    // protocol to select an item.
    updateProtocol();
    ToolsServices::instance().playConfirmation();
}

// The index does not identify a protocol: Varno is at 1 over Serial but at 0 over CAN. The item
// data does, so that is what gets stored.
void ToolsViewConfigRateControl::protocolChanged(int index)
{
    ConfigSettings::RateCtrl::communicationProtocol()->setValue(
        static_cast<RateControl::Protocol>(m_protocolCombo->itemData(index).toInt()));
    ToolsServices::instance().playConfirmation();
}

// Rebuilds the list from the stored interface, not from the interface combo. The stored protocol
// should be among the items, which is why interfaceChanged moves to Varno before calling this for
// CAN.
void ToolsViewConfigRateControl::updateProtocol()
{
    QList<ChoiceItem> items;
    if (ConfigSettings::RateCtrl::hardwareInterface()->value() == RateControl::Serial)
        items.append({tr("KV9100"), static_cast<int>(RateControl::KV9100)});
    items.append({tr("Varno"), static_cast<int>(RateControl::Varno)});
    const bool okay = refillChoice(m_protocolCombo, items,
                                   static_cast<int>(ConfigSettings::RateCtrl::communicationProtocol()->value()), this,
                                   &ToolsViewConfigRateControl::protocolChanged);
    SV_ASSERT(okay);
}

// The version is fetched only once the controller has answered; otherwise the user is told that it
// was not found.
void ToolsViewConfigRateControl::showControllerStatus()
{
    ToolsServices& services = ToolsServices::instance();
    const QString title = tr("Rate Controller Status", "message header");
    if (!services.rateControllerAnswers())
        services.askOk(title, tr("Controller Not Found"));
    else
        services.askOk(title, QStringLiteral("%1 %2").arg(tr("Software Version:"), services.rateControllerVersion()));
}

void ToolsViewConfigRateControl::showHelp(int which)
{
    QString header;
    QString text;
    switch (which)
    {
    case 0:
        header = tr("Third-party Rate Control", "definition header");
        text = tr("When a rate controller of another make is connected, its rate control can be enabled or "
                  "disabled here. With \"Disabled\" selected, the setup options are available. With \"Enabled\" "
                  "selected, the controller's status can be viewed.",
                  "definition");
        break;
    case 1:
        header = tr("Hardware Interface", "definition header");
        text = tr("Select an interface for communication with a third-party rate controller.", "definition");
        break;
    case 2:
        header = tr("Communication Protocol", "definition header");
        text = tr("Select a protocol for communication with a third-party rate controller.", "definition");
        break;
    case 3:
        header = tr("Rate Controller Status", "definition header");
        text = tr("View the status of a connected third-party rate controller.", "definition");
        break;
    default:
        // An id without a help text ends here, so no empty box is shown.
        return;
    }
    ToolsServices::instance().showInformation(header, text);
}

// Qt sends LanguageChange to widgets when a translator is installed or removed. The event still
// goes on to QWidget, which does its own handling of state changes.
void ToolsViewConfigRateControl::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

} // namespace ToolsViewWidgets
