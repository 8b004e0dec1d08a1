// The drop-size cell: the chosen tip's name, description and picture, the pressure and its unit
// (red during a pressure alarm) drawn only on refresh, and the droplet-size class as a word.
#include "../Widgets/SoundTestRig.h"

#include "ConfigSettings/CultureSettings.h"
#include "Model/RateControlModel.h"
#include "Controllers/SystemPressureProvider.h"
#include "Controllers/SystemPressureViewer.h"
#include "Nozzle/VaxmorTipTable.h"
#include "Common/ScreenScaling.h"
#include "Widgets/InfoFormat.h"
#include "Widgets/QtDropSizeGraphic.h"
#include "Widgets/QtDropSizeWidget.h"
#include "Screens/StatusBarWidgetsDropSize.h"
#include "ShotDir.h"
#include "TestEnv.h"
#include "boardsim/SimBoard.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace StatusCellDropSizeTestFile {

using RateControlModel::model;
using StatusBarWidgets::DropSizeInfoWidget;

namespace
{
// Drives a real drop-size cell against the live rate-control model and a simulated board, then
// reads back its labels, pixmaps and style sheets. LiveSources answers InfoFormat's questions from
// the model and the pressure provider, so a value set on the model reaches the cell by the normal
// route. Tests call start() first and then change the tip, sensor or alarm. Tip name, description
// and picture follow the model at once, while pressure and alarm colour wait for refresh().
class LiveSources : public InfoFormat::Sources
{
public:
    bool haveSystemPressureSensor() const override { return model().haveSystemPressureSensor(); }
    bool systemPressureSensorConnected() const override { return model().isSystemPressureSensorConnected(); }
    double systemPressure() const override { return Quenmark::Common::systemPressureProvider()->last(); }
    int dropSize() const override { return model().dropSize(); }
};

class DropSizeCell : public ::testing::Test
{
protected:
    void start(bool metric = true)
    {
        // Both variables are set before the QApplication exists, because Qt picks its platform
        // plugin while that object is being constructed; offscreen lets the tests run without a
        // display.
        setenv("SV_DISPLAY", "qvga", 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        TestEnv::vFreshServices();
        app = std::make_unique<QApplication>(m_argc, m_argv);
        // The C locale fixes the decimal point, so 2.5 is expected as "2.5" whatever the machine's
        // own locale is.
        QLocale::setDefault(QLocale::c());
        InfoFormat::setSources(&sources);
        ConfigSettings::Culture::metric()->setValue(metric);
        cell = std::make_unique<DropSizeInfoWidget>();
        cell->resize(Geometry::scaleSize(262, 150));
        cell->show();
    }
    void TearDown() override
    {
        // The cell goes first, while its sources are still registered; then the pointer is cleared
        // so that InfoFormat does not keep the address of a fixture that is about to be destroyed.
        cell.reset();
        InfoFormat::setSources(nullptr);
    }
    static VaxmorTipTable::VaxmorTipInfo catalogueTip(int index)
    {
        VaxmorTipTable::VaxmorTipInfo tip{};
        VaxmorTipTable::getTipInfo(tip, index);
        return tip;
    }
    // The sensor as the rate-control side reports it.
    static void sensor(bool present, bool connected, double bar)
    {
        model().setHaveSystemPressureSensor(present);
        model().setSystemPressureSensorConnected(connected);
        model().setSystemPressure(bar);
    }
    // Looks for one clearly red pixel and stops at the first. Full red (255, 0, 0) counts; white
    // fails on green, and a glyph edge blended half with white, about (255, 127, 127), fails too,
    // so the text needs some solid pixels.
    static bool hasRed(const QImage& image)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
            {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 150 && c.green() < 90 && c.blue() < 90)
                    return true;
            }
        return false;
    }

    SoundTestRig rig;
    BoardSim::CSimBoard board;
    LiveSources sources;
    // Members die in reverse order, so the cell goes before the application that widgets need, and
    // both go before the sources, board and sound rig.
    std::unique_ptr<QApplication> app;
    std::unique_ptr<DropSizeInfoWidget> cell;

private:
    // QApplication takes argc by reference and keeps using argc and argv, so they are members;
    // locals in start() would dangle once it returned.
    int m_argc = 1;
    char m_arg0[16] = "test_Screens";
    char* m_argv[2] = {m_arg0, nullptr};
};

