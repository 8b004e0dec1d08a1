// Taps on the input pop-ups' keys while the GUI thread is busy: a short tap types one character,
// and a key held past the repeat delay still repeats. The press and the release come from an input
// thread through the window system's queue, with their own timestamps, as the touch screen's
// events do, while the GUI thread is blocked between them.
#include "GuiTestApp.h"
#include "SoundTestRig.h"
#include "TestEnv.h"
#include "WidgetTestKit.h"

#include "Widgets/CalculatorWidget.h"
#include "Widgets/KeyboardWidget.h"
#include "Widgets/NumericKeypadWidget.h"

#include <QEventLoop>
#include <QEventPoint>
#include <QLineEdit>
#include <QPointingDevice>
#include <QWindow>
#include <QtGui/qtestsupport_gui.h>
#include <QtTest/qtestmouse.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace KeyTapTestFile {

namespace
{
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

enum class Input
{
    Mouse,
    Touch
};

// A finger's press or release, at a time after the first press.
struct Step
{
    int atMs;
    bool press;
};

// When and for how long the GUI thread is blocked, from the first press.
struct Busy
{
    int fromMs;
    int forMs;
};

class KeyTap : public testing::Test
{
protected:
    KeyTap() : m_touch(QTest::createTouchDevice()) {}
    ~KeyTap() override { delete m_touch; }
    KeyTap(const KeyTap&) = delete;
    KeyTap& operator=(const KeyTap&) = delete;

    // Plays the steps (the first a press at 0) on the key from an input thread while the GUI thread
    // runs its loop and is blocked for a while by a task of its own. The thread hands each event to
    // the window system's queue and waits until the GUI thread has taken it, as a touch screen's
    // reader queues its events behind whatever the loop is doing.
    void play(QAbstractButton* key, Input input, const std::vector<Step>& steps, Busy busy)
    {
        QWidget* top = key->window();
        QWindow* window = top->windowHandle();
        ASSERT_NE(window, nullptr);
        const QPointF local = key->mapTo(top, QPointF(key->rect().center()));
        const QPointF global = top->mapToGlobal(local);
        const QPointingDevice* touch = m_touch;

        const auto send = [=](bool press, int timestamp)
        {
            if (input == Input::Mouse)
            {
                qt_handleMouseEvent(window, local, global, press ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton,
                                    press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, Qt::NoModifier,
                                    timestamp);
                return;
            }
            const QEventPoint point(0, press ? QEventPoint::State::Pressed : QEventPoint::State::Released, local,
                                    global);
            qt_handleTouchEventv2(window, touch, {point});
        };

        QEventLoop loop;
        std::thread finger(
            [&, send]
            {
                const Clock::time_point t0 = Clock::now();
                const int stamp0 = 5000;
                bool blocked = false;
                for (const Step& step : steps)
                {
                    if (!blocked && step.atMs > busy.fromMs)
                    {
                        std::this_thread::sleep_until(t0 + milliseconds(busy.fromMs));
                        const int ms = busy.forMs;
                        QMetaObject::invokeMethod(
                            &loop, [ms] { TestEnv::vBusyFor(milliseconds(ms)); }, Qt::QueuedConnection);
                        blocked = true;
                    }
                    std::this_thread::sleep_until(t0 + milliseconds(step.atMs));
                    send(step.press, stamp0 + step.atMs);
                }
                QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
            });
        loop.exec();
        finger.join();
        EXPECT_FALSE(key->isDown());
    }

    void tap(QAbstractButton* key, Input input, int holdMs, Busy busy)
    {
        play(key, input, {{0, true}, {holdMs, false}}, busy);
    }

    // The board's event loop, Qt's own: after a busy spell it runs the due timers before the
    // input that came in meanwhile. (The GLib loop serves the input first here; in the whole
    // console it has served a repeat tick before a queued release, which the walk of the pop-ups
    // catches.)
    struct PlainLoop
    {
        PlainLoop() { setenv("QT_NO_GLIB", "1", 1); }
    };

