// Pan and zoom buttons. Signals only: which map they move is the main view's choice.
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
    // signal is one of this class's; the button repeats it while held.
    void createButton(const char* objectName, QGridLayout* grid, int row, int column, const char* icon,
                      void (PanButtonPanel::*signal)());
};
