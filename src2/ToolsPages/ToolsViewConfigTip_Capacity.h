// The tips of one series, one button each; touching a tip hands its catalogue index on. The lists
// of all series are built once, with their pictures rendered ahead.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

class QLabel;
class QStackedLayout;

namespace ToolsViewWidgets
{
class ToolsViewConfigTip_Series;

class ToolsViewConfigTip_Capacity : public ToolsViewPageNonScrolling
{
    Q_OBJECT

public:
    ToolsViewConfigTip_Capacity(ToolsViewConfigTip_Series* seriesPage, QWidget* parent);
    ~ToolsViewConfigTip_Capacity() override;
    QString title() const override;

    QLabel* promptLabel() const { return m_promptLabel; }
    QStackedLayout* seriesStack() const { return m_seriesStack; }

    // The picture of a catalogue tip: the tips share their series' picture.
    static QString tipPicture(int tipIndex);

signals:
    void tipChanged(int tipIndex);

private slots:
    void retranslate() override;
    void tipSeriesChanged(int index);

private:
    static void preloadTipImages();

    QLabel* m_promptLabel;
    QStackedLayout* m_seriesStack;
};
} // namespace ToolsViewWidgets
