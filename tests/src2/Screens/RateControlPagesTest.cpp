// The rate-control dashboard: what it shows of channel 0 and the system pressure, that only the
// preset buttons write the target rate, its refresh timer, its layout and its pictures.
#include "../Widgets/SoundTestRig.h"

#include "ConfigSettings/CultureSettings.h"
#include "ConfigSettings/RateSettings.h"
#include "Model/RateControlModel.h"
#include "Controllers/SystemPressureProvider.h"
#include "Widgets/ActualTargetRateDialGauge.h"
#include "Widgets/InfoFormat.h"
#include "Common/ScreenScaling.h"
#include "Widgets/QtBasicDialGauge.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Screens/RateControlDashView.h"
#include "ShotDir.h"
#include "TestEnv.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace RateControlPagesTestFile {

using RateControlModel::model;

namespace
{

// A test calls start(), sets the model and the settings, then makes and shows the page. The page
// is read from outside through its child widgets, by type and by position, so the helpers depend
// on the order in which the page creates them.
class Dashboard : public ::testing::Test
{
protected:
    void start(const char* display = "qvga")
    {
        setenv("SV_DISPLAY", display, 1);
        // Qt picks its platform plugin when the QApplication is made, so this must be set before
        // it. The offscreen plugin needs no display.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        TestEnv::vFreshServices();
        app = std::make_unique<QApplication>(m_argc, m_argv);
        // The C locale keeps the decimal point and leaves out digit grouping, so the expected
        // texts hold on a machine with other regional settings.
        QLocale::setDefault(QLocale::c());
    }
    // Kept apart from start() so that a test can put units and readings in place before the page
    // first reads them.
    void makePage() { page = std::make_unique<RateControlDashView>(nullptr); }

    QString text(int index) const
    {
        // value() gives a null pointer for an index past the end, so a missing button turns into a
        // readable mismatch and not a crash.
        const auto buttons = page->findChildren<QuenmarkPushButton*>();
        return buttons.value(index) ? buttons.value(index)->text() : QString("(no button)");
    }
    // The four buttons are known by their order among the page's children: actual rate, target
    // rate, pressure, area. A button added before one of them shifts these indexes.
    QString actualText() const { return text(0); }
    QString targetText() const { return text(1); }
    QString pressureText() const { return text(2); }
    QString areaText() const { return text(3); }
    // The area button has two lines, the controller's and the job's; this is the first.
    QString controllerArea() const { return areaText().section('\n', 0, 0); }
    // Index 0 is "Off", 1 to 3 are the presets 8000, 4000 and 2000, again in child order.
    QRadioButton* radio(int id) const { return page->findChildren<QRadioButton*>().value(id); }
    ActualTargetRateDialGauge* rateGauge() const { return page->findChild<ActualTargetRateDialGauge*>(); }
    QTimer* timer() const { return page->findChild<QTimer*>(); }
    QStringList labels() const
    {
        QStringList out;
        for (QLabel* l : page->findChildren<QLabel*>())
            out << l->text();
        return out;
    }
    // The second label among the children carries "actual/target unit"; with fewer labels this is
    // an empty string.
    QString rateLabel() const { return labels().value(1); }
    // What the refresh timer runs.
    void tick() { ASSERT_TRUE(QMetaObject::invokeMethod(timer(), "timeout")); }

