// A row of eight drop icons of growing size, one per drop-size class (coarsest on the left); the
// class the tip produces now is drawn in its own image, the others in a neutral one, and classes
// the tip cannot produce are hidden.
#pragma once

#include "Nozzle/TipInfoCommon.h"

#include <QWidget>

#include <array>

class QLabel;

class QtDropSizeGraphic : public QWidget
{
    Q_OBJECT
public:
    explicit QtDropSizeGraphic(QWidget* parent = nullptr);

    QLabel* iconLabel(int dropClass) const; // classes 1..8
    TipInfoCommon::DropSize dropSize() const { return m_dropSize; }
    // The icon image of a class: its own when it is the present class, else the neutral one.
    static const char* imagePath(int dropClass, bool present);

public slots:
    void setTip(TipInfoCommon::TipInfo tip);
    void setDropSize(TipInfoCommon::DropSize dropSize);
    void setStartingDropIconSize(int pixels);
    void setDropIconSizeIncrement(int pixels);

private:
    TipInfoCommon::TipInfo m_tip;
    TipInfoCommon::DropSize m_dropSize = TipInfoCommon::NoDropSize;
    std::array<QLabel*, TipInfoCommon::I_DROP_SIZE_CLASSES> m_labels{};
    int m_startSize = 30;
    int m_sizeIncrement = 5;
};
