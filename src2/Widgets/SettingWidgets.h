// The touch-friendly pieces of every setting row: a value field that reports taps, a combo box and
// spin boxes stepped by large buttons, a caption button for the row's help, a drawn check box and
// the scroll area that holds the rows. They show values and report taps; they hold no setting.
#pragma once

#include "Widgets/QuenmarkPushButton.h"

#include <QAbstractButton>
#include <QColor>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>

class SettingLabel : public QLabel
{
    Q_OBJECT
public:
    explicit SettingLabel(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QuenmarkPushButton* keypadButton() const { return m_button; }

signals:
    void takeAction();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QuenmarkPushButton* m_button;
};

class QStyleOptionComboBox;

class SettingComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit SettingComboBox(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QuenmarkPushButton* dropDownButton() const { return m_button; }

    // The current value as it fits beside the drop-down button, elided with "..." when too long.
    QString shownText() const;
    // The height of one row of the drop-down list: a touch target at every screen size.
    static int iPopupRowHeight();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void dropDownPressed();

private:
    QRect textRect(const QStyleOptionComboBox& option) const;

    QuenmarkPushButton* m_button;
};

class SettingSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit SettingSpinBox(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QuenmarkPushButton* upButton() const { return m_up; }
    QuenmarkPushButton* downButton() const { return m_down; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void upPressed();
    void downPressed();

private:
    QuenmarkPushButton* m_up;
    QuenmarkPushButton* m_down;
};

class SettingDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit SettingDoubleSpinBox(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QuenmarkPushButton* upButton() const { return m_up; }
    QuenmarkPushButton* downButton() const { return m_down; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void upPressed();
    void downPressed();

private:
    QuenmarkPushButton* m_up;
    QuenmarkPushButton* m_down;
};

// A setting's caption, which opens its help.
class SettingHelpButton : public QuenmarkPushButton
{
    Q_OBJECT
public:
    SettingHelpButton(int id, const QString& text, QWidget* parent = nullptr);

    // Where its row is narrower than the caption, the caption takes two lines rather than have the
    // page scroll sideways.
    void allowTwoLines();
    QSize minimumSizeHint() const override;
    // The caption as it is drawn at the button's width: one line, or two split at a space.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_twoLines = false;
};

class CustomVerticalScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    explicit CustomVerticalScrollBar(QWidget* parent = nullptr) : QScrollBar(Qt::Vertical, parent) {}
};

class CustomHorizontalScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    explicit CustomHorizontalScrollBar(QWidget* parent = nullptr) : QScrollBar(Qt::Horizontal, parent) {}
};

class SettingScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit SettingScrollArea(QWidget* parent = nullptr);
};

class CustomCheckBox : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(QColor m_checkColor READ checkColor WRITE setCheckColor)
    Q_PROPERTY(QColor m_boxColor READ boxColor WRITE setBoxColor)
    Q_PROPERTY(int m_boxBorderWidth READ boxBorderWidth WRITE setBoxBorderWidth)
public:
    explicit CustomCheckBox(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    virtual QRect boxRect() const;

    QColor checkColor() const { return m_checkColor; }
    void setCheckColor(const QColor& color) { m_checkColor = color; }
    QColor boxColor() const { return m_boxColor; }
    void setBoxColor(const QColor& color) { m_boxColor = color; }
    int boxBorderWidth() const { return m_boxBorderWidth; }
    void setBoxBorderWidth(int width) { m_boxBorderWidth = width; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_checkColor = Qt::black;
    QColor m_boxColor = Qt::black;
    int m_boxBorderWidth = 2;
};
