// Reports in multi-job mode: the operator picks one internal job and a report kind. Nothing can be
// picked while a job runs, and the report buttons need a USB drive.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

#include <memory>

class CThumbDriveWatcher;
class QLabel;
class QListWidget;
class QuenmarkPushButton;

namespace ToolsViewWidgets
{
class ToolsViewManageReports_MultiJob : public ToolsViewPageNonScrolling
{
    Q_OBJECT

public:
    explicit ToolsViewManageReports_MultiJob(QWidget* parent);
    ~ToolsViewManageReports_MultiJob() override;
    QString title() const override;

    QLabel* listLabel() const { return m_label; }
    QListWidget* jobList() const { return m_jobList; }
    QuenmarkPushButton* pdfButton() const { return m_pdfButton; }
    QuenmarkPushButton* kmlButton() const { return m_kmlButton; }
    QuenmarkPushButton* shpButton() const { return m_shpButton; }
    QuenmarkPushButton* allButton() const { return m_allButton; }
    CThumbDriveWatcher* thumbDriveWatcher() const { return m_thumbDriveWatcher.get(); }

protected slots:
    void retranslate() override;

private slots:
    void populateInternalJobListWidget();
    void currentInternalItemChanged();
    void refreshControls();
    void savePdf();
    void saveKml();
    void saveShp();
    void saveAll();

private:
    void setButtonsEnabled(bool enabled);
    void saveSelected(bool (*save)(int));

    QLabel* m_label;
    QListWidget* m_jobList;
    QuenmarkPushButton* m_pdfButton;
    QuenmarkPushButton* m_kmlButton;
    QuenmarkPushButton* m_shpButton;
    QuenmarkPushButton* m_allButton;
    std::unique_ptr<CThumbDriveWatcher> m_thumbDriveWatcher;
};
} // namespace ToolsViewWidgets
