/*
 * Drives CFormWidget through its setters and checks the widget tree that results: which layout
 * holds the title, text, icon, scroll area and buttons, and at which index. The same form is
 * changed several times within a test, because a part must leave its old place when it gets a new
 * one. Mouse events sent straight to a button check the signals the form passes on, and a test run
 * per display checks a complete query form against the screen size.
 */
#include "GuiTestApp.h"
#include "Widgets/CFormWidget.h"
#include "Common/ScreenScaling.h"
#include "Widgets/ImageCache.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "SoundTestRig.h"
#include "TestEnv.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
class FormWidget : public testing::Test
{
protected:
    // Members are built before this body runs, so the rig and the application already exist when
    // the display is chosen. The tests make their forms later and so see the new setting.
    FormWidget()
    {
        setenv("SV_DISPLAY", "qvga", 1);
        TestEnv::vFreshServices();
    }
    SoundTestRig rig;
    GuiTestApp app;
};

QList<int> ids(CFormWidget& form)
{
    QList<int> out;
    for (int i = 0; i < form.iButtonCount(); ++i)
        out << form.pclGetButton(i)->iId();
    return out;
}

// The position of a button as x = column, y = row. A button that is not in the grid gives (-1,
// -1), since the start values are then left alone.
QPoint cell(CFormWidget& form, int index)
{
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    const int at = form.buttonGrid()->indexOf(form.pclGetButton(index));
    if (at >= 0)
        form.buttonGrid()->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
    return QPoint(column, row);
}

// Compares item pointers, so it also finds spacers and nested layouts, which are not widgets.
// Items inside a nested layout are not searched.
bool bOuterHolds(CFormWidget& form, QLayoutItem* item)
{
    for (int i = 0; i < form.outerLayout()->count(); ++i)
        if (form.outerLayout()->itemAt(i) == item)
            return true;
    return false;
}

