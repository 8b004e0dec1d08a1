// The perspective page: the driving view that looks ahead over the vehicle. The zoom level is
// kept in its setting, so the page reopens where it was left.
#pragma once

#include <QWidget>

class PerspectiveGraphicsWidget;

class PerspectiveView : public QWidget
{
    Q_OBJECT

public:
    explicit PerspectiveView(QWidget* parent);

    PerspectiveGraphicsWidget* surface() const { return m_surface; }

signals:
    void zoomLevelChanged(float value);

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
    PerspectiveGraphicsWidget* m_surface; // child
};
