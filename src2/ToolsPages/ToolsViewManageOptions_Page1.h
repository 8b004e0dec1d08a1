// The job mode: simple keeps one job, advanced stores many. Switching wipes the internal jobs,
// so it asks first and is refused while a job records.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

class CPopupQuery;
class SettingComboBox;
class SettingHelpButton;

namespace ToolsViewWidgets
{
class ToolsViewManageOptions_Page1 : public ToolsViewPageSettingGrid
{
    Q_OBJECT

public:
    explicit ToolsViewManageOptions_Page1(QWidget* parent);
    QString title() const override;

    SettingHelpButton* jobModeLabel() const { return m_jobModeLabel; }
    SettingComboBox* jobModeChoice() const { return m_jobModeChoice; }

    static QString deletionFailedText();

protected slots:
    void retranslate() override;
    void jobStateChanged(bool jobActive) override;

private slots:
    void cboxJobModeIndexChanged(int index);
    void handleDeleteJobYesNoResponse(CPopupQuery* query, int response);
    void jobModeChanged(bool advanced);
    void showHelp(int id);

private:
    SettingHelpButton* m_jobModeLabel;
    SettingComboBox* m_jobModeChoice;
};
} // namespace ToolsViewWidgets
