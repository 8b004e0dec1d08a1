/*
 * Drives the on-screen keyboard through its own keys and through key events, and checks the typed
 * text, the modifier mode, the commit signal and the masked entry. Keys are found by the caption
 * they show at that moment, so a test must name them as the current mode labels them. The fixture
 * holds one keyboard that is already shown; the table test builds a new one per case so that
 * neither text nor mode carries over.
 */
#include "GuiTestApp.h"
#include "SoundTestRig.h"
#include "WidgetTestKit.h"

#include "Widgets/KeyboardWidget.h"
#include "Widgets/KeyboardWidgetButton.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>

#include <vector>

namespace KeyboardTestFile {

namespace
{
class Keyboard : public testing::Test
{
protected:
    Keyboard() { keyboard.show(); }
    // Keys by the caption they show now; Shift, Alt and Caps by name.
    void type(const std::vector<const char*>& keys)
    {
        // Each key is looked up just before its press, after the earlier ones have relabelled the
        // board: after Shift the letter is found as "Q", not "q".
        for (const char* k : keys)
            WidgetTestKit::press(&keyboard, QString::fromUtf8(k));
    }
    QString text() const { return keyboard.lineEdit()->text(); }
    void key(int code)
    {
        // Sent straight to the widget, so neither focus nor an event loop is needed and the effect
        // is there on return.
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(&keyboard, &event);
    }
    // The accept key has no caption to look up, so it is taken as the second captionless button in
    // the order findChildren gives. Another icon button placed before it would shift the index.
    QAbstractButton* accept()
    {
        QList<QuenmarkPushButton*> icons;
        for (auto* b : keyboard.findChildren<QuenmarkPushButton*>())
            if (b->text().isEmpty())
                icons.append(b);
        return icons.value(1);
    }

