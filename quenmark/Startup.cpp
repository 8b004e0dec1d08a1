/*
 * Supplies the start-up steps that main calls one by one: the board report, the platform with its
 * display backend, the argument clean-up, the terminal's settings, the look and the splash
 * picture. Apart from the terminal state, which carries its settings from vSave to vRestore, the
 * steps keep no data here and work on the global state of Qt and the platform library. The look
 * and the splash need the QApplication to exist, while the program folder and the argument
 * clean-up work without one.
 */
#include "Startup.h"

#include "Capture/GeoTag.h"
#include "Capture/Snapshots.h"
#include "ConfigSettings/ConsoleSettings.h"
#include "LibSVFamily/SvFamily.h"
#include "Platform/BoardDevices.h"
#include "Platform/DeviceIo.h"
#include "Platform/ImageHub.h"
#include "Common/ScreenScaling.h"
#include "Widgets/ConsoleStyle.h"
#include "Widgets/LanguageManager.h"
#include "Tools/Diagnostics.h"
#include "simservices/SimDisplay.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPalette>
#include <QSplashScreen>

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Startup
{

// The names are padded to one width, so each board line has the same length whatever the board.
std::string strBoardLine(int boardKind)
{
    switch (boardKind)
    {
    case LibPlatform::Board::Desktop:
        return "Board:     Desktop    ";
    case LibPlatform::Board::TalvikBoard:
        return "Board:     TalvikBoard";
    case LibPlatform::Board::K27Board:
        return "Board:     K27Board   ";
    case LibPlatform::Board::LurBoard:
        return "Board:     LurBoard   ";
    default:
        return "Board:     Unknown    ";
    }
}

std::string strVariantLine(int variant)
{
    switch (variant)
    {
    case LibPlatform::Board::Unspecified:
        return "Variant:   Unspecified          ";
    case LibPlatform::Board::TalvikWithVidProc:
        return "Variant:   TalvikWithVidProc    ";
    case LibPlatform::Board::TalvikWithoutVidProc:
        return "Variant:   TalvikWithoutVidProc ";
    case LibPlatform::Board::K27Variant:
        return "Variant:   K27Variant           ";
    case LibPlatform::Board::BramblewickVariant:
        return "Variant:   BramblewickVariant   ";
    default:
        return "Variant:   Unknown              ";
    }
}

void printBoardInfo(std::ostream& out)
{
    out << strBoardLine(LibPlatform::Board::getBoardType()) << std::endl;
    out << strVariantLine(LibPlatform::Board::getVariant()) << std::endl;
}

bool initializePlatform()
{
    // The chain stops at the first failure, so the later steps and the image hub are not started.
    if (!SVFamily::bInit() || !initScreenShots() || !initCameraSnapshots())
        return false;
    if (LibPlatform::Device::bIsSimulated())
    {
        // The simulated board has no display drivers of its own: their stand-in serves the frame
        // buffers and the video input, and passes every other device on to the board.
        static SimServices::CSimDisplay s_display(800, 600, 32, &LibPlatform::Device::simBackend());
        // The backend is handed over by address, so the object is static and outlives this call.
        // It is in place before the image hub starts.
        LibPlatform::Device::vSetBackend(&s_display);
    }
    return LibPlatform::ImageHub::initialize(-1, -1);
}

void shutdownPlatform()
{
    LibPlatform::ImageHub::shutdown();
}

QString programFolder()
{
    // Works from the executable's path, not through QCoreApplication, because main asks for it
    // before the application exists. Only the folder is kept: /a/b/prog gives /a/b.
    return QFileInfo(QString::fromLocal8Bit(executablePath())).absolutePath();
}

void dropIgnoredArguments(int& argc, char** argv)
{
    // Starts at 1 so the program name stays. The rest is packed in place: {prog, -qws, x} becomes
    // {prog, x} and argc goes from 3 to 2.
    int kept = 1;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-qws") != 0)
            argv[kept++] = argv[i];
    // The argument list has to end with a null pointer, so the end mark moves down with the count.
    argv[kept] = nullptr;
    argc = kept;
}

void CTerminalState::vSave()
{
    std::memset(&m_saved, 0, sizeof(m_saved));
    // Reset first, so a failed save does not leave the settings of an earlier one to be restored.
    m_bSaved = false;
    // /dev/tty is the controlling terminal even when the standard streams are redirected. A
    // process without one gets -1 here, and nothing is saved.
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd != -1)
    {
        m_bSaved = ::tcgetattr(fd, &m_saved) == 0;
        ::close(fd);
    }
    Diagnostics::console() << Diagnostics::INF << "Saved sane tty settings" << std::endl;
}

