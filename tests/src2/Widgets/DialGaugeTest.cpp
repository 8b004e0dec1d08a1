/*
 * Checks the dial gauges at three levels: which ranges and values the setters accept, the angle
 * and tip computed for a needle, and the pixels finally drawn. Angles are in degrees
 * counterclockwise from the right, running from 225 at the minimum through 90 at the middle to -45
 * at the maximum. The drawing test uses the same tip function to find where a needle should lie,
 * so an error in the geometry would affect both.
 */
#include "GuiTestApp.h"
#include "WidgetTestKit.h"

#include "Widgets/ActualTargetRateDialGauge.h"
#include "Widgets/DialGauge.h"
#include "Common/ScreenScaling.h"
#include "Widgets/QtBasicDialGauge.h"
#include "TestEnv.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>

namespace
{
class Dials : public testing::Test
{
protected:
    GuiTestApp app;
};

TEST_F(Dials, RangeSettersKeepMinimumNotAboveMaximum)
{
    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*act)(QtBasicDialGauge&);
        int minimum, maximum;
    };
    // A new gauge runs from 0 to 100. setRange drops a pair whose first value is not below the
    // second, while a single setter moves the other bound along: setMinimum(150) gives 150 to 150.
    // An empty range can therefore still arise, and the drawing code has to cope with it.
    const Case cases[] = {
        {"equalRangeIgnored", [](QtBasicDialGauge& g) { g.setRange(10, 10); }, 0, 100},
        {"reversedRangeIgnored", [](QtBasicDialGauge& g) { g.setRange(20, 10); }, 0, 100},
        {"range", [](QtBasicDialGauge& g) { g.setRange(-5, 5); }, -5, 5},
        {"minimumPushesMaximum", [](QtBasicDialGauge& g) { g.setMinimum(150); }, 150, 150},
        {"maximumPullsMinimum", [](QtBasicDialGauge& g) { g.setMaximum(-3); }, -3, -3},
    };
    for (const Case& c : cases)
    {
        QtBasicDialGauge gauge;
        c.act(gauge);
        EXPECT_EQ(gauge.minimum(), c.minimum) << c.name;
        EXPECT_EQ(gauge.maximum(), c.maximum) << c.name;
    }
}

TEST_F(Dials, ValuesOutsideTheRangeAreIgnoredAndRepeatsSignal)
{
    ActualTargetRateDialGauge gauge;
    QSignalSpy actual(&gauge, &ActualTargetRateDialGauge::actualValueChanged);
    QSignalSpy target(&gauge, &ActualTargetRateDialGauge::targetValueChanged);
    // 101 and -1 lie just outside 0 to 100 and leave no signal. The bounds themselves are
    // accepted, as 100 shows below.
    gauge.setActualValue(101);
    gauge.setTargetValue(-1);
    EXPECT_EQ(actual.count() + target.count(), 0);
    gauge.setActualValue(40);
    // Setting the same value again signals again, so a listener cannot take the signal as proof of
    // a change.
    gauge.setActualValue(40);
    gauge.setTargetValue(100);
    EXPECT_EQ(actual.count(), 2);
    ASSERT_EQ(target.count(), 1);
    EXPECT_EQ(gauge.targetValue(), 100);
    // A later narrower range keeps the value.
    gauge.setRange(0, 10);
    // The value 40 now lies above the maximum of 10, so code that reads it cannot assume it is
    // within the range.
    EXPECT_EQ(gauge.actualValue(), 40);
    EXPECT_EQ(gauge.sizeHint(), QSize(50, 50));
    EXPECT_EQ(gauge.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);

    QtBasicDialGauge basic;
    QSignalSpy value(&basic, &QtBasicDialGauge::valueChanged);
    basic.setValue(100);
    basic.setValue(101);
    EXPECT_EQ(value.count(), 1);
}

TEST_F(Dials, NeedleAngles)
{
    // The sweep is 270 degrees, clockwise: 50 of 100 gives 225 - 0.5 * 270 = 90, straight up.
    EXPECT_DOUBLE_EQ(DialGauge::needleAngle(0, 0, 100), 225.0);
    EXPECT_DOUBLE_EQ(DialGauge::needleAngle(100, 0, 100), -45.0);
    EXPECT_DOUBLE_EQ(DialGauge::needleAngle(50, 0, 100), 90.0);
    EXPECT_DOUBLE_EQ(DialGauge::needleAngle(150, 150, 150), 225.0); // empty range: at the minimum
    // In a 50 by 50 dial the centre is 25, 25 and the needle is three quarters of the half side,
    // 18.75. Screen y grows downward, so pointing up subtracts it.
    const QPointF tip = DialGauge::needleTip(50, 50, 90.0);
    EXPECT_NEAR(tip.x(), 25.0, 1e-9);
    EXPECT_NEAR(tip.y(), 25.0 - 18.75, 1e-9);
}

TEST_F(Dials, RenderedAtQvgaAndSvga)
{
    for (const auto type : {Geometry::QVGA, Geometry::SVGA})
    {
        TestEnv::vFreshServices();
        Geometry::setDisplayType(type);
        // Doubling after scaling keeps the side even, so side / 2 is the exact centre.
        const int side = Geometry::scale(50) * 2;
        ActualTargetRateDialGauge gauge;
        gauge.setFixedSize(side, side);
        // Fixed colours make the exact pixel comparisons below possible, whatever the platform's
        // own palette.
        QPalette palette = gauge.palette();
        palette.setColor(QPalette::Text, Qt::blue);
        palette.setColor(QPalette::Window, Qt::white);
        gauge.setPalette(palette);
        gauge.setAutoFillBackground(true);
        gauge.setActualValue(100); // lower right
        gauge.setTargetValue(50);  // straight up
        const QString name = Geometry::currentDisplayTypeName();
        const QImage image = WidgetTestKit::shot(&gauge, "ActualTargetRateDialGauge_" + name);
        const QPointF lowerRight = DialGauge::needleTip(side, side, -45.0);
        const QPointF centre(side / 2.0, side / 2.0);
        // A point 60% of the way from the centre to the tip lies well inside the needle, clear of
        // the hub and of the pointed end.
        const QPoint alongActual = (centre + (lowerRight - centre) * 0.6).toPoint();
        EXPECT_EQ(image.pixelColor(alongActual), QColor(Qt::blue)) << name.toStdString();
        // The target needle runs up from side / 2 to side / 8, so side / 4 is two thirds of the
        // way along it.
        EXPECT_EQ(image.pixelColor(side / 2, side / 4), QColor(Qt::red)) << name.toStdString();
        // The arc's open bottom stays clear; its left side is drawn.
        EXPECT_EQ(image.pixelColor(side / 2, side - 6), QColor(Qt::white)) << name.toStdString();
        EXPECT_EQ(image.pixelColor(5, side / 2), QColor(Qt::blue)) << name.toStdString();

        QtBasicDialGauge empty;
        empty.setFixedSize(side, side);
        empty.setMinimum(150); // minimum equal to maximum draws without dividing by zero
        EXPECT_FALSE(WidgetTestKit::shot(&empty, "QtBasicDialGauge_empty_" + name).isNull());
    }
}
} // namespace
