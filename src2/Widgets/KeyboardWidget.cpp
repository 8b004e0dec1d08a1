/*
 * Builds the key rows from caption strings and turns presses into key events for the line edit.
 * Each key is numbered by its place in m_buttons, and buttonClicked uses that number to tell
 * characters, modifiers and editing keys apart. The three modifier flags are combined by mode(),
 * and updateKeys passes the result to the keys, so the caption on show is also the text that is
 * sent. Showing the widget takes the keyboard and allows one commit; hiding it gives the keyboard
 * back.
 */
#include "Widgets/KeyboardWidget.h"

#include "Common/ScreenScaling.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/InputPopupPlacement.h"
#include "Widgets/KeyboardWidgetButton.h"
#include "Widgets/SyntheticKeys.h"
#include "Tools/SvAssert.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace
{
// Captions of modes 0..4 for each key of a row, keys separated by " · ", modes by blanks.
const char* const S_DIGIT_ROW = "1 _ 1 ! ¼ · 2 % 2 @ ½ · 3 & 3 ? ¾ · 4 ( 4 ÿ ° · 5 ) 5 ß G · 6 - 6 à À · "
                                "7 : 7 á Á · 8 / 8 â Â · 9 , 9 ã Ã · 0 . 0 ä Ä";
// In the letter rows modes 1 and 2 are the same capital, as Shift and Caps both give it. In the
// digit row mode 2 repeats mode 0, so Caps leaves the digits alone.
const char* const S_TOP_ROW = "q Q Q å Å · w W W æ Æ · e E E ç Ç · r R R è È · t T T é É · y Y Y ê Ê · "
                              "u U U ë Ë · i I I ì Ì · o O O í Í · p P P î Î";
const char* const S_MIDDLE_ROW = "a A A ï Ï · s S S ð Ð · d D D ñ Ñ · f F F ò Ò · g G G ó Ó · h H H ô Ô · "
                                 "j J J õ Õ · k K K ö Ö · l L L # ×";
const char* const S_BOTTOM_ROW = "z Z Z ø Ø · x X X ù Ù · c C C ú Ú · v V V û Û · b B B ü Ü · n N N ý Ý · "
                                 "m M M þ Þ";

// The cast keeps bytes above 127 positive, so the Latin-1 byte 0xE9 becomes the character U+00E9.
QString caption(char c)
{
    const QString text(QChar(static_cast<unsigned char>(c)));
    return text == "&" ? QString("&&") : text; // a single & would mark a shortcut
}
} // namespace

