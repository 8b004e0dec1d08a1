/*
 * Places boxes of known size in a FlowLayout and compares their rectangles, and the sizes the
 * layout reports, with numbers worked out from the margin and the two spacings. A spacing of -1
 * makes the layout take the value from the layout or widget it is attached to. The last test runs
 * from screen scaling through layout to painting and reads pixels from the picture.
 */
#include "GuiTestApp.h"
#include "WidgetTestKit.h"

#include "Widgets/FlowLayout.h"
#include "Common/ScreenScaling.h"
#include "TestEnv.h"

#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// A box of a fixed size hint, so the placement is exact.
class Box : public QWidget
{
public:
    Box(int w, int h) : m_hint(w, h) {}
    QSize sizeHint() const override { return m_hint; }
    QSize minimumSizeHint() const override { return m_hint; }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::darkGreen);
        p.setPen(Qt::white);
        // The outline reaches one pixel past the rectangle's width and height, so it is shrunk by
        // one to stay inside the box.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QSize m_hint;
};

class Flow : public testing::Test
{
protected:
    GuiTestApp app;
};

TEST_F(Flow, WrapsLikeWords)
{
    QWidget host;
    auto* flow = new FlowLayout(&host, 5, 2, 3);
    Box* boxes[] = {new Box(40, 20), new Box(40, 30), new Box(40, 20), new Box(100, 10)};
    for (Box* b : boxes)
        flow->addWidget(b);
    // Inner width 100: two boxes fit (40 + 2 + 40), the third wraps, the wide one is alone.
    host.resize(110, 200);
    flow->setGeometry(QRect(0, 0, 110, 200));
    EXPECT_EQ(boxes[0]->geometry(), QRect(5, 5, 40, 20));
    EXPECT_EQ(boxes[1]->geometry(), QRect(47, 5, 40, 30));
    // A row is as tall as its tallest box: y is 5 + 30 + 3 = 38, and the next row starts at 38 +
    // 20 + 3 = 61.
    EXPECT_EQ(boxes[2]->geometry(), QRect(5, 38, 40, 20));
    EXPECT_EQ(boxes[3]->geometry(), QRect(5, 61, 100, 10));
    EXPECT_EQ(flow->heightForWidth(110), 61 + 10 + 5);
    EXPECT_TRUE(flow->hasHeightForWidth());
    EXPECT_EQ(flow->expandingDirections(), Qt::Orientations());
    EXPECT_EQ(flow->minimumSize(), QSize(100 + 10, 30 + 10));
    EXPECT_EQ(flow->sizeHint(), flow->minimumSize());
}

TEST_F(Flow, OneRowAndTooWideItems)
{
    QWidget host;
    auto* flow = new FlowLayout(&host, 4, 0, 0);
    flow->addWidget(new Box(30, 12));
    flow->addWidget(new Box(30, 16));
    EXPECT_EQ(flow->heightForWidth(200), 4 + 16 + 4);
    // An item wider than the room sits alone at the left edge, not shrunk.
    QWidget narrowHost;
    auto* narrow = new FlowLayout(&narrowHost, 0, 0, 0);
    auto* wide = new Box(500, 10);
    narrow->addWidget(wide);
    narrow->setGeometry(QRect(0, 0, 100, 50));
    EXPECT_EQ(wide->geometry(), QRect(0, 0, 500, 10));
}

TEST_F(Flow, TakeAtAndSpacings)
{
    FlowLayout flow(0, -1, -1);
    EXPECT_EQ(flow.horizontalSpacing(), -1); // no parent: no smart spacing
    flow.addWidget(new Box(1, 1));
    EXPECT_EQ(flow.count(), 1);
    EXPECT_EQ(flow.takeAt(-1), nullptr);
    EXPECT_EQ(flow.takeAt(1), nullptr);
    EXPECT_EQ(flow.itemAt(1), nullptr);
    // takeAt hands the item to the caller. Deleting a layout item leaves its widget alive, so the
    // widget goes first, while the item can still reach it.
    QLayoutItem* item = flow.takeAt(0);
    ASSERT_NE(item, nullptr);
    delete item->widget();
    delete item;
    EXPECT_EQ(flow.count(), 0);

    QWidget host;
    auto* outer = new QVBoxLayout(&host);
    outer->setSpacing(7);
    auto* inner = new FlowLayout(0, -1, -1);
    outer->addLayout(inner);
    EXPECT_EQ(inner->horizontalSpacing(), 7); // the parent layout's
    QWidget other;
    FlowLayout onWidget(&other, 0, -1, -1);
    EXPECT_EQ(onWidget.verticalSpacing(), other.style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, &other));
}

TEST_F(Flow, ButtonPanelShots)
{
    for (const auto type : {Geometry::QVGA, Geometry::SVGA})
    {
        TestEnv::vFreshServices();
        Geometry::setDisplayType(type);
        QWidget panel;
        auto* flow = new FlowLayout(&panel, 0, 0, 0);
        const QSize button = Geometry::scaleSize(60, 35);
        for (int i = 0; i < 9; ++i)
            flow->addWidget(new Box(button.width(), button.height()));
        // Three boxes take 180 of the 200 unscaled units and a fourth would need 240, so nine
        // boxes make three rows.
        panel.resize(Geometry::scaleWidth(200), flow->heightForWidth(Geometry::scaleWidth(200)));
        panel.show();
        const QImage image = WidgetTestKit::shot(&panel, "FlowLayout_" + Geometry::currentDisplayTypeName());
        // Three buttons per row, three rows, no gaps.
        EXPECT_EQ(panel.height(), 3 * button.height());
        // The last pixel of the box is its white outline; one pixel further in is the green fill.
        EXPECT_EQ(image.pixelColor(button.width() * 3 - 2, button.height() * 3 - 2), QColor(Qt::darkGreen));
        EXPECT_EQ(image.pixelColor(button.width(), 0), QColor(Qt::white));
    }
}
} // namespace
