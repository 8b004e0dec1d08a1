// The status bar: which icon each state gives, when buttons show, which cell each button opens,
// where the pop-up goes and how its refresh timer starts and stops, and its pictures.
#include "../Widgets/SoundTestRig.h"

#include "ConfigSettings/AutoSteerSettings.h"
#include "ConfigSettings/GpsSettings.h"
#include "ConfigSettings/RateSettings.h"
#include "HardwareQt/AutoSteerProvider.h"
#include "Hardware/CantrelProtocol.h"
#include "HardwareQt/PvaProvider.h"
#include "Screens/BoundaryStatusInfoWidget.h"
#include "Model/FieldApplicationModel.h"
#include "Model/FieldModelBoundaries.h"
#include "Model/RateControlModel.h"
#include "Controllers/SystemPressureProvider.h"
#include "Nozzle/VaxmorTipTable.h"
#include "Common/ScreenScaling.h"
#include "Common/ScreenMetrics.h"
#include "Widgets/ImageCache.h"
#include "Widgets/InfoFormat.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Screens/StatusBar.h"
#include "Screens/StatusBarWidgets.h"
#include "Screens/StatusBarWidgetsDropSize.h"
#include "ShotDir.h"
#include "TestEnv.h"
#include "boardsim/SimBoard.h"
#include "simmodules/SimSteeringController.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelGuidance.h"
#include "Model/FieldModelPosition.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace StatusBarTestFile {

using FieldApplicationModel::model;
using FieldApplicationModel::boomPart;
using FieldApplicationModel::guidancePart;
using FieldApplicationModel::positionPart;
using SimModules::CSimSteeringController;

