// The tools menu: one area of extras.
#pragma once

#include "ToolsPages/ToolsViewBase.h"
#include "ToolsPages/ToolsViewMenuBase.h"

namespace ToolsViewWidgets
{
// Serves as the parent interface of its own extras area, which is how the area can reach
// parentTitle.
class ToolsViewMisc : public ToolsViewMenuBase, public ToolsViewBaseParentInterface
{
    Q_OBJECT

public:
    explicit ToolsViewMisc(QWidget* parent);
    QString parentTitle() const override;

    ToolsViewMenuButton* extrasButton() const { return m_extrasButton; }
    ToolsViewBase* extrasArea() const { return m_extras; }

protected slots:
    void retranslate() override;

private slots:
    void showExtrasPage();

private:
    ToolsViewMenuButton* m_extrasButton;
    // Owned by the Qt parent it gets from the menu stack, not by this pointer.
    ToolsViewBase* m_extras;
};
} // namespace ToolsViewWidgets
