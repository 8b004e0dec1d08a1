// The map surface of the perspective page: the driving camera over the shared map scene, drawn
// only while the surface is visible.
#pragma once

#include <QWidget>

#include <memory>

namespace MapView
{
class CMVControlRTP;
}

class PerspectiveGraphicsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PerspectiveGraphicsWidget(QWidget* parent);
    ~PerspectiveGraphicsWidget() override;

    // Null when the console runs without OpenGL.
    MapView::CMVControlRTP* control() const { return m_control.get(); }

public slots:
    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<MapView::CMVControlRTP> m_control;
};
