/*
 * Builds a column of four buttons and shows the last touched one as highlighted. Each button's own
 * id is also its group id and the number sent out with buttonTouched, so one handler serves them
 * all.
 */
#include "ToolsPages/ToolsViewButtonBar.h"

#include "Common/ScreenScaling.h"
#include "Common/ScreenMetrics.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Tools/SvAssert.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QStyle>
#include <QVBoxLayout>

namespace ToolsViewWidgets
{
namespace
{
// The position is the button id, so the order decides which picture stands for which category; the
// loop below needs four entries.
const char* const kIcons[] = {":/images/settings.svg", ":/images/data_management.svg", ":/images/console.svg",
                              ":/images/extras.svg"};
}

ToolsViewButtonBar::ToolsViewButtonBar(QWidget* parent) : QWidget(parent), m_buttonGroup(new QButtonGroup(this))
{
    setContentsMargins(0, 0, 0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Geometry::scale(4));
    layout->addStretch(1);
    for (int id = 0; id < 4; ++id)
    {
        auto* button = new QuenmarkPushButton(id, nullptr);
        button->setIconFromFile(kIcons[id], Geometry::scaleSize(25, 25));
        button->setMinimumHeight(Quenmark::Common::iconSize().height());
        m_buttonGroup->addButton(button, id);
        layout->addWidget(button);
        svCheckConnected(connect(button, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                                 &ToolsViewButtonBar::handleButtonTouched));
    }
    layout->addStretch(1);
    // Highlights the first button from the start. The signal it emits reaches nobody, since no one
    // can connect before the constructor ends.
    handleButtonTouched(0);
}

void ToolsViewButtonBar::handleButtonTouched(int id)
{
    for (QAbstractButton* button : m_buttonGroup->buttons())
    {
        // Every button gets the property set anew, so the earlier highlight goes out without
        // having to be remembered.
        button->setProperty("highlighted", m_buttonGroup->id(button) == id);
        // The style sheet reads the property only when the button is polished again.
        button->style()->unpolish(button);
        button->style()->polish(button);
    }
    emit buttonTouched(id);
}

} // namespace ToolsViewWidgets
