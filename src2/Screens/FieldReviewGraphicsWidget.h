// The map surface of the field review page: the plan camera over the shared map scene, drawn
// only while the surface is visible, and moved by dragging a finger across it.
#pragma once

#include "Screens/MapSurfaceWidget.h"

namespace MapView
{
class CMVControlFRP;
}

class FieldReviewGraphicsWidget : public MapSurfaceWidget
{
    Q_OBJECT

public:
    explicit FieldReviewGraphicsWidget(QWidget* parent);

    // Null when the console runs without OpenGL.
    MapView::CMVControlFRP* control() const;
    bool isDragging() const { return m_dragging; }

public slots:
    void setVisible(bool visible) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void panToPointer(const QPoint& at);

    bool m_dragging = false;
    int m_pressX = 0;
    int m_pressY = 0;
    float m_startX = 0;
    float m_startY = 0;
};
