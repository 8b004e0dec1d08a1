/*
 * Works out mirrored rows and total widths from the stored boom settings, without writing to them.
 */
#include "ToolsPages/ToolsViewConfigImplement_Sections.h"

#include "ConfigSettings/ImplementSettings.h"

#include <vector>

namespace ToolsViewWidgets::ImplementSections
{

int maximumSections()
{
    return ConfigSettings::BoomCommon::boomSections()->maximum();
}

bool takenFromPartner(int index, int count)
{
    // With 4 sections index 2 gives 2 > 1 and is mirrored; with 5 the middle index 2 gives 2 > 2
    // and stays editable.
    return ConfigSettings::BoomCommon::symmetricBoom()->value() && index > count - 1 - index;
}

double storedWidthTotal(int count)
{
    double total = 0.0;
    for (int i = 0; i < count; ++i)
        total += ConfigSettings::BoomCommon::sectionWidth(i)->value();
    return total;
}

double widthTotalWith(int index, double width)
{
    const int count = ConfigSettings::BoomCommon::boomSections()->value();
    std::vector<double> widths;
    for (int i = 0; i < count; ++i)
        widths.push_back(i == index ? static_cast<double>(static_cast<float>(width))
                                    : static_cast<double>(ConfigSettings::BoomCommon::sectionWidth(i)->value()));
    // Four widths of 1 with 2 tried at index 0 become 2, 1, 1, 2, a total of 6.
    if (ConfigSettings::BoomCommon::symmetricBoom()->value())
        for (int i = 0, k = count - 1; i < k; ++i, --k)
            widths[static_cast<size_t>(k)] = widths[static_cast<size_t>(i)];
    double total = 0.0;
    for (double w : widths)
        total += w;
    return total;
}

} // namespace ToolsViewWidgets::ImplementSections
