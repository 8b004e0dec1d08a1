#include "Screens/PerspectiveGraphicsWidget.h"

#include "MVC/MapViewDriver.h"
#include "MapView/CMVControlRTP.h"

PerspectiveGraphicsWidget::PerspectiveGraphicsWidget(QWidget* parent)
    : MapSurfaceWidget(parent, "RTP", [](MapView::IMVBaseBuffer* buffer) -> std::unique_ptr<MapView::CMVBaseControl> {
          return std::make_unique<MapView::CMVControlRTP>(&MapView::Driver::instance(), buffer, false);
      })
{
}

MapView::CMVControlRTP* PerspectiveGraphicsWidget::control() const
{
    return static_cast<MapView::CMVControlRTP*>(baseControl());
}
