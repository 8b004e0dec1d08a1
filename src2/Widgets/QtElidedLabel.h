// A label that shortens its text with an ellipsis to the width it has. The full text is not kept:
// a label that grows later still shows the shortened text.
#pragma once

#include <QLabel>

class QtElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit QtElidedLabel(Qt::TextElideMode mode, QWidget* parent = nullptr);

    virtual void setElidedText(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    Qt::TextElideMode m_elideMode;
};
