// Plan map for rate-control work. Its zoom is not stored: only the driving maps keep theirs.
#pragma once

#include <QWidget>

class RxGraphicsWidget;

class RateControlRxView : public QWidget
{
    Q_OBJECT

public:
    explicit RateControlRxView(QWidget* parent);

    // Null when the console runs without OpenGL.
    RxGraphicsWidget* surface() const { return m_surface; }

signals:
    void zoomLevelChanged(float fValue);

public slots:
    void setDelayInRenderLoopHigh();
    void setDelayInRenderLoopNormal();
    void setDelayInRenderLoopSlow();
    void setDelayInRenderLoopVerySlow();
    void zoomIn();
    void zoomOut();
    void setZoomLevel(float value);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    RxGraphicsWidget* m_surface = nullptr; // child
};