    // The order matters: a widget needs a living application, so app is built before the keyboard
    // and destroyed after it.
    SoundTestRig rig;
    GuiTestApp app;
    KeyboardWidget keyboard{"Job name", true};
};

struct TypeCase
{
    const char* name;
    std::vector<const char*> keys;
    const char* text;
    int modeAfter;
};

// Shift and Alt serve one character and then drop out, leaving mode 0; Caps stays, leaving mode 2,
// and Shift on top of it gives lower case. Backspace uses up a pending Shift too, so the next key
// is found as "b". In "&&" the ampersand is doubled because Qt takes a single one in a button's
// text as a shortcut mark; one "&" is typed. The last row presses Backspace on an empty entry,
// which changes nothing.
const TypeCase kCases[] = {
    {"plain", {"q", "w"}, "qw", 0},
    {"shiftForOneCharacter", {"Shift", "Q", "w"}, "Qw", 0},
    {"shiftDigit", {"Shift", "_"}, "_", 0},
    {"capsLocks", {"Caps", "Q", "W"}, "QW", 2},
    {"capsWithShiftIsLower", {"Caps", "Shift", "q"}, "q", 2},
    {"altForOneCharacter", {"Alt", "ï", "a"}, "ïa", 0},
    {"altWithCaps", {"Caps", "Alt", "Ï"}, "Ï", 2},
    {"altFive", {"Alt", "ß"}, "ß", 0},
    {"altShiftFive", {"Alt", "Shift", "G"}, "G", 0},
    {"altShiftL", {"Alt", "Shift", "×"}, "×", 0},
    {"ampersand", {"Shift", "&&"}, "&", 0},
    {"space", {"a", " ", "b"}, "a b", 0},
    {"backspace", {"a", "b", "<---"}, "a", 0},
    {"backspaceClearsShift", {"a", "Shift", "<---", "b"}, "b", 0},
    {"spaceOnEmptyThenBackspace", {"<---", " "}, " ", 0},
};

TEST_F(Keyboard, TypesTheCaptionOfTheMode)
{
    for (const TypeCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        KeyboardWidget fresh("t", false);
        fresh.show();
        for (const char* k : c.keys)
            WidgetTestKit::press(&fresh, QString::fromUtf8(k));
        EXPECT_EQ(fresh.lineEdit()->text().toStdString(), c.text);
        EXPECT_EQ(fresh.mode(), c.modeAfter);
    }
}

TEST_F(Keyboard, ModifierKeysShowTheirStateAndRelabelTheKeys)
{
    QAbstractButton* shift = WidgetTestKit::button(&keyboard, "Shift");
    QAbstractButton* caps = WidgetTestKit::button(&keyboard, "Caps");
    EXPECT_TRUE(shift->isCheckable());
    EXPECT_FALSE(shift->autoRepeat());
    type({"Shift"});
    EXPECT_TRUE(shift->isChecked());
    EXPECT_EQ(keyboard.buttons().at(2)->text(), "&&"); // the key 3 shows a single &
    type({"&&"});
    EXPECT_FALSE(shift->isChecked());
    EXPECT_EQ(keyboard.buttons().at(2)->text(), "3");
    type({"Caps"});
    EXPECT_TRUE(caps->isChecked());
    type({"Caps"});
    EXPECT_FALSE(caps->isChecked());
    // The Caps presses typed nothing; the entry holds just the character typed under Shift.
    EXPECT_EQ(text(), "&");
    // The layout: ten digit keys then Backspace, 10 + 9 letters + Caps, Alt + 7 + Shift, Space.
    EXPECT_EQ(keyboard.buttons().size(), 11 + 10 + 10 + 9 + 1);
    EXPECT_TRUE(WidgetTestKit::button(&keyboard, "q")->autoRepeat());
    EXPECT_TRUE(WidgetTestKit::button(&keyboard, "<---")->autoRepeat());
}

TEST_F(Keyboard, AcceptTrimsAndCommitsOncePerShowing)
{
    QSignalSpy commits(&keyboard, &KeyboardWidget::commitValue);
    keyboard.setText("  North field  ", false);
    EXPECT_EQ(keyboard.lineEdit()->selectedText(), "  North field  ");
    accept()->click();
    ASSERT_EQ(commits.count(), 1);
    EXPECT_EQ(commits.at(0).at(0).toString(), "North field");
    EXPECT_FALSE(keyboard.isVisible());
    // The keyboard is already hidden, so Return must not commit a second time. Showing it again
    // allows one more commit, of the text it still holds.
    key(Qt::Key_Return);
    EXPECT_EQ(commits.count(), 1);
    keyboard.show();
    key(Qt::Key_Return);
    EXPECT_EQ(commits.count(), 2);
}

// Three ways to close without a commit: Return on blanks, accept on an empty entry, and Escape
// with text typed. The single count at the end covers them all.
TEST_F(Keyboard, BlankInputClosesWithoutCommitting)
{
    QSignalSpy commits(&keyboard, &KeyboardWidget::commitValue);
    type({" ", " "});
    key(Qt::Key_Return);
    EXPECT_FALSE(keyboard.isVisible());
    keyboard.show();
    keyboard.clearText();
    accept()->click();
    keyboard.show();
    type({"x"});
    key(Qt::Key_Escape);
    EXPECT_FALSE(keyboard.isVisible());
    EXPECT_EQ(commits.count(), 0);
}

TEST_F(Keyboard, MaskedEntryShowsOnlyWhileToggled)
{
    EXPECT_FALSE(keyboard.showButton()->isVisible());
    keyboard.setMasked(true);
    EXPECT_TRUE(keyboard.showButton()->isVisible());
    type({"k", "e", "y"});
    EXPECT_EQ(keyboard.lineEdit()->echoMode(), QLineEdit::Password);
    // Compares with the first mask character repeated, since which character is used depends on
    // the style.
    EXPECT_EQ(keyboard.lineEdit()->displayText(), QString(3, keyboard.lineEdit()->displayText().at(0)));
    EXPECT_NE(keyboard.lineEdit()->displayText(), "key");
    keyboard.showButton()->click();
    EXPECT_EQ(keyboard.lineEdit()->displayText(), "key");
    // Closing drops the reveal, so the next showing starts masked again, while the text itself is
    // kept.
    keyboard.close();
    keyboard.show();
    EXPECT_EQ(keyboard.lineEdit()->echoMode(), QLineEdit::Password);
    keyboard.setMasked(false);
    EXPECT_EQ(keyboard.lineEdit()->displayText(), "key");
    EXPECT_FALSE(keyboard.showButton()->isVisible());
}
} // namespace

}  // namespace KeyboardTestFile
