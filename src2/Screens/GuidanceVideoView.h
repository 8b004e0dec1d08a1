// The video tab while a job runs: the camera picture shows through the chroma-key colour that fills
// the page, with the guideline and turn-arrow overlays drawn on top. The video switches off one
// event after the page hides, so a change to the other video tab keeps it running.
#pragma once

#include <QWidget>

class QLabel;

namespace GovWidgets
{
class GovGuidelineWidget;
class GovTurnIndicatorWidget;
} // namespace GovWidgets

class GuidanceVideoView : public QWidget
{
    Q_OBJECT

public:
    explicit GuidanceVideoView(QWidget* parent = nullptr);

    void setVisible(bool visible) override;

    QLabel* background() const { return m_background; }
    GovWidgets::GovGuidelineWidget* guidelineOverlay() const { return m_guideline; }
    GovWidgets::GovTurnIndicatorWidget* turnIndicatorOverlay() const { return m_turnIndicator; }

public slots:
    void toggleGovGuidelineVisibility();
    void setGovGuidelineVisibility(bool visible);
    void toggleGovTurnIndicatorVisibility();
    void setGovTurnIndicatorVisibility(bool visible);
    void govGuidelineZoomChanged(float level);
    void govGuidelineZoomIn();
    void govGuidelineZoomOut();

private slots:
    void enableVideoOverlay(bool visible);
    void enableVideoOverlay();
    void disableVideoOverlay();

private:
    QLabel* m_background;
    GovWidgets::GovGuidelineWidget* m_guideline;
    GovWidgets::GovTurnIndicatorWidget* m_turnIndicator;
};