    PlainLoop plainLoop;
    SoundTestRig rig;
    GuiTestApp app;
    QPointingDevice* m_touch;
};

// A pop-up with its entry, made fresh for each case.
struct PopUp
{
    std::unique_ptr<QWidget> widget;
    QLineEdit* entry;
};

struct TapCase
{
    const char* name;
    std::function<PopUp()> make;
    const char* key;   // the caption of the key tapped
    const char* start; // the entry before the tap
    const char* once;  // the entry after one character
    Input input;
};

PopUp keyboard()
{
    auto w = std::make_unique<KeyboardWidget>("Guideline name", false);
    QLineEdit* entry = w->lineEdit();
    return {std::move(w), entry};
}

PopUp keypad()
{
    auto w = std::make_unique<NumericKeypadWidget>("Width", false);
    QLineEdit* entry = w->lineEdit();
    return {std::move(w), entry};
}

PopUp calculator()
{
    auto w = std::make_unique<CalculatorWidget>("Rate", true, false);
    QLineEdit* entry = w->display();
    return {std::move(w), entry};
}

const TapCase kCases[] = {
    {"keyboardDigitMouse", keyboard, "1", "", "1", Input::Mouse},
    {"keyboardDigitTouch", keyboard, "2", "harvest", "harvest2", Input::Touch},
    {"keyboardLetterTouch", keyboard, "q", "", "q", Input::Touch},
    {"keyboardBackspaceMouse", keyboard, "<---", "abcd", "abc", Input::Mouse},
    {"keypadDigitTouch", keypad, "3", "", "3", Input::Touch},
    {"calculatorDigitMouse", calculator, "7", "0", "7", Input::Mouse},
};

class KeyTapCases : public KeyTap, public testing::WithParamInterface<TapCase>
{
protected:
    // Shows the pop-up with its start text, the cursor at the end, and taps the key.
    QString tapped(int holdMs, Busy busy)
    {
        const TapCase& c = GetParam();
        PopUp popUp = c.make();
        popUp.widget->show();
        popUp.entry->setText(QString::fromUtf8(c.start));
        popUp.entry->end(false);
        QCoreApplication::processEvents();
        QAbstractButton* key = WidgetTestKit::button(popUp.widget.get(), QString::fromUtf8(c.key));
        if (key == nullptr)
            return QString();
        EXPECT_TRUE(key->autoRepeat());
        tap(key, c.input, holdMs, busy);
        return popUp.entry->text();
    }
};

// A tap of 0.12 s with the loop blocked for 0.8 s right after the press: the repeat delay runs out
// before the loop sees the release.
TEST_P(KeyTapCases, ShortTapOnABusyLoopTypesOnce)
{
    EXPECT_EQ(tapped(120, {10, 800}).toStdString(), GetParam().once);
}

// Held for 1.2 s with the loop blocked from 0.1 s to 0.7 s: the key repeats after the delay.
TEST_P(KeyTapCases, HeldKeyStillRepeats)
{
    const QString once = QString::fromUtf8(GetParam().once);
    const QString start = QString::fromUtf8(GetParam().start);
    const QString text = tapped(1200, {100, 600});
    if (start.size() > once.size())
    {
        // Backspace: the repeats take away more than the one character.
        EXPECT_LT(text.size(), once.size() - 1) << text.toStdString();
        EXPECT_TRUE(start.startsWith(text)) << text.toStdString();
        return;
    }
    const QString typed = text.mid(once.size() - 1);
    EXPECT_GE(typed.size(), 3) << text.toStdString();
    EXPECT_EQ(typed, QString(typed.size(), once.back())) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTapCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

// A second tap that follows the first one's late release at once: the first press's repeat is
// dropped, the second press starts afresh, and each tap types once.
TEST_F(KeyTap, TwoTapsBehindABusyLoopTypeTwice)
{
    for (Input input : {Input::Mouse, Input::Touch})
    {
        PopUp popUp = keyboard();
        popUp.widget->show();
        QCoreApplication::processEvents();
        QAbstractButton* key = WidgetTestKit::button(popUp.widget.get(), "3");
        ASSERT_NE(key, nullptr);
        play(key, input, {{0, true}, {120, false}, {300, true}, {1000, false}}, {10, 800});
        EXPECT_EQ(popUp.entry->text().toStdString(), "33");
    }
}
} // namespace

}  // namespace KeyTapTestFile
