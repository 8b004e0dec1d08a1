// Small helpers shared by the widget tests: pressing a child button by its caption, finding the
// pop-up query on show, and saving a rendering for people to look at.
#pragma once

#include "Widgets/CPopupQuery.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSet>
#include <QWidget>
#include <gtest/gtest.h>

namespace WidgetTestKit
{
// The visible or hidden child button whose caption is the text; fails the test when there is none.
inline QAbstractButton* button(QWidget* parent, const QString& caption)
{
    for (QAbstractButton* b : parent->findChildren<QAbstractButton*>())
        if (b->text() == caption)
            return b;
    ADD_FAILURE() << "no button " << caption.toStdString();
    return nullptr;
}

inline void press(QWidget* parent, const QString& caption)
{
    if (QAbstractButton* b = button(parent, caption))
        b->click();
}

// Every pop-up query that exists; a test compares the sets before and after an action.
inline QSet<CPopupQuery*> queries()
{
    QSet<CPopupQuery*> found;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* q = qobject_cast<CPopupQuery*>(w))
            found.insert(q);
    return found;
}

inline bool queryShows(CPopupQuery* query, const QString& text)
{
    for (QLabel* label : query->findChildren<QLabel*>())
        if (label->text() == text)
            return true;
    return false;
}

// Renders the widget offscreen into a PNG in the build folder and returns the image.
inline QImage shot(QWidget* widget, const QString& name)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget->render(&image);
#ifdef SV_WIDGETS_SHOT_DIR
    QDir().mkpath(SV_WIDGETS_SHOT_DIR);
    image.save(QString(SV_WIDGETS_SHOT_DIR) + "/" + name + ".png");
#endif
    return image;
}
} // namespace WidgetTestKit
