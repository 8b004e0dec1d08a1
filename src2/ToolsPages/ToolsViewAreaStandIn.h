// The place of an area whose pages this console does not have yet: a container with empty pages
// under the area's title, so its menu button opens and closes like every other area's.
#pragma once

#include "ToolsPages/ToolsViewBase.h"

#include <QStringList>

namespace ToolsViewWidgets
{
class ToolsViewAreaStandIn : public ToolsViewBase
{
    Q_OBJECT

public:
    // One empty page per title, ids 0, 1, ...; with clearHistoryOnShow every shown page starts a
    // new history, so back returns straight to the menu.
    ToolsViewAreaStandIn(const QStringList& pageTitles, bool clearHistoryOnShow,
                         ToolsViewBaseParentInterface* parentInterface, QWidget* parent);

public slots:
    bool showPage(int id) override;

private:
    bool m_clearHistoryOnShow;
};
} // namespace ToolsViewWidgets
