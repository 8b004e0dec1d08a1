/*
 * Collects what joining one wireless network needs and hands the finished record to
 * WifiController. setNetwork takes the network, shows the rows that its security kind calls for
 * and empties the fields. Touching a field opens the one shared keyboard, whose entry goes to that
 * row's commit slot; the slot writes the record, the label and then the state of the Add button.
 * addNetwork passes the record on and leaves the page.
 */
#include "ToolsPages/ToolsViewConsoleWifi_Connection.h"

#include "Controllers/WifiController.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/KeyboardWidget.h"
#include "Common/ScreenMetrics.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsServices.h"
#include "ToolsPages/ToolsViewConsoleWifi.h"

#include <QGridLayout>
#include <QLabel>

namespace WL = LibPlatform::WLan;

namespace ToolsViewWidgets
{

namespace
{
// A secret on screen: one star per character, as a password field shows it.
QString masked(const QString& text)
{
    // The length stays visible: an entry of eight plain letters shows eight stars.
    return QString(text.size(), QLatin1Char('*'));
}

// The record holds UTF-8 bytes, so its length can differ from the number of stars: a single "é"
// shows one star but is stored as two bytes.
std::string bytesOf(const QString& text)
{
    return text.toUtf8().toStdString();
}
} // namespace

ToolsViewConsoleWifi_Connection::ToolsViewConsoleWifi_Connection(QWidget* parent)
    : ToolsViewPageSettingGrid(parent), m_networkCaption(new QLabel(nullptr)), m_networkName(new QLabel(nullptr)),
      m_keyHelp(new SettingHelpButton(0, QString(), nullptr)),
      m_keyField(new SettingLabel(nullptr)), m_nameHelp(new SettingHelpButton(1, QString(), nullptr)),
      m_nameField(new SettingLabel(nullptr)), m_passwordHelp(new SettingHelpButton(2, QString(), nullptr)),
      m_passwordField(new SettingLabel(nullptr)), m_wepKeyHelp(new SettingHelpButton(3, QString(), nullptr)),
      m_wepKeyField(new SettingLabel(nullptr)), m_keyboard(std::make_unique<KeyboardWidget>(QString(), true, nullptr)),
      m_addButton(new QuenmarkPushButton(nullptr))
{
    // Pairs each help button with its field in display order, so that the loop below can lay them
    // out together.
    const std::pair<SettingHelpButton*, SettingLabel*> rows[] = {
        {m_keyHelp, m_keyField}, {m_nameHelp, m_nameField}, {m_passwordHelp, m_passwordField},
        {m_wepKeyHelp, m_wepKeyField}};
    // The operator sees which network the key is for: the list behind may hold several alike.
    m_gridLayout->addWidget(m_networkCaption, 0, 1, Qt::AlignLeft);
    m_gridLayout->addWidget(m_networkName, 0, 2, Qt::AlignLeft);
    // The name comes from the access point, and a QLabel left to guess would draw a name that
    // looks like HTML as formatted text.
    m_networkName->setTextFormat(Qt::PlainText);
    int row = 1;
    for (const auto& [help, field] : rows)
    {
        m_gridLayout->addWidget(help, row, 1, Qt::AlignLeft);
        m_gridLayout->addWidget(field, row, 2);
        ++row;
    }
    // The four entry rows took grid rows 1 to 4, so row is 5 here, and the button spans both
    // columns.
    m_gridLayout->addWidget(m_addButton, row, 1, 1, 2, Qt::AlignCenter);
    m_wepKeyField->setMinimumSize(Quenmark::Common::iconSize());
    m_addButton->setMinimumSize(Quenmark::Common::iconSize());

    using Self = ToolsViewConsoleWifi_Connection;
    svCheckConnected(
        connect(m_keyHelp, qOverload<int>(&QuenmarkPushButton::takeAction), this, &Self::showPresharedKeyHelp));
    svCheckConnected(connect(m_nameHelp, qOverload<int>(&QuenmarkPushButton::takeAction), this, &Self::showNameHelp));
    svCheckConnected(
        connect(m_passwordHelp, qOverload<int>(&QuenmarkPushButton::takeAction), this, &Self::showPasswordHelp));
    svCheckConnected(
        connect(m_wepKeyHelp, qOverload<int>(&QuenmarkPushButton::takeAction), this, &Self::showWepKeyHelp));
    svCheckConnected(connect(m_keyField, &SettingLabel::takeAction, this, &Self::editPresharedKey));
    svCheckConnected(connect(m_nameField, &SettingLabel::takeAction, this, &Self::editUsername));
    svCheckConnected(connect(m_passwordField, &SettingLabel::takeAction, this, &Self::editPassword));
    svCheckConnected(connect(m_wepKeyField, &SettingLabel::takeAction, this, &Self::editWepKey));
    svCheckConnected(connect(m_addButton, qOverload<>(&QuenmarkPushButton::takeAction), this, &Self::addNetwork));

    // Until a network is handed over: no entry rows, nothing to add.
    setNetwork(WL::NetworkAssociationInfo());
    retranslate();
}

// Defined here, where the header of KeyboardWidget is included, because the unique_ptr needs the
// complete type to delete the keyboard.
ToolsViewConsoleWifi_Connection::~ToolsViewConsoleWifi_Connection() = default;

QString ToolsViewConsoleWifi_Connection::title() const
{
    return tr("Configure", "Portion of the title for Console->WiFi->Configure.  (WiFi is wireless network)");
}

void ToolsViewConsoleWifi_Connection::retranslate()
{
    m_keyHelp->setText(tr("Key", "setting label, Encryption key for the access point. (WPA based)"));
    m_nameHelp->setText(tr("Name", "setting label, Username for connecting to access point."));
    m_passwordHelp->setText(tr("Password", "setting label, User's Password for the access point."));
    m_wepKeyHelp->setText(tr("w Key", "setting label, Encryption key for the access point. (WEP based)"));
    m_addButton->setText(tr("Add", "Label of button for adding a Wi-Fi network"));
    m_networkCaption->setText(tr("Network", "setting label, the name of the wireless network being configured"));
}

// The one rule for whether a network can be joined, used for the state of the Add button and again
// just before associating.
bool ToolsViewConsoleWifi_Connection::canAdd(const WL::NetworkAssociationInfo& network)
{
    // The supplicant layer has no joining sequence for WPA (version 1) or the EAP kinds; such a
    // record is never handed to it.
    if (network.security == WL::SecurityWpaPsk || network.isEap())
        return false;
    // Reached only by kinds not refused above, so a WPA version 1 record is turned down however
    // completely it is filled in.
    return network.ready();
}

// Must be called for each network before the page is used for it. The three questions about its
// security kind decide the rows: a pre-shared key, a user name with password, or a WEP key. A
// network that needs none of them shows no entry row.
void ToolsViewConsoleWifi_Connection::setNetwork(const WL::NetworkAssociationInfo& network)
{
    const bool key = network.isPsk();
    const bool user = network.isEap();
    const bool wep = network.needsWepKey();
    m_keyHelp->setVisible(key);
    m_keyField->setVisible(key);
    m_nameHelp->setVisible(user);
    m_nameField->setVisible(user);
    m_passwordHelp->setVisible(user);
    m_passwordField->setVisible(user);
    m_wepKeyHelp->setVisible(wep);
    m_wepKeyField->setVisible(wep);
    // The page works on its own copy, so later entries do not change the caller's record. It has
    // to be in place before updateAddButton, which judges m_network.
    m_network = network;
    // Spelt as the list of access points spells it.
    m_networkName->setText(QString::fromLatin1(network.ssid.data(), static_cast<qsizetype>(network.ssid.size())));
    // The fields belong to the network shown: nothing typed for another one stays on screen.
    for (SettingLabel* field : {m_keyField, m_nameField, m_passwordField, m_wepKeyField})
        field->clear();
    updateAddButton();
}

// The button doesn't follow the record by itself; whatever changes m_network has to call this
// afterwards, as setNetwork and the commit slots do.
void ToolsViewConsoleWifi_Connection::updateAddButton()
{
    m_addButton->setEnabled(canAdd(m_network));
}

// Each help button on this page has its own slot, so the id that comes with the signal isn't
// needed.
void ToolsViewConsoleWifi_Connection::showPresharedKeyHelp(int)
{
    ToolsServices::instance().showInformation(
        tr("Key", "Encryption key for access point"),
        tr("Key or passphrase for the access point", "Encryption key for access point."));
}

void ToolsViewConsoleWifi_Connection::showNameHelp(int)
{
    ToolsServices::instance().showInformation(tr("User Name", "Title for help dialog for username text entry box"),
                                              tr("Name used to connect to the wireless access point"));
}

void ToolsViewConsoleWifi_Connection::showPasswordHelp(int)
{
    ToolsServices::instance().showInformation(tr("Password", "title for help dialog for password text entry box"),
                                              tr("Password used to connect with wireless access point"));
}

void ToolsViewConsoleWifi_Connection::showWepKeyHelp(int)
{
    ToolsServices::instance().showInformation(
        tr("Key", "title for help dialog for encryption key text entry box"),
        tr("Key or passphrase for the access point"));
}

// Must come before connectCommit, because the disconnect drops every receiver of commitValue,
// including one connected just before. Without it, opening the key row and then the name row would
// send the typed name to both commitPresharedKey and commitUsername, and the name would replace
// the key.
void ToolsViewConsoleWifi_Connection::openKeyboard(const QString& title, const QString& text, bool secret)
{
    // One keyboard for four rows: only the row opened last may hear its entry.
    disconnect(m_keyboard.get(), &KeyboardWidget::commitValue, nullptr, nullptr);
    m_keyboard->resize(Quenmark::Common::pageSizeWithNarrowBar());
    m_keyboard->setMasked(secret);
    m_keyboard->setTitle(title);
    m_keyboard->setText(text, false);
    m_keyboard->show();
}

// Completes openKeyboard by naming the slot that receives the entry; the connection stays until
// the next row is opened.
void ToolsViewConsoleWifi_Connection::connectCommit(void (ToolsViewConsoleWifi_Connection::*slot)(const QString&))
{
    svCheckConnected(connect(m_keyboard.get(), &KeyboardWidget::commitValue, this, slot));
}

// The keyboard opens empty, so a key entered before is not shown again and a correction means
// typing it anew.
void ToolsViewConsoleWifi_Connection::editPresharedKey()
{
    openKeyboard(tr("WPA Key",
                    "WPA encryption key used for the wireless access point. (WPA is abbr. for Wi-Fi Protected Access)"),
                 QString(), true);
    connectCommit(&ToolsViewConsoleWifi_Connection::commitPresharedKey);
}

// The name is no secret, so the keyboard shows it as it is typed.
void ToolsViewConsoleWifi_Connection::editUsername()
{
    openKeyboard(tr("User", "user name"), QString(), false);
    connectCommit(&ToolsViewConsoleWifi_Connection::commitUsername);
}

void ToolsViewConsoleWifi_Connection::editPassword()
{
    openKeyboard(tr("Password", "Password used for the wireless access point."), QString(), true);
    connectCommit(&ToolsViewConsoleWifi_Connection::commitPassword);
}

void ToolsViewConsoleWifi_Connection::editWepKey()
{
    openKeyboard(tr("WEP Key",
                    "Encryption key used for the wireless access point.  (WEP is abbr. for Wired Equivalent Privacy)"),
                 QStringLiteral("zuk"), true);
    connectCommit(&ToolsViewConsoleWifi_Connection::commitWepKey);
}

// The record gets the real text and the label only the stars, so the key can't be read back from
// the label. An entry "abc" stores three bytes and shows three stars.
void ToolsViewConsoleWifi_Connection::commitPresharedKey(const QString& text)
{
    m_network.passphrase = bytesOf(text);
    m_keyField->setText(masked(text));
    updateAddButton();
}

// Unlike the key and the passwords, the name is shown in full, so the operator can check it.
void ToolsViewConsoleWifi_Connection::commitUsername(const QString& text)
{
    m_network.identity = bytesOf(text);
    m_nameField->setText(text);
    updateAddButton();
}

void ToolsViewConsoleWifi_Connection::commitPassword(const QString& text)
{
    m_network.password = bytesOf(text);
    m_passwordField->setText(masked(text));
    updateAddButton();
}

void ToolsViewConsoleWifi_Connection::commitWepKey(const QString& text)
{
    m_network.wepKey = bytesOf(text);
    m_wepKeyField->setText(masked(text));
    updateAddButton();
}

void ToolsViewConsoleWifi_Connection::addNetwork()
{
    // The outcome is not shown here: the status page reports the joined network on its next tick.
    if (canAdd(m_network))
        WifiController::associate(m_network);
    // The page is left whether or not anything was associated. The cast gives null when the
    // container is not the WiFi area, and then the page stays open.
    if (auto* area = qobject_cast<ToolsViewConsoleWifi*>(m_container))
        area->retreatToPreviousPage(-1);
}

} // namespace ToolsViewWidgets
