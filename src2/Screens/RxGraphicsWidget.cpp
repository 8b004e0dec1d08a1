/*
 * Gives the base map surface a factory for its control and returns that control typed.
 */
#include "Screens/RxGraphicsWidget.h"

#include "MapBinding/MapViewDriver.h"
#include "MapView/CMVControlFRP.h"

RxGraphicsWidget::RxGraphicsWidget(QWidget* parent)
    : MapSurfaceWidget(parent, "RxP", [](MapView::IMVBaseBuffer* buffer) -> std::unique_ptr<MapView::CMVBaseControl> {
          return std::make_unique<MapView::CMVControlFRP>(&MapView::Driver::instance(), buffer, false);
      })
{
}

MapView::CMVControlFRP* RxGraphicsWidget::control() const
{
    // The unchecked cast relies on the factory above building this exact type.
    return static_cast<MapView::CMVControlFRP*>(baseControl());
}
