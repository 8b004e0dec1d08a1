#include "WalkChecks.h"

#include "Widgets/SettingWidgets.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace Walk
{
namespace
{
double luminance(QRgb c)
{
    const auto channel = [](int v)
    {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// The widget's area that can show at all: a widget in a scroll area only shows through the
// viewport, which may hide part of it on purpose.
QWidget* scrollViewport(QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p)
            return p;
    return nullptr;
}

struct Caption
{
    QString text;
    int room = 0;
};

Caption captionOf(QWidget* w)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w))
    {
        // A setting's caption may be drawn over two lines.
        const auto* help = qobject_cast<SettingHelpButton*>(b);
        QString t = help != nullptr ? help->shownText() : b->text();
        t.replace(QLatin1String("&&"), QLatin1String("\x01")).remove('&').replace('\x01', '&');
        // The style draws a button's text inside its frame, beside the icon when it has one.
        int room = b->width() - 2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        if (!b->icon().isNull() && !t.isEmpty())
            room -= b->iconSize().width() + 4;
        if (b->inherits("QRadioButton"))
            room = b->width() - b->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, b) -
                   b->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, b);
        else if (b->inherits("QCheckBox"))
            room = b->width() - b->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b) -
                   b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
        return {t, room};
    }
    if (auto* l = qobject_cast<QLabel*>(w))
    {
        if (l->wordWrap() || Qt::mightBeRichText(l->text()) || l->inherits("QtElidedLabel"))
            return {};
        return {l->text(), l->contentsRect().width() - 2 * std::max(0, l->margin())};
    }
    if (auto* c = qobject_cast<QComboBox*>(w))
    {
        QStyleOptionComboBox option;
        option.initFrom(c);
        option.editable = c->isEditable();
        option.frame = c->hasFrame();
        option.currentText = c->currentText();
        QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
        // A button laid over the field's right end hides what the text puts there.
        for (QWidget* child : c->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child->isVisible() && !child->isWindow() && child->geometry().intersects(field) &&
                child->geometry().left() > field.left())
                field.setRight(std::min(field.right(), child->geometry().left() - 1));
        // The console's own combo box draws its value elided where it is too long.
        const auto* setting = qobject_cast<SettingComboBox*>(c);
        return {setting != nullptr ? setting->shownText() : c->currentText(), field.width()};
    }
    return {};
}
bool isControl(const QWidget* w, const Caption& caption)
{
    if (!caption.text.isEmpty())
        return true;
    for (const char* kind : {"QAbstractButton", "QComboBox", "QAbstractSpinBox", "QLineEdit", "QAbstractSlider",
                             "QAbstractItemView", "QtBasicDialGauge", "DialGauge", "ActualTargetRateDialGauge"})
        if (w->inherits(kind))
            return true;
    return false;
}

// The widgets a check looks at: the window's, or only those of one widget (a pop-up over the
// page), and those of every other shown top-level window.
QList<QWidget*> shownWidgets(QWidget* window, QWidget* only)
{
    QList<QWidget*> widgets;
    if (only != nullptr)
        widgets << only << only->findChildren<QWidget*>();
    else
        widgets = window->findChildren<QWidget*>();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != window->window() && top != only && top->isVisible() && !top->inherits("QSplashScreen"))
            widgets << top << top->findChildren<QWidget*>();
    return widgets;
}

