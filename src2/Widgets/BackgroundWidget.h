// A plain widget that paints its style-sheet background, which QWidget alone does not.
#pragma once

#include <QWidget>

class QPaintEvent;

class BackgroundWidget : public QWidget
{
    Q_OBJECT

public:
    explicit BackgroundWidget(QWidget* parent = nullptr);

    // Draws the style-sheet background of any widget; for classes that cannot derive from this one.
    static void vPaintStyleBackground(QWidget* widget);

protected:
    // For pop-ups over the pages: the console's own opaque, framed panel lies under the style sheet.
    void vUsePanelLook() { m_panelLook = true; }
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_panelLook = false;
};
