/*
 * Builds the setting rows' controls from standard Qt widgets with touch buttons laid over their
 * right end. The buttons are plain children outside any layout, so each size hint adds room for
 * them and each resizeEvent() places them again. Their takeAction signals lead to a popup, a step
 * or the label's own takeAction. The combo box, the caption button and the check box also paint
 * themselves: the first two swap in a shortened or split text just before drawing, leaving the
 * stored text whole. The common icon size sets the button sizes and minimum heights throughout.
 */
#include "Widgets/SettingWidgets.h"

#include "Tools/CheckedConnection.h"
#include "Widgets/BackgroundWidget.h"
#include "Common/ScreenScaling.h"
#include "Common/QuenmarkSoundManager.h"
#include "Common/ScreenMetrics.h"
#include "Tools/SvAssert.h"

#include <QEvent>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace
{
// The parent owns the button. With autoRepeat on, holding it steps again and again; the keypad and
// drop-down buttons pass false, so one press acts once.
QuenmarkPushButton* makeButton(QWidget* parent, const char* image, bool autoRepeat)
{
    auto* button = new QuenmarkPushButton(parent);
    button->setIconFromFile(image, Geometry::scaleSize(20, 20));
    button->setAutoRepeat(autoRepeat);
    return button;
}

int iconWidth()
{
    return Quenmark::Common::iconSize().width();
}

int iconHeight()
{
    return Quenmark::Common::iconSize().height();
}

// Stacks the buttons in one column at the right edge. In a widget 200 pixels wide with 40 by 40
// icons, up sits at (160, 0) and down at (160, 40). The column needs two icon heights, which
// vSetUpStepped() sets as the minimum height.
void placeUpDown(QWidget* widget, QWidget* up, QWidget* down)
{
    up->setGeometry(widget->width() - iconWidth(), 0, iconWidth(), iconHeight());
    down->setGeometry(widget->width() - iconWidth(), iconHeight(), iconWidth(), iconHeight());
}

// Both spin boxes: a read-only field stepped by two touch buttons on its right.
template <class Box>
void vSetUpStepped(Box* box, QLineEdit* edit, QuenmarkPushButton** up, QuenmarkPushButton** down,
                   void (Box::*upSlot)(), void (Box::*downSlot)())
{
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Typing cannot change the value, and a tap on the field gives it no focus.
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    box->setMinimumHeight(2 * iconHeight());
    *up = makeButton(box, ":/images/arrow_up_green.svg", true);
    *down = makeButton(box, ":/images/arrow_down_green.svg", true);
    // The slots take no argument, so the id that the signal carries is dropped.
    svCheckConnected(QObject::connect(*up, qOverload<int>(&QuenmarkPushButton::takeAction), box, upSlot));
    svCheckConnected(QObject::connect(*down, qOverload<int>(&QuenmarkPushButton::takeAction), box, downSlot));
}

// Rows of the drop-down list as tall as the combo box itself, so a finger hits the one it means.
class TouchRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize hint = QStyledItemDelegate::sizeHint(option, index);
        return QSize(hint.width(), std::max(hint.height(), SettingComboBox::iPopupRowHeight()));
    }
};

// Adds the button column to the width and keeps the height at two icons or more: a hint of 60 by
// 25 with 40 by 40 icons becomes 100 by 80.
QSize steppedSizeHint(const QSize& hint)
{
    return QSize(hint.width() + iconWidth(), qMax(hint.height(), 2 * iconHeight()));
}
} // namespace

// A tap on the keypad button and a tap on the label itself both end in the same takeAction signal,
// so a listener needs one connection.
SettingLabel::SettingLabel(QWidget* parent) : QLabel(parent)
{
    setObjectName("m_settingDisplay");
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setMinimumHeight(iconHeight());
    m_button = makeButton(this, ":/images/keyboard.svg", false);
    m_button->setObjectName("m_settingKeypad");
    svCheckConnected(
        connect(m_button, qOverload<int>(&QuenmarkPushButton::takeAction), this, &SettingLabel::takeAction));
}