TEST_F(FormWidget, ButtonGridGrowsShrinksAndGoes)
{
    CFormWidget form;
    form.vSetButtonCount(2, 2);
    EXPECT_EQ(form.iButtonCount(), 4);
    EXPECT_EQ(cell(form, 3), QPoint(1, 1));
    EXPECT_TRUE(bOuterHolds(form, form.buttonSpacer()));
    // A QPointer turns null when its object is destroyed. No events are processed before the check
    // below, so a button merely scheduled for deletion would fail it.
    QPointer<QuenmarkPushButton> fourth = form.pclGetButton(3);

    form.vSetButtonCount(1, 3);
    EXPECT_EQ(form.iButtonCount(), 3);
    EXPECT_EQ(ids(form), (QList<int>{0, 1, 2}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(cell(form, i), QPoint(i, 0));
    EXPECT_TRUE(fourth.isNull());

    form.vSetButtonCount(3, 1); // same count, new shape
    EXPECT_EQ(cell(form, 2), QPoint(0, 2));

    // Zero rows make zero buttons whatever the column count is.
    form.vSetButtonCount(0, 5);
    EXPECT_EQ(form.iButtonCount(), 0);
    // Searches the form's children, not the grid, so a button taken out of the grid but left alive
    // would still be found.
    EXPECT_EQ(form.findChildren<QuenmarkPushButton*>().size(), 0);
    EXPECT_FALSE(bOuterHolds(form, form.buttonSpacer()));
    EXPECT_EQ(form.outerLayout()->count(), 1); // only the top row

    form.vSetButtonCount(1, 2); // and back again
    EXPECT_EQ(ids(form), (QList<int>{0, 1}));
    EXPECT_TRUE(bOuterHolds(form, form.buttonGrid()));
}

TEST_F(FormWidget, ButtonSignalsCarryTheForm)
{
    CFormWidget form;
    form.vSetButtonCount(1, 2);
    // Only a checkable button changes its checked state on a click; without this there would be no
    // toggle to count.
    form.pclGetButton(1)->setCheckable(true);
    QSignalSpy pressed(&form, &CFormWidget::ButtonPressed);
    QSignalSpy released(&form, &CFormWidget::ButtonReleased);
    QSignalSpy toggled(&form, &CFormWidget::ButtonToggleChanged);
    QuenmarkPushButton* button = form.pclGetButton(1);
    // The button has not been laid out, so it gets a size that surely contains the point (5, 5)
    // used for the mouse.
    button->resize(60, 35);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
    {
        // The buttons argument is the state after the event: the left button is held after a
        // press, and nothing is held after a release.
        QMouseEvent e(type, QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers before it returns, so the spies can be read without running the event
        // loop.
        QApplication::sendEvent(button, &e);
    }
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.at(0).at(0).value<CFormWidget*>(), &form);
    EXPECT_EQ(pressed.at(0).at(1).toInt(), 1);
    ASSERT_EQ(released.count(), 1);
    EXPECT_EQ(released.at(0).at(1).toInt(), 1);
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_TRUE(toggled.at(0).at(2).toBool());

    form.vSetButtonText(0, "OK");
    form.vSetButtonEnabled(0, false);
    EXPECT_EQ(form.pclGetButton(0)->text(), "OK");
    EXPECT_FALSE(form.pclGetButton(0)->isEnabled());
}

TEST_F(FormWidget, TextMovesBetweenTopRowAndBelowTheTitle)
{
    CFormWidget form;
    form.vSetText("Job saved.");
    EXPECT_EQ(form.topRow()->indexOf(form.textLabel()), 0);

    form.vSetPixmap(ImageCache::pixmap(":/images/check.svg", QSize(30, 30)), true);
    form.vSetTitle("Jobs");
    EXPECT_EQ(form.topRow()->indexOf(form.titleLabel()), 1); // after the left icon
    EXPECT_EQ(form.topRow()->indexOf(form.textLabel()), -1);
    // With a title in the top row the text has to make way, and it leaves that row for the outer
    // layout.
    EXPECT_EQ(form.outerLayout()->indexOf(form.textLabel()), 1); // right below the top row

    form.vSetTitle(QString());
    EXPECT_EQ(form.titleLabel(), nullptr);
    EXPECT_EQ(form.title(), QString());
    // The title is gone but the icon still has index 0, so the returning text gets index 1. Once
    // the icon is removed below, it moves up to 0.
    EXPECT_EQ(form.topRow()->indexOf(form.textLabel()), 1);
    EXPECT_EQ(form.outerLayout()->indexOf(form.textLabel()), -1);

    form.vSetPixmap(QPixmap(), true);
    EXPECT_TRUE(form.pixmap(true).isNull());
    EXPECT_EQ(form.topRow()->indexOf(form.textLabel()), 0);
    form.vSetText(QString());
    EXPECT_EQ(form.textLabel(), nullptr);
    EXPECT_EQ(form.topRow()->count(), 0);
}

TEST_F(FormWidget, ScrollableTextIsCarriedByTheScrollArea)
{
    CFormWidget form;
    form.vSetTitle("Licence");
    form.vSetText("<b>not bold</b>");
    // Plain text shows the tags as typed instead of reading them as markup.
    EXPECT_EQ(form.textLabel()->textFormat(), Qt::PlainText);
    form.vSetTextScrollable(true);
    EXPECT_EQ(form.scrollArea()->widget(), form.textLabel());
    // From here the layouts hold the scroll area in the label's place, and the label is its
    // content.
    EXPECT_EQ(form.outerLayout()->indexOf(form.scrollArea()), 1);
    form.vSetTitle(QString());
    EXPECT_EQ(form.topRow()->indexOf(form.scrollArea()), 0);
    form.vSetTextScrollable(false);
    EXPECT_EQ(form.scrollArea()->widget(), nullptr);
    EXPECT_EQ(form.topRow()->indexOf(form.textLabel()), 0);
    // QScrollArea owns the widget set on it, so the label must be taken out and given back to the
    // form to outlive a change of the area's content.
    EXPECT_EQ(form.textLabel()->parentWidget(), &form);
    form.vSetTextScrollable(true);
    form.vSetText(QString()); // removed while inside the scroll area
    EXPECT_EQ(form.scrollArea()->widget(), nullptr);
    EXPECT_EQ(form.text(), QString());
}

TEST(FormWidgetDeathTest, ButtonIndexAndCountsAreChecked)
{
    setenv("SV_DISPLAY", "qvga", 1);
    GuiTestApp app;
    CFormWidget form;
    form.vSetButtonCount(1, 2);
    // EXPECT_DEATH runs the call in a child process and looks for the text in its error output, so
    // the form here keeps its two buttons. Index 2 is the first one out of range.
    EXPECT_DEATH(form.vSetButtonText(2, "x"), "buttonIndex < m_btnCount");
    EXPECT_DEATH(form.pclGetButton(-1), "buttonIndex >= 0");
    EXPECT_DEATH(form.vSetButtonCount(-1, 2), "buttonRow >= 0");
    EXPECT_DEATH(form.vSetButtonCount(1, -2), "buttonColumn >= 0");
}

// The form as a query shows it, rendered offscreen to PNG in the build folder for a look; the
// checks are on the widget tree.
class FormScreenshot : public testing::TestWithParam<const char*>
{
};

TEST_P(FormScreenshot, QueryLayoutFitsTheScreen)
{
    // Set before the rig, the application and the form are made, so all of them start with this
    // display.
    setenv("SV_DISPLAY", GetParam(), 1);
    TestEnv::vFreshServices();
    SoundTestRig rig;
    GuiTestApp app;
    app.app().setStyle("Fusion");
    app.app().setStyleSheet("CFormWidget[hasBackground=\"true\"] { background: #303840; border: 2px solid #e0a000; }"
                            "QLabel { color: white; font-size: " +
                            QString::number(Geometry::scale(12)) + "px; }");
    CFormWidget form;
    form.vSetPixmap(ImageCache::pixmap(":/images/keyboard.svg", Quenmark::Common::messageIconSize()), true);
    form.vSetTitle("Save job");
    form.vSetText("Save the current job before closing it?");
    form.vSetButtonCount(1, 3);
    const QStringList texts = {"Yes", "No", "Cancel"};
    for (int i = 0; i < 3; ++i)
        form.vSetButtonText(i, texts[i]);
    form.pclGetButton(2)->setIconFromString(":/images/check.svg", Quenmark::Common::iconSize());
    form.show();
    form.adjustSize();
    // Lets pending show and layout events run, so the geometries read below are settled.
    QApplication::processEvents();

    const QSize base = Quenmark::Common::baseScreenSize();
    EXPECT_LE(form.width(), base.width());
    EXPECT_LE(form.height(), base.height());
    EXPECT_GE(form.width(), base.width() / 2);
    const QRect title = form.titleLabel()->geometry();
    const QRect text = form.textLabel()->geometry();
    EXPECT_LE(title.bottom(), text.top());
    for (int i = 0; i < 3; ++i)
    {
        QuenmarkPushButton* button = form.pclGetButton(i);
        EXPECT_EQ(button->text(), texts[i]);
        // A long text may widen a button, but the height is fixed.
        EXPECT_GE(button->width(), Quenmark::Common::scaledSize60x35().width());
        EXPECT_EQ(button->height(), Quenmark::Common::scaledSize60x35().height());
        EXPECT_GE(button->geometry().top(), text.bottom()); // buttons below the text
        if (i > 0) // one row, left to right
        {
            EXPECT_GT(button->x(), form.pclGetButton(i - 1)->geometry().right());
        }
        EXPECT_TRUE(form.rect().contains(button->geometry()));
    }

    const QString dir = QStringLiteral(SV_WIDGETS_SHOT_DIR);
    // Saving a picture does not create folders, so the folder is made first; mkpath also succeeds
    // when it already exists.
    ASSERT_TRUE(QDir().mkpath(dir));
    EXPECT_TRUE(form.grab().save(dir + "/form_" + QString::fromLatin1(GetParam()) + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Displays, FormScreenshot, testing::Values("qvga", "svga"));
} // namespace
