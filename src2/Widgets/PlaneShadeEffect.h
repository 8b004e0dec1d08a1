// Draws a widget that lies above the overlays' back plane as the plane shows the page under it:
// shaded like the page while a message shows, and not at all behind the opaque splash.
#pragma once

#include <QGraphicsEffect>

class PlaneShadeEffect : public QGraphicsEffect
{
    Q_OBJECT

public:
    enum class Look
    {
        Shaded,
        Covered
    };

    explicit PlaneShadeEffect(Look look, QObject* parent = nullptr);

    Look look() const { return m_look; }

protected:
    void draw(QPainter* painter) override;

private:
    Look m_look;
};
