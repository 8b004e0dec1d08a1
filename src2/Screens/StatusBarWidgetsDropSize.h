// The status cell for the drop size: the chosen spray tip, its picture, the droplet-size class it
// gives at the present system pressure, that pressure (red during a pressure alarm) and the tip's
// full drop-size chart. Inputs are taken as they change; the drawing happens on refresh().
#pragma once

#include "Widgets/BackgroundWidget.h"

class QLabel;
class QtDropSizeGraphic;
class QtDropSizeWidget;

namespace StatusBarWidgets
{

class DropSizeInfoWidget : public BackgroundWidget
{
    Q_OBJECT

public:
    explicit DropSizeInfoWidget(QWidget* parent = nullptr);

    QLabel* nameLabel() const { return m_name; }
    QLabel* descriptionLabel() const { return m_description; }
    QLabel* pictureLabel() const { return m_picture; }
    QLabel* classLabel() const { return m_class; }
    QtDropSizeGraphic* graphic() const { return m_graphic; }
    QWidget* pressureColumn() const { return m_pressureColumn; }
    QLabel* pressureValueLabel() const { return m_pressureValue; }
    QLabel* pressureUnitLabel() const { return m_pressureUnit; }
    QtDropSizeWidget* chart() const { return m_chart; }

    // The class as the label words it.
    static QString dropSizeWord(int dropClass);

public slots:
    void refresh();
    void unitsChanged(bool metric);
    void tipChanged();
    void pressureChanged(double pressure);
    void alarmActiveChanged(bool active);

private:
    // All widgets are owned by the layouts.
    QLabel* m_name;
    QLabel* m_description;
    QWidget* m_graphicColumn;
    QLabel* m_picture;
    QLabel* m_class;
    QtDropSizeGraphic* m_graphic;
    QWidget* m_pressureColumn;
    QLabel* m_pressureValue;
    QLabel* m_pressureUnit;
    QtDropSizeWidget* m_chart;
    double m_pressure = 0.0;
    bool m_alarmActive = false;
};

} // namespace StatusBarWidgets
