// An invisible touch area: reports presses and releases, paints nothing.
#pragma once

#include <QWidget>

class CHiddenPushButton : public QWidget
{
    Q_OBJECT

public:
    explicit CHiddenPushButton(QWidget* parent = nullptr);

signals:
    void Pressed();
    void Released();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