QSize SettingLabel::sizeHint() const
{
    const QSize hint = QLabel::sizeHint();
    return QSize(hint.width() + iconWidth(), qMax(hint.height(), iconHeight()));
}

void SettingLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    m_button->setGeometry(width() - iconWidth(), 0, iconWidth(), height());
}

void SettingLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // The label is no push button and has no press sound of its own, so it plays the click here.
    QMSoundManager::QuenmarkSoundManager::instance()->play(QMSoundManager::ButtonClick);
    QLabel::mouseReleaseEvent(event);
    emit takeAction();
}

// The item delegate is installed on the current view, so the list view must be set first. The
// combo box takes over the view; the delegate is freed through its parent.
SettingComboBox::SettingComboBox(QWidget* parent) : QComboBox(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setView(new QListView);
    setItemDelegate(new TouchRowDelegate(this));
    setMinimumHeight(iconHeight());
    m_button = makeButton(this, ":/images/arrow_down_green.svg", false);
    svCheckConnected(
        connect(m_button, qOverload<int>(&QuenmarkPushButton::takeAction), this, &SettingComboBox::dropDownPressed));
}

QSize SettingComboBox::sizeHint() const
{
    const QSize hint = QComboBox::sizeHint();
    // The extra tenth leaves a small gap before the button: an icon width of 40 adds 44 pixels.
    return QSize(static_cast<int>(hint.width() + 1.1 * iconWidth()), hint.height());
}

void SettingComboBox::resizeEvent(QResizeEvent* event)
{
    QComboBox::resizeEvent(event);
    m_button->setGeometry(width() - iconWidth(), 0, iconWidth(), height());
}

int SettingComboBox::iPopupRowHeight()
{
    return iconHeight();
}

// The field's last pixel stays left of the button: at width 200 with a 40 pixel button the right
// edge is at most 159, and the button starts at 160.
QRect SettingComboBox::textRect(const QStyleOptionComboBox& option) const
{
    QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The drop-down button lies over the right end of the field.
    field.setRight(std::min(field.right(), width() - iconWidth() - 1));
    return field;
}

QString SettingComboBox::shownText() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    int room = textRect(option).width() - 2; // the label is drawn one pixel in from each side
    // An icon takes its own width and a 4 pixel gap from the text. The room can fall below zero in
    // a very narrow box, hence the clamp to 0.
    if (!option.currentIcon.isNull())
        room -= option.iconSize.width() + 4;
    return fontMetrics().elidedText(option.currentText, Qt::ElideRight, std::max(room, 0));
}

// The frame is drawn as usual, but the label gets the elided text, so a long value does not run
// under the button. An editable box shows its text in its line edit, so no label is drawn.
void SettingComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (!option.editable)
    {
        option.currentText = shownText();
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
}

void SettingComboBox::dropDownPressed()
{
    showPopup();
}

SettingSpinBox::SettingSpinBox(QWidget* parent) : QSpinBox(parent)
{
    vSetUpStepped(this, lineEdit(), &m_up, &m_down, &SettingSpinBox::upPressed, &SettingSpinBox::downPressed);
}

QSize SettingSpinBox::sizeHint() const
{
    return steppedSizeHint(QSpinBox::sizeHint());
}

void SettingSpinBox::resizeEvent(QResizeEvent* event)
{
    QSpinBox::resizeEvent(event);
    placeUpDown(this, m_up, m_down);
}

void SettingSpinBox::upPressed()
{
    stepUp();
}

void SettingSpinBox::downPressed()
{
    stepDown();
}

SettingDoubleSpinBox::SettingDoubleSpinBox(QWidget* parent) : QDoubleSpinBox(parent)
{
    vSetUpStepped(this, lineEdit(), &m_up, &m_down, &SettingDoubleSpinBox::upPressed, &SettingDoubleSpinBox::downPressed);
}

QSize SettingDoubleSpinBox::sizeHint() const
{
    return steppedSizeHint(QDoubleSpinBox::sizeHint());
}

