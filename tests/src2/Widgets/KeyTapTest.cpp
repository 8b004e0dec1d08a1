// Taps on the input pop-ups' keys while the GUI thread is busy: a short tap types one character,
// and a key held past the repeat delay still repeats. The press and the release come from an input
// thread through the window system's queue, with their own timestamps, as the touch screen's
// events do, while the GUI thread is blocked between them. The thread queues each event and goes
// on, as the touch screen's reader does; it does not wait for the GUI thread to take it.
#include "GuiTestApp.h"
#include "SoundTestRig.h"
#include "TestEnv.h"
#include "WidgetTestKit.h"

#include "Widgets/CalculatorWidget.h"
#include "Widgets/HeldKeyRepeat.h"
#include "Widgets/KeyboardWidget.h"
#include "Widgets/NumericKeypadWidget.h"

#include <QEventLoop>
#include <QEventPoint>
#include <QLineEdit>
#include <QPointingDevice>
#include <QSet>
#include <QTimer>
#include <QWindow>
#include <QtGui/qtestsupport_gui.h>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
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

// A finger's press, move or release on a key, at a time after the first press. The window system
// hands it to the application lagMs later, stamped with its own time.
enum class Act
{
    Press,
    Move,
    Release
};

struct Step
{
    int atMs;
    Act act;
    QAbstractButton* key = nullptr; // null: the key of the step before
    int lagMs = 0;
};

// When and for how long the GUI thread is blocked, from the first press; and a task that blocks it
// for everyTurnMs on every turn of its loop (0: none), so that the loop never waits for anything.
struct Busy
{
    int fromMs;
    int forMs;
    int everyTurnMs = 0;
};

// Counts the mouse releases that reach the widgets it watches.
class ReleaseCounter : public QObject
{
public:
    long count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

class KeyTap : public testing::Test
{
protected:
    KeyTap() : m_touch(QTest::createTouchDevice()) {}
    ~KeyTap() override { delete m_touch; }
    KeyTap(const KeyTap&) = delete;
    KeyTap& operator=(const KeyTap&) = delete;

    // Plays the steps (the first a press at 0) from an input thread while the GUI thread runs its
    // loop and is blocked for a while by a task of its own. The thread hands each event to the
    // window system's queue, as a touch screen's reader queues its events behind whatever the loop
    // is doing. A resting finger's moves stay within a pixel of the key's centre.
    void play(Input input, const std::vector<Step>& steps, Busy busy)
    {
        struct Sent
        {
            QWindow* window;
            QPointF local;
            QPointF global;
            int sendAtMs;
            int stampMs;
            Act act;
        };
        std::vector<Sent> plan;
        QAbstractButton* key = nullptr;
        bool nudged = false;
        for (const Step& step : steps)
        {
            if (step.key != nullptr)
                key = step.key;
            ASSERT_NE(key, nullptr);
            QWidget* top = key->window();
            ASSERT_NE(top->windowHandle(), nullptr);
            QPointF local = key->mapTo(top, QPointF(key->rect().center()));
            if (step.act == Act::Move)
            {
                nudged = !nudged;
                local += QPointF(nudged ? 1 : 0, 0);
            }
            plan.push_back({top->windowHandle(), local, top->mapToGlobal(local), step.atMs + step.lagMs, step.atMs,
                            step.act});
        }
        const QPointingDevice* touch = m_touch;
        using WSI = QWindowSystemInterface;
        const auto send = [=](const Sent& e, int stamp)
        {
            if (input == Input::Mouse)
            {
                const QEvent::Type type = e.act == Act::Press     ? QEvent::MouseButtonPress
                                          : e.act == Act::Release ? QEvent::MouseButtonRelease
                                                                  : QEvent::MouseMove;
                WSI::handleMouseEvent<WSI::AsynchronousDelivery>(e.window, static_cast<ulong>(stamp), e.local, e.global,
                                                                 e.act == Act::Release ? Qt::NoButton : Qt::LeftButton,
                                                                 e.act == Act::Move ? Qt::NoButton : Qt::LeftButton,
                                                                 type);
                return;
            }
            // The window system stamps a touch point when it queues it.
            WSI::TouchPoint point;
            point.state = e.act == Act::Press     ? QEventPoint::State::Pressed
                          : e.act == Act::Release ? QEventPoint::State::Released
                                                  : QEventPoint::State::Updated;
            point.area = QRectF(e.global - QPointF(0.5, 0.5), QSizeF(1, 1));
            point.pressure = e.act == Act::Release ? 0.0 : 1.0;
            WSI::handleTouchEvent<WSI::AsynchronousDelivery>(e.window, touch, {point});
        };

        // The releases each key has had, touch ones as the mouse release they become for it.
        ReleaseCounter releases;
        QSet<QAbstractButton*> keys;
        for (const Step& step : steps)
            if (step.key != nullptr && !keys.contains(step.key))
            {
                keys.insert(step.key);
                step.key->installEventFilter(&releases);
            }
        const auto planned =
            std::count_if(steps.begin(), steps.end(), [](const Step& s) { return s.act == Act::Release; });

        QEventLoop loop;
        std::atomic<bool> loaded{busy.everyTurnMs > 0};
        std::atomic<bool> allSent{false};
        std::function<void()> turn = [&]
        {
            if (!loaded)
                return;
            TestEnv::vBusyFor(milliseconds(busy.everyTurnMs));
            QMetaObject::invokeMethod(&loop, turn, Qt::QueuedConnection);
        };
        if (loaded)
            QMetaObject::invokeMethod(&loop, turn, Qt::QueuedConnection);
        std::thread finger(
            [&, send]
            {
                const Clock::time_point t0 = Clock::now();
                const int stamp0 = 5000;
                bool blocked = false;
                for (const Sent& e : plan)
                {
                    if (!blocked && e.sendAtMs > busy.fromMs)
                    {
                        std::this_thread::sleep_until(t0 + milliseconds(busy.fromMs));
                        const int ms = busy.forMs;
                        QMetaObject::invokeMethod(
                            &loop, [ms] { TestEnv::vBusyFor(milliseconds(ms)); }, Qt::QueuedConnection);
                        blocked = true;
                    }
                    std::this_thread::sleep_until(t0 + milliseconds(e.sendAtMs));
                    send(e, stamp0 + e.stampMs);
                }
                allSent = true;
            });
        // The loop ends once the keys have had every release sent, or after a bound past the
        // last one sent.
        QTimer poll;
        std::optional<Clock::time_point> sentBy;
        QObject::connect(&poll, &QTimer::timeout,
                         [&]
                         {
                             if (!allSent)
                                 return;
                             if (!sentBy)
                                 sentBy = Clock::now();
                             if (releases.count < planned && Clock::now() - *sentBy < std::chrono::seconds(5))
                                 return;
                             loaded = false;
                             loop.quit();
                         });
        poll.start(2);
        loop.exec();
        finger.join();
        EXPECT_EQ(releases.count, planned) << "releases the keys had";
        EXPECT_FALSE(key->isDown());
    }

