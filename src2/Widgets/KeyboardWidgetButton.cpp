/*
 * Holds the captions of one key and shows the one for the current mode; the constructor used
 * decides whether it is a character key, with key code 0, or a special key.
 */
#include "Widgets/KeyboardWidgetButton.h"

#include "Tools/SvAssert.h"

KeyboardWidgetButton::KeyboardWidgetButton(QWidget* parent, int index, int key, const QString& caption)
    : QuenmarkPushButton(index, parent), m_isCharacter(false), m_key(key)
{
    m_captions.fill(caption);
    setText(m_captions[0]);
}

KeyboardWidgetButton::KeyboardWidgetButton(QWidget* parent, int index, const std::array<QString, I_MODES>& captions)
    : QuenmarkPushButton(index, parent), m_isCharacter(true), m_key(0), m_captions(captions)
{
    setText(m_captions[0]);
}

void KeyboardWidgetButton::setMode(int mode)
{
    // The mode indexes m_captions, so it must be 0 to 4.
    SV_ASSERT(mode >= 0 && mode < I_MODES);
    if (m_isCharacter)
        setText(m_captions[mode]);
}
