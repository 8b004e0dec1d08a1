// What console this is and which modules answer on the bus: product and display, the software
// version, and for each module found its name, description and versions. Save writes the module
// list with the date to a new text file on the USB drive. The texts are built anew every time the
// page is opened, so a module connected meanwhile shows at once.
#pragma once

#include "Common/CThumbDriveWatcher.h"
#include "ToolsPages/ToolsViewPageNew.h"

class ModuleInfo;
class QLabel;
class QuenmarkPushButton;

namespace ToolsViewWidgets
{
class ToolsViewConsoleAbout_MainPage : public ToolsViewPageScrolling
{
    Q_OBJECT

public:
    explicit ToolsViewConsoleAbout_MainPage(QWidget* parent);
    QString title() const override;

    QLabel* consoleLabel() const { return m_consoleLabel; }
    QLabel* imageLabel() const { return m_imageLabel; }
    QLabel* moduleLabel() const { return m_moduleLabel; }
    QuenmarkPushButton* saveButton() const { return m_save; }
    CThumbDriveWatcher* usbWatcher() { return &m_usbWatcher; }

    // The list of modules found, one block each; empty without any.
    static QString modulesText();
    // One module's block: its two records, and whether its version is supported.
    static QString moduleVersionText(const ModuleInfo* first, const ModuleInfo* second, bool compatible);

protected slots:
    void retranslate() override;

private slots:
    void saveInfo();

protected:
    void showEvent(QShowEvent* event) override;

private:
    CThumbDriveWatcher m_usbWatcher;
    QLabel* m_consoleLabel = nullptr;
    QLabel* m_imageLabel = nullptr;
    QLabel* m_moduleLabel = nullptr;
    QuenmarkPushButton* m_save = nullptr;
};
} // namespace ToolsViewWidgets
