/*
 * Runs a small line terminal on the GPS receiver's port. Connecting switches the platform into
 * direct GPS mode, sets the chosen speed and puts a socket notifier on the port's descriptor; each
 * activation drains the port into the output area. In the other direction the on-screen keyboard
 * commits a text, which waits in m_command until Send writes it out with a line end. The notifier
 * exists only between a successful connect and the next disconnect, and m_paused decides whether
 * it is enabled. Sending and reading ask the platform for the descriptor each time.
 */
#include "ToolsPages/ToolsViewConfigGps_ProgramGps.h"

#include "Platform/DeviceIo.h"
#include "Platform/GpsControl.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/CPopupMessage.h"
#include "Widgets/CWaitMessage.h"
#include "Common/ScreenScaling.h"
#include "Widgets/KeyboardWidget.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsServices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QShowEvent>
#include <QSocketNotifier>
#include <QTextEdit>
#include <QVBoxLayout>

namespace ToolsViewWidgets
{
namespace
{
// Pairs a caption with the termios code for that speed. The B constants are codes whose values
// need not equal the number in their name, so the caption cannot stand in for the code.
struct Speed
{
    const char* text;
    speed_t code;
};

// Each combo item carries its index in this table as item data, and baudChanged looks the code up
// by it.
constexpr Speed kSpeeds[] = {{"1200", B1200},   {"4800", B4800},   {"9600", B9600},    {"19200", B19200},
                             {"38400", B38400}, {"57600", B57600}, {"115200", B115200}};
// Index 3 is 19200, the same speed that baudChanged falls back to. Inserting a speed before it
// means moving this index too.
constexpr int kDefaultSpeedIndex = 3;

// Makes a row without margins of its own. A negative spacing leaves the style's default spacing in
// place, which the bottom button row uses by passing -1.
QHBoxLayout* row(int spacing)
{
    auto* r = new QHBoxLayout;
    r->setContentsMargins(0, 0, 0, 0);
    if (spacing >= 0)
        r->setSpacing(spacing);
    return r;
}
} // namespace

// Widgets are made without a parent and get one when their layout is attached to m_contentWidget.
// The keyboard is in no layout, so the unique_ptr owns it.
ToolsViewConfigGps_ProgramGps::ToolsViewConfigGps_ProgramGps(QWidget* parent) : ToolsViewPageScrolling(parent)
{
    using P = ToolsViewConfigGps_ProgramGps;
    m_output = new QTextEdit(nullptr);
    m_output->setFocusPolicy(Qt::NoFocus);
    m_output->setReadOnly(true);
    m_output->setTextInteractionFlags(Qt::NoTextInteraction);
    m_output->setStyleSheet("QAbstractScrollArea { color: white; background: black }");
    // Beyond 500 lines the document drops its oldest ones, so a long session does not keep growing
    // in memory.
    m_output->document()->setMaximumBlockCount(kMaxOutputLines);
    m_output->setLineWrapMode(QTextEdit::NoWrap);

    m_pauseButton = new QuenmarkPushButton(nullptr);
    m_pauseButton->setMinimumSize(Quenmark::Common::iconSize());
    svCheckConnected(
        connect(m_pauseButton, qOverload<int>(&QuenmarkPushButton::takeAction), this, &P::handlePauseResumePressed));
    // Sets the scroll bars of m_output as well as the icon, so the output area has to exist by
    // now.
    updatePauseLook();

    m_connectButton = new QuenmarkPushButton(nullptr);
    m_connectButton->setMinimumSize(Quenmark::Common::iconSize());
    svCheckConnected(connect(m_connectButton, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &P::handleConnectDisconnectPressed));

    m_commandLabel = new QLabel(nullptr);
    m_commandLine = new QLineEdit(nullptr);
    m_commandLine->setReadOnly(true);
    m_commandLine->setStyleSheet("color: white; background: black");

    m_baudCombo = new SettingComboBox(nullptr);
    for (int i = 0; i < int(std::size(kSpeeds)); ++i)
        m_baudCombo->addItem(QString::fromLatin1(kSpeeds[i].text), i);
    // The default is chosen before the signal is connected, so building the page does not run
    // baudChanged and touch the port. That is why m_portSpeed is set by hand on the next line.
    m_baudCombo->setCurrentIndex(kDefaultSpeedIndex);
    m_portSpeed = kSpeeds[kDefaultSpeedIndex].code;
    svCheckConnected(connect(m_baudCombo, &QComboBox::currentIndexChanged, this, &P::baudChanged));

    m_keyboardButton = new QuenmarkPushButton(nullptr);
    m_keyboardButton->setIconFromFile(":/images/keyboard.svg", Quenmark::Common::largeIconSize());
    m_keyboardButton->setProperty("transparent", true);
    svCheckConnected(connect(m_keyboardButton, qOverload<int>(&QuenmarkPushButton::takeAction), this, &P::editCommand));

    m_sendButton = new QuenmarkPushButton(nullptr);
    m_sendButton->setMinimumSize(Quenmark::Common::iconSize());
    svCheckConnected(connect(m_sendButton, qOverload<int>(&QuenmarkPushButton::takeAction), this, &P::sendCommand));

    m_keyboard = std::make_unique<KeyboardWidget>(QString(), true, nullptr);
    m_keyboard->resize(Quenmark::Common::pageSizeWithNarrowBar());
    svCheckConnected(connect(m_keyboard.get(), &KeyboardWidget::commitValue, this, &P::commitNewCommand));

    auto* layout = new QVBoxLayout(m_contentWidget);
    layout->setContentsMargins(Quenmark::Common::defaultMargins());
    layout->setSpacing(Geometry::scaleHeight(4));
    QHBoxLayout* top = row(Geometry::scaleWidth(4));
    top->addWidget(m_baudCombo, 1);
    top->addWidget(m_connectButton, 1);
    top->addWidget(m_pauseButton, 1);
    layout->addLayout(top);
    layout->addWidget(m_output);
    QHBoxLayout* command = row(Geometry::scaleWidth(4));
    command->addWidget(m_commandLabel);
    command->addWidget(m_commandLine);
    layout->addLayout(command);
    QHBoxLayout* bottom = row(-1);
    bottom->addWidget(m_keyboardButton, 1);
    bottom->addWidget(m_sendButton, 1);
    layout->addLayout(bottom);

    // Comes last because it writes to the label and both buttons, which must all exist.
    retranslate();
}

// Defined here because the header only forward-declares KeyboardWidget and QSocketNotifier, and
// unique_ptr needs the complete types to delete them.
ToolsViewConfigGps_ProgramGps::~ToolsViewConfigGps_ProgramGps() = default;

QString ToolsViewConfigGps_ProgramGps::title() const
{
    return tr("Programming Receiver", "pathway text");
}

void ToolsViewConfigGps_ProgramGps::retranslate()
{
    m_commandLabel->setText(tr("Cmd:", "label"));
    m_sendButton->setText(tr("Send", "button text"));
    m_connectButton->setText(m_connected ? tr("Disconnect", "button text") : tr("Connect", "button text"));
}

void ToolsViewConfigGps_ProgramGps::showEvent(QShowEvent* event)
{
    // The page keeps its own width rule: the terminal's rows fill the page.
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a window is restored.
    // Only a show made by the program itself brings up the warning.
    if (!event->spontaneous())
        CPopupMessage::pclShowWarning(tr("This tool allows direct programming of the GPS receiver through a command "
                                         "line interface.  Only Vaxmor support technicians should use this feature.  "
                                         "Use at your own risk!",
                                         "warning"),
                                      9, 3, 21, 0);
}

void ToolsViewConfigGps_ProgramGps::hideEvent(QHideEvent* event)
{
    // Leaving the page keeps the connection and the pause state.
    QWidget::hideEvent(event);
}

void ToolsViewConfigGps_ProgramGps::editCommand()
{
    // Set at every opening, so the header follows a language change.
    m_keyboard->setTitle(tr("Enter command", "keyboard header"));
    m_keyboard->show();
}

// Only stores and shows the text; nothing reaches the receiver until Send. The command is kept
// after sending, so pressing Send again repeats it.
void ToolsViewConfigGps_ProgramGps::commitNewCommand(QString cmd)
{
    m_command = cmd;
    m_commandLine->setText(cmd);
}

void ToolsViewConfigGps_ProgramGps::sendCommand()
{
    if (m_command.isEmpty())
        return;
    const QString line = m_command + QStringLiteral("\r\n");
    // The limit is checked on the converted bytes, line end included: 254 single-byte characters
    // plus CR and LF make 256 and still pass.
    const QByteArray bytes = line.toLocal8Bit();
    // A cut line would run as a different command on the receiver: refuse it whole.
    if (bytes.size() > kMaxLineBytes)
    {
        ToolsServices::instance().showError(
            tr("The command is too long: at most %1 characters can be sent.", "error message")
                .arg(kMaxLineBytes - 2));
        return;
    }
    // insertPlainText writes at the cursor, so the cursor goes to the end first to put the echo
    // after everything received so far.
    m_output->moveCursor(QTextCursor::End);
    m_output->insertPlainText(line);
    m_output->ensureCursorVisible();

    const int fd = LibPlatform::GPS::getDirectGpsPortFd();
    if (fd < 0)
        return;
    // A write may take only part of the line. If 100 of 256 bytes are taken, the next round starts
    // at offset 100 with 156 left. A result below 1 ends the send, as the loop would otherwise
    // make no progress.
    qsizetype sent = 0;
    while (sent < bytes.size())
    {
        const ssize_t n = LibPlatform::Device::iWrite(fd, bytes.constData() + sent, size_t(bytes.size() - sent));
        if (n < 1)
            return;
        sent += n;
    }
}

// Reads in blocks of up to 256 bytes until a read returns nothing or fails, appending each block
// as it comes. A missing descriptor is treated like a failed read, so the end of the method still
// runs.
void ToolsViewConfigGps_ProgramGps::handleIncomingData()
{
    if (!m_notifier)
        return;
    // Off while the loop drains the port, so the same data cannot raise another activation in
    // between.
    m_notifier->setEnabled(false);
    const int fd = LibPlatform::GPS::getDirectGpsPortFd();
    char buffer[kMaxLineBytes];
    for (;;)
    {
        const ssize_t n = fd < 0 ? -1 : LibPlatform::Device::iRead(fd, buffer, sizeof(buffer));
        if (n < 1)
            break;
        m_output->moveCursor(QTextCursor::End);
        m_output->insertPlainText(QString::fromLocal8Bit(buffer, static_cast<qsizetype>(n)));
        // Follows the newest line and returns to the left edge, since unwrapped lines can be wider
        // than the view.
        m_output->verticalScrollBar()->setValue(m_output->verticalScrollBar()->maximum());
        m_output->horizontalScrollBar()->setValue(m_output->horizontalScrollBar()->minimum());
    }
    m_notifier->setEnabled(!m_paused);
}

void ToolsViewConfigGps_ProgramGps::baudChanged(int index)
{
    const int item = m_baudCombo->itemData(index).toInt();
    // Item data outside the table falls back to 19200, so the table is not read out of bounds.
    m_portSpeed = (item >= 0 && item < int(std::size(kSpeeds))) ? kSpeeds[item].code : B19200;
    LibPlatform::GPS::setDirectGpsBaud(m_portSpeed);
}

// Pausing stops the reading itself, not just the display. Without a connection there is no
// notifier to switch; the flag is kept and connectPort applies it to the new one.
void ToolsViewConfigGps_ProgramGps::handlePauseResumePressed()
{
    m_paused = !m_paused;
    if (m_notifier)
        m_notifier->setEnabled(!m_paused);
    updatePauseLook();
}

void ToolsViewConfigGps_ProgramGps::updatePauseLook()
{
    m_pauseButton->setIconFromFile(m_paused ? ":/images/resume.svg" : ":/images/pause.svg",
                                   Quenmark::Common::scaledSize20x20());
    // Paused, the operator may scroll back through what came in.
    const Qt::ScrollBarPolicy policy = m_paused ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    m_output->setHorizontalScrollBarPolicy(policy);
    m_output->setVerticalScrollBarPolicy(policy);
}

// Relabels the button from m_connected afterwards, so a failed connect leaves it reading
// "Connect".
void ToolsViewConfigGps_ProgramGps::handleConnectDisconnectPressed()
{
    if (m_connected)
        disconnectPort();
    else
        connectPort();
    retranslate();
}

// Direct mode has to be on before the descriptor is asked for. m_connected is set only at the very
// end, so the failure path leaves the page disconnected and without a notifier.
void ToolsViewConfigGps_ProgramGps::connectPort()
{
    LibPlatform::GPS::enableDirectGpsMode();
    const int fd = LibPlatform::GPS::getDirectGpsPortFd();
    if (fd < 0)
    {
        // Without a port the service would stay stopped for nothing: give the receiver back.
        {
            // The inner block ends the wait message before the error pop-up is shown.
            CWaitMessage wait(QString(), tr("Initializing GPS receiver, please wait...", "wait message"), false,
                              CWaitMessage::SOUND_NONE);
            wait.bShow(3);
            LibPlatform::GPS::disableDirectGpsMode();
        }
        ToolsServices::instance().showError(tr("The GPS receiver port could not be opened.", "error message"));
        return;
    }
    // Applies the speed chosen in the combo, including one picked before connecting.
    LibPlatform::GPS::setDirectGpsBaud(m_portSpeed);
    m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    m_notifier->setEnabled(!m_paused);
    svCheckConnected(connect(m_notifier.get(), &QSocketNotifier::activated, this,
                             &ToolsViewConfigGps_ProgramGps::handleIncomingData));
    m_connected = true;
}

void ToolsViewConfigGps_ProgramGps::disconnectPort()
{
    if (LibPlatform::GPS::isDirectGpsModeEnabled())
    {
        CWaitMessage wait(QString(), tr("Initializing GPS receiver, please wait...", "wait message"), false,
                          CWaitMessage::SOUND_NONE);
        wait.bShow(3);
        // The notifier goes before its descriptor is closed.
        m_notifier.reset();
        LibPlatform::GPS::disableDirectGpsMode();
    }
    // Covers the case where direct mode was already off and the block above was skipped; after
    // that block it does nothing.
    m_notifier.reset();
    m_connected = false;
}

} // namespace ToolsViewWidgets
