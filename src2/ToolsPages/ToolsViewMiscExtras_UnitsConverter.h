// Converts an area, length or volume between two units, either way: a new value on one side
// recomputes the other; a new unit recomputes its own side's value and keeps the other one.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

#include <memory>

class NumericKeypadWidget;
class QLabel;
class QuenmarkPushButton;
class SettingComboBox;

namespace ToolsViewWidgets
{
class ToolsViewMiscExtras_UnitsConverter : public ToolsViewPageNonScrolling
{
    Q_OBJECT

public:
    // The item data of the type list.
    enum QuantityType
    {
        AreaType = 0,
        LengthType = 1,
        VolumeType = 3
    };

    explicit ToolsViewMiscExtras_UnitsConverter(QWidget* parent);
    ~ToolsViewMiscExtras_UnitsConverter() override;
    QString title() const override;

    SettingComboBox* typeCombo() const { return m_typeCombo; }
    SettingComboBox* fromUnitsCombo() const { return m_fromUnitsCombo; }
    SettingComboBox* toUnitsCombo() const { return m_toUnitsCombo; }
    QLabel* fromLabel() const { return m_fromLabel; }
    QLabel* toLabel() const { return m_toLabel; }
    QLabel* fromValueDisplay() const { return m_fromValueDisplay; }
    QLabel* toValueDisplay() const { return m_toValueDisplay; }
    QuenmarkPushButton* fromKeyboardButton() const { return m_fromKeyboardButton; }
    QuenmarkPushButton* toKeyboardButton() const { return m_toKeyboardButton; }
    NumericKeypadWidget* keypad() const { return m_keypad.get(); }
    double fromValue() const { return m_fromValue; }
    double toValue() const { return m_toValue; }

protected slots:
    void retranslate() override;

private slots:
    void populateTypeCombo();
    void populateFromUnitsCombo();
    void populateToUnitsCombo();
    void editFromValue();
    void editToValue();
    void commitFromValue(double value);
    void commitToValue(double value);
    void updateFromValueDisplay();
    void updateToValueDisplay();
    void calculateToValue();
    void calculateFromValue();

private:
    // to = from * factor, for the current type and units.
    double conversionFactor() const;
    void fillUnits(SettingComboBox* combo, bool toSide);
    void openKeypad(double value, void (ToolsViewMiscExtras_UnitsConverter::*commit)(double));

    SettingComboBox* m_typeCombo;
    double m_fromValue = 1.0;
    QLabel* m_fromLabel;
    QLabel* m_fromValueDisplay;
    SettingComboBox* m_fromUnitsCombo;
    double m_toValue = 1.0;
    QLabel* m_toLabel;
    QLabel* m_toValueDisplay;
    SettingComboBox* m_toUnitsCombo;
    std::unique_ptr<NumericKeypadWidget> m_keypad;
    QuenmarkPushButton* m_fromKeyboardButton;
    QuenmarkPushButton* m_toKeyboardButton;
    // While a unit list is refilled the other may still hold the previous type's units.
    bool m_refilling = false;
};
} // namespace ToolsViewWidgets
