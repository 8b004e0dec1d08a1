// A staggered implement: sections at different distances from the GPS antenna. This page places
// section 1 and leads to the offsets of the others.
#pragma once

#include "ToolsPages/ToolsViewConfigImplement_LinearBoom.h"

class QuenmarkPushButton;

namespace ToolsViewWidgets
{
class ToolsViewConfigImplement_Staggered : public ToolsViewConfigImplement_LinearBoom
{
    Q_OBJECT

public:
    explicit ToolsViewConfigImplement_Staggered(QWidget* parent);
    QString title() const override;

    SettingHelpButton* offsetsHelp() const { return m_offsetsHelp; }
    QuenmarkPushButton* offsetsButton() const { return m_offsetsButton; }

protected slots:
    void retranslate() override;
    void jobStateChanged(bool active) override;
    void pvaProbeFinished(bool haveDevice, bool haveCompatibleDevice) override;

private slots:
    void showSubPage(int which);

private:
    QString directionCaption() const override;
    QString distanceCaption() const override;
    QString distanceKeypadTitle() const override;
    bool pageHelp(int which, QString* header, QString* text) const override;

    SettingHelpButton* m_offsetsHelp;
    QuenmarkPushButton* m_offsetsButton;
};
} // namespace ToolsViewWidgets
