// The console's look: Qt's Fusion style, with every combo box and each row of its drop-down list
// a finger can hit on any screen, as tall as a row of the console's buttons, the list never taller
// than the screen; a tab that shows only an icon shows it in the middle of the tab.
#pragma once

#include <QProxyStyle>

class ConsoleStyle : public QProxyStyle
{
public:
    ConsoleStyle();

    // The least height of a row of a drop-down list, in screen pixels: a row of buttons.
    static int touchRowHeight();

    // A combo box is a button row high and lists no more rows at once than the screen holds.
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};
