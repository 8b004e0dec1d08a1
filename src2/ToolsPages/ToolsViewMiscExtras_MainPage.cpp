/*
 * Lays two buttons in the page's grid and links each to what it opens. The calculator is a widget
 * held by this page and shown on its own, while the units converter is another page of the same
 * container, reached by its page id.
 */
#include "ToolsPages/ToolsViewMiscExtras_MainPage.h"

#include "Tools/CheckedConnection.h"
#include "Widgets/CalculatorWidget.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsViewMiscExtras.h"

#include <QGridLayout>

namespace ToolsViewWidgets
{

ToolsViewMiscExtras_MainPage::ToolsViewMiscExtras_MainPage(QWidget* parent)
    : ToolsViewPageButtonGrid(parent),
      m_calculator(std::make_unique<CalculatorWidget>(QString(), false, true, nullptr)),
      m_calculatorButton(new QuenmarkPushButton(nullptr)), m_unitsConverterButton(new QuenmarkPushButton(nullptr))
{
    m_calculatorButton->setMinimumSize(Quenmark::Common::iconSize());
    m_unitsConverterButton->setMinimumSize(Quenmark::Common::iconSize());
    m_gridLayout->addWidget(m_calculatorButton, 0, 0);
    m_gridLayout->addWidget(m_unitsConverterButton, 0, 1);

    svCheckConnected(connect(m_calculatorButton, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &ToolsViewMiscExtras_MainPage::showCalculator));
    svCheckConnected(connect(m_unitsConverterButton, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &ToolsViewMiscExtras_MainPage::showUnitsConverterPage));

    retranslate();
}

// Defined here, where CalculatorWidget is a complete type: the header only forward-declares it,
// and unique_ptr needs the full type to delete it.
ToolsViewMiscExtras_MainPage::~ToolsViewMiscExtras_MainPage() = default;

QString ToolsViewMiscExtras_MainPage::title() const
{
    return tr("Extras", "Pathway text");
}

void ToolsViewMiscExtras_MainPage::retranslate()
{
    m_calculatorButton->setText(tr("Calculator", "button"));
    m_unitsConverterButton->setText(tr("Units Converter", "button"));
}

void ToolsViewMiscExtras_MainPage::showCalculator()
{
    // Sized on every press, before showing, so the calculator opens at the page size whatever size
    // it had before.
    m_calculator->resize(Quenmark::Common::pageSizeWithNarrowBar());
    m_calculator->show();
}

void ToolsViewMiscExtras_MainPage::showUnitsConverterPage()
{
    // The template argument names the container class that the page id belongs to.
    showPageIn<ToolsViewMiscExtras>(ToolsViewMiscExtras::UnitsConverterPage);
}

} // namespace ToolsViewWidgets
