// The extras pages drawn at the smallest and the largest screen; the pictures go to the build
// folder.
#include "ToolsPagesFixture.h"

#include "Common/ScreenMetrics.h"
#include "Widgets/SettingWidgets.h"
#include "ShotDir.h"
#include "ToolsPages/ToolsViewMiscExtras.h"
#include "ToolsPages/ToolsViewMiscExtras_MainPage.h"
#include "ToolsPages/ToolsViewMiscExtras_UnitsConverter.h"
#include "WifiExtrasShots.h"

#include <QImage>
#include <QLabel>

namespace ExtrasScreenshotTestFile {

using namespace ToolsViewWidgets;

namespace
{
// Pairs a screen type with the word that stands for it in the picture's file name and in the test
// name.
struct ShotCase
{
    const char* display;
    Geometry::DisplayTypes type;
};

class ExtrasScreens : public ToolsTest::Fixture, public ::testing::WithParamInterface<ShotCase>
{
};
} // namespace

TEST_P(ExtrasScreens, MainAndConverterPagesFitTheScreen)
{
    start(GetParam().type);
    WifiExtrasShots::useConsoleFont();
    ToolsViewMiscExtras area(nullptr, nullptr);
    area.resize(Quenmark::Common::pageSize());
    area.show();
    // Draws the area as it stands, stores the picture and checks the layout. A layout fault fails
    // the test but doesn't stop it, so the later picture is still made.
    const auto save = [&](const char* name)
    {
        // Pending layout and resize events must run before the grab, or the picture and the fault
        // check could see the page half arranged.
        QApplication::processEvents();
        const QImage image = area.grab().toImage();
        EXPECT_EQ(image.size(), Quenmark::Common::pageSize()) << name;
        image.save(TestShots::dir("ToolsPages") + QStringLiteral("/Tools_%1_%2.png").arg(name, GetParam().display));
        const QStringList found = ToolsTest::layoutFaults(&area);
        EXPECT_TRUE(found.isEmpty()) << name << ": " << found.join("; ").toStdString();
    };
    save("extras");
    ASSERT_TRUE(area.showPage(1));
    auto* conv = qobject_cast<ToolsViewMiscExtras_UnitsConverter*>(area.getPage(1));
    ASSERT_NE(conv, nullptr);
    // The widest lists: volumes.
    conv->typeCombo()->setCurrentIndex(2);
    // Row 2 of the volume list is liters. The from side stays on row 0, gallons (UK), with the
    // value 1, which gives the 4.54609 checked below.
    conv->toUnitsCombo()->setCurrentIndex(2);
    save("unitsconverter");
    EXPECT_EQ(conv->toValueDisplay()->text(), "4.54609");
    // The from row sits above the to row, each display between its keyboard button and list.
    EXPECT_LT(conv->fromValueDisplay()->mapTo(conv, QPoint(0, 0)).y(),
              conv->toValueDisplay()->mapTo(conv, QPoint(0, 0)).y());
    // Within the row, the left edges must run from keyboard button to display to unit list.
    EXPECT_LT(conv->fromKeyboardButton()->x(), conv->fromValueDisplay()->x());
    EXPECT_LT(conv->fromValueDisplay()->x(), conv->fromUnitsCombo()->x());
}

INSTANTIATE_TEST_SUITE_P(Displays, ExtrasScreens,
                         ::testing::Values(ShotCase{"qvga", Geometry::QVGA}, ShotCase{"svga", Geometry::SVGA}),
                         [](const auto& info) { return std::string(info.param.display); });

}  // namespace ExtrasScreenshotTestFile
