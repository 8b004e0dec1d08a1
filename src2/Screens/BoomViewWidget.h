// The strip of lamps under the map, one per boom section (the first fifteen), green where the
// section modules report the section on and red where off. It only reads the model.
#pragma once

#include "Hardware/SectionsStatus.h"
// Declares the section status as a meta type, which the slot below needs wherever moc sees it.
#include "Model/FieldModelTypes.h"
#include "Widgets/BackgroundWidget.h"

#include <array>

class QLabel;
class QShowEvent;

class BoomViewWidget : public BackgroundWidget
{
    Q_OBJECT

public:
    static constexpr int I_LAMPS = 15;

    explicit BoomViewWidget(QWidget* parent = nullptr);

    const QLabel* lamp(int i) const { return m_lamps.at(static_cast<size_t>(i)); }

public slots:
    void boomSectionsChanged(int sections);
    void reportedStatusChanged(SwathManager::SectionsStatus status);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::array<QLabel*, I_LAMPS> m_lamps{}; // Qt children
};
