// The rate-control map page's map surface: the plan camera over the shared map scene.
#pragma once

#include "Screens/MapSurfaceWidget.h"

namespace MapView
{
class CMVControlFRP;
}

class RxGraphicsWidget : public MapSurfaceWidget
{
    Q_OBJECT

public:
    explicit RxGraphicsWidget(QWidget* parent);

    // Null when the console runs without OpenGL.
    MapView::CMVControlFRP* control() const;
};
