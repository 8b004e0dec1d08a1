/*
 * Keeps two values and two unit lists and recomputes one side from the other. A keypad entry sets
 * its own side's value and then computes the other; a new unit recomputes only the value on its
 * own side; a new quantity type refills both unit lists and puts both values back to 1. Unit
 * numbers travel as item data, and conversionFactor reads them from the lists whenever a value is
 * computed. m_refilling silences the index signals that Qt sends while a unit list is rebuilt.
 */
#include "ToolsPages/ToolsViewMiscExtras_UnitsConverter.h"

#include "Tools/CheckedConnection.h"
#include "Widgets/NumericKeypadWidget.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/SvAssert.h"
#include "Tools/UnitConversion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace ToolsViewWidgets
{

namespace
{
QHBoxLayout* makeRow()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    return row;
}

QLabel* makeLabel(bool display)
{
    auto* label = new QLabel(nullptr);
    if (display)
    {
        label->setMinimumSize(Quenmark::Common::iconSize());
        label->setAlignment(Qt::AlignCenter);
        label->setObjectName("m_settingDisplay");
    }
    else
    {
        // A caption row only as tall as its text: five full-height rows do not fit the smallest screen.
        label->setMinimumWidth(Quenmark::Common::iconSize().width());
    }
    return label;
}

QuenmarkPushButton* makeKeyboardButton()
{
    auto* button = new QuenmarkPushButton(nullptr);
    button->setIconFromFile(":/images/keyboard.svg", Quenmark::Common::largeIconSize());
    button->setProperty("transparent", true);
    // The icon is the whole button: no frame padding around it on the smallest screen.
    button->setFixedSize(Quenmark::Common::largeIconSize());
    return button;
}

// Six significant digits in the locale's own digits and grouping; the exponent letter small in
// every locale, as the keypad writes it.
QString shownValue(double value)
{
    // Only the text is rounded; later conversions use the full stored value. In an English locale
    // 1234.5678 shows as 1,234.57, while 1234567 goes to exponent form as 1.23457e+06.
    QString text = QStringLiteral("%L1").arg(value, 0, 'g', 6);
    text.replace(QLocale().exponential(), QStringLiteral("e"));
    return text;
}

// The end value bounds the range and also fixes the enum type, so an area end value gives back an
// area unit. A negative number, or the end value itself, trips the assertion.
template <class Units> Units unitOf(int value, Units end)
{
    SV_ASSERT(value >= 0 && value < static_cast<int>(end));
    return static_cast<Units>(value);
}
} // namespace

ToolsViewMiscExtras_UnitsConverter::ToolsViewMiscExtras_UnitsConverter(QWidget* parent)
    : ToolsViewPageNonScrolling(parent), m_typeCombo(new SettingComboBox(nullptr)), m_fromLabel(makeLabel(false)),
      m_fromValueDisplay(makeLabel(true)), m_fromUnitsCombo(new SettingComboBox(nullptr)), m_toLabel(makeLabel(false)),
      m_toValueDisplay(makeLabel(true)), m_toUnitsCombo(new SettingComboBox(nullptr)),
      m_keypad(std::make_unique<NumericKeypadWidget>(QString(), true, nullptr)),
      m_fromKeyboardButton(makeKeyboardButton()), m_toKeyboardButton(makeKeyboardButton())
{
    // Unit names differ in length between types and languages, so the boxes follow their contents.
    for (SettingComboBox* combo : {m_typeCombo, m_fromUnitsCombo, m_toUnitsCombo})
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_keypad->resize(Quenmark::Common::pageSizeWithSideBar());

    auto* typeRow = makeRow();
    typeRow->addStretch();
    typeRow->addWidget(m_typeCombo);
    typeRow->addStretch();
    auto* fromLabelRow = makeRow();
    fromLabelRow->addWidget(m_fromLabel);
    fromLabelRow->addStretch();
    auto* fromRow = makeRow();
    fromRow->addStretch();
    fromRow->addWidget(m_fromKeyboardButton);
    fromRow->addWidget(m_fromValueDisplay);
    fromRow->addWidget(m_fromUnitsCombo);
    fromRow->addStretch();
    auto* toLabelRow = makeRow();
    toLabelRow->addWidget(m_toLabel);
    toLabelRow->addStretch();
    auto* toRow = makeRow();
    toRow->addStretch();
    toRow->addWidget(m_toKeyboardButton);
    toRow->addWidget(m_toValueDisplay);
    toRow->addWidget(m_toUnitsCombo);
    toRow->addStretch();

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (QHBoxLayout* row : {typeRow, fromLabelRow, fromRow, toLabelRow, toRow})
        column->addLayout(row);
    column->addStretch();
    // Gives the widgets in the rows, created without a parent, their parent and owner.
    m_contentWidget->setLayout(column);

    using Self = ToolsViewMiscExtras_UnitsConverter;
    // Each unit list recomputes the value beside it. Starting from 1 foot against 1 foot, choosing
    // inches on the to side makes its value 12; choosing inches on the from side afterwards gives
    // 12 there too.
    svCheckConnected(
        connect(m_fromUnitsCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &Self::calculateFromValue));
    svCheckConnected(
        connect(m_toUnitsCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &Self::calculateToValue));
    svCheckConnected(
        connect(m_fromKeyboardButton, qOverload<int>(&QuenmarkPushButton::takeAction), this, &Self::editFromValue));
    svCheckConnected(
        connect(m_toKeyboardButton, qOverload<int>(&QuenmarkPushButton::takeAction), this, &Self::editToValue));

    retranslate();
}