TEST_F(DropSizeCell, NoTipShowsDashesAndNoPicture)
{
    start();
    EXPECT_EQ(cell->nameLabel()->text(), "--");
    EXPECT_EQ(cell->descriptionLabel()->text(), "--");
    EXPECT_TRUE(cell->pictureLabel()->pixmap().isNull());
}

TEST_F(DropSizeCell, TipNameDescriptionAndPictureAndAMissingPictureKeepsTheLastOne)
{
    start();
    VaxmorTipTable::VaxmorTipInfo tip = catalogueTip(12);
    // The catalogue's tips have no pictures of their own here: one that does.
    tip.pacText = "drop_size_fine";
    model().setTipInfo(tip);
    EXPECT_EQ(cell->nameLabel()->text().toStdString(), tip.stTip.pacName);
    EXPECT_EQ(cell->descriptionLabel()->text(), QtDropSizeWidget::tipDescriptionText(tip.iSeries));
    const QPixmap picture = cell->pictureLabel()->pixmap();
    ASSERT_FALSE(picture.isNull());
    EXPECT_LE(picture.width(), Geometry::scaleWidth(30));
    EXPECT_LE(picture.height(), Geometry::scaleHeight(50));

    const VaxmorTipTable::VaxmorTipInfo other = catalogueTip(40);
    model().setTipInfo(other);
    EXPECT_EQ(cell->nameLabel()->text().toStdString(), other.stTip.pacName);
    // Equal cache keys mean the label still holds the very same pixmap, not one that merely looks
    // alike; tip 40 replaces the name but has no picture to put in its place.
    EXPECT_EQ(cell->pictureLabel()->pixmap().cacheKey(), picture.cacheKey());
}

struct PressureCase
{
    const char* name;
    bool metric;
    bool present;
    bool connected;
    double bar;
    const char* value;
    const char* unit;
};

class DropSizePressure : public DropSizeCell, public ::testing::WithParamInterface<PressureCase>
{
};

TEST_P(DropSizePressure, ShownOnTheNextRefresh)
{
    const PressureCase& c = GetParam();
    start(c.metric);
    cell->refresh();
    const QString before = cell->pressureValueLabel()->text();
    sensor(c.present, c.connected, c.bar);
    // Stored, not drawn, until the refresh.
    EXPECT_EQ(cell->pressureValueLabel()->text(), before);
    cell->refresh();
    EXPECT_EQ(cell->pressureValueLabel()->text().toStdString(), c.value);
    EXPECT_EQ(cell->pressureUnitLabel()->text().toStdString(), c.unit);
    // The chart follows the provider's number in the cases showing "?" as well, since the sensor
    // flags decide the label's text and not the chart's value.
    EXPECT_DOUBLE_EQ(cell->chart()->pressure(), Quenmark::Common::systemPressureProvider()->last());
}

// 2.5 bar times 14.5038 is 36.26 psi, shown as the whole number 36. A sensor that is absent or not
// connected gives "?", but the unit still follows the metric setting.
INSTANTIATE_TEST_SUITE_P(Sensors, DropSizePressure,
                         ::testing::Values(PressureCase{"metric", true, true, true, 2.5, "2.5", "bar"},
                                           PressureCase{"psiWholeNumbers", false, true, true, 2.5, "36", "psi"},
                                           PressureCase{"notConnected", true, true, false, 2.5, "?", "bar"},
                                           PressureCase{"noSensor", false, false, false, 2.5, "?", "psi"}),
                         [](const ::testing::TestParamInfo<PressureCase>& info)
                         { return std::string(info.param.name); });

TEST_F(DropSizeCell, PressureTurnsRedDuringAnAlarmFromTheNextRefresh)
{
    start();
    sensor(true, true, 6.0);
    cell->refresh();
    EXPECT_FALSE(hasRed(cell->pressureColumn()->grab().toImage()));

    // The signal is emitted by hand, so the colour is tested apart from the rule that decides when
    // a pressure is an alarm. The style sheet, still empty right after it, shows that the cell has
    // only stored the new state.
    emit SystemPressure::systemPressureViewer()->alarmActiveChanged(true);
    EXPECT_TRUE(cell->pressureColumn()->styleSheet().isEmpty());
    cell->refresh();
    EXPECT_EQ(cell->pressureColumn()->styleSheet(), "color: red;");
    EXPECT_TRUE(hasRed(cell->pressureColumn()->grab().toImage()));

    emit SystemPressure::systemPressureViewer()->alarmActiveChanged(false);
    cell->refresh();
    EXPECT_TRUE(cell->pressureColumn()->styleSheet().isEmpty());
    EXPECT_FALSE(hasRed(cell->pressureColumn()->grab().toImage()));
}

