// The column of category buttons beside the tools menus: icons only, the touched one highlighted.
#pragma once

#include <QWidget>

class QButtonGroup;

namespace ToolsViewWidgets
{
class ToolsViewButtonBar : public QWidget
{
    Q_OBJECT

public:
    explicit ToolsViewButtonBar(QWidget* parent);
    QButtonGroup* buttonGroup() const { return m_buttonGroup; }

signals:
    void buttonTouched(int id);

private slots:
    void handleButtonTouched(int id);

private:
    QButtonGroup* m_buttonGroup;
};
} // namespace ToolsViewWidgets
