// Valve diagnostics: the operator picks the master valve and one steering valve, alone or in a
// pair, and the steering controller energises that combination while the engage switch is held.
// Left and right exclude each other. Leaving the page switches everything off.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

class CustomCheckBox;
class QLabel;

namespace ToolsViewWidgets
{
class ToolsViewConfigAutoSteer_ValveDiagnostics : public ToolsViewPageScrolling
{
    Q_OBJECT

public:
    explicit ToolsViewConfigAutoSteer_ValveDiagnostics(QWidget* parent);
    QString title() const override;

    CustomCheckBox* leftToggle() const { return m_leftToggle; }
    CustomCheckBox* masterToggle() const { return m_masterToggle; }
    CustomCheckBox* rightToggle() const { return m_rightToggle; }
    QLabel* masterLabel() const { return m_masterLabel; }
    QLabel* noteLabel() const { return m_noteLabel; }

protected:
    void hideEvent(QHideEvent* event) override;

private slots:
    void retranslate() override;
    void updateState();
    void stop();

private:
    CustomCheckBox* m_leftToggle = nullptr;
    CustomCheckBox* m_masterToggle = nullptr;
    CustomCheckBox* m_rightToggle = nullptr;
    QLabel* m_masterLabel = nullptr;
    QLabel* m_noteLabel = nullptr;
};
} // namespace ToolsViewWidgets
