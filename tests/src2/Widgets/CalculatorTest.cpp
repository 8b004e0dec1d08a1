/*
 * Presses the calculator's buttons by caption and compares the text shown, the memory and the
 * committed value. A table of key sequences covers the arithmetic, each row on a widget of its
 * own, and separate tests cover closing, the buttons present and a change of language. The default
 * locale is shared by the whole process, so the fixture sets it to US English before each test.
 * Expected texts are compared exactly, so they also pin how numbers are rounded and formatted.
 */
#include "GuiTestApp.h"
#include "SoundTestRig.h"
#include "WidgetTestKit.h"

#include "Widgets/CalculatorWidget.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"

#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTranslator>

#include <vector>

namespace CalculatorTestFile {

namespace
{
class Calculator : public testing::Test
{
protected:
    // PointFollowsTheLanguage leaves the default locale German, so it is set again here for
    // whichever test comes next.
    Calculator() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Captions are decoded as UTF-8 because some, such as ± and √, lie outside ASCII. Each must
    // match a button's caption as it stands at that moment, which is why the German test passes a
    // comma.
    static void keys(CalculatorWidget& calc, const std::vector<const char*>& captions)
    {
        for (const char* k : captions)
            WidgetTestKit::press(&calc, QString::fromUtf8(k));
    }
    // Members are built in the order declared and destroyed in reverse, so the rig exists before
    // the application and outlives it.
    SoundTestRig rig;
    GuiTestApp app;
};

struct CalcCase
{
    const char* name;
    std::vector<const char*> keys;
    const char* display;
    double memory;
};

// Shown digits and held value differ: 1/3= shows 0.333333, and the next * 3 works from that text,
// giving 0.999999, while 1/3*3 without the first = keeps the full quotient and gives 1. A second +
// takes the shown operand again, so 2 + + is 4. Clear drops only the operand, so 2 + 3 Clear 4 =
// is 6, while Clear All drops the chain too and leaves 4. Results show six significant digits:
// 999999 * 10 reads 9.99999e+06.
const CalcCase kCases[] = {
    {"precedence", {"2", "+", "3", "*", "4", "="}, "14", 0},
    {"leftToRight", {"2", "*", "3", "+", "4", "="}, "10", 0},
    {"runningSum", {"2", "+", "3", "+"}, "5", 0},
    {"plusTwice", {"2", "+", "+"}, "4", 0},
    {"divideByZero", {"MS", "5", "/", "0", "="}, "####", 0},
    {"errorKeepsMemory", {"7", "MS", "5", "/", "0", "="}, "####", 7},
    {"digitReplacesError", {"5", "/", "0", "=", "8"}, "8", 0},
    {"errorReadsAsZero", {"5", "/", "0", "=", "+", "2", "="}, "2", 0},
    {"sixDigitOperand", {"1", "/", "3", "=", "*", "3", "="}, "0.999999", 0},
    {"fullPrecisionChain", {"1", "/", "3", "*", "3", "="}, "1", 0},
    {"zeroZero", {"0", "0"}, "0", 0},
    {"zeroFive", {"0", "5"}, "5", 0},
    {"pointFresh", {"."}, "0.", 0},
    {"secondPoint", {"1", ".", ".", "5"}, "1.5", 0},
    {"memoryRecallAppends", {"1", "2", "MS", "Clear All", "MR", "3"}, "123", 12},
    {"memoryAdd", {"4", "M+", "6", "M+", "MR"}, "10", 10},
    {"memoryClear", {"4", "MS", "MC", "MR"}, "0", 0},
    {"signZero", {"±"}, "0", 0},
    {"signPositive", {"1", "2", "±"}, "-12", 0},
    {"signNegative", {"1", "2", "±", "±"}, "12", 0},
    {"squareRoot", {"1", "6", "√"}, "4", 0},
    {"squareRootNegative", {"4", "±", "√"}, "####", 0},
    {"square", {"1", "2", "x²"}, "144", 0},
    {"reciprocal", {"4", "1/x"}, "0.25", 0},
    {"reciprocalZero", {"1/x"}, "####", 0},
    {"unaryKeepsChain", {"2", "+", "9", "√", "="}, "5", 0},
    {"backspace", {"1", "2", "3", "Backspace"}, "12", 0},
    {"backspaceToEmpty", {"7", "Backspace", "5"}, "5", 0},
    {"backspaceAfterResult", {"2", "+", "3", "=", "Backspace"}, "5", 0},
    {"clearKeepsChain", {"2", "+", "3", "Clear", "4", "="}, "6", 0},
    {"clearAll", {"2", "+", "3", "Clear All", "4", "="}, "4", 0},
    {"largeResult", {"9", "9", "9", "9", "9", "9", "*", "1", "0", "="}, "9.99999e+06", 0},
    {"fifteenCharacters", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1", "2", "3", "4", "5", "6", "7"},
     "123456789012345", 0},
    {"minusChain", {"1", "0", "-", "4", "-", "1", "="}, "5", 0},
};

TEST_F(Calculator, KeySequences)
{
    for (const CalcCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // A new widget per row keeps one row's chain and memory out of the next: errorKeepsMemory
        // ends with 7 in memory, and the row after it expects 0.
        CalculatorWidget calc("", true, false);
        calc.show();
        keys(calc, c.keys);
        EXPECT_EQ(calc.display()->text().toStdString(), c.display);
        EXPECT_EQ(calc.memory(), c.memory);
    }
}

TEST_F(Calculator, DoneCommitsTheShownOperand)
{
    CalculatorWidget calc("Sum", true, true);
    calc.show();
    QSignalSpy commits(&calc, &CalculatorWidget::commitValue);
    // No = is pressed, so the sum is still pending and the display shows 3. That 3 is what gets
    // committed, not 5.
    keys(calc, {"2", "+", "3"});
    QList<QuenmarkPushButton*> icons;
    // The two icon buttons are the ones without text. They come in the order they were added to
    // their parent: index 0 closes without a value, index 1 commits, so changing their creation
    // order would break this test.
    for (auto* b : calc.findChildren<QuenmarkPushButton*>())
        if (b->text().isEmpty())
            icons.append(b);
    ASSERT_EQ(icons.size(), 2);
    EXPECT_TRUE(icons.at(1)->isVisible());
    icons.at(1)->click();
    ASSERT_EQ(commits.count(), 1);
    EXPECT_EQ(commits.at(0).at(0).toDouble(), 3.0);
    EXPECT_FALSE(calc.isVisible());
    // Cancel closes without a value; the display and memory stay for the next showing.
    calc.show();
    icons.at(0)->click();
    EXPECT_FALSE(calc.isVisible());
    EXPECT_EQ(commits.count(), 1);
    EXPECT_EQ(calc.display()->text(), "3");
}

TEST_F(Calculator, WithoutDoneAndTitle)
{
    CalculatorWidget calc("", false, true);
    calc.show();
    int visibleIcons = 0;
    // A button counts as visible only once its window is shown, hence the show() above. With the
    // second argument false one icon remains visible, yet both still exist, as the total of 27
    // captioned keys plus 2 shows.
    for (auto* b : calc.findChildren<QuenmarkPushButton*>())
        visibleIcons += b->text().isEmpty() && b->isVisible();
    EXPECT_EQ(visibleIcons, 1);
    EXPECT_TRUE(calc.display()->isReadOnly());
    EXPECT_EQ(calc.findChildren<QuenmarkPushButton*>().size(), 27 + 2);
    EXPECT_EQ(calc.pos(), Quenmark::Common::centeredPosition(calc.width(), calc.height()));
}

TEST_F(Calculator, PointFollowsTheLanguage)
{
    QTranslator translator;
    ASSERT_TRUE(translator.load(QString(SV_WIDGETS_TEST_QM_DIR) + "/widgets_de.qm"));
    CalculatorWidget calc("", false, false);
    // Installed after the widget is built, so the widget has to change its captions while alive.
    // The comma key can be found only after that has happened.
    QApplication::installTranslator(&translator);
    QCoreApplication::processEvents();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    keys(calc, {"1", ",", "5", "*", "2", "="});
    EXPECT_EQ(calc.display()->text(), "3");
    // A digit after = starts a new number, so this does not extend the 3 on display. The result is
    // expected with a point although the key reads a comma.
    keys(calc, {"1", ",", "5", "+", "1", "="});
    EXPECT_EQ(calc.display()->text(), "2.5");
    QApplication::removeTranslator(&translator);
}
} // namespace

}  // namespace CalculatorTestFile
