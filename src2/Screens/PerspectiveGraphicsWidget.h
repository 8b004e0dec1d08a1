// The perspective page's map surface: the driving camera over the shared map scene.
#pragma once

#include "Screens/MapSurfaceWidget.h"

namespace MapView
{
class CMVControlRTP;
}

class PerspectiveGraphicsWidget : public MapSurfaceWidget
{
    Q_OBJECT

public:
    explicit PerspectiveGraphicsWidget(QWidget* parent);

    // Null when the console runs without OpenGL.
    MapView::CMVControlRTP* control() const;
};
