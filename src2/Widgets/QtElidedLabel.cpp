/*
 * Cuts the text to the contents width while visible and to the size hint's width while hidden.
 */
#include "QtElidedLabel.h"

#include <QFontMetrics>

QtElidedLabel::QtElidedLabel(Qt::TextElideMode mode, QWidget* parent) : QLabel(parent), m_elideMode(mode) {}

void QtElidedLabel::setElidedText(const QString& text)
{
    // The full text goes in first because sizeHint() below measures the text the label currently
    // holds.
    setText(text);
    update();
    int width = 0;
    if (isVisible())
    {
        width = contentsRect().width();
    }
    else
    {
        const QMargins margins = contentsMargins();
        width = sizeHint().width() - margins.left() - margins.right();
    }
    setText(fontMetrics().elidedText(text, m_elideMode, width));
}

void QtElidedLabel::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    setElidedText(text());
}
