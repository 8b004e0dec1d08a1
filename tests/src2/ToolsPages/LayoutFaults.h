// What a screen too small for a page would cut off: the shown controls that lie outside the page,
// and one-line captions wider than their control.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QRect>
#include <QStringList>
#include <QWidget>

namespace ToolsTest
{
inline QStringList layoutFaults(QWidget* top)
{
    QStringList out;
    const QRect bounds = top->rect();
    for (QWidget* w : top->findChildren<QWidget*>())
    {
        // Eliding labels shorten their own text; other windows are not on the page.
        if (!w->isVisible() || w->inherits("QtElidedLabel") || w->window() != top)
            continue;
        const QRect at(w->mapTo(top, QPoint(0, 0)), w->size());
        QString caption;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            caption = b->text();
        else if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap() && !l->text().contains('\n'))
            caption = l->text();
        const bool control = !caption.isEmpty() || qobject_cast<QComboBox*>(w);
        if (control && !bounds.contains(at))
            out << QStringLiteral("%1 '%2' outside").arg(w->metaObject()->className(), caption);
        if (!caption.isEmpty() && w->fontMetrics().horizontalAdvance(caption) > w->width())
            out << QStringLiteral("%1 '%2' clipped").arg(w->metaObject()->className(), caption);
    }
    return out;
}
} // namespace ToolsTest
