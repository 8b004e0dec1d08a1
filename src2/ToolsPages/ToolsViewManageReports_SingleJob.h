// Reports in single-job mode: always on the one job of that mode, folder Job0.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

#include <memory>

// A forward declaration is enough because the destructor, which deletes the watcher, is defined in
// the source file.
class CThumbDriveWatcher;
class QuenmarkPushButton;

namespace ToolsViewWidgets
{
class ToolsViewManageReports_SingleJob : public ToolsViewPageNonScrolling
{
    Q_OBJECT

public:
    explicit ToolsViewManageReports_SingleJob(QWidget* parent);
    ~ToolsViewManageReports_SingleJob() override;
    QString title() const override;

    // The accessors lend out pointers; the page keeps control of the lifetime, so callers must not
    // delete them.
    QuenmarkPushButton* pdfButton() const { return m_pdfButton; }
    QuenmarkPushButton* kmlButton() const { return m_kmlButton; }
    QuenmarkPushButton* shpButton() const { return m_shpButton; }
    QuenmarkPushButton* allButton() const { return m_allButton; }
    CThumbDriveWatcher* thumbDriveWatcher() const { return m_thumbDriveWatcher.get(); }

private slots:
    // Sets all four buttons together from the current state, so it can be run at any time and in
    // any order.
    void refreshControls();
    void savePdf();
    void saveKml();
    void saveShp();
    void saveAll();

private:
    // Plain pointers, because the Qt parent deletes the buttons.
    QuenmarkPushButton* m_pdfButton;
    QuenmarkPushButton* m_kmlButton;
    QuenmarkPushButton* m_shpButton;
    QuenmarkPushButton* m_allButton;
    std::unique_ptr<CThumbDriveWatcher> m_thumbDriveWatcher;
};
} // namespace ToolsViewWidgets
