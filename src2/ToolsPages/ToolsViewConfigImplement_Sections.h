// Section arithmetic the implement pages share: which rows a symmetric boom takes over from their
// mirror partner, and what the total width comes to once the partner copy has been made.
#pragma once

namespace ToolsViewWidgets::ImplementSections
{
// The most sections a boom can have in the settings.
int maximumSections();

// On a symmetric boom the settings controller copies section i onto section count-1-i from both
// ends towards the middle, so every section past the middle (for an even count, the one just past
// it too) takes its partner's values and is not edited on its own.
bool takenFromPartner(int index, int count);

// The stored widths of sections 0 .. count-1, in metres; 0 for a count below 1.
double storedWidthTotal(int count);

// The total the boom would have with `width` stored for section `index`, after the symmetric
// copy; the stored count decides how many sections there are.
double widthTotalWith(int index, double width);
} // namespace ToolsViewWidgets::ImplementSections
