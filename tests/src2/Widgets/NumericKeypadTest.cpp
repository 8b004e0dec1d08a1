/*
 * Drives a NumericKeypadWidget through its on-screen buttons and through key events, then checks
 * the entry text, the commitValue signals and the refusal pop-ups. The fixture starts the
 * application first, shows one keypad for each test and destroys it before the application goes. A
 * table of key sequences covers ranges, signs, parsing and editing, with a new keypad for each
 * row. The other tests use the fixture's keypad to check repeated commits, closing, button states,
 * placement and a change of language.
 */
#include "OverlayFixture.h"
#include "WidgetTestKit.h"

#include "Widgets/NumericKeypadWidget.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTranslator>

#include <functional>

namespace NumericKeypadTestFile {

using WidgetTestKit::press;

namespace
{
class Keypad : public OverlayTest::Fixture
{
protected:
    void SetUp() override
    {
        // The default locale belongs to the whole process, so it is set again for each test: the
        // language test leaves it German, while texts such as "1,234.5" need the US form.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Creates the QApplication, which must exist before the keypad or any other widget is
        // built.
        vStart();
        keypad = std::make_unique<NumericKeypadWidget>("Azimuth", true);
        keypad->show();
    }
    void TearDown() override
    {
        // The base TearDown destroys the QApplication, and no widget may outlive it.
        keypad.reset();
        OverlayTest::Fixture::TearDown();
    }
    // Cancel and accept are the two buttons without a caption, in that order.
    QuenmarkPushButton* iconButton(int which)
    {
        // Counts captionless buttons only, because && skips the increment for the others. With
        // which = 1, the first one compares 0 and moves seen to 1, and the second one matches.
        int seen = 0;
        for (QuenmarkPushButton* b : keypad->buttons())
            if (b->text().isEmpty() && seen++ == which)
                return b;
        return nullptr;
    }
    void key(int code)
    {
        // sendEvent delivers straight to the keypad before returning, whatever has the focus, so a
        // key reaches it even while it is hidden.
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(keypad.get(), &event);
    }