void CTerminalState::vRestore()
{
    Diagnostics::console() << Diagnostics::INF << "Restoring sane tty settings" << std::endl;
    // Without a good save m_saved is all zeros, and writing that would wipe the terminal's modes.
    if (m_bSaved)
    {
        // vSave closed its descriptor, so the terminal is opened anew. TCSADRAIN lets output
        // already written drain before the settings change.
        const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd != -1)
        {
            ::tcsetattr(fd, TCSADRAIN, &m_saved);
            ::close(fd);
        }
    }
    Diagnostics::console() << Diagnostics::INF << "Restored tty sanity" << std::endl;
}

int iScaledFontPixelSize(int pixelSize, int widthPx, int targetWidthPx, const QString& languageFile)
{
    // A font that measures no width gives no ratio to divide by, so the size stays as it was.
    if (widthPx <= 0)
        return pixelSize;
    double ratio = static_cast<double>(targetWidthPx) / widthPx;
    // These scripts read small at the size that suits the Latin ones.
    if (languageFile == "quenmark_zh.qm" || languageFile == "quenmark_ja.qm")
        ratio *= 1.25;
    // The fraction is cut, not rounded: size 10, width 280 and target 322 give 11.5 and so 11;
    // with the quarter added, 14.375 and so 14.
    return static_cast<int>(pixelSize * ratio);
}

void setUpLook(QApplication& app)
{
    // QApplication takes ownership of the style.
    QApplication::setStyle(new ConsoleStyle);
    // The language decides the font below, so it is in force first.
    const QString languageFile = QMLanguageManager::LanguageManager::instance()->currentLanguageFile();
    app.setDoubleClickInterval(2000);

    QPalette palette = QApplication::palette();
    palette.setBrush(QPalette::Disabled, QPalette::Light, QBrush(QColor(90, 90, 90, 255)));
    QApplication::setPalette(palette);

    // Text keeps its proportions with the smaller factor: on the wide screen (480x272) the width's
    // would make it taller than the rows, which grow with the height.
    QFont font = QApplication::font();
    // A first size in pixels is set before measuring, because a font defined in points reports a
    // pixel size of -1. The second call then corrects this size by the measured width.
    font.setPixelSize(Geometry::scale(10));
    const int width = QFontMetrics(font).horizontalAdvance("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    font.setPixelSize(iScaledFontPixelSize(font.pixelSize(), width, Geometry::scale(322), languageFile));
    QApplication::setFont(font);
}

QString splashFileName(int displayType)
{
    switch (displayType)
    {
    case Geometry::QVGA:
        return "quenmark_splashscreen_320x240.png";
    case Geometry::HSVGA:
        return "quenmark_splashscreen_400x300.png";
    case Geometry::VGA:
    case Geometry::HVGA:
        return "quenmark_splashscreen_640x480.png";
    case Geometry::SVGA:
        return "quenmark_splashscreen_800x600.png";
    case Geometry::Custom:
        return "quenmark_splashscreen_custom.png";
    default:
        return QString();
    }
}

QPixmap splashImage()
{
    // A picture from the settings wins over the file. The range test relies on the order of the
    // display types from HSVGA to Custom; a type outside it leaves stored empty and falls through
    // to the file.
    const int type = Geometry::displayType();
    QByteArray stored;
    if (type == Geometry::QVGA)
        stored = ConfigSettings::Console::qvgaSplashScreen()->value();
    else if (type >= Geometry::HSVGA && type <= Geometry::Custom)
        stored = ConfigSettings::Console::svgaSplashScreen()->value();
    QPixmap image;
    if (!stored.isEmpty())
        image.loadFromData(stored);
    else
        image.load(QCoreApplication::applicationDirPath() + QDir::separator() + splashFileName(type));
    // The image is null when neither source could be loaded; no error is raised here.
    return image;
}

std::unique_ptr<QSplashScreen> showSplash(const QPixmap& image)
{
    auto splash = std::make_unique<QSplashScreen>(image, Qt::WindowStaysOnTopHint);
    // Elsewhere the splash is still created but stays hidden, so the caller can close it in the
    // same way.
    if (LibPlatform::Board::isTarget())
    {
        splash->show();
        // The event loop does not run yet, so the splash is painted only if its events are handled
        // here.
        QCoreApplication::processEvents();
    }
    return splash;
}

} // namespace Startup
