// Comparison of setting values as the store sees them: a value read back from the INI file is
// usually a text, while a value object holds its own type, so "5" must equal 5 and "true" true.
#pragma once

#include <QVariant>

namespace SettingsVariant
{
// Equal when both hold the same value after converting a text to the other side's type.
bool bEqual(const QVariant& a, const QVariant& b);
} // namespace SettingsVariant
