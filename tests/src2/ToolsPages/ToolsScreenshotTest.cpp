// Every page of the tools tab built so far, drawn at the smallest and the largest screen: the
// picture goes to the build folder, and the widget tree must keep each shown control on the
// page and each caption within its control.
#include "LayoutFaults.h"
#include "ToolsPagesFixture.h"

#include "Common/ScreenMetrics.h"
#include "ShotDir.h"
#include "ToolsPages/ToolsView.h"
#include "ToolsPages/ToolsViewBase.h"
#include "ToolsPages/ToolsViewConfigRateControl.h"
#include "ToolsPages/ToolsViewConfiguration.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QStackedLayout>

#include <functional>

namespace ToolsScreenshotTestFile {

using namespace ToolsViewWidgets;

namespace
{
// Names one page to draw and says how to reach it from the configuration menu's buttons. The test
// opens the shots one after another in a single tab, returning to the buttons before each, then
// saves a picture and checks the layout. The whole sequence runs once per screen class.
struct Shot
{
    const char* name;
    std::function<void(ToolsViewConfiguration*)> open;
};

struct ShotCase
{
    // Serves as the test name's suffix and as the end of the picture's file name, as in
    // Tools_menu_qvga.png.
    const char* display;
    Geometry::DisplayTypes type;
};

class Screens : public ToolsTest::Fixture, public ::testing::WithParamInterface<ShotCase>
{
};

// The entries do not depend on each other's order, since the test goes back to the top page before
// calling open.
const Shot kShots[] = {
    {"menu", [](ToolsViewConfiguration*) {}},
    {"lightbar", [](ToolsViewConfiguration* m) { emit m->lightbarButton()->takeAction(0); }},
    {"video", [](ToolsViewConfiguration* m) { emit m->videoButton()->takeAction(0); }},
    {"sensors", [](ToolsViewConfiguration* m) { emit m->sensorsButton()->takeAction(0); }},
    {"pressure",
     [](ToolsViewConfiguration* m)
     {
         // Two steps: the button brings the area to the front of the menu, then showPage() moves
         // within the area.
         emit m->sensorsButton()->takeAction(0);
         m->sensorsArea()->showPage(1);
     }},
    {"ratecontrol", [](ToolsViewConfiguration* m) { emit m->rateControlButton()->takeAction(0); }},
};
} // namespace

TEST_P(Screens, EveryPageFitsItsScreen)
{
    start(GetParam().type);
    // The console's own font: the Latin alphabet spans 322 base pixels.
    QFont font = QApplication::font();
    // Measures the alphabet at a trial size and scales that size by target over measured width.
    // With a scale of 1 and a measured 350 pixels, 10 * 322 / 350 gives 9. The integer division
    // rounds down, so the text tends to be slightly narrower than the target.
    font.setPixelSize(Geometry::scaleWidth(10));
    const int width = QFontMetrics(font).horizontalAdvance("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    font.setPixelSize(font.pixelSize() * Geometry::scaleWidth(322) / width);
    // Set before the tab is constructed, so its widgets are created and laid out with this font.
    QApplication::setFont(font);
    services.ioModuleOk = true;
    services.selectorFound = true;
    ToolsView tab(nullptr);
    tab.resize(Quenmark::Common::pageSize());
    tab.show();
    for (const Shot& shot : kShots)
    {
        tab.configurationMenu()->showTopPage();
        shot.open(tab.configurationMenu());
        // Lets pending layout and paint events run before the picture is taken.
        QApplication::processEvents();
        const QImage image = tab.grab().toImage();
        // If a layout's minimum size were larger than the screen, the tab would grow past the
        // requested size and this would show it.
        EXPECT_EQ(image.size(), Quenmark::Common::pageSize()) << shot.name;
        image.save(TestShots::dir("ToolsPages") +
                   QStringLiteral("/Tools_%1_%2.png").arg(shot.name, GetParam().display));
        const QStringList found = ToolsTest::layoutFaults(&tab);
        // An expectation, not an assertion, so the remaining pages are still drawn after a fault.
        EXPECT_TRUE(found.isEmpty()) << shot.name << ": " << found.join("; ").toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, Screens,
                         ::testing::Values(ShotCase{"qvga", Geometry::QVGA}, ShotCase{"svga", Geometry::SVGA}),
                         [](const auto& info) { return std::string(info.param.display); });

}  // namespace ToolsScreenshotTestFile
