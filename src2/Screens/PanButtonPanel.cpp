/*
 * Lays out a cross of arrow buttons around a zoom-extents button and turns their presses into the
 * panel's own signals. The constructor picks the grid cells, while createButton builds, styles and
 * wires each button, so a press goes straight from the button to one panel signal and no state is
 * kept here. Zoom buttons are added below the cross only where the console has no up/down hard
 * keys.
 */
#include "Screens/PanButtonPanel.h"

#include "Common/ConsoleVariant.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Tools/SvAssert.h"

#include <QGridLayout>

PanButtonPanel::PanButtonPanel(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);

    createButton("btnPanUp", grid, 0, 1, ":/images/arrow_up_green.svg", &PanButtonPanel::panUp);
    createButton("btnPanLeft", grid, 1, 0, ":/images/arrow_left_green.svg", &PanButtonPanel::panLeft);
    createButton("btnZoomExtents", grid, 1, 1, ":/images/zoom_extents.svg", &PanButtonPanel::zoomExtents);
    createButton("btnPanRight", grid, 1, 2, ":/images/arrow_right_green.svg", &PanButtonPanel::panRight);
    createButton("btnPanDown", grid, 2, 1, ":/images/arrow_down_green.svg", &PanButtonPanel::panDown);

    if (Quenmark::Common::haveUpDownArrowHardKeys())
    {
        // The hard keys zoom; the arrows keep to the upper part of the panel.
        grid->setRowStretch(0, 1);
        grid->setRowStretch(1, 1);
        grid->setRowStretch(2, 1);
        // Row 3 holds no button in this layout; its stretch of 2 out of 5 keeps roughly the lower
        // two fifths empty.
        grid->setRowStretch(3, 2);
    }
    else
    {
        createButton("btnZoomIn", grid, 3, 1, ":/images/zoom_in.svg", &PanButtonPanel::zoomIn);
        createButton("btnZoomOut", grid, 4, 1, ":/images/zoom_out.svg", &PanButtonPanel::zoomOut);
    }
}

void PanButtonPanel::createButton(const char* objectName, QGridLayout* grid, int row, int column, const char* icon,
                                  void (PanButtonPanel::*signal)())
{
    // Needs no parent here: addWidget gives the button to the widget that owns the grid, which is
    // this panel.
    auto* button = new QuenmarkPushButton(nullptr);
    button->setObjectName(QString::fromLatin1(objectName));
    // Held buttons keep panning; a click every repeat would be noise.
    button->setAutoRepeat(true);
    button->setClickSound(false);
    button->setProperty("transparent", true);
    button->setIconFromFile(icon, Quenmark::Common::iconSize());
    button->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(button, row, column);
    // takeAction is overloaded, so the int version must be named; its argument is dropped because
    // the panel's signals take none.
    svCheckConnected(connect(button, qOverload<int>(&QuenmarkPushButton::takeAction), this, signal));
}
