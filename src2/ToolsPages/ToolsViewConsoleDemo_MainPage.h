// Switches the console's GPS input to the replay of the stored demonstration drive. Nothing on
// the page switches back: only a restart of the console brings the receiver back, which the page
// says each time it is opened.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

class QuenmarkPushButton;
class SettingHelpButton;

namespace ToolsViewWidgets
{
class ToolsViewConsoleDemo_MainPage : public ToolsViewPageSettingGrid
{
    Q_OBJECT

public:
    explicit ToolsViewConsoleDemo_MainPage(QWidget* parent);
    QString title() const override;

    QuenmarkPushButton* startButton() const { return m_start; }
    SettingHelpButton* helpButton() const { return m_help; }

protected slots:
    void retranslate() override;

private slots:
    void showHelp(int id);
    void startDemo();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QuenmarkPushButton* m_start = nullptr;
    SettingHelpButton* m_help = nullptr;
};
} // namespace ToolsViewWidgets
