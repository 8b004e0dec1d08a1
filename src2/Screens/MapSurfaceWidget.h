// What the map pages' surfaces share: a map control that draws only while its surface is on
// screen, and none at all when the console runs without OpenGL.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

namespace MapView
{
class CMVBaseControl;
class IMVBaseBuffer;
} // namespace MapView

class MapSurfaceWidget : public QWidget
{
    Q_OBJECT

public:
    ~MapSurfaceWidget() override;

public slots:
    void setVisible(bool visible) override;

protected:
    using ControlFactory = std::function<std::unique_ptr<MapView::CMVBaseControl>(MapView::IMVBaseBuffer*)>;
    // makeControl is called only when OpenGL is allowed.
    MapSurfaceWidget(QWidget* parent, const char* name, const ControlFactory& makeControl);

    // Null when the console runs without OpenGL.
    MapView::CMVBaseControl* baseControl() const { return m_control.get(); }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Declared last of this class so it goes before QWidget deletes the buffer, its child.
    std::unique_ptr<MapView::CMVBaseControl> m_control;
};
