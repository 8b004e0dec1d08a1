// The field review page: the whole field seen from above, panned and zoomed by the operator. The
// zoom level is kept in its setting, so the page reopens where it was left.
#pragma once

#include <QWidget>

class FieldReviewGraphicsWidget;

class FieldReviewView : public QWidget
{
    Q_OBJECT

public:
    explicit FieldReviewView(QWidget* parent);

    FieldReviewGraphicsWidget* surface() const { return m_surface; }

signals:
    void zoomLevelChanged(float value);

public slots:
    void setDelayInRenderLoopHigh();
    void setDelayInRenderLoopNormal();
    void setDelayInRenderLoopSlow();
    void setDelayInRenderLoopVerySlow();
    void zoomIn();
    void zoomOut();
    void zoomExtents();
    void setZoomLevel(float value);
    void panUp();
    void panDown();
    void panLeft();
    void panRight();

private slots:
    void gpsQualityChanged(int quality);
    void velocityChanged(double metersPerSecond, double direction);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    FieldReviewGraphicsWidget* m_surface; // child
};
