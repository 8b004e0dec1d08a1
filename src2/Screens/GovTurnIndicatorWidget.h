// The turn arrow over the live video: which way and how hard to steer, from the cross-track error
// a few seconds ahead, smoothed so the arrow swings rather than jumps. The scale always shows.
#pragma once

#include <QPixmap>
#include <QWidget>

namespace GovWidgets
{
class GovTurnIndicatorWidget : public QWidget
{
    Q_OBJECT

public:
    explicit GovTurnIndicatorWidget(QWidget* parent = nullptr);

    void setVisible(bool visible) override;

    bool indication() const { return m_indication; }
    double angle() const { return m_angle; }
    double rate() const { return m_rate; }
    QPoint pivot() const { return {m_pivotX, m_baseLineY}; }
    QSize arrowSize() const { return {m_arrowWidth, m_arrowHeight}; }
    QSize scaleSize() const { return {m_scaleWidth, m_scaleHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void positionHandled();

private:
    void indicationOff();

    bool m_indication = false;
    double m_rate = 0;
    double m_angle = 0;
    int m_arrowWidth = 0;
    int m_arrowHeight = 0;
    int m_scaleWidth = 0;
    int m_scaleHeight = 0;
    int m_pivotX = 0;
    int m_baseLineY = 0;
    QPixmap m_arrow;
    QPixmap m_scale;
};
} // namespace GovWidgets