ToolsViewMiscExtras_UnitsConverter::~ToolsViewMiscExtras_UnitsConverter() = default;

QString ToolsViewMiscExtras_UnitsConverter::title() const
{
    return tr("Units Converter", "Pathway text");
}

void ToolsViewMiscExtras_UnitsConverter::retranslate()
{
    m_fromLabel->setText(tr("From:", "setting label"));
    m_toLabel->setText(tr("To:", "setting label"));
    // The type list goes first, since the chosen type decides what the unit lists hold. A language
    // change thus returns the page to area, with 1 on both sides.
    populateTypeCombo();
    populateFromUnitsCombo();
    populateToUnitsCombo();
}

void ToolsViewMiscExtras_UnitsConverter::populateTypeCombo()
{
    // Cuts the type list off from this page while it is rebuilt, because clear and the first
    // addItem can change the current index. It also keeps the connections made below from piling
    // up with each language change.
    disconnect(m_typeCombo, nullptr, this, nullptr);
    m_typeCombo->clear();
    m_typeCombo->addItem(tr("Area"), AreaType);
    m_typeCombo->addItem(tr("Length"), LengthType);
    // Volume is row 2 but carries 3, so the type must be read from the item data, not from the
    // row.
    m_typeCombo->addItem(tr("Volume"), VolumeType);
    // The from side first.
    svCheckConnected(connect(m_typeCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
                             &ToolsViewMiscExtras_UnitsConverter::populateFromUnitsCombo));
    svCheckConnected(connect(m_typeCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
                             &ToolsViewMiscExtras_UnitsConverter::populateToUnitsCombo));
}

void ToolsViewMiscExtras_UnitsConverter::fillUnits(SettingComboBox* combo, bool toSide)
{
    using namespace UnitConversion;
    // clear and the first addItem move the current index and so fire the calculate slots; the flag
    // makes those return at once.
    m_refilling = true;
    combo->clear();
    switch (m_typeCombo->currentData().toInt())
    {
    case AreaType:
        combo->addItem(tr("acres"), Area::Acres);
        combo->addItem(tr("hectares"), Area::Hectares);
        combo->addItem(tr("square meters"), Area::SquareMeters);
        break;
    case LengthType:
        combo->addItem(tr("feet"), Length::Feet);
        combo->addItem(tr("inches"), Length::Inches);
        // The two sides list these two the other way round.
        if (toSide)
        {
            combo->addItem(tr("miles"), Length::Miles);
            combo->addItem(tr("meters"), Length::Meters);
        }
        else
        {
            combo->addItem(tr("meters"), Length::Meters);
            combo->addItem(tr("miles"), Length::Miles);
        }
        break;
    case VolumeType:
        combo->addItem(tr("gallons (UK)"), Volume::GallonsUK);
        combo->addItem(tr("gallons (US)"), Volume::GallonsLiquidUS);
        combo->addItem(tr("liters"), Volume::Liters);
        combo->addItem(tr("ounce (UK)"), Volume::OunceLiquidUK);
        combo->addItem(tr("ounce (US)"), Volume::OunceLiquidUS);
        combo->addItem(tr("pint (US)"), Volume::PintLiquidUS);
        combo->addItem(tr("quart (UK)"), Volume::QuartUK);
        combo->addItem(tr("quart (US)"), Volume::QuartLiquidUS);
        break;
    default:
        SV_FAIL("0==1");
    }
    m_refilling = false;
}

