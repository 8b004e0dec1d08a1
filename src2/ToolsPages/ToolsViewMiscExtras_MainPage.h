// The extras' first page: a button for the calculator and one for the units converter.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

#include <memory>

class CalculatorWidget;
class QuenmarkPushButton;

namespace ToolsViewWidgets
{
class ToolsViewMiscExtras_MainPage : public ToolsViewPageButtonGrid
{
    Q_OBJECT

public:
    explicit ToolsViewMiscExtras_MainPage(QWidget* parent);
    ~ToolsViewMiscExtras_MainPage() override;
    QString title() const override;

    QuenmarkPushButton* calculatorButton() const { return m_calculatorButton; }
    QuenmarkPushButton* unitsConverterButton() const { return m_unitsConverterButton; }
    CalculatorWidget* calculator() const { return m_calculator.get(); }

protected slots:
    void retranslate() override;

private slots:
    void showCalculator();
    void showUnitsConverterPage();

private:
    // Made once and shown again on every press.
    std::unique_ptr<CalculatorWidget> m_calculator;
    QuenmarkPushButton* m_calculatorButton;
    QuenmarkPushButton* m_unitsConverterButton;
};
} // namespace ToolsViewWidgets
