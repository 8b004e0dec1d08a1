// One console area opened from its menu button inside the tools tab, at the smallest and the
// largest screen: the picture goes to the build folder, and the shown controls must stay on the
// tab with their captions whole.
#pragma once

#include "LayoutFaults.h"
#include "ToolsPagesFixture.h"

#include "Common/ScreenMetrics.h"
#include "ShotDir.h"
#include "ToolsPages/ToolsView.h"
#include "ToolsPages/ToolsViewConsole.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QStackedWidget>

#include <string>

namespace ConsoleShots
{
struct ShotCase
{
    const char* display;
    Geometry::DisplayTypes type;
};

inline auto displays()
{
    return ::testing::Values(ShotCase{"qvga", Geometry::QVGA}, ShotCase{"svga", Geometry::SVGA});
}

inline std::string caseName(const ::testing::TestParamInfo<ShotCase>& info)
{
    return info.param.display;
}

class AreaShot : public ToolsTest::Fixture, public ::testing::WithParamInterface<ShotCase>
{
protected:
    using Button = ToolsViewWidgets::ToolsViewMenuButton* (ToolsViewWidgets::ToolsViewConsole::*)() const;

    // Opens the area, saves Tools_<name>_<display>.png and returns what does not fit.
    QStringList shoot(const QString& name, Button button)
    {
        start(GetParam().type);
        // The console's own font: the Latin alphabet spans 322 base pixels.
        QFont font = QApplication::font();
        font.setPixelSize(Geometry::scaleWidth(10));
        const int width =
            QFontMetrics(font).horizontalAdvance("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
        font.setPixelSize(font.pixelSize() * Geometry::scaleWidth(322) / width);
        QApplication::setFont(font);
        tab = std::make_unique<ToolsView>(nullptr);
        tab->resize(Quenmark::Common::pageSize());
        tab->menuStack()->setCurrentWidget(tab->consoleMenu());
        tab->show();
        emit(tab->consoleMenu()->*button)()->takeAction(0);
        QApplication::processEvents();
        const QImage image = tab->grab().toImage();
        EXPECT_EQ(image.size(), Quenmark::Common::pageSize());
        image.save(TestShots::dir("ToolsPages") + QStringLiteral("/Tools_%1_%2.png").arg(name, GetParam().display));
        return ToolsTest::layoutFaults(tab.get());
    }


    std::unique_ptr<ToolsView> tab;
};
} // namespace ConsoleShots
