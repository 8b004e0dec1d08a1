#include "Screens/MainWindow.h"

#include "Tools/CheckedConnection.h"
#include "Widgets/COverlayManager.h"
#include "Widgets/CSplashButtonWidget.h"
#include "Widgets/InputPopupPlacement.h"
#include "Widgets/PlaneShadeEffect.h"

#include "Common/UsbFolders.h"
#include "Capture/Snapshots.h"
#include "ConfigSettings/ConfigSettings.h"
#include "ConfigSettings/ConsoleSettings.h"
#include "Common/CThumbDriveWatcher.h"
#include "HardwareQt/HupNotifier.h"
#include "HardwareQt/PowerNotifier.h"
#include "Controllers/PvaModeController.h"
#include "Controllers/GuidanceArbitrator.h"
#include "Platform/BoardDevices.h"
#include "Platform/PowerDown.h"
#include "Common/ScreenScaling.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Screens/GuiArbitrator.h"
#include "Controllers/LightbarViewerInstance.h"
#include "Tools/CStopwatch.h"
#include "Tools/CommandRunner.h"
#include "Tools/Diagnostics.h"
#include "Tools/SvAssert.h"
#include "Common/OperatorPort.h"

#include <QApplication>
#include <QBitmap>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace QC = Quenmark::Common;

namespace
{
// Empty room of a fixed width beside the tabs, as high as the tab bar (the tab widget lays a
// corner widget out by its size hint).
class ButtonRoom : public QWidget
{
public:
    ButtonRoom(int width, QTabWidget* tabs) : QWidget(tabs), m_width(width), m_bar(tabs->tabBar())
    {
        setFixedWidth(width);
    }
    QSize sizeHint() const override { return {m_width, m_bar->sizeHint().height()}; }

private:
    int m_width;
    const QTabBar* m_bar;
};
} // namespace

MainWindow::MainWindow(QWidget* parent) : MainWindow(parent, LibPlatform::Board::isTarget()) {}

MainWindow::MainWindow(QWidget* parent, bool onConsoleHardware)
    : QWidget(parent, Qt::FramelessWindowHint), m_bTarget(onConsoleHardware)
{
    m_pContent = new QWidget(this);
    m_pContent->setContentsMargins(0, 0, 0, 0);
    m_pContent->move(0, 0);
    m_pContent->resize(QC::screenWidth(), QC::screenHeight());
    m_pContent->setProperty("hasBackground", true);
    auto* layout = new QVBoxLayout(m_pContent);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pMainView = new GuiArbitrator(m_pContent);
    // Keypads and keyboards centre on the screen the operator sees, not on the skin around it.
    InputPopupPlacement::setContentWidget(m_pContent);

    QPoint offset(0, 0);
    if (m_bTarget)
    {
        setCursor(QCursor(Qt::BlankCursor));
        QApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
        setWindowState(Qt::WindowFullScreen);
    }
    else
    {
        setCursor(QCursor(Qt::PointingHandCursor));
        if (Geometry::displayType() != Geometry::Custom)
        {
            loadSkin();
            offset = QPoint((width() - QC::screenWidth()) / 2, (height() - QC::screenHeight()) / 2);
            // The skin's glass has a thin black rim; the screen starts inside it.
            m_pContent->move(offset + QPoint(2, 2));
        }
    }
    m_bDragging = false;

    const QSize icon = QC::iconSize();
    m_pScreenShot = new QuenmarkPushButton(this);
    m_pScreenShot->setIconFromString(":/images/snap_shot_camera.svg", icon);
    m_pScreenShot->setProperty("transparent", true);
    m_pScreenShot->resize(icon);
    m_pScreenShot->setVisible(ConfigSettings::Console::screenShotEnabled()->value());
    svCheckConnected(
        connect(m_pScreenShot, qOverload<int>(&QuenmarkPushButton::takeAction), this, &MainWindow::takeScreenShot));
    svCheckConnected(connect(ConfigSettings::Console::screenShotEnabled(), &ConfigSettings::SettingsValueBool::changed,
                             m_pScreenShot, &QWidget::setVisible));

    m_pThumbDrive = std::make_unique<CThumbDriveWatcher>(QC::usbPath().toLocal8Bit().toStdString());
    if (m_bTarget)
    {
        // On the console a screenshot needs the drive; a desktop run writes to its stand-in folder.
        m_pScreenShot->setEnabled(m_pThumbDrive->bIsPresent());
        svCheckConnected(
            connect(m_pThumbDrive.get(), &CThumbDriveWatcher::Changed, m_pScreenShot, &QWidget::setEnabled));
    }
    // Every corner of the screen shows a live figure on some page (the top-right one the guidance
    // bar's right box), so the button gets a room of its own at the right end of the tab bar, which
    // the tabs leave free while the button is shown.
    m_pScreenShotRoom = new ButtonRoom(icon.width() + Geometry::scale(3), m_pMainView->tabWidget());
    m_pScreenShotRoom->installEventFilter(this);
    keepScreenShotRoom(ConfigSettings::Console::screenShotEnabled()->value());
    svCheckConnected(connect(ConfigSettings::Console::screenShotEnabled(), &ConfigSettings::SettingsValueBool::changed,
                             this, &MainWindow::keepScreenShotRoom));
    // The button stands above the content, so the back plane of a pop-up does not cover it: it
    // follows the plane instead.
    if (COverlayManager::bIsInitialized())
        m_pBackPlane = COverlayManager::pclGetInstance()->pclGetBackPlane();
    if (m_pBackPlane != nullptr)
    {
        m_pBackPlane->installEventFilter(this);
        followBackPlane(m_pBackPlane->isVisible());
    }

    svCheckConnected(connect(LibPlatformHardware::powerNotifier(),
                             qOverload<int>(&LibPlatformHardware::PowerNotifier::powerDown), this,
                             &MainWindow::handlePowerDown));
    svCheckConnected(connect(LibPlatformHardware::hupNotifier(), &LibPlatformHardware::HupNotifier::hupCaught, this,
                             &MainWindow::handleHup));
}

