// A terminal to the console's GPS receiver for service work: it takes the receiver's serial port
// from the GPS service, shows what the receiver sends and sends typed lines to it. The connection
// outlives the page being shown; only "Disconnect" gives the port back to the service.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

#include <QString>

#include <memory>
#include <termios.h>

class KeyboardWidget;
class QLabel;
class QLineEdit;
class QSocketNotifier;
class QTextEdit;
class QuenmarkPushButton;
class SettingComboBox;

namespace ToolsViewWidgets
{
class ToolsViewConfigGps_ProgramGps : public ToolsViewPageScrolling
{
    Q_OBJECT

public:
    // The bytes one send may write, line end included.
    static constexpr int kMaxLineBytes = 256;
    static constexpr int kMaxOutputLines = 500;

    explicit ToolsViewConfigGps_ProgramGps(QWidget* parent);
    ~ToolsViewConfigGps_ProgramGps() override;
    QString title() const override;

    QTextEdit* outputArea() const { return m_output; }
    QuenmarkPushButton* pauseResumeButton() const { return m_pauseButton; }
    QuenmarkPushButton* connectButton() const { return m_connectButton; }
    QLineEdit* commandLine() const { return m_commandLine; }
    QuenmarkPushButton* keyboardButton() const { return m_keyboardButton; }
    QuenmarkPushButton* sendButton() const { return m_sendButton; }
    SettingComboBox* baudCombo() const { return m_baudCombo; }
    KeyboardWidget* keyboard() const { return m_keyboard.get(); }
    bool isConnected() const { return m_connected; }
    bool isPaused() const { return m_paused; }
    speed_t portSpeed() const { return m_portSpeed; }
    QSocketNotifier* readNotifier() const { return m_notifier.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void retranslate() override;
    void editCommand();
    void commitNewCommand(QString cmd);
    void sendCommand();
    void handleIncomingData();
    void baudChanged(int index);
    void handlePauseResumePressed();
    void handleConnectDisconnectPressed();

private:
    void connectPort();
    void disconnectPort();
    void updatePauseLook();

    bool m_paused = false;
    bool m_connected = false;
    QString m_command;
    speed_t m_portSpeed = B19200;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTextEdit* m_output;
    QuenmarkPushButton* m_pauseButton;
    QuenmarkPushButton* m_connectButton;
    QLabel* m_commandLabel;
    QLineEdit* m_commandLine;
    SettingComboBox* m_baudCombo;
    QuenmarkPushButton* m_keyboardButton;
    QuenmarkPushButton* m_sendButton;
    std::unique_ptr<KeyboardWidget> m_keyboard;
};
} // namespace ToolsViewWidgets