void ToolsViewMiscExtras_UnitsConverter::populateFromUnitsCombo()
{
    fillUnits(m_fromUnitsCombo, false);
    // Both lists start with the same unit (acres, feet or UK gallons), so once both are refilled,
    // 1 against 1 is a correct pair and needs no conversion.
    m_fromValue = 1.0;
    updateFromValueDisplay();
}

void ToolsViewMiscExtras_UnitsConverter::populateToUnitsCombo()
{
    fillUnits(m_toUnitsCombo, true);
    m_toValue = 1.0;
    updateToValueDisplay();
}

// The commit argument is the member that takes the entry. The disconnect removes every listener of
// commitValue, so a connection made elsewhere would not outlast the next opening.
void ToolsViewMiscExtras_UnitsConverter::openKeypad(double value,
                                                   void (ToolsViewMiscExtras_UnitsConverter::*commit)(double))
{
    // One keypad for both sides: the side opened last is the only one to hear the entry.
    disconnect(m_keypad.get(), &NumericKeypadWidget::commitValue, nullptr, nullptr);
    m_keypad->setValue(value, false);
    m_keypad->show();
    // Connected after the value is preset, so nothing sent during setValue can reach the commit
    // member.
    svCheckConnected(connect(m_keypad.get(), &NumericKeypadWidget::commitValue, this, commit));
}

void ToolsViewMiscExtras_UnitsConverter::editFromValue()
{
    openKeypad(m_fromValue, &ToolsViewMiscExtras_UnitsConverter::commitFromValue);
}

void ToolsViewMiscExtras_UnitsConverter::editToValue()
{
    openKeypad(m_toValue, &ToolsViewMiscExtras_UnitsConverter::commitToValue);
}

// The typed value is stored first, because the other side is computed from it: with feet to
// inches, entering 3 gives 36. Setting the labels triggers no further calculation, so the two
// sides do not chase each other.
void ToolsViewMiscExtras_UnitsConverter::commitFromValue(double value)
{
    m_fromValue = value;
    updateFromValueDisplay();
    calculateToValue();
}

void ToolsViewMiscExtras_UnitsConverter::commitToValue(double value)
{
    m_toValue = value;
    updateToValueDisplay();
    calculateFromValue();
}

void ToolsViewMiscExtras_UnitsConverter::updateFromValueDisplay()
{
    m_fromValueDisplay->setText(shownValue(m_fromValue));
}

void ToolsViewMiscExtras_UnitsConverter::updateToValueDisplay()
{
    m_toValueDisplay->setText(shownValue(m_toValue));
}

void ToolsViewMiscExtras_UnitsConverter::calculateToValue()
{
    if (m_refilling)
        return;
    m_toValue = m_fromValue * conversionFactor();
    updateToValueDisplay();
}

void ToolsViewMiscExtras_UnitsConverter::calculateFromValue()
{
    if (m_refilling)
        return;
    // The factor leads from the from unit to the to unit, so this direction needs its reciprocal:
    // with feet and inches, 24 on the to side gives 24 / 12 = 2 feet.
    const double reverse = 1.0 / conversionFactor();
    m_fromValue = m_toValue * reverse;
    updateFromValueDisplay();
}

// A unit number has meaning only together with its type, so both lists must hold units of the
// current type when this runs. The m_refilling check in both callers keeps it from running on a
// half-filled list.
double ToolsViewMiscExtras_UnitsConverter::conversionFactor() const
{
    using namespace UnitConversion;
    const int from = m_fromUnitsCombo->currentData().toInt();
    const int to = m_toUnitsCombo->currentData().toInt();
    switch (m_typeCombo->currentData().toInt())
    {
    case AreaType:
        return Area::cvtFactor(unitOf(from, Area::EndAreaUnits), unitOf(to, Area::EndAreaUnits));
    case LengthType:
        return Length::cvtFactor(unitOf(from, Length::EndLengthUnits), unitOf(to, Length::EndLengthUnits));
    case VolumeType:
        return Volume::cvtFactor(unitOf(from, Volume::EndVolumeUnits), unitOf(to, Volume::EndVolumeUnits));
    default:
        SV_FAIL("0==1");
    }
}

} // namespace ToolsViewWidgets