void MainWindow::keepScreenShotRoom(bool kept)
{
    // The tab widget keeps room for a corner widget even while it is hidden: without the button
    // the tabs get the whole width back.
    QTabWidget* tabs = m_pMainView->tabWidget();
    tabs->setCornerWidget(kept ? m_pScreenShotRoom : nullptr, Qt::BottomRightCorner);
    m_pScreenShotRoom->setVisible(kept);
    placeScreenShotButton();
}

void MainWindow::placeScreenShotButton()
{
    // Right-aligned in its room and centred on the tab bar's height.
    const QPoint room = m_pScreenShotRoom->mapTo(this, QPoint(0, 0));
    m_pScreenShot->move(room.x() + m_pScreenShotRoom->width() - m_pScreenShot->width() - Geometry::scale(3),
                        room.y() + (m_pScreenShotRoom->height() - m_pScreenShot->height()) / 2);
    m_pScreenShot->raise();
}

void MainWindow::followBackPlane(bool planeShown)
{
    // A touch on it reaches the plane, as one on the rest of the page does.
    m_pScreenShot->setAttribute(Qt::WA_TransparentForMouseEvents, planeShown);
    if (!planeShown)
    {
        m_pScreenShot->setGraphicsEffect(nullptr);
        return;
    }
    const auto* plane = qobject_cast<const CSplashButtonWidget*>(m_pBackPlane);
    const bool splash = plane != nullptr && plane->bIsSplashShown();
    m_pScreenShot->setGraphicsEffect(
        new PlaneShadeEffect(splash ? PlaneShadeEffect::Look::Covered : PlaneShadeEffect::Look::Shaded));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pBackPlane && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        followBackPlane(event->type() == QEvent::Show);
    if (watched == m_pScreenShotRoom &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show))
        placeScreenShotButton();
    return QWidget::eventFilter(watched, event);
}

MainWindow::~MainWindow()
{
    if (InputPopupPlacement::contentWidget() == m_pContent)
        InputPopupPlacement::setContentWidget(nullptr);
}

