// The on-screen keyboard for one line of text: a fixed QWERTY layout of Latin-1 characters with
// five caption sets chosen by Shift and Alt (one character each) and Caps (locked). Keys become
// synthetic key events for its line edit; the trimmed text comes back once per showing through
// commitValue, never empty. A masked entry (keys, passwords) has a toggle that shows the text.
#pragma once

#include "Widgets/BackgroundWidget.h"

#include <QList>
#include <QString>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QuenmarkPushButton;
class KeyboardWidgetButton;

class KeyboardWidget : public BackgroundWidget
{
    Q_OBJECT
public:
    KeyboardWidget(const QString& title, bool centreOnShow, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setText(const QString& text, bool keepSelection);
    void clearText();
    // Masked echo for secrets; the show toggle starts off and turns off again on every hide.
    void setMasked(bool masked);

    QLineEdit* lineEdit() const { return m_lineEdit; }
    const QList<KeyboardWidgetButton*>& buttons() const { return m_buttons; }
    QuenmarkPushButton* showButton() const { return m_showButton; }
    int mode() const;

signals:
    void commitValue(QString entry);

private slots:
    void buttonClicked(int button);
    void acceptPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int createBtn(QHBoxLayout* row, int stretch, bool checkable, int key, const char* caption, bool autoRepeat);
    int createBtn(QHBoxLayout* row, int stretch, char mode0, char mode1, char mode2, char mode3, char mode4,
                  bool autoRepeat);
    void addCharacterRow(QHBoxLayout* row, int stretch, const char* utf8Captions);
    void connectKey(KeyboardWidgetButton* key, int stretch, QHBoxLayout* row);
    void sendKey(int key, const QString& text);
    void updateKeys();
    void showSecret(bool shown);

    bool m_capsOn = false;
    bool m_shiftOn = false;
    bool m_altOn = false;
    int m_capsIndex = 0;
    int m_shiftIndex = 0;
    int m_altIndex = 0;
    QLabel* m_titleLabel;
    QLineEdit* m_lineEdit;
    QList<KeyboardWidgetButton*> m_buttons;
    QuenmarkPushButton* m_showButton;
    bool m_masked = false;
    bool m_centreOnShow;
    bool m_committed = false;
};