    SoundTestRig rig;
    // Declared before the page, so the page is destroyed first: widgets must not outlive the
    // QApplication.
    std::unique_ptr<QApplication> app;
    std::unique_ptr<RateControlDashView> page;

private:
    // QApplication keeps referring to argc and argv after its constructor, so they are members and
    // not locals of start().
    int m_argc = 1;
    char m_arg0[16] = "test_Screens";
    char* m_argv[2] = {m_arg0, nullptr};
};

TEST_F(Dashboard, OnlyThePresetButtonsWriteTheTargetRate)
{
    start();
    // 1234 matches no preset and is set before the spy exists. A page that wrote back its own
    // selection on opening or on a refresh would change the value and be counted.
    model().setTargetRate(0, 1234);
    QSignalSpy writes(&model(), &RateControlModel::Model::targetRateChanged);
    makePage();
    page->show();
    ASSERT_NE(timer(), nullptr);
    EXPECT_TRUE(timer()->isActive());
    EXPECT_EQ(timer()->interval(), 500);
    for (int i = 0; i < 3; ++i)
        tick();
    EXPECT_EQ(model().targetRate(0), 1234.0);
    EXPECT_TRUE(writes.isEmpty());
    EXPECT_EQ(targetText(), "Target Rate\n1234 gal/ac");
    // "Off" is checked although the target is 1234: the selection tells which preset was pressed,
    // not what the target is.
    EXPECT_TRUE(radio(0)->isChecked());

    // The order starts away from "Off", which is already checked, so every click here really
    // changes the selection.
    const struct
    {
        int id;
        const char* caption;
        double target;
    } presets[] = {{2, "4000", 4000}, {0, "Off", 0}, {1, "8000", 8000}, {3, "2000", 2000}};
    for (const auto& p : presets)
    {
        ASSERT_EQ(radio(p.id)->text(), p.caption);
        radio(p.id)->click();
        EXPECT_EQ(model().targetRate(0), p.target) << p.caption;
        EXPECT_EQ(targetText(), QString("Target Rate\n%1 gal/ac").arg(p.target)) << p.caption;
        EXPECT_EQ(rateGauge()->targetValue(), static_cast<int>(p.target)) << p.caption;
        // A refresh after the click must leave the operator's choice where it is.
        tick();
        EXPECT_TRUE(radio(p.id)->isChecked()) << p.caption;
    }
    // One write for each of the four clicks, and none from the refreshes in between.
    EXPECT_EQ(writes.count(), 4);

    // Something else moves the target: the page shows it and leaves it alone.
    model().setTargetRate(0, 3000);
    // Drops what the test's own change recorded, so that only a write by the page would be left to
    // find.
    writes.clear();
    tick();
    EXPECT_TRUE(writes.isEmpty());
    EXPECT_EQ(targetText(), "Target Rate\n3000 gal/ac");
    EXPECT_EQ(rateGauge()->targetValue(), 3000);
    // The last preset pressed, 2000, stays checked although the target is now 3000.
    EXPECT_TRUE(radio(3)->isChecked());

    // Hidden, the page stops refreshing.
    page->hide();
    EXPECT_FALSE(timer()->isActive());
}

TEST_F(Dashboard, RatesAndTheDialFollowChannelZero)
{
    start();
    makePage();
    model().setActiveRate(0, 512.5);
    model().setTargetRate(0, 600);
    // Channel 1 gets a different figure, so a page reading the wrong channel would show it.
    model().setActiveRate(1, 77);
    page->show();
    EXPECT_EQ(actualText(), "Actual Rate\n512.5 gal/ac");
    EXPECT_EQ(rateLabel(), "512.5/600 gal/ac");
    // The dial works in whole numbers, so 512.5 becomes 512 while the texts keep the half.
    EXPECT_EQ(rateGauge()->actualValue(), 512);

    // Off the dial: the needle stays put while the texts tell the reading.
    model().setActiveRate(0, 12000);
    tick();
    EXPECT_EQ(actualText(), "Actual Rate\n12000 gal/ac");
    EXPECT_EQ(rateLabel(), "12000/600 gal/ac");
    EXPECT_EQ(rateGauge()->actualValue(), 512);
    // Far more than an int can hold: the reading has to be turned away before it is converted for
    // the dial, and the needle keeps its 512.
    model().setActiveRate(0, 1e30);
    tick();
    EXPECT_EQ(rateGauge()->actualValue(), 512);
}

// One acre is 0.40468564224 ha exactly (the international acre, 4046.8564224 m²).
constexpr double kHectaresPerAcre = 0.40468564224;

// The area always goes in as hectares; the flag picks the unit shown, and the text is what follows
// "Rate Controller: ".
struct AreaCase
{
    double hectares;
    bool metric;
    const char* shown;
};

// Adds a parameter to the plain fixture, so its helpers serve here unchanged.
class DashboardArea : public Dashboard, public ::testing::WithParamInterface<AreaCase>
{
};

// The controller reports hectares; the page shows the figure in the console's unit, with the
// decimals that suit the figure shown.
TEST_P(DashboardArea, TripAreaInTheUnitShownWithDecimalsForItsSize)
{
    const AreaCase& c = GetParam();
    start();
    ConfigSettings::Culture::metric()->setValue(c.metric);
    model().setTripHectares(c.hectares);
    makePage();
    page->show();
    EXPECT_EQ(controllerArea(), QString("Rate Controller: ") + c.shown);
}

// The decimals go by the figure after conversion, not by the hectares. 45 ha shows as "45.00", but
// the same area is 45 / 0.40468564224 = 111.197 acres and shows as "111.2". Figures over a
// thousand, such as 1234.4, lose their decimals, and zero keeps two.
INSTANTIATE_TEST_SUITE_P(Areas, DashboardArea,
                         ::testing::Values(AreaCase{1234.4, true, "1234 ha"}, AreaCase{123.42, true, "123.4 ha"},
                                           AreaCase{45, true, "45.00 ha"}, AreaCase{45, false, "111.2 ac"},
                                           AreaCase{2.5 * kHectaresPerAcre, false, "2.50 ac"},
                                           AreaCase{2.5 * kHectaresPerAcre, true, "1.01 ha"},
                                           AreaCase{12.34, false, "30.49 ac"},
                                           AreaCase{1001 * kHectaresPerAcre, false, "1001 ac"},
                                           AreaCase{0, false, "0.00 ac"}));

// Switching the units while the page shows converts the area and the rates at the next refresh.
TEST_F(Dashboard, SwitchingUnitsConvertsTheAreaAndTheRates)
{
    start();
    ConfigSettings::Culture::metric()->setValue(false);
    // Two and a half acres given in hectares, so the page has to convert back to show 2.50 ac and
    // only rounds, to 1.01, for ha.
    model().setTripHectares(2.5 * kHectaresPerAcre);
    model().setActiveRate(0, 12.5);
    model().setTargetRate(0, 15);
    makePage();
    page->show();
    EXPECT_EQ(controllerArea(), "Rate Controller: 2.50 ac");
    EXPECT_EQ(actualText(), "Actual Rate\n12.5 gal/ac");
    ConfigSettings::Culture::metric()->setValue(true);
    // The model is not touched between the two readings. 12.5 gal/ac times 9.35396 is 116.9245,
    // shown with six significant digits as 116.924.
    tick();
    EXPECT_EQ(controllerArea(), "Rate Controller: 1.01 ha");
    EXPECT_EQ(actualText(), "Actual Rate\n116.924 L/ha");
    EXPECT_EQ(targetText(), "Target Rate\n140.309 L/ha");
    EXPECT_EQ(rateLabel(), "116.924/140.309 L/ha");
    // Back in US units the target reads exactly 15 again, so the converted figure never went into
    // the model.
    ConfigSettings::Culture::metric()->setValue(false);
    tick();
    EXPECT_EQ(controllerArea(), "Rate Controller: 2.50 ac");
    EXPECT_EQ(targetText(), "Target Rate\n15 gal/ac");
}

// The texts expected for one pairing of unit system and product kind. The three presets belong to
// radio buttons 1 to 3, as "Off" has no figure to convert.
struct RateUnitCase
{
    const char* name;
    bool metric;
    QRLDevice::DCM::Units::Dimension product;
    const char* actual;
    const char* target;
    const char* presets[3];
};

class DashboardRateUnit : public Dashboard, public ::testing::WithParamInterface<RateUnitCase>
{
};

// The controller counts per acre in US units; the page shows what the console's units say, the
// presets included, while the controller is still told its own figure and the dial keeps it.
TEST_P(DashboardRateUnit, RatesTargetsAndPresetsReadInTheUnitShown)
{
    const RateUnitCase& c = GetParam();
    start();
    ConfigSettings::Culture::metric()->setValue(c.metric);
    // Volume or mass decides between gallons and litres on one side and pounds and kilograms on
    // the other; the metric flag then picks within the pair.
    ConfigSettings::RateCtrl::applicationUnits(0)->setValue(c.product);
    model().setActiveRate(0, 12.345);
    makePage();
    page->show();
    // Presses the 4000 preset, whatever its caption reads in the unit shown.
    radio(2)->click();
    EXPECT_EQ(actualText(), QString("Actual Rate\n") + c.actual);
    EXPECT_EQ(targetText(), QString("Target Rate\n") + c.target);
    // The label has one unit for both rates, so the actual rate's own unit is cut off at the
    // space: "115.475/37415.8 L/ha".
    EXPECT_EQ(rateLabel(), QString("%1/%2").arg(QString(c.actual).section(' ', 0, 0), c.target));
    // Captions are rounded to whole numbers where the target text is not: 4000 gal/ac is 37415.8
    // L/ha on the target button and "37416" on the preset.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(radio(i + 1)->text(), c.presets[i]) << i;
    // The model gets 4000 even when the button pressed reads 37416 or 4483, and the dial below
    // stays in the same per-acre figures.
    EXPECT_EQ(model().targetRate(0), 4000.0);
    EXPECT_EQ(rateGauge()->targetValue(), 4000);
    EXPECT_EQ(rateGauge()->actualValue(), 12);
    // Puts back the product kind that the gal/ac and L/ha texts of the other tests rest on.
    ConfigSettings::RateCtrl::applicationUnits(0)->setValue(QRLDevice::DCM::Units::Volume);
}

// One US gallon per acre is 9.35396 L/ha, one pound per acre 1.12085 kg/ha.
INSTANTIATE_TEST_SUITE_P(
    Units, DashboardRateUnit,
    ::testing::Values(
        RateUnitCase{"gallons", false, QRLDevice::DCM::Units::Volume, "12.345 gal/ac", "4000 gal/ac",
                     {"8000", "4000", "2000"}},
        RateUnitCase{"litres", true, QRLDevice::DCM::Units::Volume, "115.475 L/ha", "37415.8 L/ha",
                     {"74832", "37416", "18708"}},
        RateUnitCase{"pounds", false, QRLDevice::DCM::Units::Mass, "12.345 lb/ac", "4000 lb/ac",
                     {"8000", "4000", "2000"}},
        RateUnitCase{"kilograms", true, QRLDevice::DCM::Units::Mass, "13.8369 kg/ha", "4483.4 kg/ha",
                     {"8967", "4483", "2242"}}),
    [](const ::testing::TestParamInfo<RateUnitCase>& info) { return std::string(info.param.name); });

// The job's area as the guidance bar has it.
struct JobArea : InfoFormat::Sources
{
    // The job's area is handed over in square metres, unlike the controller's hectares.
    double totalAppliedArea() const override { return squareMetres; }
    double squareMetres = 0;
};

// The page shows two areas, and the guidance bar above it the job's: each is named for what it
// counts, and the job's reads as the bar's does.
TEST_F(Dashboard, NamesTheControllersAreaAndTheJobsApart)
{
    start();
    JobArea job;
    job.squareMetres = 364.2; // 0.09 ac
    InfoFormat::setSources(&job);
    ConfigSettings::Culture::metric()->setValue(false);
    // 2.5 ha divided by 0.40468564224 is 6.1776 acres, shown as 6.18.
    model().setTripHectares(2.5);
    makePage();
    page->show();
    EXPECT_EQ(areaText(), QString("Rate Controller: 6.18 ac\nJob: %1 ac").arg(InfoFormat::appliedAreaText()));
    // The line above takes the job's figure from the guidance bar's own formatter; this one pins
    // that figure, so the two can't go wrong together.
    EXPECT_EQ(InfoFormat::appliedAreaText(), "0.09");
    // 25000 square metres are 2.5 ha, the same as the controller's area, so only the names tell
    // the two lines apart.
    job.squareMetres = 25000;
    ConfigSettings::Culture::metric()->setValue(true);
    tick();
    EXPECT_EQ(areaText(), "Rate Controller: 2.50 ha\nJob: 2.50 ha");
    // The sources are held by pointer and the page outlives this function's local job, so the
    // pointer is taken back before the job goes.
    InfoFormat::setSources(nullptr);
}

// A sensor can be missing altogether or be present and not connected; the two are set separately
// because either one must blank the reading.
struct PressureCase
{
    const char* name;
    bool sensor;
    bool connected;
    double bar;
    bool metric;
    const char* shown;
};

class DashboardPressure : public Dashboard, public ::testing::WithParamInterface<PressureCase>
{
};

TEST_P(DashboardPressure, ShowsTheMeasuredPressureOrNothing)
{
    const PressureCase& c = GetParam();
    start();
    ConfigSettings::Culture::metric()->setValue(c.metric);
    model().setHaveSystemPressureSensor(c.sensor);
    model().setSystemPressureSensorConnected(c.connected);
    model().setSystemPressure(c.bar);
    Quenmark::Common::systemPressureProvider();
    makePage();
    page->show();
    EXPECT_EQ(pressureText(), QString("Pressure\n") + c.shown);
}

// Bar has one decimal and psi none: 2.345 bar reads "2.3 bar", or 34.01 psi as "34 psi". 0.3 bar
// reads "0.0 bar", which rounding alone would not give: readings that near zero count as noise.
// The last two cases keep 2.345 in the model, so "--" comes from the sensor's state and not from
// an empty value.
INSTANTIATE_TEST_SUITE_P(
    Readings, DashboardPressure,
    ::testing::Values(PressureCase{"metric", true, true, 2.345, true, "2.3 bar"},
                      PressureCase{"psi", true, true, 2.345, false, "34 psi"},
                      PressureCase{"noiseNearZero", true, true, 0.3, true, "0.0 bar"},
                      PressureCase{"noSensor", false, false, 2.345, true, "--"},
                      PressureCase{"disconnected", true, false, 2.345, false, "--"}),
    [](const ::testing::TestParamInfo<PressureCase>& info) { return std::string(info.param.name); });

// Every caption is the operator's language, and a new language shows at the next refresh.
TEST_F(Dashboard, CaptionsFollowTheLanguage)
{
    start();
    makePage();
    page->show();
    QTranslator german;
    // The translation is loaded from beside the test program; without it the test stops here
    // instead of failing on every caption.
    ASSERT_TRUE(german.load("quenmark_de.qm", QCoreApplication::applicationDirPath()));
    QCoreApplication::installTranslator(&german);
    // The page was built with the English captions, so each refresh has to fetch its texts anew.
    tick();
    EXPECT_TRUE(actualText().startsWith(QString::fromUtf8("Istmenge\n"))) << actualText().toStdString();
    EXPECT_TRUE(targetText().startsWith(QString::fromUtf8("Sollmenge\n"))) << targetText().toStdString();
    EXPECT_EQ(pressureText(), QString::fromUtf8("Druck\n--"));
    EXPECT_TRUE(areaText().startsWith(QString::fromUtf8("Mengenregler: "))) << areaText().toStdString();
    EXPECT_TRUE(areaText().contains(QString::fromUtf8("\nAuftrag: "))) << areaText().toStdString();
    EXPECT_TRUE(labels().contains(QString::fromUtf8("Ist-/Sollmenge")));
    EXPECT_TRUE(labels().contains(QString::fromUtf8("Restmenge")));
    EXPECT_EQ(radio(0)->text(), "Aus");

    // Without the translator the source texts, which are English, come back at the next refresh.
    QCoreApplication::removeTranslator(&german);
    tick();
    EXPECT_TRUE(actualText().startsWith("Actual Rate\n"));
    EXPECT_TRUE(labels().contains("Remaining Volume"));
}

TEST_F(Dashboard, PressureFollowsTheModelWhileShown)
{
    start();
    ConfigSettings::Culture::metric()->setValue(true);
    model().setHaveSystemPressureSensor(true);
    model().setSystemPressureSensorConnected(true);
    makePage();
    page->show();
    // Set only after the page is shown, and changed once more below, so a value read once on
    // opening would not pass.
    model().setSystemPressure(4.0);
    tick();
    EXPECT_EQ(pressureText(), "Pressure\n4.0 bar");
    model().setSystemPressure(1.5);
    tick();
    EXPECT_EQ(pressureText(), "Pressure\n1.5 bar");
}

class DashboardShots : public Dashboard, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(DashboardShots, LayoutWithoutInventedReadings)
{
    const QString display = GetParam();
    start(GetParam());
    // The console's own font, scaled with the screen: the Latin alphabet spans 322 base pixels.
    QFont font = QApplication::font();
    // A first size is set just to measure the alphabet; the size is then scaled by wanted width
    // over measured width. If 10 pixels gave 280 across and 322 were wanted, 10 * 322 / 280 =
    // 11.5, which becomes 11 because pixel sizes are whole numbers.
    font.setPixelSize(Geometry::scaleWidth(10));
    const int alphabet = QFontMetrics(font).horizontalAdvance("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    font.setPixelSize(font.pixelSize() * Geometry::scaleWidth(322) / alphabet);
    // Set before the page is made, so that it is built and laid out with this font.
    QApplication::setFont(font);
    model().setActiveRate(0, 3950);
    model().setTripHectares(12.5);
    makePage();
    page->show();
    // Choosing 4000 also moves the target needle to the place where the pixel search below looks
    // for it.
    radio(2)->click();

    EXPECT_EQ(page->size(), Quenmark::Common::baseScreenSize());
    // QLabel is a QFrame as well, so the search is kept to direct children and does not go down
    // into the labels inside the frame.
    auto* frame = page->findChild<QFrame*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(frame, nullptr);
    // The frame runs from the scaled offset 25, 50 to the right edge of the screen and leaves a
    // scaled strip of 34 free at the bottom.
    EXPECT_EQ(frame->geometry(),
              QRect(Geometry::scaleWidth(25), Geometry::scaleHeight(50),
                    Geometry::screenWidth() - Geometry::scaleWidth(25),
                    Geometry::screenHeight() - Geometry::scaleHeight(50) - Geometry::scaleHeight(34)));
    EXPECT_EQ(rateGauge()->size(), Geometry::scaleSize(40, 40));
    EXPECT_EQ(rateGauge()->minimum(), 0);
    // This end of the scale is why the 12000 of the channel test counts as off the dial.
    EXPECT_EQ(rateGauge()->maximum(), 10000);
    auto* box = page->findChild<QGroupBox*>();
    ASSERT_NE(box, nullptr);
    // The preset box keeps its 112 x 172 pixels where the page's 19-pixel text fits the screen; on
    // the smaller screens it shrinks with the text and every preset stays on the page.
    if (display == "svga")
    {
        EXPECT_EQ(box->size(), QSize(112, 172));
    }
    else
    {
        EXPECT_LT(box->width(), 112);
        EXPECT_LE(box->height(), 172);
    }
    // The frame's own rectangle, moved to the origin, because the buttons are mapped into the
    // frame's coordinates before they are compared.
    const QRect frameArea(QPoint(0, 0), frame->size());
    for (QRadioButton* r : page->findChildren<QRadioButton*>())
        EXPECT_TRUE(frameArea.contains(QRect(r->mapTo(frame, QPoint(0, 0)), r->size()))) << r->text().toStdString();

    // No tank level is measured: no volume, no gauge reading, no made-up pressure.
    auto* volume = page->findChild<QtBasicDialGauge*>();
    ASSERT_NE(volume, nullptr);
    // The volume gauge exists but stays hidden, while its label remains and "--" stands for the
    // reading.
    EXPECT_FALSE(volume->isVisible());
    EXPECT_TRUE(labels().contains("Remaining Volume"));
    EXPECT_TRUE(labels().contains("--"));
    for (const QString& t : labels() + QStringList{actualText(), targetText(), pressureText(), areaText()})
    {
        // The rates carry their unit; no volume in gallons is shown.
        EXPECT_FALSE(QString(t).remove("gal/ac").contains("gal")) << t.toStdString();
        EXPECT_FALSE(t.contains("85")) << t.toStdString();
    }
    EXPECT_EQ(pressureText(), "Pressure\n--");

    QCoreApplication::processEvents(); // the layout follows the new texts
    QImage image(page->size(), QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and render() need not paint all of them.
    image.fill(Qt::transparent);
    page->render(&image);
    EXPECT_TRUE(image.save(TestShots::dir("Screens") + "/rate_control_dashboard_" + display + ".png"));
    // The target needle (red) is drawn inside the dial.
    const QRect dial(rateGauge()->mapTo(page.get(), QPoint(0, 0)), rateGauge()->size());
    // Both loops also test this flag, so the search ends at the first red pixel. QRect's bottom()
    // and right() are the last pixels inside, hence the <=.
    bool red = false;
    for (int y = dial.top(); y <= dial.bottom() && !red; ++y)
        for (int x = dial.left(); x <= dial.right() && !red; ++x)
        {
            const QColor c = image.pixelColor(x, y);
            // Clearly red and little else: the margins allow for smoothed needle edges but keep
            // out white, grey and yellow.
            red = c.red() > 180 && c.green() < 80 && c.blue() < 80;
        }
    EXPECT_TRUE(red);

    // In litres the figures and presets are longer: every text still fits its place.
    ConfigSettings::Culture::metric()->setValue(true);
    // 1234.5 gal/ac is about 11547.5 L/ha, a longer text than the 3950 shown before.
    model().setActiveRate(0, 1234.5);
    tick();
    // Lets the layout settle on the new texts, or the widths below would be the old ones.
    QCoreApplication::processEvents();
    // A radio button whose hint is wider than the button itself would have its caption cut.
    for (QRadioButton* r : page->findChildren<QRadioButton*>())
        EXPECT_LE(r->sizeHint().width(), r->width()) << r->text().toStdString();
    for (auto* b : page->findChildren<QuenmarkPushButton*>())
    {
        const QFontMetrics metrics(b->font());
        // The captions have line breaks, so each line is measured by itself; the whole text in one
        // piece would come out too wide.
        for (const QString& line : b->text().split('\n'))
            EXPECT_LT(metrics.horizontalAdvance(line), b->width()) << line.toStdString();
    }
    QImage metric(page->size(), QImage::Format_ARGB32);
    metric.fill(Qt::transparent);
    page->render(&metric);
    EXPECT_TRUE(metric.save(TestShots::dir("Screens") + "/rate_control_dashboard_litres_" + display + ".png"));
    ConfigSettings::Culture::metric()->setValue(false);
}

// One small and one large screen, so both branches of the preset box check are run.
INSTANTIATE_TEST_SUITE_P(Displays, DashboardShots, ::testing::Values("qvga", "svga"));

} // namespace

}  // namespace RateControlPagesTestFile