namespace
{
// Pressure and drop size as the console shows them, read from the live models.
class LiveSources : public InfoFormat::Sources
{
public:
    // Nothing is stored here: each call asks the live model again, so a test can change the model
    // after start() and the next read sees it.
    bool haveSystemPressureSensor() const override { return RateControlModel::model().haveSystemPressureSensor(); }
    bool systemPressureSensorConnected() const override
    {
        return RateControlModel::model().isSystemPressureSensorConnected();
    }
    // Taken from the pressure provider's last value, whereas the other three answers come from the
    // rate model.
    double systemPressure() const override { return Quenmark::Common::systemPressureProvider()->last(); }
    int dropSize() const override { return RateControlModel::model().dropSize(); }
};

// Public: the table's helpers below drive it.
class BarTest : public ::testing::Test
{
public:
    // Call this first in a test. The application is made here and not in the constructor, so that
    // each test can choose its display before any widget or model is touched.
    void start(const char* display = "qvga")
    {
        // The final 1 overwrites a value already set, so a display chosen by an earlier test in
        // the same process does not carry over. The platform in the next line must be set before
        // QApplication is constructed, because Qt picks its platform plugin there.
        setenv("SV_DISPLAY", display, 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        TestEnv::vFreshServices();
        app = std::make_unique<QApplication>(m_argc, m_argv);
        // Fixes the number format, so expected texts do not depend on the locale of the machine
        // running the tests.
        QLocale::setDefault(QLocale::c());
        // A plain pointer to a fixture member is handed over; TearDown() takes it back before the
        // member is destroyed.
        InfoFormat::setSources(&sources);
    }
    void TearDown() override
    {
        // Deleting the host deletes the bar, its child, while the application, the module and the
        // text sources still exist. The bar pointer dangles from here on.
        host.reset();
        InfoFormat::setSources(nullptr);
    }
    // A steering module of that kind on the bus, found before the bar is made; 0 is a silent one.
    void steeringModule(int kind)
    {
        // Kind 0 gives a silent module whose type field still holds 1; kind 2 gives an answering
        // one of type 2.
        CSimSteeringController::SFaults faults;
        faults.silent = kind == 0;
        faults.moduleType = static_cast<uint8_t>(kind == 0 ? 1 : kind);
        module = std::make_unique<CSimSteeringController>(board.folder(), 208, faults);
        // The spy is in place before the event loop turns, so a probe that finishes in the loop is
        // counted. Kind 0 waits for the same signal, so a probe that gets no answer must report
        // its end as well.
        QSignalSpy probes(VaxmorModules::autoSteer(), &VaxmorModuleInterface_Qt::probeFinished);
        ASSERT_TRUE(loopUntil([&] { return probes.count() >= 1; }));
    }
    // As in the main view: a child of a screen-sized window.
    void makeBar(QSize size = QSize())
    {
        // A second call would replace the host and, with it, the bar it owns; pointers to the old
        // bar's buttons or cells would then be dead.
        host = std::make_unique<QWidget>();
        host->setFixedSize(Geometry::screenWidth(), Geometry::screenHeight());
        bar = new StatusBar(host.get());
        // A default QSize is -1 by -1 and so not valid, which selects the scaled 25 by 120. Tests
        // that check exact pixels pass their own size, which is used unscaled.
        bar->setSize(size.isValid() ? size : Geometry::scaleSize(25, 120));
        bar->move(0, Geometry::scaleHeight(20));
        host->show();
    }
    // A status word from the steering module, once the provider has passed it on.
    void steeringStatus(uint32_t status)
    {
        // Needs steeringModule() first, since the report goes out through module, which is null
        // until then. The spy comes before the report so that the change cannot be missed.
        QSignalSpy changed(VaxmorModules::autoSteer(), &VaxmorModules::AutoSteerProvider::statusChanged);
        // The word follows the leading 32 with its highest byte first: 0x401 is sent as 32, 0, 0,
        // 4, 1.
        module->vReport({32, static_cast<uint8_t>(status >> 24), static_cast<uint8_t>(status >> 16),
                         static_cast<uint8_t>(status >> 8), static_cast<uint8_t>(status)});
        // A status of 0 must raise the signal too, because the "disabled" row of the table waits
        // here for it. A failed ASSERT leaves only this helper; the calling test records the
        // failure and carries on.
        ASSERT_TRUE(loopUntil([&] { return changed.count() >= 1; }));
    }
    // A catalogue tip and a pressure (bar) at which it gives the drop-size class wanted; class 0
    // is the first tip below its working range.
    static void tipWithClass(int dropClass)
    {
        // Tips are tried in table order and pressures upwards from half a bar below the tip's
        // minimum, so the first match wins. For a minimum of 2.0 the search runs 1.5, 1.55, 1.6
        // and so on. A minimum of 1.0 would start at 0.5, which the p > 0.5 test skips, making
        // 0.55 or so the first pressure tried.
        for (int i = 0; i < VaxmorTipTable::I_TIP_COUNT; ++i)
        {
            VaxmorTipTable::VaxmorTipInfo tip{};
            VaxmorTipTable::getTipInfo(tip, i);
            for (float p = tip.stTip.fMinPressure - 0.5f; p <= tip.stTip.fMaxPressure; p += 0.05f)
                if (p > 0.5f && TipInfoCommon::dropSize(tip.stTip, p) == dropClass)
                {
                    // Both values go into the model, and the check after them makes sure the model
                    // works out the same class as the search did; otherwise an icon test could
                    // fail for a reason that has nothing to do with the bar.
                    RateControlModel::model().setTipInfo(tip);
                    RateControlModel::model().setSystemPressure(p);
                    ASSERT_EQ(RateControlModel::model().dropSize(), dropClass);
                    return;
                }
        }
        // Reached only when no tip at any tried pressure gives the class. FAIL returns from this
        // helper alone, so the caller still runs its remaining lines.
        FAIL() << "no tip gives class " << dropClass;
    }
    static bool loopUntil(const std::function<bool()>& done)
    {
        // Events are processed for up to about 10 ms before each check, because queued signals and
        // timers are delivered only while the loop turns. The result must be checked by the
        // caller, as nothing fails in here.
        return TestEnv::bEventually(
            [&]
            {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                return done();
            });
    }
    // Emits the timer's own signal instead of waiting out the interval. Slots connected directly
    // have run by the time this returns. It works on a stopped timer as well, and does not by
    // itself start or stop it.
    void tick() { ASSERT_TRUE(QMetaObject::invokeMethod(bar->refreshTimer(), "timeout")); }
    // The image is converted to one fixed format because QImage equality also compares formats:
    // equal pixels in two formats would count as different. The expected image in the table test
    // is converted in the same way.
    QImage iconImage(StatusBar::Buttons b) const
    {
        return bar->button(b)
            ->icon()
            .pixmap(Geometry::scaleSize(18, 18))
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    }

    // Members are destroyed in reverse order: host, module and application go before sources,
    // board and rig. Keep the application above the module and the host, so that it outlives them,
    // and the board above the module that uses its folder.
    SoundTestRig rig;
    BoardSim::CSimBoard board;
    LiveSources sources;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<CSimSteeringController> module;
    std::unique_ptr<QWidget> host;
    StatusBar* bar = nullptr; // owned by the host

private:
    // QApplication takes argc by reference and needs argc and argv for its whole life, so they are
    // members and not locals of start().
    int m_argc = 1;
    char m_arg0[16] = "test_Screens";
    // The closing null follows the argv convention that argv[argc] is a null pointer.
    char* m_argv[2] = {m_arg0, nullptr};
};

// ---- one table: a state, reached through the model, a provider or a setting, and its icon

struct IconCase
{
    // Becomes part of the googletest name, so it must be unique within the table and made of
    // letters, digits or underscores.
    const char* name;
    // Usually sets a state other than the wanted one, so that the later change really is a change
    // and an icon right from the start cannot pass for one that followed.
    std::function<void(BarTest&)> before; // before the bar exists
    std::function<void(BarTest&)> change; // after: what the bar must follow
    StatusBar::Buttons button;
    const char* icon; // "" for no icon
};

class IconTable : public BarTest, public ::testing::WithParamInterface<IconCase>
{
};

void csiReceiver(BarTest& t, bool csi, LibPlatform::GPS::GpsRequirement requirement)
{
    {
        // The inner block releases the board's mutex before the setting is changed, so nothing
        // that reacts to the setting runs with the lock held.
        std::lock_guard<std::mutex> lock(t.board.mutex());
        t.board.gps.m_iReceiverType = csi ? 5 : 2;
    }
    ConfigSettings::GPS::requirement()->setValue(requirement);
}

const LibPlatform::GPS::GpsRequirement kAny = LibPlatform::GPS::GpsAny;
const LibPlatform::GPS::GpsRequirement kUncorr = LibPlatform::GPS::GpsUncorrOnly;

// The lambdas are stored in the returned case and run long after this function has ended, so they
// must capture by value. The same holds for the builders below.
IconCase gps(const char* name, bool csi, LibPlatform::GPS::GpsRequirement req, int quality, const char* icon)
{
    return {name,
            [=](BarTest& t)
            {
                csiReceiver(t, csi, req);
                // Starts from a quality that differs from the target: target 0 starts at 3, and
                // any other starts at 0, so "gps4" goes from 0 to 4.
                positionPart().setGpsQuality(quality == 0 ? 3 : 0);
            },
            [=](BarTest&) { positionPart().setGpsQuality(quality); }, StatusBar::GpsButton, icon};
}

IconCase pattern(const char* name, Guidance::EGuidePattern p, const char* icon)
{
    return {name,
            [=](BarTest&) {
                // Straight AB starts from no pattern and everything else starts from AB. The
                // "none" row therefore goes from AB to nothing and proves that an icon already
                // shown is taken away.
                guidancePart().setGuidancePattern(p == Guidance::I_PATTERN_AB ? Guidance::I_PATTERN_NONE
                                                                       : Guidance::I_PATTERN_AB);
            },
            [=](BarTest&) { guidancePart().setGuidancePattern(p); }, StatusBar::PatternButton, icon};
}

IconCase steering(const char* name, uint32_t status, const char* icon)
{
    // The module has to be found before the bar exists, since the change step reports through it.
    // Rows with bit 0 set expect engaged, with or without 0x400; 0x400 alone expects enabled;
    // 0x3FA has neither bit and expects disabled.
    return {name, [](BarTest& t) { t.steeringModule(1); }, [=](BarTest& t) { t.steeringStatus(status); },
            StatusBar::SteeringButton, icon};
}

IconCase pva(const char* name, FieldApplicationModel::PvaMode mode, const char* icon)
{
    return {name,
            [=](BarTest&)
            {
                // Auto starts from Manual, while Manual and AllOn start from Auto, so the mode
                // always moves.
                boomPart().setPvaMode(mode == FieldApplicationModel::Auto ? FieldApplicationModel::Manual
                                                                       : FieldApplicationModel::Auto);
            },
            [=](BarTest&) { boomPart().setPvaMode(mode); }, StatusBar::PvaButton, icon};
}

IconCase dropSize(const char* name, bool eula, int dropClass, const char* icon)
{
    return {name,
            [=](BarTest&)
            {
                // Agreement and sensor are settled before the bar is made, leaving the drop-size
                // class as the only thing that changes afterwards. Without the agreement the
                // expected icon is the red X for class 3 and class 0 alike.
                ConfigSettings::TipInfo::dsmEulaAccepted()->setValue(eula);
                RateControlModel::model().setHaveSystemPressureSensor(true);
            },
            [=](BarTest&) { BarTest::tipWithClass(dropClass); }, StatusBar::DropSizeButton, icon};
}

IconCase tilt(const char* name, bool enabled, const char* icon)
{
    return {name, [=](BarTest&) { ConfigSettings::TiltCorrection::enable()->setValue(!enabled); },
            [=](BarTest&) { ConfigSettings::TiltCorrection::enable()->setValue(enabled); }, StatusBar::TiltButton,
            icon};
}

IconCase boundary(const char* name, bool inside, const char* icon)
{
    // Only the signal is sent and the model is left as it was, so the icon has to come from the
    // signal's argument.
    return {name, [](BarTest&) {},
            [=](BarTest&) { emit FieldApplicationModel::boundariesPart().insideBoundedRegionChanged(inside); },
            StatusBar::BoundaryButton, icon};
}
} // namespace

// The order matters: start() provides the services that the before step works on, and the change
// step must come after makeBar() so that the bar has to follow it.
TEST_P(IconTable, IconFollowsItsState)
{
    const IconCase& c = GetParam();
    start();
    c.before(*this);
    makeBar();
    c.change(*this);
    // Apart from the steering rows, which turn the event loop themselves, the icon is read
    // straight after the change. The bar must therefore update within the setter or signal call,
    // not through a queued one.
    EXPECT_EQ(bar->iconPath(c.button).toStdString(), c.icon);
    // The picture on the button is that image, not only its name.
    if (*c.icon == '\0')
    {
        EXPECT_TRUE(bar->button(c.button)->icon().isNull());
    }
    else
    {
        EXPECT_EQ(iconImage(c.button), ImageCache::pixmap(QString(c.icon), Geometry::scaleSize(18, 18))
                                           .toImage()
                                           .convertToFormat(QImage::Format_ARGB32));
    }
}

// In the GPS rows orange needs both a csi receiver and the uncorrected-only requirement: then
// quality 1 and quality 4 are both orange. With one of the two missing the usual colours apply,
// yellow in "csiAny1" and green in "uncorrNotCsi2".
INSTANTIATE_TEST_SUITE_P(
    States, IconTable,
    ::testing::Values(gps("gps0", false, kAny, 0, ":/images/status_gps_red.svg"),
                      gps("gps1", false, kAny, 1, ":/images/status_gps_yellow.svg"),
                      gps("gps2", false, kAny, 2, ":/images/status_gps_green.svg"),
                      gps("gps4", false, kAny, 4, ":/images/status_gps_green.svg"),
                      gps("gps5", false, kAny, 5, ":/images/status_gps_green.svg"),
                      gps("csiUncorr0", true, kUncorr, 0, ":/images/status_gps_red.svg"),
                      gps("csiUncorr1", true, kUncorr, 1, ":/images/status_gps_orange.svg"),
                      gps("csiUncorr4", true, kUncorr, 4, ":/images/status_gps_orange.svg"),
                      gps("csiAny1", true, kAny, 1, ":/images/status_gps_yellow.svg"),
                      gps("uncorrNotCsi2", false, kUncorr, 2, ":/images/status_gps_green.svg"),
                      pattern("none", Guidance::I_PATTERN_NONE, ""),
                      pattern("straightAB", Guidance::I_PATTERN_AB, ":/images/status_straight_ab.svg"),
                      pattern("freeform", Guidance::I_PATTERN_FREEFORM, ":/images/status_freeform.svg"),
                      pattern("circle", Guidance::I_PATTERN_CIRCLE, ":/images/status_circle_pivot.svg"),
                      pattern("curvedAB", Guidance::I_PATTERN_CURVE_AB, ":/images/status_curved_ab.svg"),
                      pattern("nextRow", Guidance::I_PATTERN_NEXTROW, ":/images/status_next_row.svg"),
                      boundary("inside", true, ":/images/status_in_bounds.svg"),
                      boundary("outside", false, ":/images/status_out_of_bounds.svg"),
                      steering("enabled", 0x400, ":/images/status_autosteer_enabled.svg"),
                      steering("engaged", 0x401, ":/images/status_autosteer_engaged.svg"),
                      steering("engagedOnly", 0x001, ":/images/status_autosteer_engaged.svg"),
                      steering("disabled", 0x000, ":/images/status_autosteer_disabled.svg"),
                      steering("otherBits", 0x3FA, ":/images/status_autosteer_disabled.svg"),
                      pva("manual", FieldApplicationModel::Manual, ":/images/status_pva_red.svg"),
                      pva("auto", FieldApplicationModel::Auto, ":/images/status_pva_green.svg"),
                      pva("allOn", FieldApplicationModel::AllOn, ":/images/status_pva_yellow.svg"),
                      dropSize("extremelyFine", true, 1, ":/images/drop_size_extremelyfine.svg"),
                      dropSize("fine", true, 3, ":/images/drop_size_fine.svg"),
                      dropSize("medium", true, 4, ":/images/drop_size_medium.svg"),
                      dropSize("noClass", true, 0, ":/images/drop_size_inactive.svg"),
                      dropSize("noEulaFine", false, 3, ":/images/drop_size_red_X.svg"),
                      dropSize("noEulaNoClass", false, 0, ":/images/drop_size_red_X.svg"),
                      tilt("tiltOn", true, ":/images/status_tilt.svg"),
                      tilt("tiltOff", false, ":/images/status_tilt_red.svg")),
    [](const ::testing::TestParamInfo<IconCase>& info) { return std::string(info.param.name); });

TEST_F(BarTest, BarBuiltLaterShowsTheStateAlreadyThere)
{
    start();
    // All of these are set before the bar exists, so no change signal can reach it; it has to read
    // the current state while it is being built.
    positionPart().setGpsQuality(2);
    guidancePart().setGuidancePattern(Guidance::I_PATTERN_CIRCLE);
    boomPart().setPvaMode(FieldApplicationModel::AllOn);
    ConfigSettings::TiltCorrection::enable()->setValue(true);
    makeBar();
    EXPECT_EQ(bar->iconPath(StatusBar::GpsButton), ":/images/status_gps_green.svg");
    EXPECT_EQ(bar->iconPath(StatusBar::PatternButton), ":/images/status_circle_pivot.svg");
    EXPECT_EQ(bar->iconPath(StatusBar::PvaButton), ":/images/status_pva_yellow.svg");
    EXPECT_EQ(bar->iconPath(StatusBar::TiltButton), ":/images/status_tilt.svg");
    // No steering module was started in this test, and the icon is then the disabled one.
    EXPECT_EQ(bar->iconPath(StatusBar::SteeringButton), ":/images/status_autosteer_disabled.svg");
    EXPECT_EQ(bar->objectName(), "statusBar");
}

TEST_F(BarTest, WidgetTree)
{
    start("svga");
    makeBar();
    for (int row = 0; row < StatusBar::ButtonCount; ++row)
    {
        QuenmarkPushButton* button = bar->button(static_cast<StatusBar::Buttons>(row));
        EXPECT_EQ(button->parentWidget(), bar);
        EXPECT_EQ(button->styleSheet(), "background-color: none; border: none;");
    }
    EXPECT_EQ(bar->button(StatusBar::GpsButton)->iconSize(), Geometry::scaleSize(18, 18));
    // Without a parent the panel is a window of its own, so it can lie outside the bar's area, and
    // Qt neither hides nor deletes it along with the bar.
    EXPECT_EQ(bar->panel()->parent(), nullptr);
    EXPECT_TRUE(bar->panel()->property("hasBackground").toBool());
    EXPECT_TRUE(bar->panel()->property("hasBorder").toBool());
    EXPECT_EQ(bar->panel()->styleSheet(), "border-radius: 0px;");
    EXPECT_EQ(bar->refreshTimer()->parent(), bar);
    EXPECT_FALSE(bar->refreshTimer()->isActive());
}

// The shown cells, top to bottom, each a row of buttons high where the column holds them all, and
// sharing the column's height out where it does not; hidden cells take no room.
TEST_F(BarTest, ShownCellsStandARowOfButtonsHighInTheirOrder)
{
    start("qvga");
    const int row = Quenmark::Common::iconSize().height();
    const auto shown = [this]
    {
        QList<QuenmarkPushButton*> out;
        // isHidden() tells whether the button itself is hidden, whatever the state of the windows
        // around it, and that is the choice the bar makes.
        for (int i = 0; i < StatusBar::ButtonCount; ++i)
            if (!bar->button(static_cast<StatusBar::Buttons>(i))->isHidden())
                out << bar->button(static_cast<StatusBar::Buttons>(i));
        return out;
    };
    const auto expectColumn = [&](int height)
    {
        const QList<QuenmarkPushButton*> cells = shown();
        // Also guards the division below against a column with no cells. It leaves only this
        // lambda, not the test.
        ASSERT_FALSE(cells.isEmpty());
        // Whole pixels only, with the remainder split above and below. Six cells in a height of
        // 100, with a taller button row, get 16 each and start at (100 - 96) / 2 = 2.
        const int each = std::min(row, height / static_cast<int>(cells.size()));
        EXPECT_EQ(bar->rowHeight(), each);
        int y = (height - each * static_cast<int>(cells.size())) / 2;
        for (QuenmarkPushButton* cell : cells)
        {
            EXPECT_EQ(cell->geometry(), QRect(0, y, bar->width(), each)) << cell->objectName().toStdString();
            y += each;
        }
    };
    makeBar(QSize(25, 160));
    expectColumn(160);
    // Five cells still stand a full row each in 160 pixels; in 100 they share the column out.
    emit FieldApplicationModel::boundariesPart().validBoundedRegionChanged(true);
    // These emissions stand in for a real boundary and a real probe. No event loop turn follows
    // before the geometry is checked, so the bar has to lay out its cells at once.
    emit VaxmorModules::pvaProvider()->probeFinished(true, true);
    RateControlModel::model().setHaveSystemPressureSensor(true);
    ASSERT_GE(shown().size(), 5);
    expectColumn(160);
    bar->setSize(QSize(25, 100));
    EXPECT_LT(bar->rowHeight(), row);
    expectColumn(100);
    // One cell fewer at the same height: the others must grow or move up to fill the gap, again at
    // once.
    emit FieldApplicationModel::boundariesPart().validBoundedRegionChanged(false);
    expectColumn(100);
}

// ---- which buttons show

struct KindCase
{
    const char* name;
    int kind; // 0: no module answers
    bool steeringShown;
    bool tiltShown;
};

class SteeringKinds : public BarTest, public ::testing::WithParamInterface<KindCase>
{
};

TEST_P(SteeringKinds, SteeringAndTiltButtonsFollowTheModuleKind)
{
    const KindCase& c = GetParam();
    start();
    ConfigSettings::TiltCorrection::enable()->setValue(false);
    makeBar();
    // Here the module comes after the bar, the reverse of the icon table, so the buttons have to
    // react to the probe's result.
    steeringModule(c.kind);
    EXPECT_EQ(!bar->button(StatusBar::SteeringButton)->isHidden(), c.steeringShown);
    EXPECT_EQ(!bar->button(StatusBar::TiltButton)->isHidden(), c.tiltShown);
    // Holds for all three kinds, so the tilt icon is kept up to date even while its button is
    // hidden.
    EXPECT_EQ(bar->iconPath(StatusBar::TiltButton), ":/images/status_tilt_red.svg");
    // Either button opens the steering cell.
    QuenmarkPushButton* shown =
        c.tiltShown ? bar->button(StatusBar::TiltButton) : bar->button(StatusBar::SteeringButton);
    // For "none" this clicks a hidden steering button. click() needs only an enabled button, so
    // the cell opens all the same.
    shown->click();
    EXPECT_EQ(bar->panel()->currentWidget(), bar->steeringCell());
}

INSTANTIATE_TEST_SUITE_P(Kinds, SteeringKinds,
                         ::testing::Values(KindCase{"none", 0, false, false},
                                           KindCase{"steeringModule", 1, true, false},
                                           KindCase{"tiltGyroAlone", 2, false, true}),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST_F(BarTest, SectionButtonShowsOnlyForACompatibleSectionModule)
{
    start();
    makeBar();
    // No section module on the bus.
    EXPECT_TRUE(bar->button(StatusBar::PvaButton)->isHidden());
    // The last row repeats the first, to show that the button comes back after it has gone.
    const struct
    {
        bool have;
        bool compatible;
        bool shown;
    } cases[] = {{true, true, true}, {true, false, false}, {false, false, false}, {true, true, true}};
    for (const auto& c : cases)
    {
        emit VaxmorModules::pvaProvider()->probeFinished(c.have, c.compatible);
        EXPECT_EQ(!bar->button(StatusBar::PvaButton)->isHidden(), c.shown) << c.have << c.compatible;
    }
}

TEST_F(BarTest, BoundaryButtonShowsOnlyWithAValidBoundaryButKeepsItsIcon)
{
    start();
    makeBar();
    EXPECT_TRUE(bar->button(StatusBar::BoundaryButton)->isHidden());
    emit FieldApplicationModel::boundariesPart().insideBoundedRegionChanged(true);
    EXPECT_TRUE(bar->button(StatusBar::BoundaryButton)->isHidden());
    EXPECT_EQ(bar->iconPath(StatusBar::BoundaryButton), ":/images/status_in_bounds.svg");
    // A new boundary: the icon is taken again from the model, which has the vehicle outside.
    emit FieldApplicationModel::boundariesPart().validBoundedRegionChanged(true);
    EXPECT_FALSE(bar->button(StatusBar::BoundaryButton)->isHidden());
    EXPECT_EQ(bar->iconPath(StatusBar::BoundaryButton), ":/images/status_out_of_bounds.svg");
    emit FieldApplicationModel::boundariesPart().validBoundedRegionChanged(false);
    EXPECT_TRUE(bar->button(StatusBar::BoundaryButton)->isHidden());
}

TEST_F(BarTest, DropSizeButtonShowsWithAPressureSensorWhateverTheAgreement)
{
    start();
    ConfigSettings::TipInfo::dsmEulaAccepted()->setValue(false);
    makeBar();
    EXPECT_TRUE(bar->button(StatusBar::DropSizeButton)->isHidden());
    RateControlModel::model().setHaveSystemPressureSensor(true);
    EXPECT_FALSE(bar->button(StatusBar::DropSizeButton)->isHidden());
    EXPECT_EQ(bar->iconPath(StatusBar::DropSizeButton), ":/images/drop_size_red_X.svg");
    // The class reaches the model but the X stays. Accepting the agreement below then shows medium
    // with no new tip or pressure, so the bar has to look at the class again at that moment.
    tipWithClass(4);
    EXPECT_EQ(bar->iconPath(StatusBar::DropSizeButton), ":/images/drop_size_red_X.svg");
    // Accepting the agreement brings the class icon at once.
    ConfigSettings::TipInfo::dsmEulaAccepted()->setValue(true);
    EXPECT_EQ(bar->iconPath(StatusBar::DropSizeButton), ":/images/drop_size_medium.svg");
    RateControlModel::model().setHaveSystemPressureSensor(false);
    EXPECT_TRUE(bar->button(StatusBar::DropSizeButton)->isHidden());
}

// ---- the pop-up panel

TEST_F(BarTest, EachButtonOpensItsCell)
{
    start();
    makeBar();
    const struct
    {
        StatusBar::Buttons button;
        QWidget* cell;
    } cases[] = {{StatusBar::GpsButton, bar->gpsCell()},           {StatusBar::PatternButton, bar->patternCell()},
                 {StatusBar::BoundaryButton, bar->boundaryCell()}, {StatusBar::SteeringButton, bar->steeringCell()},
                 {StatusBar::TiltButton, bar->steeringCell()},     {StatusBar::PvaButton, bar->pvaCell()},
                 {StatusBar::DropSizeButton, bar->dropSizeCell()}};
    // Seven buttons share six cells, because steering and tilt open the same one.
    ASSERT_EQ(bar->panel()->count(), 6);
    EXPECT_EQ(bar->panel()->widget(0), bar->gpsCell());
    EXPECT_EQ(bar->panel()->widget(5), bar->dropSizeCell());
    EXPECT_FALSE(bar->panel()->isVisible());
    EXPECT_TRUE(bar->panel()->windowFlags().testFlag(Qt::Popup));
    for (const auto& c : cases)
    {
        // Closed before each click, so that a visible panel proves this click opened it and not
        // the previous one. Some of these buttons are hidden here, but click() works on them too.
        bar->panel()->hide();
        bar->button(c.button)->click();
        EXPECT_TRUE(bar->panel()->isVisible()) << c.button;
        EXPECT_EQ(bar->panel()->currentWidget(), c.cell) << c.button;
        EXPECT_TRUE(bar->refreshTimer()->isActive()) << c.button;
        EXPECT_EQ(bar->refreshTimer()->interval(), 500);
    }
}

TEST_F(BarTest, PanelOpensBesideTheBarCentredOnIt)
{
    start("svga");
    makeBar(QSize(30, 400));
    bar->gpsButtonPressed();
    EXPECT_EQ(bar->panel()->size(), QSize(Geometry::scale(262), 375));
    // The offscreen platform shifts a new top-level window by its frame margin, as it did the host.
    const QPoint frame = host->geometry().topLeft() - host->frameGeometry().topLeft();
    // The panel starts a scaled gap of 2 beyond the bar's width of 30. Its height of 375 against
    // the bar's 400 leaves 25, and half of that in whole pixels is the 12.
    EXPECT_EQ(bar->panel()->pos(), bar->mapToGlobal(QPoint(30 + Geometry::scale(2), 12)) + frame);
}

TEST_F(BarTest, OnlyTheShownCellRefreshesAndTheTimerStopsAfterThePanelCloses)
{
    start();
    boomPart().setBoomSections(5);
    makeBar();
    bar->pvaButtonPressed();
    // The text is there before any tick, so opening a cell fills it at once instead of leaving it
    // empty for the first interval.
    EXPECT_EQ(bar->pvaCell()->label()->text(), "Number of Sections: 5");
    boomPart().setBoomSections(6);
    tick();
    EXPECT_EQ(bar->pvaCell()->label()->text(), "Number of Sections: 6");
    // The cells not on show did nothing.
    EXPECT_TRUE(bar->gpsCell()->label()->text().isEmpty());
    EXPECT_TRUE(bar->boundaryCell()->label()->text().isEmpty());
    EXPECT_TRUE(bar->patternCell()->patternLabel()->text().isEmpty());

    // Touching outside closes the pop-up; the next tick stops the timer.
    bar->panel()->hide();
    EXPECT_TRUE(bar->refreshTimer()->isActive());
    boomPart().setBoomSections(7);
    // The model now says 7 but the label must stay at 6: a tick that finds the panel closed stops
    // the timer and refreshes nothing.
    tick();
    EXPECT_FALSE(bar->refreshTimer()->isActive());
    EXPECT_EQ(bar->pvaCell()->label()->text(), "Number of Sections: 6");
}

TEST_F(BarTest, HidingTheBarClosesThePanel)
{
    start();
    makeBar();
    bar->gpsButtonPressed();
    ASSERT_TRUE(bar->panel()->isVisible());
    // The panel is a separate window, so Qt does not hide it with the bar; the bar has to do that
    // itself.
    bar->hide();
    EXPECT_FALSE(bar->panel()->isVisible());
    tick();
    EXPECT_FALSE(bar->refreshTimer()->isActive());
}

// ---- pictures

class BarShots : public BarTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(BarShots, BarAndCells)
{
    start(GetParam());
    ConfigSettings::TiltCorrection::enable()->setValue(true);
    ConfigSettings::TipInfo::dsmEulaAccepted()->setValue(true);
    RateControlModel::model().setHaveSystemPressureSensor(true);
    RateControlModel::model().setSystemPressureSensorConnected(true);
    tipWithClass(4);
    positionPart().setGpsQuality(2);
    guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
    boomPart().setPvaMode(FieldApplicationModel::Auto);
    boomPart().setBoomSections(5);
    // The steering cell learns the module's kind from the probe that follows its creation.
    makeBar();
    steeringModule(1);
    emit FieldApplicationModel::boundariesPart().validBoundedRegionChanged(true);
    emit VaxmorModules::pvaProvider()->probeFinished(true, true);
    steeringStatus(0x401);
    // Lets pending layout and paint events run before the bar is drawn into the picture.
    app->processEvents();

    const QString display = QString::fromLatin1(GetParam());
    const QImage image = bar->grab().toImage();
    EXPECT_TRUE(image.save(TestShots::dir("Screens") + "/StatusBar_" + display + ".png"));
    // The GPS icon sits in the top row: its green shows there, and the red of the section icon
    // does not.
    const QRect top = bar->button(StatusBar::GpsButton)->geometry();
    bool green = false;
    for (int y = top.top(); y <= top.bottom() && !green; ++y)
        for (int x = top.left(); x <= top.right() && !green; ++x)
        {
            const QColor c = image.pixelColor(x, y);
            // Strong green with little red and blue. Yellow and white fail on red, and so does the
            // red of another icon. One such pixel is enough and ends both loops.
            green = c.green() > 120 && c.red() < 80 && c.blue() < 100;
        }
    EXPECT_TRUE(green);

    // Tilt is left out: it opens the steering cell, which is already in the list.
    const struct
    {
        StatusBar::Buttons button;
        const char* name;
    } cells[] = {{StatusBar::GpsButton, "gps"},           {StatusBar::PatternButton, "pattern"},
                 {StatusBar::BoundaryButton, "boundary"}, {StatusBar::SteeringButton, "steering"},
                 {StatusBar::PvaButton, "sections"},      {StatusBar::DropSizeButton, "dropsize"}};
    for (const auto& c : cells)
    {
        bar->button(c.button)->click();
        app->processEvents();
        const QImage cell = bar->panel()->grab().toImage();
        EXPECT_EQ(cell.size(), bar->panel()->size()) << c.name;
        // The display name is part of the file name, so the qvga and svga runs do not overwrite
        // each other's pictures.
        EXPECT_TRUE(cell.save(TestShots::dir("Screens") + "/StatusCell_" + c.name + "_" + display + ".png"));
        bar->panel()->hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, BarShots, ::testing::Values("qvga", "svga"));

}  // namespace StatusBarTestFile
