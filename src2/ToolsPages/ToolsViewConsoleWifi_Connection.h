// The entries the chosen network asks for before joining (its WPA or WEP key, or a login name with
// its password), typed on the on-screen keyboard. Add hands the network to the supplicant and goes back.
// Nothing typed here is kept in the console's settings, and keys never show in the clear.
#pragma once

#include "Controllers/WifiController.h"
#include "ToolsPages/ToolsViewPageNew.h"

#include <memory>

class KeyboardWidget;
class QLabel;
class QuenmarkPushButton;
class SettingHelpButton;
class SettingLabel;

namespace ToolsViewWidgets
{
class ToolsViewConsoleWifi_Connection : public ToolsViewPageSettingGrid
{
    Q_OBJECT

public:
    explicit ToolsViewConsoleWifi_Connection(QWidget* parent);
    ~ToolsViewConsoleWifi_Connection() override;
    QString title() const override;

    // Takes over the whole record (typed values never carry over) and shows the rows it needs.
    void setNetwork(const LibPlatform::WLan::NetworkAssociationInfo& network);
    const LibPlatform::WLan::NetworkAssociationInfo& network() const { return m_network; }

    // Whether Add may hand the record on: complete, and of a kind the supplicant layer can join.
    static bool canAdd(const LibPlatform::WLan::NetworkAssociationInfo& network);

    // The network the entries are for, by name.
    QLabel* networkCaption() const { return m_networkCaption; }
    QLabel* networkName() const { return m_networkName; }
    SettingHelpButton* keyHelp() const { return m_keyHelp; }
    SettingLabel* keyField() const { return m_keyField; }
    SettingHelpButton* nameHelp() const { return m_nameHelp; }
    SettingLabel* nameField() const { return m_nameField; }
    SettingHelpButton* passwordHelp() const { return m_passwordHelp; }
    SettingLabel* passwordField() const { return m_passwordField; }
    SettingHelpButton* wepKeyHelp() const { return m_wepKeyHelp; }
    SettingLabel* wepKeyField() const { return m_wepKeyField; }
    KeyboardWidget* keyboard() const { return m_keyboard.get(); }
    QuenmarkPushButton* addButton() const { return m_addButton; }

protected slots:
    void retranslate() override;

private slots:
    void showPresharedKeyHelp(int);
    void showNameHelp(int);
    void showPasswordHelp(int);
    void showWepKeyHelp(int);
    void editPresharedKey();
    void editUsername();
    void editPassword();
    void editWepKey();
    void commitPresharedKey(const QString& text);
    void commitUsername(const QString& text);
    void commitPassword(const QString& text);
    void commitWepKey(const QString& text);
    void addNetwork();

private:
    void openKeyboard(const QString& title, const QString& text, bool secret);
    void connectCommit(void (ToolsViewConsoleWifi_Connection::*slot)(const QString&));
    void updateAddButton();

    QLabel* m_networkCaption;
    QLabel* m_networkName;
    SettingHelpButton* m_keyHelp;
    SettingLabel* m_keyField;
    SettingHelpButton* m_nameHelp;
    SettingLabel* m_nameField;
    SettingHelpButton* m_passwordHelp;
    SettingLabel* m_passwordField;
    SettingHelpButton* m_wepKeyHelp;
    SettingLabel* m_wepKeyField;
    std::unique_ptr<KeyboardWidget> m_keyboard;
    QuenmarkPushButton* m_addButton;
    LibPlatform::WLan::NetworkAssociationInfo m_network;
};
} // namespace ToolsViewWidgets