void SettingDoubleSpinBox::resizeEvent(QResizeEvent* event)
{
    QDoubleSpinBox::resizeEvent(event);
    placeUpDown(this, m_up, m_down);
}

// QLocale() is the application's default locale, so the box follows a language change even if it
// had another locale before.
void SettingDoubleSpinBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
    {
        setLocale(QLocale());
        setValue(value()); // shows the value with the new decimal separator
    }
    QDoubleSpinBox::changeEvent(event);
}

void SettingDoubleSpinBox::upPressed()
{
    stepUp();
}

void SettingDoubleSpinBox::downPressed()
{
    stepDown();
}

SettingHelpButton::SettingHelpButton(int id, const QString& text, QWidget* parent) : QuenmarkPushButton(id, parent)
{
    setText(text);
    setProperty("transparent", true);
    setStyleSheet("Text-align: left");
    // Replaces the standard margins that the base class constructor has already set.
    setContentsMargins(0, 0, 0, 0);
    // The caption is the row's help target: a finger needs the whole row's height, not the text's.
    setMinimumHeight(iconHeight());
}

void SettingHelpButton::allowTwoLines()
{
    m_twoLines = true;
    // Narrower than its one line where the row needs it: down to its two lines.
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    // Makes the parent layout ask for minimumSizeHint() again, which now returns the narrower
    // width.
    updateGeometry();
}

