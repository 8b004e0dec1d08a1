// A four-function pocket calculator with memory for the touch screen. Multiplication and division
// bind before addition and subtraction along a chain; every operand is read back from the display,
// so it carries the six significant digits shown. Done hands back the shown number.
#pragma once

#include "Widgets/BackgroundWidget.h"

#include <QString>

class QLabel;
class QLineEdit;
class QuenmarkPushButton;

class CalculatorWidget : public BackgroundWidget
{
    Q_OBJECT
public:
    CalculatorWidget(const QString& title, bool showDone, bool centreOnShow, QWidget* parent = nullptr);

    QLineEdit* display() const { return m_lineEdit; }
    double memory() const { return m_memory; }

signals:
    void commitValue(double value);

private slots:
    void retranslate();
    void digitClicked();
    void unaryOperatorClicked();
    void additiveOperatorClicked();
    void multiplicativeOperatorClicked();
    void equalClicked();
    void pointClicked();
    void changeSignClicked();
    void backspaceClicked();
    void clear();
    void clearAll();
    void clearMemory();
    void readMemory();
    void setMemory();
    void addToMemory();
    void donePressed();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QuenmarkPushButton* createButton(const QString& text, void (CalculatorWidget::*member)(), bool autoRepeat);
    // Applies + - * or / to a running result; false on division by zero.
    bool applyOperator(const QString& binaryOperator, double& result, double rightOperand) const;
    // The value joins the running result of its level: the pending operator applies and the result
    // is shown, or with none pending the value starts the result. False on division by zero.
    bool carryInto(double& result, const QString& pendingOperator, double value);
    // Closes a pending product, then carries into the sum.
    bool carryIntoSum(double value);
    void abortWithError();
    double operand() const;
    void setDisplay(double value);

    double m_memory = 0.0;
    double m_sum = 0.0;
    double m_product = 0.0;
    QString m_additiveOperator;
    QString m_multiplicativeOperator;
    bool m_startNewOperand = true;
    QLabel* m_titleLabel;
    QLineEdit* m_lineEdit;
    QuenmarkPushButton* m_cancelButton;
    QuenmarkPushButton* m_doneButton;
    QuenmarkPushButton* m_digitButtons[10];
    QuenmarkPushButton* m_pointButton;
    QuenmarkPushButton* m_changeSignButton;
    QuenmarkPushButton* m_backspaceButton;
    QuenmarkPushButton* m_clearButton;
    QuenmarkPushButton* m_clearAllButton;
    QuenmarkPushButton* m_clearMemoryButton;
    QuenmarkPushButton* m_readMemoryButton;
    QuenmarkPushButton* m_setMemoryButton;
    QuenmarkPushButton* m_addToMemoryButton;
    QuenmarkPushButton* m_divisionButton;
    QuenmarkPushButton* m_timesButton;
    QuenmarkPushButton* m_minusButton;
    QuenmarkPushButton* m_plusButton;
    QuenmarkPushButton* m_squareRootButton;
    QuenmarkPushButton* m_powerButton;
    QuenmarkPushButton* m_reciprocalButton;
    QuenmarkPushButton* m_equalButton;
    bool m_centreOnShow;
};
