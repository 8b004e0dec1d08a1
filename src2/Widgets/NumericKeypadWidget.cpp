/*
 * Builds a keypad for entering one number and checks the entry before handing it over. Button
 * presses go through one signal mapper to buttonClicked, which passes the button to SyntheticKeys
 * for the line edit, while Clear and the sign key also have slots of their own. Accepting parses
 * the text and tests the range: a good value is emitted once and closes the keypad, a bad one
 * closes it behind a message and brings it back after the answer. Number texts follow the default
 * locale, both in setValue and in parse.
 */
#include "Widgets/NumericKeypadWidget.h"

#include "Tools/CheckedConnection.h"
#include "Widgets/CPopupQuery.h"
#include "Common/ScreenScaling.h"
#include "Widgets/InputPopupPlacement.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Widgets/SyntheticKeys.h"
#include "Tools/SvAssert.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalMapper>

// Made without a parent; the keypad's layout adopts it later.
class StandardButton : public QuenmarkPushButton
{
public:
    explicit StandardButton(bool autoRepeat) : QuenmarkPushButton(nullptr) { setAutoRepeat(autoRepeat); }
};

NumericKeypadWidget::NumericKeypadWidget(const QString& title, bool centreOnShow, QWidget* parent)
    : BackgroundWidget(parent), m_centreOnShow(centreOnShow)
{
    setContentsMargins(0, 0, 0, 0);
    setWindowFlags(Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setProperty("hasHighlightedBorder", true);
    setProperty("hasBackground", true);
    vUsePanelLook();

    m_titleLabel = new QLabel(title);
    m_titleLabel->setAlignment(Qt::AlignHCenter);
    QFont font = m_titleLabel->font();
    // A font set in points has a pixel size of -1, so the size really used is taken from QFontInfo
    // instead.
    font.setPixelSize(font.pixelSize() > 0 ? font.pixelSize() * 2 : QFontInfo(font).pixelSize() * 2);
    m_titleLabel->setFont(font);

    m_lineEdit = new QLineEdit;
    m_lineEdit->setAlignment(Qt::AlignCenter);
    m_lineEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_lineEdit->setObjectName("m_lineEdit");
    m_lineEdit->setProperty("hasBorder", true);
    m_lineEdit->setProperty("hasBackground", true);

    const auto ends = InputPopupPlacement::entryButtons(this, nullptr, [this] { acceptPressed(); });
    m_cancelButton = ends.cancel;
    m_acceptButton = ends.accept;

    // The loop variable is a reference to the pointer, so the new button lands in the array
    // itself.
    for (StandardButton*& digit : m_digitButtons)
        digit = new StandardButton(true);
    m_backspaceButton = new StandardButton(true);
    m_pointButton = new StandardButton(true);
    // Clear and the sign key do not repeat; a held sign key would keep flipping the value.
    m_clearButton = new StandardButton(false);
    m_plusMinusButton = new StandardButton(false);

    auto* grid = new QGridLayout;
    grid->addWidget(m_titleLabel, 0, 0, 1, 4);
    grid->addWidget(m_cancelButton, 1, 0);
    grid->addWidget(m_lineEdit, 1, 1, 1, 2);
    grid->addWidget(m_acceptButton, 1, 3);
    // Digits 1 to 9 fill rows 2 to 4: index 4, the digit 5, goes to row 3, column 1. Index 9 is
    // the digit 0 and sits in the bottom row.
    for (int i = 0; i < 9; ++i)
        grid->addWidget(m_digitButtons[i], 2 + i / 3, i % 3);
    grid->addWidget(m_clearButton, 2, 3);
    grid->addWidget(m_backspaceButton, 3, 3);
    grid->addWidget(m_digitButtons[9], 5, 0);
    grid->addWidget(m_pointButton, 5, 1);
    grid->addWidget(m_plusMinusButton, 5, 2);
    grid->setSpacing(Geometry::scale(2));
    const int margin = Geometry::scale(4);
    grid->setContentsMargins(margin, margin, margin, margin);
    for (int column = 0; column < 4; ++column)
        grid->setColumnStretch(column, 1);
    setLayout(grid);

    // Must come after setLayout, which makes the keypad the parent of the widgets; before that
    // there would be no children to find. The list also holds cancel, accept, Clear and the sign
    // key, so their presses reach buttonClicked as well.
    m_buttons = findChildren<QuenmarkPushButton*>(QString(), Qt::FindDirectChildrenOnly);
    m_mapper = new QSignalMapper(this);
    for (int i = 0; i < m_buttons.size(); ++i)
    {
        QuenmarkPushButton* button = m_buttons.at(i);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        svCheckConnected(connect(button, qOverload<int>(&QuenmarkPushButton::takeAction), m_mapper,
                                 qOverload<>(&QSignalMapper::map)));
        // The mapped number is the position in m_buttons, which buttonClicked uses as its index.
        m_mapper->setMapping(button, i);
    }
    svCheckConnected(connect(m_mapper, &QSignalMapper::mappedInt, this, &NumericKeypadWidget::buttonClicked));
    svCheckConnected(connect(m_clearButton, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &NumericKeypadWidget::clearEntry));
    svCheckConnected(connect(m_plusMinusButton, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &NumericKeypadWidget::togglePlusMinus));

    // Each digit's name is its character code in hex: index 0 gives 0x31 for "1", and index 9
    // wraps round to 0x30 for "0". The names stay fixed while setCaptions may change the visible
    // texts; the one for backspace is the value of Qt::Key_Backspace.
    for (int i = 0; i < 10; ++i)
        m_digitButtons[i]->setAccessibleName(QString("0x%1").arg(0x30 + (i + 1) % 10, 0, 16));
    m_backspaceButton->setAccessibleName("0x01000003");
    m_pointButton->setAccessibleName("0x2E");
    setCaptions();
}

// Runs at construction and again on each language change, so translated texts are fetched here,
// and the keys are fitted anew as caption widths may differ.
void NumericKeypadWidget::setCaptions()
{
    static const char* const digits[10] = {
        QT_TR_NOOP("1"), QT_TR_NOOP("2"), QT_TR_NOOP("3"), QT_TR_NOOP("4"), QT_TR_NOOP("5"),
        QT_TR_NOOP("6"), QT_TR_NOOP("7"), QT_TR_NOOP("8"), QT_TR_NOOP("9"), QT_TR_NOOP("0")};
    for (int i = 0; i < 10; ++i)
        m_digitButtons[i]->setText(tr(digits[i]));
    m_backspaceButton->setText("<--");
    m_pointButton->setText(tr("."));
    m_clearButton->setText(tr("Clear"));
    m_plusMinusButton->setText(QString(QChar(0x00B1)));
    InputPopupPlacement::fitKeysToCaptions(this);
}

void NumericKeypadWidget::setTitle(const QString& title)
{
    m_titleLabel->setText(title);
}

// Both limits are allowed values, and the minimum must be strictly below the maximum. The sign key
// is enabled only when negative numbers are in range.
void NumericKeypadWidget::setRange(double minimum, double maximum, const QString& units)
{
    SV_ASSERT(minimum < maximum);
    m_min = minimum;
    m_max = maximum;
    m_units = units;
    m_hasRange = true;
    m_plusMinusButton->setEnabled(minimum < 0.0);
}

void NumericKeypadWidget::setValue(double value, bool keepSelection)
{
    // Six significant digits with the small exponent letter, in every locale: 1.23457e+06.
    QString text = QString("%L1").arg(value);
    // Locales may write the exponent differently, for example as a capital E.
    text.replace(QLocale().exponential(), "e");
    m_lineEdit->setText(text);
    if (!keepSelection)
        m_lineEdit->selectAll();
}

// Tries the default locale first, then the C locale. Under a German locale "1,5" reads as 1.5 at
// the first try, while "1.5" is no valid grouping there and is read by the second. Empty or
// unreadable text gives nullopt.
std::optional<double> NumericKeypadWidget::parse(const QString& text)
{
    bool ok = false;
    double value = QLocale().toDouble(text, &ok);
    if (!ok)
        value = QLocale::c().toDouble(text, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

void NumericKeypadWidget::buttonClicked(int button)
{
    SV_ASSERT(button >= 0 && button < m_buttons.size());
    SyntheticKeys::sendCaptionKey(m_lineEdit, m_buttons.at(button));
}

void NumericKeypadWidget::acceptPressed()
{
    // One commit per showing; showEvent resets the flag.
    if (m_committed)
        return;
    // Text that does not read as a number is refused like an empty entry, never taken as 0.
    const std::optional<double> number = parse(m_lineEdit->text().trimmed());
    // Without a range any number that parses will do. With a range of 0 to 10, both 0 and 10 pass
    // and 10.5 is refused.
    const bool acceptable =
        !m_lineEdit->text().isEmpty() && number && (!m_hasRange || (m_min <= *number && *number <= m_max));
    if (acceptable)
    {
        // Set before the signal, so an accept that arrives from one of its handlers is ignored.
        m_committed = true;
        emit commitValue(*number);
        close();
        return;
    }
    QString message = tr("Invalid value!");
    // setRange insists on a minimum below the maximum, so equal limits mean there is no range to
    // name.
    if (m_min != m_max)
        message = tr("Invalid value!  Value must be between %L1 and %L2 %3.",
                     "%L1 is the minimum value, %L2 is the maximum value, %3 is the units")
                      .arg(QString("%L1").arg(m_min).replace(QLocale().exponential(), "e"))
                      .arg(QString("%L1").arg(m_max).replace(QLocale().exponential(), "e"))
                      .arg(m_units);
    CPopupQuery* query = CPopupQuery::pclAskOk(message, 0, CPopupQuery::SOUND_2, 0);
    // Hiding the keypad releases its keyboard grab while the message is up. The object must
    // outlive this close, because the response shows it again.
    close();
    svCheckConnected(connect(query, &CPopupQuery::ResponseReceived, this, &NumericKeypadWidget::handleOkayResponse));
}

// The refused text is still there and is selected, so that the next key replaces it.
void NumericKeypadWidget::handleOkayResponse()
{
    show();
    m_lineEdit->selectAll();
}

void NumericKeypadWidget::clearEntry()
{
    m_lineEdit->clear();
}

// Empty or unreadable text counts as 0. Zero is kept as plain 0.0, since negating it would show
// "-0". The result is selected, so a digit typed next replaces it.
void NumericKeypadWidget::togglePlusMinus()
{
    const double value = parse(m_lineEdit->text().trimmed()).value_or(0.0);
    setValue(value == 0.0 ? 0.0 : -value, false);
}

void NumericKeypadWidget::keyPressEvent(QKeyEvent* event)
{
    if (InputPopupPlacement::bEntryKey(this, *event, [this] { acceptPressed(); }))
        return;
    event->ignore();
    BackgroundWidget::keyPressEvent(event);
}

// Qt sends LanguageChange when a translator is installed or removed, which renews the captions of
// an existing keypad.
void NumericKeypadWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        setCaptions();
    BackgroundWidget::changeEvent(event);
}

void NumericKeypadWidget::showEvent(QShowEvent* event)
{
    // Also reached when the keypad returns after a refused value, so the corrected entry can be
    // committed.
    m_committed = false;
    InputPopupPlacement::showing(this, m_lineEdit, event->spontaneous(), m_centreOnShow);
    BackgroundWidget::showEvent(event);
}

void NumericKeypadWidget::hideEvent(QHideEvent* event)
{
    InputPopupPlacement::hiding(m_lineEdit, event->spontaneous());
    BackgroundWidget::hideEvent(event);
}
