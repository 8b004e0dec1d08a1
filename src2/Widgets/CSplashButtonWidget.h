// The overlay manager's back plane: a full-window widget behind the shown overlay that takes every
// touch outside it, and paints the splash image behind modal overlays.
#pragma once

#include <QPixmap>
#include <QWidget>

class CSplashButtonWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CSplashButtonWidget(QWidget* parent);

    bool bIsSplashShown() const { return m_splashShown; }
    const QPixmap& splashImage() const { return m_splash; }

    // The splash image for this screen class: the product folder's own file if there is one,
    // else the built-in image.
    static QString strSplashImagePath();

signals:
    void Pressed();
    void Released();

public slots:
    void vSetSplashShown(bool shown);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_splashShown = false;
    QPixmap m_splash;
};
