// The map surface of the rate-control map page: the plan camera over the shared map scene, drawn
// only while the surface is visible. Without OpenGL it stays empty.
#pragma once

#include <QWidget>

#include <memory>

namespace MapView
{
class CMVControlFRP;
}

class RxGraphicsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RxGraphicsWidget(QWidget* parent);
    ~RxGraphicsWidget() override;

    // Null when the console runs without OpenGL.
    MapView::CMVControlFRP* control() const { return m_control.get(); }

public slots:
    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<MapView::CMVControlFRP> m_control;
};
