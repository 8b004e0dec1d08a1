// The main implement page: the machine, the GPS antenna height, the implement type and layout,
// its sideways offset, the section count, the guidance and total widths and the applied-area
// alert. Rows that only mean something with a boom section module follow the module's presence.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

#include <memory>

class NumericKeypadWidget;
class QuenmarkPushButton;
class SettingComboBox;
class SettingHelpButton;
class SettingLabel;

namespace ToolsViewWidgets
{
// Declared inside the namespace, unlike the widgets above, which are global. Moving it out would
// declare a different, unrelated type.
class NumericSettingRow;

// Keeps one pointer per control and works through slots: the populate slots are for filling
// combos, the update slots for refreshing shown values and the changed slots for taking the user's
// choice. Q_OBJECT is needed for the slots and tr() to belong to this class.
class ToolsViewConfigImplement_Standard : public ToolsViewPageSettingGrid
{
    Q_OBJECT

public:
    explicit ToolsViewConfigImplement_Standard(QWidget* parent);
    // Must be defined where NumericKeypadWidget is a complete type, because m_keypad deletes it
    // and this header only forward declares it. A default destructor written here would not
    // compile in files that lack the full type.
    ~ToolsViewConfigImplement_Standard() override;
    QString title() const override;

    // The accessors lend pointers without passing ownership. They are const, yet the widgets they
    // return can be modified, so a caller can change what the page shows.
    SettingComboBox* vehicleTypeCombo() const { return m_vehicleType; }
    NumericSettingRow* heightRow() const { return m_height; }
    SettingComboBox* boomTypeCombo() const { return m_boomType; }
    QuenmarkPushButton* setupButton() const { return m_setupButton; }
    SettingHelpButton* symmetricHelp() const { return m_symmetricHelp; }
    SettingComboBox* symmetricCombo() const { return m_symmetric; }
    NumericSettingRow* offsetRow() const { return m_offset; }
    SettingComboBox* offsetDirectionCombo() const { return m_offsetDirection; }
    SettingHelpButton* sectionsHelp() const { return m_sectionsHelp; }
    SettingComboBox* sectionsCombo() const { return m_sections; }
    NumericSettingRow* guidanceWidthRow() const { return m_guidanceWidth; }
    SettingHelpButton* widthHelp() const { return m_widthHelp; }
    SettingLabel* widthLabel() const { return m_width; }
    SettingHelpButton* alertHelp() const { return m_alertHelp; }
    SettingComboBox* alertCombo() const { return m_alert; }
    NumericSettingRow* alertEntryRow() const { return m_alertEntry; }
    NumericSettingRow* alertExitRow() const { return m_alertExit; }
    // Ownership stays with m_keypad, so the caller must not delete the result or keep it beyond
    // the page's life.
    NumericKeypadWidget* keypad() const { return m_keypad.get(); }

protected slots:
    void retranslate() override;
    void jobStateChanged(bool jobActive) override;

private slots:
    void pvaProbeFinished(bool haveDevice, bool haveCompatibleDevice);
    void updateAntennaHeightValue();
    void populateBoomTypeCombo();
    // Overloads the slot above, so a connect by member function pointer has to pick one, for
    // instance with qOverload<bool>.
    void populateBoomTypeCombo(bool haveDevice);
    // Some handlers take a value and others an index, but both are plain int, so the compiler
    // cannot catch a signal that carries the wrong one.
    void boomTypeChanged(int value);
    void populateSymmetricCombo();
    void symmetricChanged(int index);
    void populateNumSectionsCombo();
    void updateGuidanceWidthValue();
    void updateApplicationWidthValue();
    void sectionNumChanged(int sections);
    void numSectionsChanged(int value);
    void commitApplicationWidth(double value);
    void editApplicationWidth();
    void populateAppliedAlertCombo();
    void appliedAlertEnableChanged(int value);
    void updateAppliedAlertOnTimeValue();
    void updateAppliedAlertOffTimeValue();
    void updateImpOffsetDistanceValue();
    void populateImpOffsetDirectionCombo();
    void impOffsetDirectionChanged(int index);
    void updateAppliedAlertControlsVisibility();
    void showHelp(int which);
    void populateVehicleTypeCombo();
    void vehicleTypeChanged(int index);
    void showSubPage(int which);
    void showImplementSpecificSetupPage();

private:
    // The working or application width in metres: without a section module one section.
    double totalSectionWidth() const;
    bool moduleFound() const;
    bool compatibleModulePresent() const;
    // Follows the widths of every section counted so far, each connected once.
    void followWidths(int count);

    // Destroyed with the members, before the QWidget base destructor deletes the remaining child
    // widgets, so those must not use the keypad while being destroyed.
    std::unique_ptr<NumericKeypadWidget> m_keypad;
    // These raw pointers have no initialisers, so the constructor must set each one before a slot
    // or accessor reads it.
    SettingHelpButton* m_boomTypeHelp;
    SettingComboBox* m_boomType;
    SettingHelpButton* m_symmetricHelp;
    SettingComboBox* m_symmetric;
    NumericSettingRow* m_offset;
    SettingHelpButton* m_offsetDirectionHelp;
    SettingComboBox* m_offsetDirection;
    SettingHelpButton* m_vehicleTypeHelp;
    SettingComboBox* m_vehicleType;
    NumericSettingRow* m_height;
    SettingHelpButton* m_sectionsHelp;
    SettingComboBox* m_sections;
    NumericSettingRow* m_guidanceWidth;
    SettingHelpButton* m_widthHelp;
    SettingLabel* m_width;
    SettingHelpButton* m_alertHelp;
    SettingComboBox* m_alert;
    NumericSettingRow* m_alertExit;
    NumericSettingRow* m_alertEntry;
    QuenmarkPushButton* m_setupButton;
    // Starts at zero, with no section followed. If 3 are followed and 5 are wanted, only the last
    // two need connecting.
    int m_followedWidths = 0;
};
} // namespace ToolsViewWidgets
