/*
 * Keeps a row of icon labels, one per drop-size class. setTip changes only which labels are
 * visible and setDropSize only their images, so the two may be called in either order. The labels
 * have no image until setDropSize first runs.
 */
#include "Widgets/QtDropSizeGraphic.h"

#include "Widgets/ImageCache.h"
#include "Widgets/QtDropSizeWidget.h"
#include "Tools/SvAssert.h"

#include <QHBoxLayout>
#include <QLabel>

namespace
{
// Indexed by class minus 1, so the order must follow the class numbers.
const char* const S_CLASS_IMAGES[TipInfoCommon::I_DROP_SIZE_CLASSES] = {
    ":/images/drop_size_extremelyfine.svg", ":/images/drop_size_veryfine.svg",
    ":/images/drop_size_fine.svg",          ":/images/drop_size_medium.svg",
    ":/images/drop_size_coarse.svg",        ":/images/drop_size_verycoarse.svg",
    ":/images/drop_size_extremelycoarse.svg", ":/images/drop_size_ultracoarse.svg"};
} // namespace

QtDropSizeGraphic::QtDropSizeGraphic(QWidget* parent) : QWidget(parent), m_tip(QtDropSizeWidget::defaultTip())
{
    auto* row = new QHBoxLayout(this);
    row->setAlignment(Qt::AlignHCenter);
    // Counting down puts the highest class leftmost, while m_labels stays indexed by class minus
    // 1.
    for (int k = TipInfoCommon::I_DROP_SIZE_CLASSES; k >= 1; --k)
    {
        m_labels[k - 1] = new QLabel(this);
        row->addWidget(m_labels[k - 1]);
    }
}

QLabel* QtDropSizeGraphic::iconLabel(int dropClass) const
{
    SV_ASSERT(dropClass >= 1 && dropClass <= TipInfoCommon::I_DROP_SIZE_CLASSES);
    return m_labels[dropClass - 1];
}

const char* QtDropSizeGraphic::imagePath(int dropClass, bool present)
{
    // A class outside the table gets the neutral image instead of an index out of bounds.
    if (!present || dropClass < 1 || dropClass > TipInfoCommon::I_DROP_SIZE_CLASSES)
        return ":/images/drop_size_inactive.svg";
    return S_CLASS_IMAGES[dropClass - 1];
}

void QtDropSizeGraphic::setTip(TipInfoCommon::TipInfo tip)
{
    m_tip = tip;
    for (int k = 1; k <= TipInfoCommon::I_DROP_SIZE_CLASSES; ++k)
        m_labels[k - 1]->setVisible(TipInfoCommon::hasDropSize(m_tip, k));
}

void QtDropSizeGraphic::setDropSize(TipInfoCommon::DropSize dropSize)
{
    m_dropSize = dropSize;
    for (int k = 1; k <= TipInfoCommon::I_DROP_SIZE_CLASSES; ++k)
    {
        // With the initial sizes, class 1 is 30 pixels and class 8 is 30 + 7 * 5 = 65.
        const int size = m_startSize + (k - 1) * m_sizeIncrement;
        m_labels[k - 1]->setPixmap(ImageCache::pixmap(imagePath(k, k == dropSize), QSize(size, size)));
    }
}

// Only stored: the icons keep their size until the next setDropSize, as with the increment.
void QtDropSizeGraphic::setStartingDropIconSize(int pixels)
{
    m_startSize = pixels;
}

void QtDropSizeGraphic::setDropIconSizeIncrement(int pixels)
{
    m_sizeIncrement = pixels;
}
