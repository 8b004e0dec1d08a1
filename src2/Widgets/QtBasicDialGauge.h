// A dial with one needle for one value, on a 270° arc.
#pragma once

#include "Widgets/DialGauge.h"

class QtBasicDialGauge : public DialGauge
{
    Q_OBJECT
public:
    using DialGauge::DialGauge;

    int value() const { return m_value; }

signals:
    void valueChanged(int value);

public slots:
    void setValue(int value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_value = 0;
};
