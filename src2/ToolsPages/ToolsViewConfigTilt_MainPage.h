// Tilt correction on or off, and levelling the tilt sensor in the field: the module takes the
// attitude on one spot facing one way, then again turned round, in two steps.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

#include <memory>

class CPopupQuery;
class QuenmarkPushButton;
class SettingComboBox;
class SettingHelpButton;

namespace ToolsViewWidgets
{
class ToolsViewConfigTilt_MainPage : public ToolsViewPageSettingGrid
{
    Q_OBJECT

public:
    explicit ToolsViewConfigTilt_MainPage(QWidget* parent);
    ~ToolsViewConfigTilt_MainPage() override;
    QString title() const override;

    QuenmarkPushButton* fieldLevelButton() const { return m_fieldLevelButton; }
    SettingHelpButton* enableHelpButton() const { return m_enableHelp; }
    SettingComboBox* enableComboBox() const { return m_enableCombo; }
    CPopupQuery* step1Query() const { return m_step1Query.get(); }
    CPopupQuery* step2Query() const { return m_step2Query.get(); }

private slots:
    void retranslate() override;
    void startFieldLevel();
    void handleStep1Response(CPopupQuery* sender, int response);
    void handleStep2Response(CPopupQuery* sender, int response);
    void enableChanged(int index);
    void showEnableHelpText();
    void statusChanged();

private:
    void populateEnableCombo();
    void updateFieldLevelEnabled();
    // A two-button query kept alive after it closes, so its OK button can follow the rules.
    std::unique_ptr<CPopupQuery> askStep(const QString& heading, const QString& body,
                                         void (ToolsViewConfigTilt_MainPage::*handler)(CPopupQuery*, int));

    QuenmarkPushButton* m_fieldLevelButton;
    SettingHelpButton* m_enableHelp;
    SettingComboBox* m_enableCombo;
    std::unique_ptr<CPopupQuery> m_step1Query;
    std::unique_ptr<CPopupQuery> m_step2Query;
};
} // namespace ToolsViewWidgets
