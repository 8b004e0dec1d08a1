// The tilt, GPS, receiver terminal and nozzle tip pages drawn at the smallest and the largest
// screen: the pictures go to the build folder, and every shown control must lie on the page.
#include "ToolsPagesFixture.h"

#include "ConfigSettings/AutoSteerSettings.h"
#include "ConfigSettings/RateSettings.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "ShotDir.h"
#include "Tools/CommandRunner.h"
#include "ToolsPages/ToolsView.h"
#include "ToolsPages/ToolsViewBase.h"
#include "ToolsPages/ToolsViewConfiguration.h"
#include "ToolsPages/ToolsViewPageNew.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QSet>

#include <functional>

namespace TiltGpsTipScreenshotTestFile {

using namespace ToolsViewWidgets;

namespace
{
// Walks one ToolsView through a table of pages, saves a picture of each and reports buttons or
// combo boxes that reach past the edge of the tab. A Shot pairs the name used in the picture's
// file with a function that opens the page from the top of the configuration menu. The test runs
// once per ShotCase, and outside() does the measuring after each page is drawn. The last part
// opens the tip series page again by its place in the table, so the table's order matters.
struct Shot
{
    const char* name;
    std::function<void(ToolsViewConfiguration*)> open;
};

// The display text goes into the file name and the test name, while the type is what start() is
// given.
struct ShotCase
{
    const char* display;
    Geometry::DisplayTypes type;
};

class TiltGpsTipScreens : public ToolsTest::Fixture, public ::testing::WithParamInterface<ShotCase>
{
protected:
    // Shown buttons and combos that lie outside the tab.
    static QStringList outside(QWidget* tab)
    {
        QStringList out;
        for (QWidget* w : tab->findChildren<QWidget*>())
        {
            // Pages that are not on top stay in the widget tree but are not visible, and a child
            // with a window of its own does not belong to the tab's area.
            if (!w->isVisible() || w->window() != tab)
                continue;
            if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QComboBox*>(w))
                continue;
            // Lists scroll: a button is on the page when its scroll area is.
            if (w->parentWidget() && w->parentWidget()->parentWidget() &&
                w->parentWidget()->parentWidget()->objectName() == "qt_scrollarea_viewport")
                continue;
            // The position is mapped into the tab's coordinates, and the whole rectangle must fit.
            // In a tab 320 wide, a button at 300 with a width of 30 ends at 329 and is reported.
            const QRect at(w->mapTo(tab, QPoint(0, 0)), w->size());
            if (!tab->rect().contains(at))
                out << QStringLiteral("%1 '%2' outside").arg(w->metaObject()->className(),
                                                             qobject_cast<QAbstractButton*>(w)
                                                                 ? qobject_cast<QAbstractButton*>(w)->text()
                                                                 : QString());
        }
        return out;
    }
    RecordingCommandRunner runner;
};

// Entry 4, the tip series page, is used by index at the end of the test. An entry inserted before
// it would make that part open another page.
const Shot kShots[] = {
    {"tilt", [](ToolsViewConfiguration* m) { emit m->tiltButton()->takeAction(0); }},
    {"gps", [](ToolsViewConfiguration* m) { emit m->gpsButton()->takeAction(0); }},
    {"gpsterminal",
     [](ToolsViewConfiguration* m)
     {
         emit m->gpsButton()->takeAction(0);
         // The terminal is the second page of the GPS area, so the area is opened first and then
         // turned to page 1.
         m->gpsArea()->showPage(1);
     }},
    {"tippresets", [](ToolsViewConfiguration* m) { emit m->tipButton()->takeAction(0); }},
    {"tipseries",
     [](ToolsViewConfiguration* m)
     {
         emit m->tipButton()->takeAction(0);
         m->tipArea()->showPage(1);
     }},
    {"tipcapacity",
     [](ToolsViewConfiguration* m)
     {
         emit m->tipButton()->takeAction(0);
         m->tipArea()->showPage(1);
         // The capacity page is reached through a series button, as on the console. The signal
         // carries the same id that the button was found by.
         for (QuenmarkPushButton* b : m->tipArea()->getPage(1)->findChildren<QuenmarkPushButton*>())
             if (b->iId() == 7)
                 emit b->takeAction(7);
     }},
};
} // namespace

TEST_P(TiltGpsTipScreens, PagesFitTheirScreen)
{
    // The runner is set before start(), so it is in place for everything that follows.
    setCommandRunner(&runner);
    start(GetParam().type);
    QFont font = QApplication::font();
    // The font is scaled and set before the tab is made, so the pages are laid out with text sized
    // for this screen.
    font.setPixelSize(Geometry::scaleWidth(10));
    QApplication::setFont(font);
    services.autoSteerKind = 1;
    services.autoSteerOk = true;
    services.pressureSensor = true;
    // These settings are stored before the tab is built, so the tilt and tip pages open with their
    // controls enabled and a known tip in place.
    ConfigSettings::TiltCorrection::enable()->setValue(true);
    ConfigSettings::TipInfo::dsmEulaAccepted()->setValue(true);
    ConfigSettings::TipInfo::tipPreset(0)->setValue("T07-03");
    ConfigSettings::TipInfo::currentTip()->setValue("T07-03");
    ToolsView tab(nullptr);
    tab.resize(Quenmark::Common::pageSize());
    tab.show();
    for (const Shot& shot : kShots)
    {
        // The functions in the table press buttons of the top page, so each shot has to start from
        // there and not from the page left by the one before.
        tab.configurationMenu()->showTopPage();
        shot.open(tab.configurationMenu());
        // Pending layout and paint events are handled before the picture is taken and the
        // positions are measured.
        QApplication::processEvents();
        const QImage image = tab.grab().toImage();
        EXPECT_EQ(image.size(), Quenmark::Common::pageSize()) << shot.name;
        image.save(TestShots::dir("ToolsPages") +
                   QStringLiteral("/Tools_%1_%2.png").arg(shot.name, GetParam().display));
        const QStringList found = outside(&tab);
        EXPECT_TRUE(found.isEmpty()) << shot.name << ": " << found.join("; ").toStdString();
    }
    // The series pictures are drawn: the first series button holds more than its face colour.
    tab.configurationMenu()->showTopPage();
    kShots[4].open(tab.configurationMenu());
    QApplication::processEvents();
    QAbstractButton* first = nullptr;
    // Invisible buttons are passed over because the area's other pages remain its children. The
    // text must match exactly, including the missing space.
    for (QAbstractButton* b : tab.configurationMenu()->tipArea()->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->text() == "Flat Fan110")
            first = b;
    ASSERT_NE(first, nullptr);
    const QImage face = first->grab().toImage();
    QSet<QRgb> colours;
    // Looks at a square at the left end of the button, as wide as the button is high. A button of
    // 200 by 40 gives 40 by 40 pixels, and a narrower one is read across its full width.
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.height() && x < face.width(); ++x)
            colours.insert(face.pixel(x, y));
    EXPECT_GT(colours.size(), 4);
    // The runner is a member of the fixture, so the global pointer must be cleared before the
    // fixture goes away.
    setCommandRunner(nullptr);
}

// The display text becomes the end of the test's name, so it has to be made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Displays, TiltGpsTipScreens,
                         ::testing::Values(ShotCase{"qvga", Geometry::QVGA}, ShotCase{"svga", Geometry::SVGA}),
                         [](const auto& info) { return std::string(info.param.display); });

}  // namespace TiltGpsTipScreenshotTestFile
