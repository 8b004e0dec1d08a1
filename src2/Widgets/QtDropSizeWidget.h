// The drop-size gauge: a pressure axis over the tip's working range, coloured in bands by the
// drop-size class the tip produces at each pressure, a diamond pointer at the present pressure,
// pressure ticks below and, optionally, a travel-speed scale above. Also the tip pages' series
// names and colour swatches.
#pragma once

#include "Nozzle/TipInfoCommon.h"
#include "Nozzle/VaxmorTipTable.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

class QtDropSizeWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor m_scaleColor READ scaleColor WRITE setScaleColor)
public:
    enum DropSizeUnitTypes
    {
        UnitsMetric = 0,
        UnitsUs = 1
    };
    Q_ENUM(DropSizeUnitTypes)

    explicit QtDropSizeWidget(QWidget* parent = nullptr);

    QColor scaleColor() const { return m_scaleColor; }
    void setScaleColor(const QColor& color)
    {
        m_scaleColor = color;
        m_scaleColorSet = true;
    }
    // The colour the scale is drawn in: one set (by a style sheet, say) as it is; the initial white
    // only where it stands out from the backdrop, else the palette's text colour.
    QColor drawnScaleColor() const;
    double pressure() const { return m_pressure; }
    double minGaugePressure() const { return m_minGaugePressure; }
    double maxGaugePressure() const { return m_maxGaugePressure; }
    double gaugeSpan() const { return m_span; }
    // The graph rectangle of the last paint and the pointer's four corners.
    QRectF graphRect() const { return m_graph; }
    QPolygon pointer() const;

    static QString tipNameText(int series);
    static QString tipDescriptionText(int series);
    static QColor tipColor(int isoColorCode);
    static QString tipTextColorName(int isoColorCode);
    static void applyTipColorStyle(QWidget* widget, const VaxmorTipTable::VaxmorTipInfo& tip);
    // The catalogue's stand-in until a tip is given: every pressure -1, so no class is produced.
    static TipInfoCommon::TipInfo defaultTip();

signals:
    void pressureChanged(double pressure);

public slots:
    void setTip(TipInfoCommon::TipInfo tip);
    void setPressure(double pressure);
    void setApplicationRate(double rate);
    void setTipSpacing(double spacing);
    void setProductDensity(double density);
    void setUnits(QtDropSizeWidget::DropSizeUnitTypes units);
    void enableSpeedBar(bool enabled);
    void setPressureIncrement(QtDropSizeWidget::DropSizeUnitTypes units, double step);
    void setSpeedIncrement(QtDropSizeWidget::DropSizeUnitTypes units, double step);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double pressureFactor() const;
    double speedFactor() const;
    double xOf(double pressure) const;
    void computeGeometry(const QString& pressureUnit, const QString& speedUnit, const QFontMetrics& metrics);

    TipInfoCommon::TipInfo m_tip;
    double m_pressure = 0.0;
    double m_minGaugePressure = 0.0;
    double m_maxGaugePressure = 0.0;
    double m_span = 1.0;
    double m_rate = 0.0;
    double m_spacing = 0.0;
    double m_density = 0.0;
    DropSizeUnitTypes m_units = UnitsMetric;
    bool m_speedBar = true;
    double m_pressureStep[2] = {1.0, 10.0};
    double m_speedStep[2] = {1.0, 1.0};
    QColor m_scaleColor = Qt::white;
    bool m_scaleColorSet = false;
    QRectF m_graph;
};
