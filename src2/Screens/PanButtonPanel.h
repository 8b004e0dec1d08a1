// The side panel that moves and zooms the field map: four arrows around a zoom-to-field button and,
// where the console has no hardware Up and Down keys, zoom in and out below them. It only emits;
// the main view wires the signals to the map page.
#pragma once

#include <QWidget>

class QGridLayout;

class PanButtonPanel : public QWidget
{
    Q_OBJECT

public:
    explicit PanButtonPanel(QWidget* parent);

signals:
    void panUp();
    void panDown();
    void panLeft();
    void panRight();
    void zoomExtents();
    void zoomIn();
    void zoomOut();

private:
    // signal is a SIGNAL() text of this class; the button repeats it while held.
    void createButton(const char* objectName, QGridLayout* grid, int row, int column, const char* icon,
                      const char* signal);
};
