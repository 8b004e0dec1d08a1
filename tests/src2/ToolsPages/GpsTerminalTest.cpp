// The receiver terminal over a pseudo-terminal standing in for the receiver's serial port: lines
// typed and sent, what the receiver sends, the speed, pause, the kept connection and the faults
// of a port that does not open and of a command too long to send whole.
#include "ToolsPagesFixture.h"

#include "Platform/GpsControl.h"
#include "Widgets/CFormWidget.h"
#include "Widgets/CPopupMessage.h"
#include "Widgets/CWaitMessage.h"
#include "Widgets/KeyboardWidget.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Widgets/SettingWidgets.h"
#include "TestEnv.h"
#include "Tools/CommandRunner.h"
#include "ToolsPages/ToolsViewConfigGps.h"
#include "ToolsPages/ToolsViewConfigGps_ProgramGps.h"

#include <QLineEdit>
#include <QSocketNotifier>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace GpsTerminalTestFile {

using namespace ToolsViewWidgets;
using Argv = std::vector<std::string>;

namespace
{
// Unlike the settings page, which restarts the service, the terminal stops it on connecting and
// starts it on disconnecting, so the two runs are compared separately.
const Argv kStop{"/etc/init.d/S96-tovrin", "stop"};
const Argv kStart{"/etc/init.d/S96-tovrin", "start"};

// Records the runs and whether the wait message was on show during each.
class WaitCheckingRunner : public RecordingCommandRunner
{
public:
    int iRun(const Argv& argv) override
    {
        waited.push_back(qobject_cast<CWaitMessage*>(COverlayManager::pclGetInstance()->pclGetCurrent()) != nullptr);
        return RecordingCommandRunner::iRun(argv);
    }
    std::vector<bool> waited;
};

// Plays the receiver on the master side of a pseudo-terminal while the page opens the slave side
// like a serial port. Both ends live in one thread, so the helpers must keep the page's events
// running.
class Terminal : public ToolsTest::Fixture
{
protected:
    void SetUp() override { setCommandRunner(&runner); }
    void TearDown() override
    {
        // The area goes first, while the port and the runner still exist. The GPS state is shared
        // across tests and has to be reset after it; the two descriptors close once nothing uses
        // them, if they were opened at all.
        area.reset();
        LibPlatform::GPS::vResetForTest();
        setCommandRunner(nullptr);
        if (master >= 0)
            close(master);
        if (slave >= 0)
            close(slave);
        Fixture::TearDown();
    }
    // The receiver's end of a pseudo-terminal that the console finds as its GPS port.
    void attachReceiver()
    {
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        termios t{};
        ASSERT_EQ(tcgetattr(master, &t), 0);
        // Raw mode turns off echo and line-end translation, so the bytes compared in the tests are
        // exactly those sent.
        cfmakeraw(&t);
        ASSERT_EQ(tcsetattr(master, TCSANOW, &t), 0);
        // A non-blocking master lets received() find that nothing is there and receiverSends()
        // find that the buffer is full, instead of hanging in either case.
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        // The link gives the pseudo-terminal the device name under the test's device root. It
        // fails if the name already exists, so a test can attach only once.
        ASSERT_EQ(symlink(ttyname(slave), (TestEnv::deviceRoot() + "/dev/ttymxc0").c_str()), 0);
    }
    void build()
    {
        start();
        area = std::make_unique<ToolsViewConfigGps>(nullptr, nullptr);
        area->resize(window->size());
        area->show();
        area->showPage(ToolsViewConfigGps::ProgramGpsPageId);
        page = qobject_cast<ToolsViewConfigGps_ProgramGps*>(area->getPage(area->currentIndex()));
        ASSERT_NE(page, nullptr);
    }
    void press(QuenmarkPushButton* button) { emit button->takeAction(button->iId()); }
    // Commits text to the command line through the on-screen keyboard, with Return as the
    // accepting key. Nothing is sent until the send button is pressed.
    void type(const QString& text)
    {
        press(page->keyboardButton());
        page->keyboard()->lineEdit()->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(page->keyboard(), &enter);
    }
    // What the receiver got, waiting up to a moment for it.
    std::string received(size_t expect)
    {
        std::string out;
        TestEnv::bEventually(
            [&]
            {
                char buffer[512];
                ssize_t n = 0;
                while ((n = read(master, buffer, sizeof(buffer))) > 0)
                    out.append(buffer, size_t(n));
                return out.size() >= expect;
            },
            std::chrono::seconds(2));
        return out;
    }
    // When the buffer is full, the write fails and the page gets a turn to read and make room.
    // Data larger than the buffer therefore needs a connected page that isn't paused, or the loop
    // can't finish.
    void receiverSends(const std::string& data)
    {
        size_t done = 0;
        while (done < data.size())
        {
            const ssize_t n = write(master, data.data() + done, data.size() - done);
            if (n > 0)
                done += size_t(n);
            else
                QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    // The page reads when its socket notifier fires, so each attempt has to process events before
    // looking at the text.
    bool outputEventually(const std::function<bool(const QString&)>& done)
    {
        return TestEnv::bEventually(
            [&]
            {
                QApplication::processEvents(QEventLoop::AllEvents, 10);
                return done(page->outputArea()->toPlainText());
            },
            std::chrono::seconds(5));
    }
    // A pop-up may be waiting behind another, so both the pending ones and the current one are
    // searched. No current overlay is fine, since the cast of a null pointer gives null.
    static bool warningShown()
    {
        COverlayManager* m = COverlayManager::pclGetInstance();
        QList<COverlayInterface*> all = m->pending();
        all << m->pclGetCurrent();
        for (COverlayInterface* o : all)
            if (auto* p = qobject_cast<CPopupMessage*>(o); p && p->pclGetForm()->text().startsWith("This tool allows"))
                return true;
        return false;
    }
    // Asks the open port itself, unlike the page's own portSpeed(), which also answers before
    // connecting. The zeroed structure keeps a failed query from returning a random speed.
    speed_t portSpeed() const
    {
        termios t{};
        tcgetattr(LibPlatform::GPS::getDirectGpsPortFd(), &t);
        return cfgetospeed(&t);
    }

    WaitCheckingRunner runner;
    std::unique_ptr<ToolsViewConfigGps> area;
    ToolsViewConfigGps_ProgramGps* page = nullptr;
    int master = -1;
    int slave = -1;
};
} // namespace

TEST_F(Terminal, TypedLineReachesTheReceiverAndItsAnswerShows)
{
    attachReceiver();
    build();
    EXPECT_TRUE(warningShown());
    EXPECT_EQ(page->connectButton()->text(), "Connect");
    press(page->connectButton());
    EXPECT_EQ(page->connectButton()->text(), "Disconnect");
    // Connecting stops the service, which otherwise has the receiver's port.
    EXPECT_EQ(runner.m_calls, std::vector<Argv>{kStop});

    type("ABC");
    EXPECT_EQ(page->commandLine()->text(), "ABC");
    press(page->sendButton());
    // Three letters plus the carriage return and line feed make the 5 bytes awaited.
    EXPECT_EQ(received(5), "ABC\r\n");
    // The command stays: Send again sends it again.
    press(page->sendButton());
    EXPECT_EQ(received(5), "ABC\r\n");
    EXPECT_EQ(page->outputArea()->toPlainText().count("ABC"), 2); // each sent line is echoed

    receiverSends("$PASHR,ACK*3D\r\n");
    EXPECT_TRUE(outputEventually([](const QString& s) { return s.contains("$PASHR,ACK*3D"); }));

    press(page->connectButton());
    EXPECT_EQ(page->connectButton()->text(), "Connect");
    // Disconnecting hands the receiver back to the service, so the start must follow the stop
    // exactly once.
    EXPECT_EQ(runner.m_calls, (std::vector<Argv>{kStop, kStart}));
    // Only the service start that blocks the screen is covered by the wait message.
    EXPECT_EQ(runner.waited, (std::vector<bool>{false, true}));
    EXPECT_EQ(page->readNotifier(), nullptr);
    EXPECT_FALSE(LibPlatform::GPS::isDirectGpsModeEnabled());
}

TEST_F(Terminal, OutputKeepsTheLastFiveHundredLines)
{
    attachReceiver();
    build();
    press(page->connectButton());
    std::string lines;
    // More lines than the output keeps, sent in one go: 5,290 bytes, so the page may have to read
    // while they are still being written.
    for (int i = 0; i < 600; ++i)
        lines += "line " + std::to_string(i) + "\n";
    receiverSends(lines);
    ASSERT_TRUE(outputEventually([](const QString& s) { return s.contains("line 599"); }));
    QTextDocument* document = page->outputArea()->document();
    EXPECT_EQ(document->blockCount(), 500);
    EXPECT_FALSE(page->outputArea()->toPlainText().contains("line 99\n"));
    // The last block is the empty one, so the newest line is the block before it.
    EXPECT_EQ(document->lastBlock().previous().text(), "line 599");
}

TEST_F(Terminal, ConnectionOutlivesPageChangesUntilDisconnect)
{
    attachReceiver();
    build();
    press(page->connectButton());
    area->retreatToPreviousPage();
    EXPECT_FALSE(page->isVisible());
    EXPECT_TRUE(page->isConnected());
    // Leaving the page must not start the service again, because the terminal still has the port.
    EXPECT_EQ(runner.m_calls, std::vector<Argv>{kStop});

    // Throws away the overlays, so the warning found below must come from this second visit and
    // not from the first.
    COverlayManager::vDestroy();
    COverlayManager::vInitialize(window.get());
    area->showPage(ToolsViewConfigGps::ProgramGpsPageId);
    EXPECT_TRUE(warningShown());
    EXPECT_EQ(page->connectButton()->text(), "Disconnect");
    // A language change keeps the state's caption.
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(page, &change);
    EXPECT_EQ(page->connectButton()->text(), "Disconnect");
    receiverSends("still here\n");
    EXPECT_TRUE(outputEventually([](const QString& s) { return s.contains("still here"); }));
}

TEST_F(Terminal, PortThatDoesNotOpenGivesTheReceiverBack)
{
    build(); // no port at all
    press(page->connectButton());
    EXPECT_EQ(page->connectButton()->text(), "Connect");
    EXPECT_FALSE(page->isConnected());
    EXPECT_FALSE(LibPlatform::GPS::isDirectGpsModeEnabled());
    // The service was stopped before the port was tried, so a failed opening has to start it
    // again.
    EXPECT_EQ(runner.m_calls, (std::vector<Argv>{kStop, kStart}));
    EXPECT_TRUE(services.shown.contains("error|The GPS receiver port could not be opened."));
    // Connecting again tries again.
    attachReceiver();
    press(page->connectButton());
    EXPECT_TRUE(page->isConnected());
}

TEST_F(Terminal, CommandTooLongIsRefusedWhole)
{
    attachReceiver();
    build();
    press(page->connectButton());
    // The refusal must come before anything is written or echoed: no part of the 300 characters
    // may reach the port or the output.
    type(QString(300, 'X'));
    press(page->sendButton());
    EXPECT_EQ(received(1), "");
    EXPECT_TRUE(page->outputArea()->toPlainText().isEmpty());
    ASSERT_EQ(services.shown.size(), 1);
    EXPECT_EQ(services.shown.first(), "error|The command is too long: at most 254 characters can be sent.");

    // The longest line that fits goes out whole, line end included.
    type(QString(254, 'Y'));
    press(page->sendButton());
    // 254 characters and the two bytes of the line end make 256.
    EXPECT_EQ(received(256), std::string(254, 'Y') + "\r\n");
}

TEST_F(Terminal, NoCommandOrNoConnectionSendsNothing)
{
    attachReceiver();
    build();
    press(page->sendButton());
    EXPECT_TRUE(page->outputArea()->toPlainText().isEmpty());
    type("   "); // a blank entry is not committed
    EXPECT_TRUE(page->commandLine()->text().isEmpty());
    // With a command but no connection, the output still gains a line beginning with the command,
    // and the send button neither stops nor starts the service.
    type("$JASC,GPGGA,5");
    press(page->sendButton());
    EXPECT_TRUE(page->outputArea()->toPlainText().startsWith("$JASC,GPGGA,5"));
    EXPECT_TRUE(runner.m_calls.empty());
}

TEST_F(Terminal, SpeedIsStoredAndAppliedToTheOpenPort)
{
    attachReceiver();
    build();
    SettingComboBox* baud = page->baudCombo();
    EXPECT_EQ(baud->currentText(), "19200");
    baud->setCurrentIndex(baud->findText("9600"));
    // The choice is stored while the port is still closed; the next connection has to apply it.
    EXPECT_EQ(page->portSpeed(), speed_t(B9600));
    press(page->connectButton());
    EXPECT_EQ(portSpeed(), speed_t(B9600));
    // From here on the port is open, so each choice must reach it at once, without a new
    // connection.
    baud->setCurrentIndex(baud->findText("4800"));
    EXPECT_EQ(portSpeed(), speed_t(B4800));
    baud->setCurrentIndex(baud->findText("115200"));
    EXPECT_EQ(portSpeed(), speed_t(B115200));
}

TEST_F(Terminal, PauseHoldsTheDataInThePortUntilResume)
{
    attachReceiver();
    build();
    // The pause must outlast connecting: the notifier is created but starts out disabled.
    press(page->pauseResumeButton()); // paused before connecting
    press(page->connectButton());
    ASSERT_NE(page->readNotifier(), nullptr);
    EXPECT_FALSE(page->readNotifier()->isEnabled());
    EXPECT_EQ(page->outputArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    receiverSends("held back\n");
    // Ten rounds of events give the page ample chance to read, so an empty output means that it
    // really left the data alone.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(page->outputArea()->toPlainText().isEmpty());

    press(page->pauseResumeButton());
    EXPECT_EQ(page->outputArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The exact comparison shows that the held data arrives after the resume once and complete.
    EXPECT_TRUE(outputEventually([](const QString& s) { return s == "held back\n"; }));
}

}  // namespace GpsTerminalTestFile