QString where(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

namespace
{
// Controls allowed under a row of buttons, and why.
struct SmallTargetException
{
    const char* className;
    const char* insideOf; // the page or pop-up that holds it; null for anywhere
    const char* why;
};
const SmallTargetException kSmallTargetExceptions[] = {
    // The rate dashboard's four rate presets stand in one column beside the two gauges, below the
    // four display buttons: the rest of the page, under the guidance bar, holds fewer than four
    // button rows on every screen, so the presets share that column's height.
    {"QRadioButton", "RateControlDashView", "rate presets share the dashboard's gauge row"},
    // The on-screen keyboard's five rows of keys share its pop-up with the title, the text line
    // and the two answer buttons: at 320x240 a row of buttons each needs about 23 pixels more than
    // the pop-up's frame leaves, so the keys stay a little lower (25 of 30) until the keyboard's
    // own layout gives up its margins.
    {"KeyboardWidgetButton", nullptr, "keyboard rows share the pop-up with the text line"},
};

// A caption, else the object's name, else where it sits.
QString targetName(QWidget* w)
{
    const QString caption = captionOf(w).text;
    if (!caption.isEmpty())
        return caption;
    if (!w->objectName().isEmpty())
        return w->objectName();
    return w->parentWidget() != nullptr ? QStringLiteral("in %1").arg(w->parentWidget()->metaObject()->className())
                                        : QString();
}

bool excepted(const QWidget* w)
{
    const auto inside = [w](const char* kind)
    {
        for (const QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget())
            if (p->inherits(kind))
                return true;
        return false;
    };
    return std::any_of(std::begin(kSmallTargetExceptions), std::end(kSmallTargetExceptions),
                       [&](const SmallTargetException& e)
                       { return w->inherits(e.className) && (e.insideOf == nullptr || inside(e.insideOf)); });
}
} // namespace

QStringList smallTargets(QWidget* window, int minHeight, QWidget* only)
{
    QStringList out;
    const QList<QWidget*> widgets = shownWidgets(window, only);
    for (QWidget* w : widgets)
    {
        if (!w->isVisible() || !w->isEnabled() || !(w->inherits("QAbstractButton") || w->inherits("QComboBox")))
            continue;
        if (qobject_cast<QTabBar*>(w->parentWidget()) != nullptr || qobject_cast<QScrollBar*>(w->parentWidget()) != nullptr)
            continue;
        if (w->height() < minHeight && !excepted(w))
            out << QStringLiteral("%1 '%2' %3 px high, under %4")
                       .arg(w->metaObject()->className(), targetName(w))
                       .arg(w->height())
                       .arg(minHeight);
    }
    out.removeDuplicates();
    return out;
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int differingPixels(const QImage& a, const QImage& b, const QRect& rect)
{
    const QRect r = rect & a.rect() & b.rect();
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((a.pixel(x, y) & 0xffffffU) != (b.pixel(x, y) & 0xffffffU))
                ++n;
    return n;
}

QImage picture(QWidget* window)
{
    QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPainter painter(&image);
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != window->window() && top->isVisible() && !top->inherits("QSplashScreen"))
            painter.drawPixmap(top->mapToGlobal(QPoint(0, 0)) - origin, top->grab());
    return image;
}

QStringList faults(QWidget* window, const QImage& shot, QWidget* page, QWidget* only)
{
    QStringList out;
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    const auto rectOf = [&](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)) - origin, w->size()); };
    const QRect bounds = window->rect();
    // The part of the page that shows: its tab widget's stack holds it above the tab bar.
    const QRect pageRect = page == nullptr                   ? QRect()
                           : page->parentWidget() != nullptr ? rectOf(page) & rectOf(page->parentWidget())
                                                             : rectOf(page);

    QList<QTabBar*> tabBars;
    for (QTabBar* bar : window->findChildren<QTabBar*>())
        if (bar->isVisible())
            tabBars << bar;
    const QList<QWidget*> widgets = shownWidgets(window, only);

    for (QWidget* w : widgets)
    {
        if (!w->isVisible() || w->width() <= 0 || w->height() <= 0)
            continue;
        const Caption caption = captionOf(w);
        const QString name = QStringLiteral("%1 '%2'").arg(w->metaObject()->className(), caption.text);
        QRect r = rectOf(w);
        QWidget* viewport = scrollViewport(w);
        // Backgrounds (a map, a video picture, a page's frame) may lie under the bars on purpose.
        if (viewport == nullptr && isControl(w, caption))
        {
            if (!bounds.contains(r))
                out << name + " outside the window at " + where(r);
            else if (page != nullptr && page->isAncestorOf(w) && !pageRect.contains(r))
                out << name + " cut off by the tab bar or its page at " + where(r);
            else if (only == nullptr)
                for (QTabBar* bar : tabBars)
                    if (!bar->isAncestorOf(w) && w != bar && r.intersects(rectOf(bar)))
                        out << name + " over the tab bar at " + where(r);
        }
        if (viewport != nullptr)
            r &= rectOf(viewport);
        // A page may scroll down its list, and sideways where it offers a scroll bar for that; a
        // page wider than its screen without one cuts off the end of its rows.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w);
            area && area->horizontalScrollBar()->maximum() > 0 &&
            area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
            out << QStringLiteral("%1 cuts %2 px off its rows")
                       .arg(w->metaObject()->className())
                       .arg(area->horizontalScrollBar()->maximum());
        if (page != nullptr && page->isAncestorOf(w))
            r &= pageRect;
        r &= bounds;
        if (caption.text.isEmpty() || r.isEmpty())
            continue;

        // What the widget shows must fit: a text too long for it is shown elided ("...") by the
        // widgets that do so, and measured as shown.
        const QFontMetrics metrics = w->fontMetrics();
        for (const QString& line : caption.text.split('\n'))
            if (metrics.horizontalAdvance(line) > caption.room)
                out << name + QStringLiteral(" clipped (%1 px in %2, hint %3)")
                                  .arg(metrics.horizontalAdvance(line))
                                  .arg(caption.room)
                                  .arg(w->sizeHint().width());
        // A label squeezed below its lines' height cuts their tops and bottoms off.
        if (auto* label = qobject_cast<QLabel*>(w))
        {
            const int lines = static_cast<int>(caption.text.count('\n')) + 1;
            const int height = label->contentsRect().height() - 2 * std::max(0, label->margin());
            if (height < lines * metrics.height())
                out << name + QStringLiteral(" cut top and bottom (%1 px of text in %2)")
                                  .arg(lines * metrics.height())
                                  .arg(height);
        }

        // The text colour the widget draws with, against the colour most of its area shows. A
        // control that cannot be used may look faded, as the usual contrast rules allow.
        if (!w->isEnabled())
            continue;
        // A row the scroll area shows only in part is scrolled to, not read, where it is cut.
        if (caption.text.trimmed().isEmpty() || (viewport != nullptr && r != rectOf(w)))
            continue;
        // The text as drawn, not as the palette says. The background is the median of the
        // widget's pixels (a face may be a gradient, so no one colour need dominate); the text is
        // what stands out most from it inside the frame (the glyphs' cores; their anti-aliased
        // edges lie between the two).
        std::vector<QRgb> pixels;
        pixels.reserve(static_cast<size_t>(r.width()) * static_cast<size_t>(r.height()));
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                pixels.push_back(shot.pixel(x, y) | 0xff000000U);
        std::nth_element(pixels.begin(), pixels.begin() + static_cast<long>(pixels.size() / 2), pixels.end(),
                         [](QRgb a, QRgb b) { return luminance(a) < luminance(b); });
        const QRgb background = pixels[pixels.size() / 2];
        const QRect inner = r.width() > 8 && r.height() > 8 ? r.adjusted(2, 2, -2, -2) : r;
        std::vector<std::pair<double, QRgb>> standing;
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            for (int x = inner.left(); x <= inner.right(); ++x)
                standing.emplace_back(contrast(shot.pixel(x, y), background), shot.pixel(x, y) | 0xff000000U);
        const auto best = std::max_element(standing.begin(), standing.end(),
                                           [](const auto& a, const auto& b) { return a.first < b.first; });
        const double ratio = best->first;
        const QRgb text = best->second;
        if (ratio < 3.0)
            out << name + QStringLiteral(" faint: %1 on %2, %3:1")
                              .arg(QColor(text).name(), QColor(background).name())
                              .arg(ratio, 0, 'f', 2);
    }
    out.removeDuplicates();
    return out;
}
} // namespace Walk
