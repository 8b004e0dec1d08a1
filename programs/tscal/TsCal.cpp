#include "TsCal.h"

#include "CMainWindow.h"
#include "Platform/backlight_svbacklight.h"

#include <QApplication>

int TsCal::iRun(int& argc, char** argv, const std::function<void(CMainWindow&)>& onShown)
{
    // The marks must be seen whatever the backlight was left at.
    LibPlatform::Backlight::vSetBrightness(70);
    QApplication app(argc, argv);
    // The program's resources (":/images/okay.svg") come with the library; nothing to register here.
    CMainWindow window(nullptr);
    window.show();
    if (onShown)
        onShown(window);
    return app.exec();
}