void MainWindow::loadSkin()
{
    const int w = QC::screenWidth();
    const Geometry::DisplayTypes type = w > 720   ? Geometry::SVGA
                                        : w > 520 ? Geometry::VGA
                                        : w > 360 ? Geometry::HSVGA
                                                  : Geometry::QVGA;
    m_skin = QPixmap(QString(":/images/device_skin_%1.png").arg(Geometry::displayTypeName(type).toLower()));
    if (m_skin.isNull())
        return;
    setFixedSize(m_skin.size());
    setMask(m_skin.createHeuristicMask(true));
    update();
}

void MainWindow::mousePressEvent(QMouseEvent* event)
{
    if (m_bTarget)
        return;
    if (event->button() == Qt::LeftButton)
    {
        m_bDragging = true;
        m_lastPos = event->globalPosition().toPoint();
        event->accept();
    }
    else
        m_bDragging = false;
}

void MainWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bTarget || !m_bDragging || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint pos = event->globalPosition().toPoint();
    move(this->pos() + pos - m_lastPos);
    m_lastPos = pos;
    event->accept();
}

void MainWindow::mouseReleaseEvent(QMouseEvent*)
{
    m_bDragging = false;
}

void MainWindow::paintEvent(QPaintEvent* event)
{
    if (m_skin.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(event->rect(), m_skin, event->rect());
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_bTarget)
        return;
    QMenu menu(this);
    menu.setProperty("hasBackground", true);
    const QAction* powerOff = menu.addAction(tr("Power Off Device"));
    if (menu.exec(event->globalPos()) == powerOff)
        powerOffDevice();
}

void MainWindow::powerOffDevice()
{
    if (::kill(::getpid(), SIGPWR) != 0)
    {
        std::cerr << "kill(pid,SIGPWR): " << std::strerror(errno) << std::endl;
        commandRunner().iRun({"killall", "-PWR", "quenmark"});
    }
    m_pContent->hide();
    emit powerDevice(false);
}

void MainWindow::handlePowerDown(int stage)
{
    if (stage == LibPlatformHardware::PowerDownStage::OutputsOff)
    {
        QMGuidanceArbitrator::arbitrator()->setLightbarMode(QMGuidanceArbitrator::LightbarCleared);
        // All eleven LEDs dark in one write, whatever the light bar showed.
        LibPlatformHardware::lightbarViewer()->turnLightbarAllOff(false);
        pvaModeController().forceManual();
        ConfigSettings::commitAll();
    }
    else if (stage == LibPlatformHardware::PowerDownStage::Exit)
    {
        std::ostream& log = Diagnostics::console();
        log << Diagnostics::INF << "MainWindow,Stage0" << std::endl;
        CStopwatch commit;
        ConfigSettings::commitAll();
        log << Diagnostics::INF << "MainWindow,Stage0,committed settings in " << commit.iElapsedMs() << "ms"
            << std::endl;
        log << Diagnostics::INF << "MainWindow,Stage0,About to sync and sleep" << std::endl;
        // Through the power-down's system, so tests neither flush the host's disks nor wait.
        LibPlatform::PowerDown::ISystem& system = LibPlatform::PowerDown::system();
        system.vSync();
        system.vSleepMs(1000);
        log << Diagnostics::INF << "MainWindow,Stage0,About to exit QApplication" << std::endl;
        QCoreApplication::exit(kExitPowerOff);
    }
}

void MainWindow::handleHup()
{
    ConfigSettings::commitAll();
    QCoreApplication::exit(kExitHangUp);
}

void MainWindow::takeScreenShot()
{
    m_pScreenShot->hide();
    repaint();
    const bool saved = saveScreenShot(m_pContent);
    m_pScreenShot->show();
    // A word after the picture, so it is not in it.
    Operator::Message word;
    word.kind = saved ? Operator::Kind::Information : Operator::Kind::Error;
    word.text = saved ? tr("Screenshot saved as %1.").arg(QFileInfo(screenShotFileName()).fileName())
                      : tr("The screenshot could not be saved.");
    word.showFor = 2.0F;
    word.showForWhileOthersWait = 1.0F;
    Operator::port().tell(word);
}
