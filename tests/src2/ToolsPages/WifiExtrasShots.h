// Shared by the WiFi and extras screenshot tests: the console's own font at the screen's scale,
// and the check that every shown control lies on the page with its caption fitting inside it.
#pragma once

#include "QtGUI/Geometry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace WifiExtrasShots
{
inline void useConsoleFont()
{
    // The Latin alphabet spans 322 base pixels.
    QFont font = QApplication::font();
    font.setPixelSize(Geometry::scaleWidth(10));
    const int width = QFontMetrics(font).horizontalAdvance("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    font.setPixelSize(font.pixelSize() * Geometry::scaleWidth(322) / width);
    QApplication::setFont(font);
}

inline QStringList faults(QWidget* top)
{
    QStringList out;
    const QRect bounds = top->rect();
    for (QWidget* w : top->findChildren<QWidget*>())
    {
        if (!w->isVisible() || w->inherits("QtElidedLabel") || w->window() != top)
            continue;
        const QRect at(w->mapTo(top, QPoint(0, 0)), w->size());
        QString caption;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            caption = b->text();
        else if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap())
            caption = l->text();
        const bool control = !caption.isEmpty() || qobject_cast<QComboBox*>(w);
        if (control && !bounds.contains(at))
            out << QStringLiteral("%1 '%2' outside").arg(w->metaObject()->className(), caption);
        if (!caption.isEmpty() && w->fontMetrics().horizontalAdvance(caption) > w->width())
            out << QStringLiteral("%1 '%2' clipped").arg(w->metaObject()->className(), caption);
    }
    return out;
}
} // namespace WifiExtrasShots
