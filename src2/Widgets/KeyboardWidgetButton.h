// One key of the on-screen keyboard: a character key with a caption per keyboard mode, or a
// special key (Backspace, Caps, Alt, Shift, Space) with one caption and its key code.
#pragma once

#include "Widgets/QuenmarkPushButton.h"

#include <QString>

#include <array>

class KeyboardWidgetButton : public QuenmarkPushButton
{
    Q_OBJECT
public:
    static constexpr int I_MODES = 5;

    KeyboardWidgetButton(QWidget* parent, int index, int key, const QString& caption);
    KeyboardWidgetButton(QWidget* parent, int index, const std::array<QString, I_MODES>& captions);

    bool isCharacter() const { return m_isCharacter; }
    int key() const { return m_key; }
    // A character key shows its caption of the mode; a special key keeps its own.
    void setMode(int mode);

private:
    bool m_isCharacter;
    int m_key;
    std::array<QString, I_MODES> m_captions;
};