namespace
{
// The caption split at the space that leaves its longer line shortest; itself when it has no space.
QString twoLines(const QString& text, const QFontMetrics& fm)
{
    QString best = text;
    int widest = fm.horizontalAdvance(text);
    // With 10 pixels a character, "Paper size unit" is 150 wide. Splitting after "Paper" gives
    // lines of 50 and 90, after "size" 100 and 40, so the first split wins with 90. On a tie the
    // earlier split stays.
    for (qsizetype at = text.indexOf(' '); at > 0; at = text.indexOf(' ', at + 1))
    {
        const int longer = std::max(fm.horizontalAdvance(text.left(at)), fm.horizontalAdvance(text.mid(at + 1)));
        if (longer < widest)
        {
            widest = longer;
            best = text.left(at) + '\n' + text.mid(at + 1);
        }
    }
    return best;
}

// Measures line by line, since horizontalAdvance() does not treat a line break as the start of a
// new line.
int widestLine(const QString& text, const QFontMetrics& fm)
{
    int widest = 0;
    for (const QString& line : text.split('\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}
} // namespace

QSize SettingHelpButton::minimumSizeHint() const
{
    QSize size = QuenmarkPushButton::minimumSizeHint();
    if (!m_twoLines)
        return size;
    const QFontMetrics fm(font());
    // Takes off just what the split saves, so the style's padding stays in. A minimum of 170 for a
    // 150 pixel caption whose longer half is 90 becomes 110.
    size.setWidth(size.width() - (fm.horizontalAdvance(text()) - widestLine(twoLines(text(), fm), fm)));
    return size;
}

// The size hint less the caption's width is the padding around it. With a hint of 170 and a
// caption of 150 the padding is 20, so a button 140 wide has room for 120 and shows two lines. The
// width alone decides here; m_twoLines affects the minimum size.
QString SettingHelpButton::shownText() const
{
    const QFontMetrics fm(font());
    const int room = width() - (QuenmarkPushButton::sizeHint().width() - fm.horizontalAdvance(text()));
    return fm.horizontalAdvance(text()) <= room ? text() : twoLines(text(), fm);
}

void SettingHelpButton::paintEvent(QPaintEvent* /*event*/)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // Only the drawing gets the line break. text() stays on one line, which the width sums above
    // rely on.
    option.text = shownText();
    QStylePainter painter(this);
    painter.drawControl(QStyle::CE_PushButton, option);
}

SettingScrollArea::SettingScrollArea(QWidget* parent) : QScrollArea(parent)
{
    setAlignment(Qt::AlignCenter);
    setProperty("hasBackground", true);
    setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, but not below its own minimum. No horizontal bar
    // appears in that case, so rows should be able to shrink.
    setWidgetResizable(true);
    setContentsMargins(0, 0, 0, 0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBar(new CustomVerticalScrollBar);
    setHorizontalScrollBar(new CustomHorizontalScrollBar);
}

CustomCheckBox::CustomCheckBox(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
}

// Only the size is used by sizeHint() and paintEvent(); the box's position is worked out while
// painting.
QRect CustomCheckBox::boxRect() const
{
    return QRect(0, 0, Geometry::scaleWidth(16), Geometry::scaleHeight(16));
}

QSize CustomCheckBox::sizeHint() const
{
    const int b = m_boxBorderWidth;
    const int s = Geometry::scaleWidth(3);
    const QRect box = boxRect();
    const QSize textSize =
        style()->itemTextRect(fontMetrics(), QRect(), Qt::TextShowMnemonic, false, text()).size();
    // Unscaled, with a border of 2 and a 50 pixel text: 16 + 8 + 3 for the box, 53 for the text
    // and 3 at the end make 83.
    int width = box.width() + 4 * b + s;
    if (!icon().isNull())
        width += iconWidth() + s;
    if (!text().isEmpty())
        width += textSize.width() + s;
    width += s;
    // As tall as a row of buttons, so a finger hits the box or its text.
    const int height = std::max({box.height() + 2 * b, iconSize().height(), textSize.height(), iconHeight()});
    return QSize(width, height);
}

void CustomCheckBox::paintEvent(QPaintEvent*)
{
    BackgroundWidget::vPaintStyleBackground(this);
    QPainter painter(this);
    const int b = m_boxBorderWidth;
    const QRect box = boxRect();
    // Everything is centred in the hinted height, not the actual one, so in a taller widget the
    // box stays near the top. With a hint of 40 and a 16 pixel box, y0 is 12 and y1 is 27.
    const int hintHeight = sizeHint().height();
    const int x0 = Geometry::scaleWidth(3) + b;
    const int y0 = (hintHeight - box.height()) / 2;
    const int x1 = x0 + box.width() - 1;
    const int y1 = y0 + box.height() - 1;

    // The top and left edges are twice as thick as the other two. Their square caps reach b pixels
    // past the end points, so the lines stop b short of the far corner.
    QPen pen(m_boxColor, 2 * b, Qt::SolidLine, Qt::SquareCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(x0, y0, x1 - b, y0);
    painter.drawLine(x0, y0, x0, y1 - b);
    pen.setWidth(b);
    painter.setPen(pen);
    painter.drawLine(x0, y1, x1, y1);
    painter.drawLine(x1, y1, x1, y0);

    if (isChecked())
    {
        // The tick runs from the left, down to the corner, then up to the right. For a box from
        // (5, 12) to (20, 27), unscaled, its points are (8, 20), (12, 25) and (18, 15).
        QPen tick(m_checkColor, 2 * b, Qt::SolidLine, Qt::SquareCap);
        painter.setPen(tick);
        const QPoint corner(x0 + Geometry::scaleWidth(7), y1 + 1 - Geometry::scaleHeight(3));
        painter.drawLine(QPoint(x0 + Geometry::scaleWidth(3), y0 + (y1 + 1 - y0) / 2), corner);
        painter.drawLine(corner, QPoint(x1 + 1 - Geometry::scaleWidth(3), y0 + Geometry::scaleHeight(3)));
    }
    int x = x1 + Geometry::scaleWidth(3);
    if (!icon().isNull())
    {
        // Stretched to the hinted height without keeping its proportions.
        painter.drawPixmap(x, 0, icon().pixmap(iconSize()).scaled(iconSize().width(), hintHeight));
        x += iconWidth() + Geometry::scaleWidth(3);
    }
    if (!text().isEmpty())
    {
        // The pen still has the box or tick colour at this point.
        painter.setPen(palette().color(QPalette::Text));
        painter.setFont(font());
        painter.drawText(QRect(x, 0, width() - x, hintHeight), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
}