    std::unique_ptr<NumericKeypadWidget> keypad;
};

// One row of the table. With neither a message nor a committed value, the row expects the keypad
// to stay open.
struct KeyCase
{
    const char* name;
    std::function<void(NumericKeypadWidget&)> setUp;
    std::vector<const char*> keys; // "ok" accepts
    const char* text;              // the entry afterwards
    const char* message;           // refusal shown, or nullptr
    std::optional<double> committed;
};

// Both range limits are accepted: 359 commits in 0 to 359 and 360 is refused. An empty unit still
// leaves its space, hence "1 and 2 ." in the message. Changing the sign rewrites the number with
// six significant digits, so 1234567 becomes -1.23457e+06.
const KeyCase kCases[] = {
    {"outOfRange", [](auto& k) { k.setRange(0, 359, "deg"); }, {"3", "6", "0", "ok"}, "360",
     "Invalid value!  Value must be between 0 and 359 deg.", std::nullopt},
    {"maximumIncluded", [](auto& k) { k.setRange(0, 359, "deg"); }, {"3", "5", "9", "ok"}, "359", nullptr, 359.0},
    {"minimumIncluded", [](auto& k) { k.setRange(-5, 5, "m"); }, {"5", "±", "ok"}, "-5", nullptr, -5.0},
    {"empty", [](auto&) {}, {"ok"}, "", "Invalid value!", std::nullopt},
    {"emptyWithRange", [](auto& k) { k.setRange(1, 2, ""); }, {"ok"}, "",
     "Invalid value!  Value must be between 1 and 2 .", std::nullopt},
    {"notANumber", [](auto&) {}, {".", ".", "ok"}, "..", "Invalid value!", std::nullopt},
    {"decimal", [](auto&) {}, {"1", "2", ".", "5", "ok"}, "12.5", nullptr, 12.5},
    {"sign", [](auto&) {}, {"1", "2", ".", "5", "±"}, "-12.5", nullptr, std::nullopt},
    {"signBack", [](auto& k) { k.setValue(-3, false); }, {"±"}, "3", nullptr, std::nullopt},
    {"signSixDigits", [](auto& k) { k.setValue(1234567, false); }, {"±"}, "-1.23457e+06", nullptr, std::nullopt},
    {"groupedValueReads", [](auto& k) { k.setValue(1234.5, false); }, {"ok"}, "1,234.5", nullptr, 1234.5},
    {"typingReplacesShownValue", [](auto& k) { k.setValue(77, false); }, {"8", "ok"}, "8", nullptr, 8.0},
    {"backspace", [](auto&) {}, {"1", "2", "<--"}, "1", nullptr, std::nullopt},
    {"backspaceOnEmpty", [](auto&) {}, {"<--"}, "", nullptr, std::nullopt},
    {"clear", [](auto&) {}, {"4", "2", "Clear"}, "", nullptr, std::nullopt},
    {"zeroDigit", [](auto&) {}, {"1", "0", "ok"}, "10", nullptr, 10.0},
};

TEST_F(Keypad, KeySequences)
{
    for (const KeyCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // A new keypad keeps the range and text of one row out of the next.
        keypad = std::make_unique<NumericKeypadWidget>("Azimuth", true);
        keypad->show();
        c.setUp(*keypad);
        // Created after setUp, so only signals caused by the row's keys are counted.
        QSignalSpy commits(keypad.get(), &NumericKeypadWidget::commitValue);
        // Pop-ups that already exist are subtracted later, leaving those this row made.
        const QSet<CPopupQuery*> before = WidgetTestKit::queries();
        for (const char* k : c.keys)
        {
            if (QString(k) == "ok")
                iconButton(1)->click();
            else
                press(keypad.get(), QString::fromUtf8(k));
        }
        EXPECT_EQ(keypad->lineEdit()->text().toStdString(), c.text);
        if (c.committed)
        {
            // A failed ASSERT leaves the whole test, skipping the remaining rows, but it keeps
            // at(0) from reading an empty list.
            ASSERT_EQ(commits.count(), 1);
            EXPECT_EQ(commits.at(0).at(0).toDouble(), *c.committed);
            EXPECT_FALSE(keypad->isVisible());
        }
        else
        {
            EXPECT_EQ(commits.count(), 0);
        }
        const QSet<CPopupQuery*> made = WidgetTestKit::queries() - before;
        if (c.message)
        {
            ASSERT_EQ(made.size(), 1);
            CPopupQuery* query = *made.begin();
            EXPECT_TRUE(WidgetTestKit::queryShows(query, QString::fromUtf8(c.message)));
            EXPECT_FALSE(keypad->isVisible());
            // Answering the pop-up brings the keypad back with the refused text selected.
            emit query->ResponseReceived(query, 0);
            // No event loop runs after the emit, so the keypad must reappear within the signal
            // call itself.
            EXPECT_TRUE(keypad->isVisible());
            EXPECT_EQ(keypad->lineEdit()->selectedText().toStdString(), c.text);
        }
        else
        {
            EXPECT_TRUE(made.isEmpty());
        }
        if (!c.committed && !c.message)
        {
            EXPECT_TRUE(keypad->isVisible());
        }
    }
}

TEST_F(Keypad, CommitsOncePerShowing)
{
    QSignalSpy commits(keypad.get(), &NumericKeypadWidget::commitValue);
    press(keypad.get(), "7");
    key(Qt::Key_Return);
    key(Qt::Key_Return); // handled while the first commit is processed
    EXPECT_EQ(commits.count(), 1);
    EXPECT_FALSE(keypad->isVisible());
    keypad->show();
    // Nothing is typed after the second show: the 7 still in the entry is committed again.
    key(Qt::Key_Return);
    EXPECT_EQ(commits.count(), 2);
}

TEST_F(Keypad, EscapeAndCancelCloseWithoutCommitting)
{
    QSignalSpy commits(keypad.get(), &NumericKeypadWidget::commitValue);
    press(keypad.get(), "7");
    key(Qt::Key_Escape);
    EXPECT_FALSE(keypad->isVisible());
    keypad->show();
    iconButton(0)->click();
    EXPECT_FALSE(keypad->isVisible());
    // The keypad is already hidden here. Qt gives this key a different code from Key_Return.
    key(Qt::Key_Enter); // the numeric pad's Enter does nothing
    EXPECT_EQ(commits.count(), 0);
    EXPECT_EQ(keypad->lineEdit()->text(), "7");
}

TEST_F(Keypad, PlusMinusFollowsTheRangeAndKeysRepeat)
{
    QAbstractButton* sign = WidgetTestKit::button(keypad.get(), QString(QChar(0x00B1)));
    EXPECT_TRUE(sign->isEnabled());
    keypad->setRange(0, 10, "");
    // A minimum of 0 allows no negative entry, so the sign key is disabled; a minimum of -1
    // enables it again.
    EXPECT_FALSE(sign->isEnabled());
    keypad->setRange(-1, 10, "");
    EXPECT_TRUE(sign->isEnabled());
    for (const char* caption : {"1", "0", ".", "<--"})
        EXPECT_TRUE(WidgetTestKit::button(keypad.get(), caption)->autoRepeat()) << caption;
    EXPECT_FALSE(WidgetTestKit::button(keypad.get(), "Clear")->autoRepeat());
    EXPECT_EQ(keypad->lineEdit()->objectName(), "m_lineEdit");
    EXPECT_EQ(keypad->windowFlags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
    EXPECT_EQ(keypad->windowModality(), Qt::ApplicationModal);
}

TEST_F(Keypad, CentredOnTheScreenAndNeverWiderThanIt)
{
    // SetUp has already shown the keypad, so it is hidden first to make the next show fit and
    // centre the new size.
    keypad->hide();
    keypad->resize(Quenmark::Common::screenWidth() + 50, 100);
    keypad->show();
    EXPECT_EQ(keypad->width(), Quenmark::Common::screenWidth());
    EXPECT_EQ(keypad->pos(), Quenmark::Common::centeredPosition(keypad->width(), keypad->height()));
}

TEST_F(Keypad, PointKeyAndParsingFollowTheLanguage)
{
    QTranslator translator;
    ASSERT_TRUE(translator.load(QString(SV_WIDGETS_TEST_QM_DIR) + "/widgets_de.qm"));
    QApplication::installTranslator(&translator);
    // Qt posts the language change to the top-level windows, so the events must run before the key
    // captioned "," can be found.
    QCoreApplication::processEvents();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QSignalSpy commits(keypad.get(), &NumericKeypadWidget::commitValue);
    for (const char* k : {"1", ",", "5"})
        press(keypad.get(), k);
    EXPECT_EQ(keypad->lineEdit()->text(), "1,5");
    key(Qt::Key_Return);
    ASSERT_EQ(commits.count(), 1);
    EXPECT_EQ(commits.at(0).at(0).toDouble(), 1.5);
    // Text in the C locale's form still reads after the language's own form failed.
    keypad->show();
    // In German the comma is the decimal sign, so a group point after it cannot be read; the C
    // form takes the comma as grouping and gives 1234.5.
    keypad->lineEdit()->setText("1,234.5");
    key(Qt::Key_Return);
    ASSERT_EQ(commits.count(), 2);
    EXPECT_EQ(commits.at(1).at(0).toDouble(), 1234.5);
    QApplication::removeTranslator(&translator);
}
} // namespace

}  // namespace NumericKeypadTestFile
