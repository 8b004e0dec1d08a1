/*
 * Drives the widgets of the settings pages through clicks and events and checks their signals,
 * button positions, size hints, texts and painted pixels. Expected sizes are computed from the
 * icon size and from Geometry, so the display type has to be set before a widget is made. Tests
 * that cover several screen sizes therefore renew the services, set the type and build new widgets
 * in each round. The drop-down tests go further and give the application itself a screen of the
 * size under test.
 */
#include "GuiTestApp.h"
#include "SoundTestRig.h"
#include "TestEnv.h"
#include "WidgetTestKit.h"

#include "Common/ScreenScaling.h"
#include "Common/QuenmarkSoundManager.h"
#include "Common/ScreenMetrics.h"
#include "Widgets/SettingWidgets.h"

#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMouseEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace
{
class SettingWidgets : public testing::Test
{
protected:
    SettingWidgets()
    {
        // The display type is set after the services are renewed, so that it holds for the widgets
        // of the test. The default locale belongs to the process and one test below switches it to
        // German, so it is set back here for each test.
        TestEnv::vFreshServices();
        Geometry::setDisplayType(Geometry::QVGA);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // Sends only the release, without a press before it, because the release alone is expected to
    // trigger the action.
    static void release(QWidget* w, QPoint at)
    {
        QMouseEvent event(QEvent::MouseButtonRelease, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
    // Asked again on each call, as some tests change the display type while they run.
    static int iconWidth() { return Quenmark::Common::iconSize().width(); }
    static int iconHeight() { return Quenmark::Common::iconSize().height(); }

    SoundTestRig rig;
    GuiTestApp app;
};

TEST_F(SettingWidgets, ValueFieldReportsEachTapOnceWithTheClick)
{
    SettingLabel field;
    field.setText("12.5 m");
    field.resize(200, 40);
    field.show(); // a hidden widget gets its resize event only when shown
    // The empty qOverload selects the takeAction signal without parameters.
    QSignalSpy taps(&field, qOverload<>(&SettingLabel::takeAction));
    // The rig keeps its record for the whole process, so tones of earlier tests may already be in
    // it. Only the growth counts.
    const size_t before = rig.tones().size();
    release(&field, QPoint(10, 10));
    EXPECT_EQ(taps.count(), 1);
    // The sound thread reads its commands in its own time, so the tone may arrive after the
    // release has been handled.
    EXPECT_TRUE(TestEnv::bEventually([&] { return rig.tones().size() == before + 1; }));
    EXPECT_EQ(rig.tones().back(), QMSoundManager::toneFor(QMSoundManager::ButtonClick));
    // The button leads to the same signal as the field, and a total of 2 shows that neither way
    // reports a tap twice.
    field.keypadButton()->click();
    EXPECT_EQ(taps.count(), 2);

    EXPECT_EQ(field.objectName(), "m_settingDisplay");
    EXPECT_EQ(field.keypadButton()->objectName(), "m_settingKeypad");
    EXPECT_EQ(field.focusPolicy(), Qt::NoFocus);
    // The button sits at the right edge over the full height of the field, 40 here.
    EXPECT_EQ(field.keypadButton()->geometry(), QRect(200 - iconWidth(), 0, iconWidth(), 40));
    // The qualified call skips the override and gives the plain label's hint, to which the widget
    // adds room for its button.
    EXPECT_EQ(field.sizeHint().width(), field.QLabel::sizeHint().width() + iconWidth());
    EXPECT_GE(field.sizeHint().height(), iconHeight());
}

TEST_F(SettingWidgets, SpinBoxesStepOnlyByTheirButtons)
{
    SettingSpinBox spin;
    spin.setRange(0, 10);
    // Two icon heights give the stacked buttons exactly their own size, which the geometry checks
    // below rely on.
    spin.resize(150, 2 * iconHeight());
    spin.show();
    // A read-only line edit keeps the value from being typed, which leaves the buttons to change
    // it.
    EXPECT_TRUE(spin.findChild<QLineEdit*>()->isReadOnly());
    EXPECT_TRUE(spin.upButton()->autoRepeat());
    EXPECT_TRUE(spin.downButton()->autoRepeat());
    spin.upButton()->click();
    spin.upButton()->click();
    spin.downButton()->click();
    // From the minimum 0 the clicks go to 1, 2 and back to 1.
    EXPECT_EQ(spin.value(), 1);
    EXPECT_EQ(spin.upButton()->geometry(), QRect(150 - iconWidth(), 0, iconWidth(), iconHeight()));
    EXPECT_EQ(spin.downButton()->geometry(), QRect(150 - iconWidth(), iconHeight(), iconWidth(), iconHeight()));
    EXPECT_GE(spin.sizeHint().height(), 2 * iconHeight());
    EXPECT_EQ(spin.sizeHint().width(), spin.QSpinBox::sizeHint().width() + iconWidth());
}

TEST_F(SettingWidgets, DoubleSpinBoxFollowsTheLanguagesDecimalSeparator)
{
    SettingDoubleSpinBox spin;
    spin.setDecimals(1);
    spin.setSingleStep(0.5);
    spin.setValue(2.5);
    spin.upButton()->click();
    // 2.5 plus a step of 0.5, shown with one decimal.
    EXPECT_EQ(spin.text(), "3.0");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A new default locale does not reach a widget that already exists, so the change event is
    // delivered by hand.
    QEvent changed(QEvent::LocaleChange);
    QApplication::sendEvent(&spin, &changed);
    EXPECT_EQ(spin.text(), "3,0");
    EXPECT_TRUE(spin.findChild<QLineEdit*>()->isReadOnly());
}

TEST_F(SettingWidgets, ComboBoxButtonAndHint)
{
    SettingComboBox combo;
    combo.addItems({"Off", "On"});
    combo.resize(120, iconHeight());
    combo.show();
    EXPECT_NE(qobject_cast<QListView*>(combo.view()), nullptr);
    EXPECT_EQ(combo.dropDownButton()->geometry(), QRect(120 - iconWidth(), 0, iconWidth(), iconHeight()));
    // The cast cuts the fraction of the whole sum. With a plain hint of 60 and an icon 25 wide,
    // 87.5 would become 87.
    EXPECT_EQ(combo.sizeHint().width(),
              static_cast<int>(combo.QComboBox::sizeHint().width() + 1.1 * iconWidth()));
    EXPECT_EQ(combo.sizeHint().height(), combo.QComboBox::sizeHint().height());
}

// A value too long for the field ends in an ellipsis before the drop-down button instead of being
// cut off under it; one that fits is shown whole.
TEST_F(SettingWidgets, ComboBoxElidesALongValueBeforeItsButton)
{
    for (const auto type : {Geometry::QVGA, Geometry::SVGA})
    {
        TestEnv::vFreshServices();
        Geometry::setDisplayType(type);
        SettingComboBox combo;
        combo.addItems({"Front Wheel Sensor", "Off"});
        // Leaves room for half the text plus 10 pixels beside the button: too little for the whole
        // value, but enough for some letters before the ellipsis.
        combo.resize(iconWidth() + combo.fontMetrics().horizontalAdvance("Front Wheel Sensor") / 2 + 10, iconHeight());
        combo.show();
        const QString shown = combo.shownText();
        EXPECT_TRUE(shown.endsWith(QChar(0x2026)) || shown.endsWith("...")) << shown.toStdString();
        // The ellipsis may be the single character or three dots, so either one or three
        // characters are taken off to get the part that was kept.
        const QString kept = shown.left(shown.endsWith("...") ? shown.size() - 3 : shown.size() - 1);
        // Any text starts with the empty string, so a bare ellipsis would pass the next check
        // without this one.
        EXPECT_FALSE(kept.isEmpty());
        EXPECT_TRUE(QString("Front Wheel Sensor").startsWith(kept)) << shown.toStdString();
        EXPECT_LE(combo.fontMetrics().horizontalAdvance(shown), combo.width() - iconWidth());
        combo.setCurrentIndex(1);
        EXPECT_EQ(combo.shownText(), "Off");

        // The painted value is the elided one: the field left of the button looks the same as a
        // combo holding that text.
        combo.setCurrentIndex(0);
        SettingComboBox same;
        same.addItem(shown);
        same.resize(combo.size());
        same.show();
        const QRect field(0, 0, combo.width() - iconWidth(), combo.height());
        EXPECT_EQ(
            WidgetTestKit::shot(&combo, "SettingComboBox_elided_" + Geometry::currentDisplayTypeName()).copy(field),
            WidgetTestKit::shot(&same, "SettingComboBox_same").copy(field));
    }
}

// The drop-down list's rows are as tall as the combo box at every screen size, and the list stays
// on a screen of that size.
class DropDownRows : public testing::TestWithParam<Geometry::DisplayTypes>
{
protected:
    // Runs while the fixture's members are being initialized, when there is no application yet. It
    // sets the display type only to learn the screen's width and height, writes them into a screen
    // description and returns its path for GuiTestApp. It is static because it must not touch
    // members that are not yet made.
    static std::string screenConfig(Geometry::DisplayTypes type)
    {
        TestEnv::vFreshServices();
        Geometry::setDisplayType(type);
        const std::string path = TestEnv::root() + "/screen.json";
        QFile f(QString::fromStdString(path));
        if (f.open(QIODevice::WriteOnly))
            f.write(QString(R"({"screens":[{"name":"s","x":0,"y":0,"width":%1,"height":%2,"logicalDpi":96,)"
                            R"("logicalBaseDpi":96,"dpr":1}]})")
                        .arg(Geometry::screenWidth())
                        .arg(Geometry::screenHeight())
                        .toLatin1());
        return path;
    }

    SoundTestRig rig;
    GuiTestApp app{screenConfig(GetParam())};
};

TEST_P(DropDownRows, AreTouchTargetsAndStayOnTheScreen)
{
    const int iconHeight = Quenmark::Common::iconSize().height();
    QWidget screen;
    screen.resize(Geometry::screenWidth(), Geometry::screenHeight());
    auto* combo = new SettingComboBox(&screen);
    // Forty rows make the later check of the screen limits count: on a screen 480 high, rows of
    // more than 12 pixels already need more height than there is.
    for (int i = 1; i <= 40; ++i)
        combo->addItem(QString("PRN %1").arg(i));
    combo->setGeometry(10, Geometry::screenHeight() / 3, Geometry::scaleWidth(120), iconHeight);
    screen.show();
    combo->showPopup();
    // Lets the popup finish its layout before rows and positions are measured.
    QApplication::processEvents();
    QAbstractItemView* view = combo->view();
    ASSERT_TRUE(view->isVisible());
    const int row = view->visualRect(combo->model()->index(0, 0)).height();
    EXPECT_EQ(SettingComboBox::iPopupRowHeight(), iconHeight);
    // A row has to satisfy both lower limits: the icon height as touch target, and the font height
    // plus 4 so that the text is not cut off.
    EXPECT_GE(row, iconHeight);
    EXPECT_GE(row, combo->fontMetrics().height() + 4);
    // The list sits inside a popup window of its own, and that window, not just the view, has to
    // stay on the screen.
    QWidget* popup = view->window();
    // Measured from the window's origin: the offscreen platform offsets every window by a frame.
    const QRect onScreen(popup->mapToGlobal(QPoint(0, 0)) - screen.mapToGlobal(QPoint(0, 0)), popup->size());
    EXPECT_TRUE(QRect(0, 0, Geometry::screenWidth(), Geometry::screenHeight()).contains(onScreen))
        << onScreen.x() << "," << onScreen.y() << " " << onScreen.width() << "x" << onScreen.height();
    WidgetTestKit::shot(popup, "SettingComboBox_popup_" + Geometry::currentDisplayTypeName());
    combo->hidePopup();
}

INSTANTIATE_TEST_SUITE_P(Screens, DropDownRows,
                         testing::Values(Geometry::QVGA, Geometry::HSVGA, Geometry::VGA, Geometry::SVGA),
                         [](const testing::TestParamInfo<Geometry::DisplayTypes>& info)
                         { return Geometry::displayTypeName(info.param).toStdString(); });

TEST_F(SettingWidgets, HelpButtonAndScrollArea)
{
    SettingHelpButton caption(17, "Boom width");
    // Selects the overload with an int, which carries the number given to the constructor, 17
    // here.
    QSignalSpy action(&caption, qOverload<int>(&QuenmarkPushButton::takeAction));
    caption.click();
    ASSERT_EQ(action.count(), 1);
    EXPECT_EQ(action.at(0).at(0).toInt(), 17);
    EXPECT_TRUE(caption.property("transparent").toBool());

    SettingScrollArea area;
    // The cast gives null for a plain QScrollBar, so this proves that the area has put in its own
    // scroll bars.
    EXPECT_NE(qobject_cast<CustomVerticalScrollBar*>(area.verticalScrollBar()), nullptr);
    EXPECT_NE(qobject_cast<CustomHorizontalScrollBar*>(area.horizontalScrollBar()), nullptr);
    EXPECT_EQ(area.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(area.widgetResizable());
    EXPECT_TRUE(area.property("hasBackground").toBool());
}

TEST_F(SettingWidgets, CheckBoxDrawsTheTickOnlyWhenChecked)
{
    for (const auto type : {Geometry::QVGA, Geometry::SVGA})
    {
        TestEnv::vFreshServices();
        Geometry::setDisplayType(type);
        const QString name = Geometry::currentDisplayTypeName();
        CustomCheckBox box;
        box.setText("Auto");
        // Tick, edge, background and text each get a different colour, so that a single pixel
        // tells which part was painted there.
        box.setCheckColor(Qt::red);
        box.setBoxColor(Qt::blue);
        box.setStyleSheet("background: white; color: black");
        box.resize(box.sizeHint());
        const int b = box.boxBorderWidth();
        const int x0 = Geometry::scaleWidth(3) + b;
        // The box is centred vertically, with y0 as its top and y1 as its bottom row. A hint 24
        // high and a box 14 high would give 5 and 18.
        const int y0 = (box.sizeHint().height() - box.boxRect().height()) / 2;
        const int y1 = y0 + box.boxRect().height() - 1;
        // The tick's corner, on the second stroke's start.
        const QPoint corner(x0 + Geometry::scaleWidth(7), y1 + 1 - Geometry::scaleHeight(3));

        const QImage unchecked = WidgetTestKit::shot(&box, "CustomCheckBox_unchecked_" + name);
        EXPECT_EQ(unchecked.pixelColor(x0, y0 + box.boxRect().height() / 2), QColor(Qt::blue)) << name.toStdString();
        // The same pixel is read before and after the click, so the tick alone can turn it red.
        EXPECT_NE(unchecked.pixelColor(corner), QColor(Qt::red)) << name.toStdString();
        box.click();
        EXPECT_TRUE(box.isChecked());
        const QImage checked = WidgetTestKit::shot(&box, "CustomCheckBox_checked_" + name);
        EXPECT_EQ(checked.pixelColor(corner), QColor(Qt::red)) << name.toStdString();
        box.click();
        EXPECT_FALSE(box.isChecked());

        box.setBoxBorderWidth(0); // hairline edges
        const QImage hairline = box.grab().toImage();
        // Without a border width the edge lies right at the scaled inset of 3, so b is not added
        // here. The row y0 + 2 is just below the top edge, on the left side of the box.
        EXPECT_EQ(hairline.pixelColor(Geometry::scaleWidth(3), y0 + 2), QColor(Qt::blue)) << name.toStdString();
    }
}
} // namespace
