/*
 * Tests the drop size displays: a row of eight icons that highlights the present class, and a
 * pressure gauge with a coloured band per class, a pointer and a speed scale. Both are fed the
 * same made-up tip, whose bands have round limits, so expected positions can be worked out by
 * hand. Tests that read the gauge's axis, graph rectangle or pointer render it first and then turn
 * pressures into pixels from what it reports. Colours are checked on the rendered images.
 */
#include "GuiTestApp.h"
#include "WidgetTestKit.h"

#include "Common/ScreenScaling.h"
#include "Widgets/ImageCache.h"
#include "Widgets/OverlayLook.h"
#include "Widgets/QtDropSizeGraphic.h"
#include "Widgets/QtDropSizeWidget.h"
#include "TestEnv.h"
#include "Tools/UnitConversion.h"

#include <QLabel>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>

namespace
{
// A tip rated 1.5 to 6 bar: fine to 3 bar, medium to 4.5, coarse to 6; rated 1.2 l/min at 3 bar.
TipInfoCommon::TipInfo testTip()
{
    // Starts from the widget's default tip so that fields not set here still hold usable values.
    TipInfoCommon::TipInfo tip = QtDropSizeWidget::defaultTip();
    tip.pacName = "test";
    tip.fMinPressure = 1.5f;
    tip.fMaxPressure = 6.0f;
    tip.fRatedPressure = 3.0f;
    tip.fRatedFlow = 1.2f;
    // Every band is emptied first, otherwise classes from the default tip would remain beside the
    // three set below.
    for (auto& band : tip.afBand)
        band[0] = band[1] = TipInfoCommon::F_NO_BAND;
    // Classes count from 1 and the array from 0, hence the - 1. Column 0 is the lower pressure and
    // column 1 the upper, and each band starts where the one before it ends.
    tip.afBand[TipInfoCommon::F - 1][0] = 1.5f;
    tip.afBand[TipInfoCommon::F - 1][1] = 3.0f;
    tip.afBand[TipInfoCommon::M - 1][0] = 3.0f;
    tip.afBand[TipInfoCommon::M - 1][1] = 4.5f;
    tip.afBand[TipInfoCommon::C - 1][0] = 4.5f;
    tip.afBand[TipInfoCommon::C - 1][1] = 6.0f;
    return tip;
}

// Unpacks a colour with red in the lowest byte and blue in the third, the reverse of Qt's own
// QRgb: 0x0000FF becomes pure red. Passing the number straight to QColor would swap red and blue.
QColor packed(uint32_t rgb)
{
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

class DropSize : public testing::Test
{
protected:
    DropSize()
    {
        TestEnv::vFreshServices();
        Geometry::setDisplayType(Geometry::QVGA);
    }
    GuiTestApp app;
};

TEST_F(DropSize, GraphicShowsThePresentClassInItsOwnImage)
{
    QtDropSizeGraphic graphic;
    graphic.setTip(testTip());
    // Only classes 3 to 5 have a band in the test tip, so only their icons may show. isVisibleTo
    // answers for an icon even though the graphic itself has not been shown yet.
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(graphic.iconLabel(k)->isVisibleTo(&graphic), k >= 3 && k <= 5) << k;
    graphic.setDropSize(TipInfoCommon::M);
    for (int k = 1; k <= 8; ++k)
    {
        // Icons grow with the class: 30 pixels for class 1, 45 for class 4, 65 for class 8.
        const int side = 30 + (k - 1) * 5;
        // Only class 4, the one set, takes its own image. The others are compared with the picture
        // for an inactive class.
        const QPixmap expected = ImageCache::pixmap(QtDropSizeGraphic::imagePath(k, k == 4), QSize(side, side));
        const QPixmap shown = graphic.iconLabel(k)->pixmap();
        EXPECT_EQ(shown.size(), QSize(side, side)) << k;
        EXPECT_EQ(shown.toImage(), expected.toImage()) << k;
    }
    EXPECT_STREQ(QtDropSizeGraphic::imagePath(4, true), ":/images/drop_size_medium.svg");
    graphic.setStartingDropIconSize(10);
    graphic.setDropIconSizeIncrement(2);
    graphic.setDropSize(TipInfoCommon::NoDropSize);
    // With start 10 and increment 2, class 8 is 10 + 7 * 2 = 24 pixels and class 4 is 10 + 3 * 2 =
    // 16. With no drop size set, class 4 falls back to the inactive image.
    EXPECT_EQ(graphic.iconLabel(8)->pixmap().size(), QSize(24, 24));
    EXPECT_EQ(graphic.iconLabel(4)->pixmap().toImage(),
              ImageCache::pixmap(":/images/drop_size_inactive.svg", QSize(16, 16)).toImage());
    // Coarsest on the left.
    graphic.resize(400, 60);
    // Showing the graphic makes the layout place the icons. Before that their x positions mean
    // nothing.
    graphic.show();
    EXPECT_LT(graphic.iconLabel(5)->x(), graphic.iconLabel(3)->x());
}

TEST_F(DropSize, AxisRangeInBarAndPsi)
{
    QtDropSizeWidget gauge;
    gauge.resize(300, 100);
    gauge.setTip(testTip());
    gauge.grab();
    // The axis reaches past the tip's 1.5 to 6 bar on both sides, to whole bars.
    EXPECT_EQ(gauge.minGaugePressure(), 1.0);
    EXPECT_EQ(gauge.maxGaugePressure(), 7.0);
    EXPECT_EQ(gauge.gaugeSpan(), 6.0);

    const double psi = UnitConversion::Pressure::cvtFactor(UnitConversion::Pressure::Bars, UnitConversion::Pressure::Psi);
    gauge.setUnits(QtDropSizeWidget::UnitsUs);
    gauge.setPressureIncrement(QtDropSizeWidget::UnitsUs, 20.0);
    gauge.grab();
    EXPECT_EQ(gauge.minGaugePressure(), 0.0); // 1.5 bar less 20 psi rounds to 0 psi
    // The getters answer in bar even in US units, so the value is converted before comparing. 6
    // bar is about 87 psi, 20 more makes 107, and the axis ends at 110.
    EXPECT_NEAR(gauge.maxGaugePressure() * psi, 110.0, 1e-9);
}

TEST_F(DropSize, PointerHeldToTheAxisAndPressureSignal)
{
    QtDropSizeWidget gauge;
    gauge.resize(300, 100);
    gauge.setTip(testTip());
    QSignalSpy changed(&gauge, &QtDropSizeWidget::pressureChanged);
    gauge.setPressure(0.2);
    gauge.setPressure(0.2);
    // Setting the same pressure twice signals only once, and 0.2 is signalled although it lies
    // below the axis.
    EXPECT_EQ(changed.count(), 1);
    gauge.grab();
    const QRectF graph = gauge.graphRect();
    // 0.2 bar is left of the axis start at 1, so the pointer stays at the graph's left edge. 50
    // bar is likewise held at the right edge.
    EXPECT_EQ(gauge.pointer().at(0).x(), static_cast<int>(graph.x()));
    gauge.setPressure(50.0);
    gauge.grab();
    EXPECT_EQ(gauge.pointer().at(0).x(), static_cast<int>(graph.x()) + static_cast<int>(graph.width()));
    // The axis starts at 1 bar and spans 6, so 4 bar is 3 / 6, half the graph's width. The 0.5 in
    // the expected value rounds the offset to the nearest pixel before the cast cuts it off.
    gauge.setPressure(4.0); // 3 of 6 bar along the axis
    gauge.grab();
    EXPECT_EQ(gauge.pointer().at(0).x(),
              static_cast<int>(graph.x()) + static_cast<int>(0.5 + 3.0 * graph.width() / 6.0));
}

TEST_F(DropSize, SwatchAndSeriesTexts)
{
    EXPECT_EQ(QtDropSizeWidget::tipTextColorName(0), "black");
    EXPECT_EQ(QtDropSizeWidget::tipTextColorName(15), "black");
    for (int code : {2, 3, 4, 8, 10, 12})
        EXPECT_EQ(QtDropSizeWidget::tipTextColorName(code), "white") << code;
    EXPECT_EQ(QtDropSizeWidget::tipColor(2), packed(VaxmorTipTable::getSizeColor(2)));
    EXPECT_EQ(QtDropSizeWidget::tipNameText(1), QString::fromLatin1(VaxmorTipTable::getSeriesCode(1)));
    VaxmorTipTable::VaxmorTipInfo row{};
    VaxmorTipTable::getTipInfo(row, 0);
    QLabel swatch;
    QtDropSizeWidget::applyTipColorStyle(&swatch, row);
    const QColor c = QtDropSizeWidget::tipColor(row.iSize);
    // The whole string is compared, including the run of 49 spaces between the two declarations,
    // so even a change of spacing in the widget fails here.
    EXPECT_EQ(swatch.styleSheet(), QString("background-color: rgb(%1, %2, %3);").arg(c.red()).arg(c.green()).arg(c.blue()) +
                                       QString(49, ' ') + "color: " + QtDropSizeWidget::tipTextColorName(row.iSize));
}

TEST_F(DropSize, RenderedAtQvgaAndSvga)
{
    for (const auto type : {Geometry::QVGA, Geometry::SVGA})
    {
        TestEnv::vFreshServices();
        Geometry::setDisplayType(type);
        const QString name = Geometry::currentDisplayTypeName();
        QtDropSizeWidget gauge;
        gauge.resize(Geometry::scaleSize(200, 60));
        gauge.setStyleSheet("background: black");
        gauge.setTip(testTip());
        gauge.setPressure(2.0);
        // Rate, spacing and density are all needed for the speed scale, and the bare gauge further
        // down leaves out all three.
        gauge.setApplicationRate(100.0);
        gauge.setTipSpacing(0.5);
        gauge.setProductDensity(1.0);
        const QImage image = WidgetTestKit::shot(&gauge, "QtDropSizeWidget_" + name);
        const QRectF g = gauge.graphRect();
        const int midY = static_cast<int>(g.center().y());
        // Turns a pressure into a pixel column on an axis from 1 to 7 bar: 3.75 lies 2.75 / 6, or
        // about 46%, along the graph.
        auto xOf = [&](double p) { return static_cast<int>(g.x() + (p - 1.0) / 6.0 * g.width()); };
        // 3.75 and 5.25 are the middles of the medium and coarse bands, well away from the limits
        // where colours meet.
        EXPECT_EQ(image.pixelColor(xOf(3.75), midY), packed(TipInfoCommon::dropSizeColor(TipInfoCommon::M)))
            << name.toStdString();
        EXPECT_EQ(image.pixelColor(xOf(5.25), midY), packed(TipInfoCommon::dropSizeColor(TipInfoCommon::C)))
            << name.toStdString();
        // 6.6 bar is past the tip's 6 bar but still on the axis, so it must have the colour for no
        // class.
        EXPECT_EQ(image.pixelColor(xOf(6.6), midY), packed(TipInfoCommon::dropSizeColor(0))) << name.toStdString();
        EXPECT_EQ(image.pixelColor(gauge.pointer().boundingRect().center()), QColor(Qt::red)) << name.toStdString();

        // The speed scale appears above the graph only with rate, spacing and density.
        const QRect above(static_cast<int>(g.x()), 0, static_cast<int>(g.width()), static_cast<int>(g.y()) - 2);
        // Same size, tip, style and pressure as the first gauge, so a difference in the strip
        // above the graph can come only from the speed scale.
        QtDropSizeWidget bare;
        bare.resize(gauge.size());
        bare.setStyleSheet("background: black");
        bare.setTip(testTip());
        bare.setPressure(2.0);
        const QImage noSpeeds = WidgetTestKit::shot(&bare, "QtDropSizeWidget_nospeed_" + name);
        EXPECT_NE(image.copy(above), noSpeeds.copy(above)) << name.toStdString();
    }
}
// With no colour scheme the gauge lies on the page's light window colour: the initial white scale
// would vanish there, so the tick labels are drawn in the page's text colour instead; a colour the
// style sheet gives is kept.
TEST_F(DropSize, TickLabelsStandOutFromTheirBackdrop)
{
    struct Case
    {
        const char* name;
        QColor backdrop;
        const char* sheet;
    };
    const Case cases[] = {
        {"light", QColor(0xef, 0xef, 0xef), ""},
        {"dark", Qt::black, ""},
        {"sheetColour", Qt::white, "QtDropSizeWidget { qproperty-m_scaleColor: rgb(0, 0, 160); }"},
    };
    for (const auto type : {Geometry::QVGA, Geometry::SVGA})
    {
        TestEnv::vFreshServices();
        Geometry::setDisplayType(type);
        for (const Case& c : cases)
        {
            const std::string trace = Geometry::currentDisplayTypeName().toStdString() + " " + c.name;
            SCOPED_TRACE(trace);
            QWidget page;
            QPalette palette = page.palette();
            palette.setColor(QPalette::Window, c.backdrop);
            // The text colour is chosen to contrast with the backdrop: 0xef has lightness 239 and
            // gets black, while black has 0 and gets white.
            palette.setColor(QPalette::WindowText, c.backdrop.lightness() > 128 ? Qt::black : Qt::white);
            page.setPalette(palette);
            page.setStyleSheet(c.sheet);
            page.resize(Geometry::scaleSize(200, 60));
            // The page owns the gauge and deletes it. As a child, the gauge also takes on the
            // page's palette and style sheet, which is what is being tested.
            auto* gauge = new QtDropSizeWidget(&page);
            gauge->resize(page.size());
            gauge->setTip(testTip());
            gauge->setPressure(2.0);
            // Style sheet properties such as qproperty-m_scaleColor are applied when a widget is
            // polished. The gauge has not been shown, so that is asked for here.
            gauge->ensurePolished();
            QImage image(page.size(), QImage::Format_RGB32);
            image.fill(c.backdrop);
            // DrawChildren without the window background flag keeps the fill from being painted
            // over by a backdrop of the gauge's own, so contrast is measured against a known
            // colour.
            gauge->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            WidgetTestKit::shot(
                &page, QString("QtDropSizeWidget_backdrop_%1_%2").arg(c.name, Geometry::currentDisplayTypeName()));
            // The pressure labels lie below the graph.
            const QRectF g = gauge->graphRect();
            // The strip is widened by 4 pixels on each side to take in end labels that stick out
            // past the graph. It begins 3 pixels below the graph and runs to the last row of the
            // page.
            const QRect labels(static_cast<int>(g.x()) - 4, static_cast<int>(g.bottom()) + 3,
                               static_cast<int>(g.width()) + 8, page.height() - static_cast<int>(g.bottom()) - 3);
            // 1.0 is the ratio of a colour against itself, the lowest possible. The best pixel is
            // taken because smoothed edges of the digits blend into the backdrop and score lower.
            double best = 1.0;
            for (int y = labels.top(); y <= labels.bottom(); ++y)
                for (int x = labels.left(); x <= labels.right(); ++x)
                    best = std::max(best, OverlayLook::dContrastRatio(image.pixelColor(x, y), c.backdrop));
            EXPECT_GE(best, 3.0);
            // Contrast alone would not prove the sheet's colour was kept, since black on white
            // passes too. The colour itself is therefore compared.
            if (std::string(c.name) == "sheetColour")
            {
                EXPECT_EQ(gauge->drawnScaleColor(), QColor(0, 0, 160));
            }
        }
    }
}
} // namespace
