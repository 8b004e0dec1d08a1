// The console program's start-up steps before the controllers: the board report, the platform and
// image hub, the terminal, the look of the application and the splash picture.
#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>
#include <string>
#include <termios.h>

class QApplication;
class QSplashScreen;

namespace Startup
{
// The board report on the developer stream: one line for the board kind, one for its variant.
std::string strBoardLine(int boardKind);
std::string strVariantLine(int variant);
void printBoardInfo(std::ostream& out);

// The platform library, the picture folders and the image hub; false at the first that fails.
bool initializePlatform();
void shutdownPlatform();

// The absolute folder the program runs from.
QString programFolder();

// Options the old embedded window server took and Qt 6 does not know; they are dropped before
// Qt and the command line see the arguments.
void dropIgnoredArguments(int& argc, char** argv);

// The terminal's settings, kept across the creation of the application, which may change them.
class CTerminalState
{
public:
    void vSave();
    void vRestore();

private:
    termios m_saved{};
    bool m_bSaved = false;
};

// The application's style, double-click interval, disabled palette and screen-scaled font.
void setUpLook(QApplication& app);
// The pixel size the application font gets: widthPx is the measured width of both alphabets at
// pixelSize; the text grows by a quarter for Chinese and Japanese.
int iScaledFontPixelSize(int pixelSize, int widthPx, int targetWidthPx, const QString& languageFile);

// The splash picture's file name by display type; empty for an unknown type.
QString splashFileName(int displayType);
// The splash picture: the one stored in the settings, else the file beside the program.
QPixmap splashImage();

// The splash screen, shown and drawn at once on the console only.
std::unique_ptr<QSplashScreen> showSplash(const QPixmap& image);
} // namespace Startup