KeyboardWidget::KeyboardWidget(const QString& title, bool centreOnShow, QWidget* parent)
    : BackgroundWidget(parent), m_centreOnShow(centreOnShow)
{
    setContentsMargins(0, 0, 0, 0);
    setWindowFlags(Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setProperty("hasHighlightedBorder", true);
    setProperty("hasBackground", true);
    vUsePanelLook();

    auto* column = new QVBoxLayout;
    column->setSpacing(Geometry::scale(2));
    const int margin = Geometry::scale(4);
    column->setContentsMargins(margin, margin, margin, margin);
    setLayout(column);

    m_titleLabel = new QLabel(title, this);
    m_titleLabel->setAlignment(Qt::AlignHCenter);
    QFont font = m_titleLabel->font();
    // QFontInfo reports the size really used, whereas QFont::pixelSize() is -1 for a font set in
    // points.
    font.setPixelSize(QFontInfo(font).pixelSize() * 2);
    m_titleLabel->setFont(font);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(m_titleLabel);
    column->addLayout(titleRow);

    m_lineEdit = new QLineEdit(this);
    m_lineEdit->setAlignment(Qt::AlignCenter);
    m_lineEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_lineEdit->setObjectName("m_lineEdit");
    m_lineEdit->setProperty("hasBorder", true);
    m_lineEdit->setProperty("hasBackground", true);
    const auto ends = InputPopupPlacement::entryButtons(this, this, [this] { acceptPressed(); });
    m_showButton = new QuenmarkPushButton(this);
    m_showButton->setText("Show");
    m_showButton->setCheckable(true);
    // Hidden until setMasked(true). A hidden button takes no room in the row, so the line edit
    // gets 10 of 12 stretch parts without it and 10 of 13 with it.
    m_showButton->setVisible(false);
    svCheckConnected(connect(m_showButton, &QAbstractButton::toggled, this, &KeyboardWidget::showSecret));
    auto* entryRow = new QHBoxLayout;
    entryRow->addWidget(ends.cancel, 1);
    entryRow->addWidget(m_lineEdit, 10);
    entryRow->addWidget(m_showButton, 1);
    entryRow->addWidget(ends.accept, 1);
    column->addLayout(entryRow);

    auto* digitRow = new QHBoxLayout;
    addCharacterRow(digitRow, 2, S_DIGIT_ROW);
    createBtn(digitRow, 3, false, Qt::Key_Backspace, "<---", true);
    column->addLayout(digitRow);

    auto* topRow = new QHBoxLayout;
    addCharacterRow(topRow, 1, S_TOP_ROW);
    column->addLayout(topRow);

    auto* middleRow = new QHBoxLayout;
    // The numbers of Caps, Alt and Shift are kept because buttonClicked and sendKey find these
    // keys by them.
    m_capsIndex = createBtn(middleRow, 1, true, Qt::Key_CapsLock, "Caps", false);
    addCharacterRow(middleRow, 1, S_MIDDLE_ROW);
    column->addLayout(middleRow);

    auto* bottomRow = new QHBoxLayout;
    m_altIndex = createBtn(bottomRow, 3, true, Qt::Key_Alt, "Alt", false);
    addCharacterRow(bottomRow, 2, S_BOTTOM_ROW);
    m_shiftIndex = createBtn(bottomRow, 3, true, Qt::Key_Shift, "Shift", false);
    column->addLayout(bottomRow);

    auto* spaceRow = new QHBoxLayout;
    spaceRow->addStretch(2);
    createBtn(spaceRow, 8, false, Qt::Key_Space, " ", true);
    spaceRow->addStretch(2);
    column->addLayout(spaceRow);

    // Runs once all keys exist, and before the fitting below, which measures the captions now on
    // show.
    updateKeys();
    InputPopupPlacement::fitKeysToCaptions(this);
}

// Splits a row into keys and strips the blanks, leaving one Latin-1 byte per mode: "1 _ 1 ! ¼"
// becomes the five bytes 1, _, 1, ! and 0xBC. A new key therefore needs exactly five characters,
// all of them in Latin-1, and none can be a blank.
void KeyboardWidget::addCharacterRow(QHBoxLayout* row, int stretch, const char* utf8Captions)
{
    for (const QString& key : QString::fromUtf8(utf8Captions).split(QString::fromUtf8(" · ")))
    {
        const QByteArray c = key.split(' ').join(QString()).toLatin1();
        SV_ASSERT(c.size() == KeyboardWidgetButton::I_MODES);
        createBtn(row, stretch, c[0], c[1], c[2], c[3], c[4], true);
    }
}

// Makes a special key. It is numbered with the current size of m_buttons, and connectKey then
// appends it at that very position; adding to the list in between would break the lookup by
// number.
int KeyboardWidget::createBtn(QHBoxLayout* row, int stretch, bool checkable, int key, const char* text,
                              bool autoRepeat)
{
    auto* button = new KeyboardWidgetButton(this, static_cast<int>(m_buttons.size()), key, QString::fromLatin1(text));
    button->setCheckable(checkable);
    // Modifiers are created without auto-repeat, since a held key would otherwise flip its flag
    // again and again.
    button->setAutoRepeat(autoRepeat);
    connectKey(button, stretch, row);
    return button->iId();
}

int KeyboardWidget::createBtn(QHBoxLayout* row, int stretch, char mode0, char mode1, char mode2, char mode3,
                              char mode4, bool autoRepeat)
{
    auto* button = new KeyboardWidgetButton(
        this, static_cast<int>(m_buttons.size()),
        {caption(mode0), caption(mode1), caption(mode2), caption(mode3), caption(mode4)});
    button->setAutoRepeat(autoRepeat);
    connectKey(button, stretch, row);
    return button->iId();
}

// The last step for both kinds of key, called once for each and straight after it is made, as the
// append fixes its position.
void KeyboardWidget::connectKey(KeyboardWidgetButton* key, int stretch, QHBoxLayout* row)
{
    key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    svCheckConnected(
        connect(key, qOverload<int>(&QuenmarkPushButton::takeAction), this, &KeyboardWidget::buttonClicked));
    row->addWidget(key, stretch);
    m_buttons.append(key);
}

void KeyboardWidget::setTitle(const QString& title)
{
    m_titleLabel->setText(title);
}

// QLineEdit::setText drops any selection and puts the cursor at the end, which is how the text
// stays when keepSelection is true. Otherwise it is all selected, so the first key typed replaces
// it.
void KeyboardWidget::setText(const QString& text, bool keepSelection)
{
    m_lineEdit->setText(text);
    if (!keepSelection)
        m_lineEdit->selectAll();
}

void KeyboardWidget::clearText()
{
    m_lineEdit->clear();
}

void KeyboardWidget::setMasked(bool masked)
{
    // Set before the toggle is switched off, because that can call showSecret, which reads it. The
    // echo mode is still set directly at the end, as an already unchecked toggle emits nothing.
    m_masked = masked;
    m_showButton->setChecked(false);
    m_showButton->setVisible(masked);
    m_lineEdit->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

void KeyboardWidget::showSecret(bool shown)
{
    // Without a mask the toggle has no effect and the echo stays normal.
    if (m_masked)
        m_lineEdit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
}

// Shift and Caps cancel each other. Without Alt, neither or both give 0, Shift alone 1 and Caps
// alone 2; with Alt, neither or both give 3 and either one alone 4. For the A key, Alt with Shift
// thus gives mode 4, Ï.
int KeyboardWidget::mode() const
{
    if (!m_altOn)
        return m_capsOn == m_shiftOn ? 0 : (m_shiftOn ? 1 : 2);
    return m_capsOn == m_shiftOn ? 3 : 4;
}

void KeyboardWidget::buttonClicked(int button)
{
    SV_ASSERT(button >= 0 && button < m_buttons.size());
    KeyboardWidgetButton* key = m_buttons.at(button);
    if (key->isCharacter())
    {
        // The key code is 0 here; the caption of the current mode carries the character.
        sendKey(0, key->text());
        return;
    }
    // The flag decides, and the key's checked state is made to match it, whichever of the
    // release and the toggle came first.
    if (button == m_shiftIndex || button == m_altIndex || button == m_capsIndex)
    {
        bool& flag = button == m_shiftIndex ? m_shiftOn : (button == m_altIndex ? m_altOn : m_capsOn);
        flag = !flag;
        key->setChecked(flag);
        updateKeys();
    }
    else if (key->key() == Qt::Key_Space)
        sendKey(Qt::Key_Space, " ");
    else if (key->key() == Qt::Key_Backspace)
        sendKey(Qt::Key_Backspace, QString(QChar(8)));
}

// Sends first, then releases Shift and Alt, which hold for one key only; Space and Backspace use
// them up too. After Shift, the A key sends "A" and the keys fall back from mode 1 to 0. Caps is
// left as it is.
void KeyboardWidget::sendKey(int key, const QString& text)
{
    // Undoes the doubling made by caption(), so the entry receives a single &.
    SyntheticKeys::sendKey(m_lineEdit, key, text == "&&" ? QString("&") : text);
    if (m_shiftOn || m_altOn)
    {
        m_shiftOn = false;
        m_altOn = false;
        m_buttons.at(m_shiftIndex)->setChecked(false);
        m_buttons.at(m_altIndex)->setChecked(false);
        updateKeys();
    }
}

void KeyboardWidget::updateKeys()
{
    const int current = mode();
    for (KeyboardWidgetButton* key : m_buttons)
        key->setMode(current);
}

// Closes in every case but emits only for text that is not blank: "  ab " commits "ab", while
// blanks alone just close.
void KeyboardWidget::acceptPressed()
{
    const QString entry = m_lineEdit->text().trimmed();
    if (!entry.isEmpty() && !m_committed)
    {
        // Set before the signal, so a second accept during or after its handlers does not emit
        // again in this showing.
        m_committed = true;
        emit commitValue(entry);
    }
    close();
}

// Receives the keys that the line edit ignored, which Qt passes on to the parent widget.
void KeyboardWidget::keyPressEvent(QKeyEvent* event)
{
    if (InputPopupPlacement::bEntryKey(this, *event, [this] { acceptPressed(); }))
        return;
    event->ignore();
    BackgroundWidget::keyPressEvent(event);
}

void KeyboardWidget::showEvent(QShowEvent* event)
{
    // Each show allows one new commit.
    m_committed = false;
    InputPopupPlacement::showing(this, m_lineEdit, event->spontaneous(), m_centreOnShow);
    BackgroundWidget::showEvent(event);
}

void KeyboardWidget::hideEvent(QHideEvent* event)
{
    InputPopupPlacement::hiding(m_lineEdit, event->spontaneous());
    // A shown secret is hidden again before the keyboard comes back.
    m_showButton->setChecked(false);
    BackgroundWidget::hideEvent(event);
}
