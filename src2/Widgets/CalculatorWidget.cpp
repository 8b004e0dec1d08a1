/*
 * Runs chained arithmetic on two running results, one for a pending * or / and one for a pending +
 * or -. An operator key reads the display through operand(), carries that value into the result of
 * its level and then stores its own caption as the new pending operator. m_startNewOperand links
 * the keys: while it is set, the display holds a finished value that the next digit or point
 * replaces instead of extending. A division by zero or the root of a negative number drops the
 * whole chain and shows an error mark.
 */
#include "Widgets/CalculatorWidget.h"

#include "Common/ScreenScaling.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/InputPopupPlacement.h"
#include "Widgets/NumericKeypadWidget.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Tools/SvAssert.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>
#include <initializer_list>

namespace
{
// The line edit also cuts text set by code to this length, so digits typed beyond it are dropped.
constexpr int I_DISPLAY_LENGTH = 15;
const char* const S_ERROR = "####";
} // namespace

CalculatorWidget::CalculatorWidget(const QString& title, bool showDone, bool centreOnShow, QWidget* parent)
    : BackgroundWidget(parent), m_centreOnShow(centreOnShow)
{
    setWindowFlags(Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setProperty("hasHighlightedBorder", true);
    setProperty("hasBackground", true);
    vUsePanelLook();

    m_lineEdit = new QLineEdit("0");
    m_lineEdit->setReadOnly(true);
    m_lineEdit->setAlignment(Qt::AlignRight);
    m_lineEdit->setMaxLength(I_DISPLAY_LENGTH);
    m_lineEdit->setObjectName("m_lineEdit");
    m_lineEdit->setProperty("hasBorder", true);
    m_lineEdit->setProperty("hasBackground", true);
    QFont font = m_lineEdit->font();
    // QFontInfo gives the real pixel size even when the font was specified in points, where
    // QFont::pixelSize() would return -1.
    font.setPixelSize(QFontInfo(font).pixelSize() * 2);
    m_lineEdit->setFont(font);
    m_titleLabel = new QLabel(title);
    m_titleLabel->setAlignment(Qt::AlignHCenter);
    m_titleLabel->setFont(font);

    const auto ends = InputPopupPlacement::entryButtons(this, nullptr, [this] { donePressed(); });
    m_cancelButton = ends.cancel;
    m_doneButton = ends.accept;

    // Among the keys made here only the digits and backspace repeat while held. A repeating
    // operator or memory key would apply itself again and again.
    for (int i = 0; i < 10; ++i)
        m_digitButtons[i] = createButton(QString::number(i), &CalculatorWidget::digitClicked, true);
    // The empty captions are filled in by retranslate(), which needs these buttons to exist before
    // it is called.
    m_pointButton = createButton(QString(), &CalculatorWidget::pointClicked, false);
    m_changeSignButton = createButton(QString(), &CalculatorWidget::changeSignClicked, false);
    m_backspaceButton = createButton(QString(), &CalculatorWidget::backspaceClicked, true);
    m_clearButton = createButton(QString(), &CalculatorWidget::clear, false);
    m_clearAllButton = createButton(QString(), &CalculatorWidget::clearAll, false);
    m_clearMemoryButton = createButton(QString(), &CalculatorWidget::clearMemory, false);
    m_readMemoryButton = createButton(QString(), &CalculatorWidget::readMemory, false);
    m_setMemoryButton = createButton(QString(), &CalculatorWidget::setMemory, false);
    m_addToMemoryButton = createButton(QString(), &CalculatorWidget::addToMemory, false);
    m_divisionButton = createButton(QString(), &CalculatorWidget::multiplicativeOperatorClicked, false);
    m_timesButton = createButton(QString(), &CalculatorWidget::multiplicativeOperatorClicked, false);
    m_minusButton = createButton(QString(), &CalculatorWidget::additiveOperatorClicked, false);
    m_plusButton = createButton(QString(), &CalculatorWidget::additiveOperatorClicked, false);
    m_squareRootButton = createButton(QString(), &CalculatorWidget::unaryOperatorClicked, false);
    m_powerButton = createButton(QString(), &CalculatorWidget::unaryOperatorClicked, false);
    m_reciprocalButton = createButton(QString(), &CalculatorWidget::unaryOperatorClicked, false);
    m_equalButton = createButton(QString(), &CalculatorWidget::equalClicked, false);
    retranslate();

    auto* grid = new QGridLayout;
    grid->addWidget(m_backspaceButton, 1, 0, 1, 2);
    grid->addWidget(m_clearButton, 1, 2, 1, 2);
    grid->addWidget(m_clearAllButton, 1, 4, 1, 2);
    grid->addWidget(m_clearMemoryButton, 2, 0);
    grid->addWidget(m_readMemoryButton, 3, 0);
    grid->addWidget(m_setMemoryButton, 4, 0);
    grid->addWidget(m_addToMemoryButton, 5, 0);
    // Places the digits with 7 8 9 on top: 7 goes to row 2 + 2 / 3 = 2, column 1 + 6 % 3 = 1, and
    // 1 goes to row 2 + 8 / 3 = 4, column 1.
    for (int i = 1; i < 10; ++i)
        grid->addWidget(m_digitButtons[i], 2 + (9 - i) / 3, 1 + (i - 1) % 3);
    grid->addWidget(m_digitButtons[0], 5, 1);
    grid->addWidget(m_pointButton, 5, 2);
    grid->addWidget(m_changeSignButton, 5, 3);
    grid->addWidget(m_divisionButton, 2, 4);
    grid->addWidget(m_timesButton, 3, 4);
    grid->addWidget(m_minusButton, 4, 4);
    grid->addWidget(m_plusButton, 5, 4);
    grid->addWidget(m_squareRootButton, 2, 5);
    grid->addWidget(m_powerButton, 3, 5);
    grid->addWidget(m_reciprocalButton, 4, 5);
    grid->addWidget(m_equalButton, 5, 5);

    auto* column = new QVBoxLayout;
    if (!title.isEmpty())
    {
        auto* titleRow = new QHBoxLayout;
        titleRow->addWidget(m_titleLabel, 0, Qt::AlignHCenter);
        column->addLayout(titleRow, 1);
    }
    auto* displayRow = new QHBoxLayout;
    displayRow->addWidget(m_cancelButton);
    displayRow->addWidget(m_lineEdit);
    displayRow->addWidget(m_doneButton);
    column->addLayout(displayRow, 1);
    // The stretch of 100 against 1 gives the keys nearly all the spare height.
    column->addLayout(grid, 100);
    // The style's desktop margins and spacings would not leave the keys room on a small screen.
    for (QLayout* layout : std::initializer_list<QLayout*>{grid, column, displayRow})
        layout->setSpacing(Geometry::scale(2));
    const int margin = Geometry::scale(4);
    column->setContentsMargins(margin, margin, margin, margin);
    setLayout(column);
    if (title.isEmpty())
    {
        m_titleLabel->setParent(this); // kept for the widget tree, never shown
        m_titleLabel->hide();
    }
    m_doneButton->setVisible(showDone);
}

// The button is wired straight to the slot. Several slots tell their key by sender(), so they work
// only when called through such a signal, not directly.
QuenmarkPushButton* CalculatorWidget::createButton(const QString& text, void (CalculatorWidget::*member)(),
                                                   bool autoRepeat)
{
    auto* button = new QuenmarkPushButton(this);
    button->setText(text);
    button->setAutoRepeat(autoRepeat);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    svCheckConnected(connect(button, &QAbstractButton::clicked, this, member));
    return button;
}

// Sets every caption except the digits, which digitClicked() reads back as numbers. The captions
// of the four binary operators must stay the same tr() strings that applyOperator() compares,
// because the caption is what gets stored as the pending operator.
void CalculatorWidget::retranslate()
{
    m_backspaceButton->setText(tr("Backspace"));
    m_clearButton->setText(tr("Clear"));
    m_clearAllButton->setText(tr("Clear All"));
    m_clearMemoryButton->setText(tr("MC", "Abbr for Memory Clear, on a calculator"));
    m_readMemoryButton->setText(tr("MR", "Abbr for Memory Read, on a calculator"));
    m_setMemoryButton->setText(tr("MS", "Abbr for Memory Set, on a calculator"));
    m_addToMemoryButton->setText(tr("M+", "Abbr for Memory Add, on a calculator"));
    m_pointButton->setText(tr("."));
    m_changeSignButton->setText(QString(QChar(0x00B1)));
    m_divisionButton->setText(tr("/"));
    m_timesButton->setText(tr("*"));
    m_minusButton->setText(tr("-"));
    m_plusButton->setText(tr("+"));
    m_squareRootButton->setText(QString(QChar(0x221A)));
    m_powerButton->setText(QString("x") + QChar(0x00B2));
    m_reciprocalButton->setText(tr("1/x"));
    m_equalButton->setText(tr("="));
    InputPopupPlacement::fitKeysToCaptions(this);
}

// Text that does not parse as a number counts as 0.
double CalculatorWidget::operand() const
{
    return NumericKeypadWidget::parse(m_lineEdit->text()).value_or(0.0);
}

// Rounds to six significant digits: 2 / 3 shows 0.666667, and that is what the next operand()
// reads.
void CalculatorWidget::setDisplay(double value)
{
    m_lineEdit->setText(QString::number(value, 'g', 6));
}

void CalculatorWidget::digitClicked()
{
    auto* button = qobject_cast<QuenmarkPushButton*>(sender());
    SV_ASSERT(button);
    const int digit = button->text().toInt();
    // Another zero on a lone "0" changes nothing, and m_startNewOperand keeps its state, so no
    // leading zeros pile up.
    if (m_lineEdit->text() == "0" && digit == 0)
        return;
    if (m_startNewOperand)
    {
        m_lineEdit->clear();
        m_startNewOperand = false;
    }
    m_lineEdit->setText(m_lineEdit->text() + QString::number(digit));
}

void CalculatorWidget::pointClicked()
{
    // A point after a finished value starts a fresh "0." rather than extending the old number.
    if (m_startNewOperand)
        m_lineEdit->setText("0");
    if (!m_lineEdit->text().contains(tr(".")))
        m_lineEdit->setText(m_lineEdit->text() + tr("."));
    // Cleared so that the next digit is appended: point, then 5, gives "0.5".
    m_startNewOperand = false;
}

void CalculatorWidget::changeSignClicked()
{
    // The text is edited rather than reformatted, so a typed "2.50" becomes "-2.50" with its last
    // zero kept. Zero gets no sign.
    QString text = m_lineEdit->text();
    const double value = operand();
    if (value > 0.0)
        text.prepend(tr("-"));
    else if (value < 0.0)
        text.remove(0, 1);
    m_lineEdit->setText(text);
}

void CalculatorWidget::backspaceClicked()
{
    // A finished value is not edited digit by digit.
    if (m_startNewOperand)
        return;
    QString text = m_lineEdit->text();
    text.chop(1);
    if (text.isEmpty())
    {
        text = "0";
        // Removing the last character leaves a placeholder zero, which the next digit replaces.
        m_startNewOperand = true;
    }
    m_lineEdit->setText(text);
}

// Drops only the operand being typed; running results and pending operators stay. 8 + 5, Clear, 3
// = gives 11.
void CalculatorWidget::clear()
{
    if (m_startNewOperand)
        return;
    m_lineEdit->setText("0");
    m_startNewOperand = true;
}

// Resets the whole chain but leaves the memory alone.
void CalculatorWidget::clearAll()
{
    m_sum = 0.0;
    m_product = 0.0;
    m_additiveOperator.clear();
    m_multiplicativeOperator.clear();
    m_lineEdit->setText("0");
    m_startNewOperand = true;
}

// Works on the shown number alone and leaves pending operators waiting: 9 + 16, square root, =
// turns 16 into 4 and gives 13.
void CalculatorWidget::unaryOperatorClicked()
{
    const double value = operand();
    double result = 0.0;
    if (sender() == m_squareRootButton)
    {
        // std::sqrt would return NaN for a negative number.
        if (value < 0.0)
            return abortWithError();
        result = std::sqrt(value);
    }
    else if (sender() == m_powerButton)
        result = value * value;
    else if (sender() == m_reciprocalButton)
    {
        if (value == 0.0)
            return abortWithError();
        result = 1.0 / value;
    }
    setDisplay(result);
    m_startNewOperand = true;
}

void CalculatorWidget::multiplicativeOperatorClicked()
{
    auto* button = qobject_cast<QuenmarkPushButton*>(sender());
    SV_ASSERT(button);
    // Carried before the new operator is stored, because the value belongs to the previous one: in
    // 2 * 3 / the second key first makes the product 6, and only then does / become pending.
    if (!carryInto(m_product, m_multiplicativeOperator, operand()))
        return abortWithError();
    m_multiplicativeOperator = button->text();
    m_startNewOperand = true;
}

void CalculatorWidget::additiveOperatorClicked()
{
    auto* button = qobject_cast<QuenmarkPushButton*>(sender());
    SV_ASSERT(button);
    // A pending product is closed here too, so in 2 * 3 + the sum starts at 6.
    if (!carryIntoSum(operand()))
        return abortWithError();
    m_additiveOperator = button->text();
    m_startNewOperand = true;
}

void CalculatorWidget::equalClicked()
{
    if (!carryIntoSum(operand()))
        return abortWithError();
    m_additiveOperator.clear();
    // Needed even after the carry, which shows nothing when no operator was pending: "2.50"
    // followed by = becomes "2.5".
    setDisplay(m_sum);
    // The result lives on in the display only. A following operator picks it up from there: 2 + 3
    // = * 4 = gives 20.
    m_sum = 0.0;
    m_startNewOperand = true;
}

void CalculatorWidget::clearMemory()
{
    m_memory = 0.0;
}

void CalculatorWidget::readMemory()
{
    setDisplay(m_memory);
    m_startNewOperand = false;
}

// Finishes the chain first, so 2 + 3 followed by this key stores 5. The stored number is the one
// read back from the display.
void CalculatorWidget::setMemory()
{
    equalClicked();
    m_memory = operand();
}

void CalculatorWidget::addToMemory()
{
    equalClicked();
    m_memory += operand();
}

// Sends the shown number without evaluating a pending operator: 2 + 3 and then Done commits 3.
void CalculatorWidget::donePressed()
{
    emit commitValue(operand());
    close();
}

// A zero divisor returns false before the result is touched. Text that matches no operator leaves
// the result as it is and returns true.
bool CalculatorWidget::applyOperator(const QString& binaryOperator, double& result, double rightOperand) const
{
    if (binaryOperator == tr("+"))
        result += rightOperand;
    else if (binaryOperator == tr("-"))
        result -= rightOperand;
    else if (binaryOperator == tr("*"))
        result *= rightOperand;
    else if (binaryOperator == tr("/"))
    {
        if (rightOperand == 0.0)
            return false;
        result /= rightOperand;
    }
    return true;
}

bool CalculatorWidget::carryInto(double& result, const QString& pendingOperator, double value)
{
    if (pendingOperator.isEmpty())
    {
        // The first operand of a chain only starts the result; the display already shows it.
        result = value;
        return true;
    }
    if (!applyOperator(pendingOperator, result, value))
        return false;
    setDisplay(result);
    return true;
}

// Gives * and / their precedence. In 2 + 3 * 4 = the sum holds 2 and the product 3; the 4 makes
// the product 12, which then joins the sum through the pending + to give 14.
bool CalculatorWidget::carryIntoSum(double value)
{
    if (!m_multiplicativeOperator.isEmpty())
    {
        // The product binds first and becomes the operand of the pending + or -.
        if (!carryInto(m_product, m_multiplicativeOperator, value))
            return false;
        value = m_product;
        m_product = 0.0;
        // Must be emptied once the product has moved on, or the next operand would be multiplied
        // into a product that is already closed.
        m_multiplicativeOperator.clear();
    }
    return carryInto(m_sum, m_additiveOperator, value);
}

void CalculatorWidget::abortWithError()
{
    // Must come before the error text, since it writes "0" to the display. It also sets
    // m_startNewOperand, so the next digit replaces the mark.
    clearAll();
    m_lineEdit->setText(S_ERROR);
}

void CalculatorWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    BackgroundWidget::changeEvent(event);
}

void CalculatorWidget::showEvent(QShowEvent* event)
{
    // Done at each show rather than once in the constructor, so a calculator that is shown again
    // is centred again.
    if (m_centreOnShow)
        InputPopupPlacement::centre(this);
    BackgroundWidget::showEvent(event);
}