    void play(QAbstractButton* key, Input input, std::vector<Step> steps, Busy busy)
    {
        steps.front().key = key;
        play(input, steps, busy);
    }

    void tap(QAbstractButton* key, Input input, int holdMs, Busy busy)
    {
        play(key, input, {{0, Act::Press}, {holdMs, Act::Release}}, busy);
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
        play(key, input, {{0, Act::Press}, {120, Act::Release}, {300, Act::Press}, {1000, Act::Release}}, {10, 800});
        EXPECT_EQ(popUp.entry->text().toStdString(), "33");
    }
}

// A finger resting on a key sends a move every 5 ms, and the loop never idles: a task blocks it for
// 8 ms on every turn, so some input is always queued when the key asks. Held 2 s, the key still
// repeats after its delay (it did not repeat at all while it waited for an empty queue).
class KeyHold : public KeyTap, public testing::WithParamInterface<Input>
{
};

TEST_P(KeyHold, HeldWithRestingMovesOnASaturatedLoopRepeats)
{
    PopUp popUp = keyboard();
    popUp.widget->show();
    QCoreApplication::processEvents();
    QAbstractButton* key = WidgetTestKit::button(popUp.widget.get(), "4");
    ASSERT_NE(key, nullptr);
    constexpr milliseconds kHold{2000};
    std::vector<Step> steps{{0, Act::Press, key}};
    for (int ms = 5; ms < kHold.count(); ms += 5)
        steps.push_back({ms, Act::Move});
    steps.push_back({static_cast<int>(kHold.count()), Act::Release});
    play(GetParam(), steps, {1 << 30, 0, 8});
    const QString text = popUp.entry->text();
    EXPECT_EQ(text, QString(text.size(), '4'));
    // The first repeat shows after the delay and the settling time, the others an interval apart,
    // and the release types once more: 17 on an idle loop. The loaded turns stretch the intervals
    // a little; a release that reaches the key late may let one more through.
    const auto repeats = 1 + (kHold - HeldKeyRepeat::kDelay - HeldKeyRepeat::kSettle) / HeldKeyRepeat::kInterval;
    EXPECT_GE(text.size(), 10) << text.toStdString();
    EXPECT_LE(text.size(), repeats + 2) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyHold, testing::Values(Input::Mouse, Input::Touch),
                         [](const testing::TestParamInfo<Input>& info)
                         { return std::string(info.param == Input::Mouse ? "Mouse" : "Touch"); });

// A text tapped on the keyboard while the loop is loaded on every turn and blocked for a while,
// the window system passing some releases on up to 30 ms late: taps of up to 390 ms (under the
// repeat delay) each type one character, including the ones whose release reaches the key after
// their repeat fell due.
TEST_F(KeyTap, LongTappedTextUnderLoadTypesEachTapOnce)
{
    PopUp popUp = keyboard();
    popUp.widget->show();
    QCoreApplication::processEvents();
    const QString text = "go 1122 field 7 go";
    const int holds[] = {90, 390, 150, 385, 60, 240};
    const int releaseLags[] = {0, 20, 10, 20, 30, 5};
    std::vector<Step> steps;
    int at = 0;
    for (int i = 0; i < text.size(); ++i)
    {
        QAbstractButton* key = WidgetTestKit::button(popUp.widget.get(), text.mid(i, 1));
        ASSERT_NE(key, nullptr);
        const int hold = holds[i % std::size(holds)];
        steps.push_back({at, Act::Press, key});
        steps.push_back({at + hold, Act::Release, nullptr, releaseLags[i % std::size(releaseLags)]});
        at += hold + 90;
    }
    play(Input::Mouse, steps, {1500, 500, 8});
    EXPECT_EQ(popUp.entry->text().toStdString(), text.toStdString());
}
} // namespace

}  // namespace KeyTapTestFile
