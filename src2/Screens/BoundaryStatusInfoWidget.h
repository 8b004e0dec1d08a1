// A status bar cell: the bounded region's working, field and internal areas in hectares or acres.
#pragma once

#include "Widgets/BackgroundWidget.h"

class QLabel;

namespace StatusBarWidgets
{

class BoundaryStatusInfoWidget : public BackgroundWidget
{
    Q_OBJECT

public:
    explicit BoundaryStatusInfoWidget(QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }

public slots:
    // Called by the status bar's timer; a hidden cell keeps its text.
    void refresh();

private:
    QLabel* m_label; // owned by the layouts
};

} // namespace StatusBarWidgets
