// Every page of the steering area drawn inside the tools tab at the smallest and the largest
// screen: the picture goes to the build folder, and each shown control must lie on the tab with
// its caption inside it.
#include "AutoSteerTestBus.h"

#include "ConfigSettings/AutoSteerSettings.h"
#include "Common/ScreenMetrics.h"
#include "ShotDir.h"
#include "ToolsPages/ToolsView.h"
#include "ToolsPages/ToolsViewConfigAutoSteer.h"
#include "ToolsPages/ToolsViewConfiguration.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QScrollArea>

namespace AutoSteerScreenshotTestFile {

using namespace ToolsViewWidgets;

namespace
{
// One screen to draw. The display text ends both the picture's file name and the test's name, so
// it must keep to letters, digits and underscores, as GoogleTest asks of parameter names.
struct ShotCase
{
    const char* display;
    Geometry::DisplayTypes type;
};

class SteerScreens : public ToolsTest::SteerBus, public ::testing::WithParamInterface<ShotCase>
{
protected:
    // Climbs from the parent of w and stops short of the tab, so only a scroll area between the
    // two counts.
    static bool scrolledContent(QWidget* w, QWidget* tab)
    {
        for (QWidget* p = w->parentWidget(); p && p != tab; p = p->parentWidget())
            if (qobject_cast<QScrollArea*>(p))
                return true;
        return false;
    }
    static QStringList faults(QWidget* tab)
    {
        QStringList out;
        for (QWidget* w : tab->findChildren<QWidget*>())
        {
            // A widget in a window of its own has no place on the tab, so only those whose window
            // is the tab are measured. This needs a tab built without a parent.
            if (!w->isVisible() || w->window() != tab)
                continue;
            QString caption;
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                caption = b->text();
            else if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap())
                caption = l->text();
            // A word-wrapped label gets here with no caption and is passed over. Combo boxes and
            // buttons without text are still checked for their place.
            if (caption.isEmpty() && !qobject_cast<QComboBox*>(w) && !qobject_cast<QAbstractButton*>(w))
                continue;
            // A scrolling page may hold rows below the fold, never beside it.
            const QRect at(w->mapTo(tab, QPoint(0, 0)), w->size());
            const bool scrolled = scrolledContent(w, tab);
            // QRect::right() is left + width - 1: on a tab 320 wide, a control at 300 with width
            // 20 ends at 319 and just fits.
            const bool inside =
                scrolled ? at.left() >= 0 && at.right() <= tab->rect().right() : tab->rect().contains(at);
            if (!inside)
                out << QStringLiteral("%1 '%2' outside").arg(w->metaObject()->className(), caption);
            if (w->fontMetrics().horizontalAdvance(caption) > w->width())
                out << QStringLiteral("%1 '%2' clipped").arg(w->metaObject()->className(), caption);
        }
        return out;
    }
};
} // namespace

TEST_P(SteerScreens, EveryPageFitsItsScreen)
{
    startBus(GetParam().type);
    // The console's own font: the Latin alphabet spans 322 base pixels.
    QFont font = QApplication::font();
    font.setPixelSize(Geometry::scaleWidth(10));
    const int width = QFontMetrics(font).horizontalAdvance("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // Scales the probe size by wanted over measured width. With a probe size of 10, a target of
    // 322 and a measured 350, 10 * 322 / 350 gives 9 whole pixels.
    font.setPixelSize(font.pixelSize() * Geometry::scaleWidth(322) / width);
    QApplication::setFont(font);
    services.autoSteerOk = true;
    services.autoSteerKind = 1;
    ConfigSettings::AutoSteer::useAngleSensor()->setValue(true);

    ToolsView tab(nullptr);
    tab.resize(Quenmark::Common::pageSize());
    tab.show();
    ToolsViewConfiguration* menu = tab.configurationMenu();
    // Indexed by page id, so the order must follow the ids and there must be an entry for each one
    // from 0 to MaxDutyId.
    const char* names[] = {"main",        "valvesetup", "valvetest", "steering", "diagnostics", "options",
                           "anglesensor", "sascal",     "onlinecal", "minduty",  "maxduty"};
    for (int id = 0; id <= ToolsViewConfigAutoSteer::MaxDutyId; ++id)
    {
        // Each round enters the area afresh from the top menu; that alone shows page 0, the others
        // are then chosen by id.
        menu->showTopPage();
        emit menu->autoSteerButton()->takeAction(0);
        if (id != 0)
        {
            ASSERT_TRUE(menu->autoSteerArea()->showPage(id)) << id;
        }
        QApplication::processEvents();
        const QImage image = tab.grab().toImage();
        // A top-level widget grows when its layout needs more room than it was given, so an equal
        // size shows that the page did not push the tab wider or taller.
        EXPECT_EQ(image.size(), Quenmark::Common::pageSize()) << names[id];
        image.save(TestShots::dir("ToolsPages") +
                   QStringLiteral("/Tools_autosteer_%1_%2.png").arg(names[id], GetParam().display));
        const QStringList found = faults(&tab);
        EXPECT_TRUE(found.isEmpty()) << names[id] << ": " << found.join("; ").toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, SteerScreens,
                         ::testing::Values(ShotCase{"qvga", Geometry::QVGA}, ShotCase{"svga", Geometry::SVGA}),
                         [](const auto& info) { return std::string(info.param.display); });

}  // namespace AutoSteerScreenshotTestFile