TEST_F(DropSizeCell, ClassWords)
{
    const char* const words[] = {"--",     "Extremely Fine", "Very Fine",        "Fine",         "Medium",
                                 "Coarse", "Very Coarse",    "Extremely Coarse", "Ultra Coarse", "--"};
    // Classes 1 to 8 have words; 0 and the out-of-range 9 both give dashes. The loop bound must
    // match the ten entries in words.
    for (int c = 0; c <= 9; ++c)
        EXPECT_EQ(DropSizeInfoWidget::dropSizeWord(c).toStdString(), words[c]) << c;
    EXPECT_EQ(DropSizeInfoWidget::dropSizeWord(0).toStdString(), TipInfoCommon::dropSizeName(0));
}

TEST_F(DropSizeCell, ClassFollowsTheTipAtThePresentPressure)
{
    start();
    sensor(true, true, 0.0);
    const VaxmorTipTable::VaxmorTipInfo tip = catalogueTip(0);
    model().setTipInfo(tip);
    cell->refresh();
    // Below the tip's range there is no class: every drop shows inactive.
    EXPECT_EQ(model().dropSize(), TipInfoCommon::NoDropSize);
    EXPECT_EQ(cell->graphic()->dropSize(), TipInfoCommon::NoDropSize);
    EXPECT_EQ(cell->classLabel()->text().toStdString(), TipInfoCommon::dropSizeName(0));

    const float middle = (tip.stTip.fMinPressure + tip.stTip.fMaxPressure) / 2.0f;
    model().setSystemPressure(middle);
    const TipInfoCommon::DropSize expected = TipInfoCommon::dropSize(tip.stTip, middle);
    // Without this check, a middle pressure with no class would let the comparisons below pass on
    // the same dashes as before.
    ASSERT_NE(expected, TipInfoCommon::NoDropSize);
    cell->refresh();
    EXPECT_EQ(cell->graphic()->dropSize(), expected);
    EXPECT_EQ(cell->classLabel()->text(), DropSizeInfoWidget::dropSizeWord(expected));
}

TEST_F(DropSizeCell, LayoutRowsAndColumns)
{
    start();
    model().setTipInfo(catalogueTip(12));
    sensor(true, true, 2.0);
    cell->refresh();
    app->processEvents();
    // mapTo gives positions in the cell's own coordinates; pos() would be relative to the parent
    // widget and could not be compared between nested labels.
    auto at = [this](const QWidget* w) { return w->mapTo(cell.get(), QPoint(0, 0)); };
    // Title row: description, then name; middle row: graphic, picture, pressure; the chart below.
    EXPECT_LT(at(cell->descriptionLabel()).x(), at(cell->nameLabel()).x());
    EXPECT_LT(at(cell->graphic()).x(), at(cell->pictureLabel()).x());
    EXPECT_LT(at(cell->pictureLabel()).x(), at(cell->pressureColumn()).x());
    EXPECT_LT(at(cell->nameLabel()).y(), at(cell->pressureColumn()).y());
    EXPECT_LT(at(cell->pressureColumn()).y(), at(cell->chart()).y());
    EXPECT_LT(at(cell->graphic()).y(), at(cell->classLabel()).y());
    EXPECT_LT(at(cell->pressureValueLabel()).y(), at(cell->pressureUnitLabel()).y());
    EXPECT_GT(cell->pressureValueLabel()->font().pointSizeF(), 2.0 * cell->pressureUnitLabel()->font().pointSizeF());
}

TEST_F(DropSizeCell, HiddenCellDoesNothing)
{
    start();
    cell->hide();
    sensor(true, true, 3.0);
    cell->refresh();
    // Empty, not "--" or "?": start() shows the cell without refreshing it, and the refresh after
    // hide() draws nothing. The chart likewise stays at 0.0 although the model was given 3.0.
    EXPECT_TRUE(cell->pressureValueLabel()->text().isEmpty());
    EXPECT_TRUE(cell->classLabel()->text().isEmpty());
    EXPECT_DOUBLE_EQ(cell->chart()->pressure(), 0.0);
}

} // namespace

}  // namespace StatusCellDropSizeTestFile
