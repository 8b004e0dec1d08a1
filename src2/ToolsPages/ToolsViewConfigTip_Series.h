// The tip series as a list of buttons with a picture; touching one opens that series' tips.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace ToolsViewWidgets
{
class ToolsViewConfigTip_Series : public ToolsViewPageNonScrolling
{
    Q_OBJECT

public:
    static constexpr int kSeriesCount = 25;

    explicit ToolsViewConfigTip_Series(QWidget* parent);
    ~ToolsViewConfigTip_Series() override;
    QString title() const override;

    QLabel* promptLabel() const { return m_promptLabel; }

    // A centred column of buttons in a scroll area that scrolls up and down only.
    static QScrollArea* makeButtonList(QVBoxLayout*& column);
    // The size tip and series pictures are drawn at.
    static QSize pictureSize();

signals:
    void tipSeriesChanged(int index);

private slots:
    void retranslate() override;

private:
    QLabel* m_promptLabel;
};
} // namespace ToolsViewWidgets
