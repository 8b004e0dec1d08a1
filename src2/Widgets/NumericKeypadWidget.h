// The on-screen keypad for one number: keys become synthetic key events for its line edit, the
// accepted number comes back once per showing through commitValue, and a refused entry returns
// selected after an "Invalid value!" pop-up. Closing only hides it, so a page keeps one.
#pragma once

#include "Widgets/BackgroundWidget.h"

#include <QList>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QSignalMapper;
class QuenmarkPushButton;
class StandardButton;

class NumericKeypadWidget : public BackgroundWidget
{
    Q_OBJECT
public:
    NumericKeypadWidget(const QString& title, bool centreOnShow, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    // Requires minimum < maximum; a range cannot be removed again.
    void setRange(double minimum, double maximum, const QString& units);
    void setValue(double value, bool keepSelection);

    // The number the keypad reads from a text: the language's locale first, then the C locale.
    static std::optional<double> parse(const QString& text);

    QLineEdit* lineEdit() const { return m_lineEdit; }
    const QList<QuenmarkPushButton*>& buttons() const { return m_buttons; }

signals:
    void commitValue(double value);

private slots:
    void buttonClicked(int button);
    void acceptPressed();
    void handleOkayResponse();
    void clearEntry();
    void togglePlusMinus();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setCaptions();

    QLabel* m_titleLabel;
    QLineEdit* m_lineEdit;
    QuenmarkPushButton* m_cancelButton;
    QuenmarkPushButton* m_acceptButton;
    StandardButton* m_digitButtons[10]; // 1..9, then 0
    StandardButton* m_backspaceButton;
    StandardButton* m_pointButton;
    StandardButton* m_clearButton;
    StandardButton* m_plusMinusButton;
    QSignalMapper* m_mapper;
    QList<QuenmarkPushButton*> m_buttons;
    bool m_hasRange = false;
    double m_min = 0.0;
    double m_max = 0.0;
    QString m_units;
    bool m_centreOnShow;
    bool m_committed = false;
};
