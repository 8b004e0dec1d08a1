/*
 * Puts a left-eliding context label and a back button in one row and turns presses of the button
 * into goBack for the owner. setContext keeps the full text and gives the label the same text to
 * shorten.
 */
#include "ToolsPages/PageHeader.h"

#include "Tools/CheckedConnection.h"
#include "Widgets/QtElidedLabel.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Tools/SvAssert.h"

#include <QHBoxLayout>

PageHeader::PageHeader(bool showBackButton, QWidget* parent)
    : QWidget(parent, Qt::WindowFlags()), m_contextLabel(new QtElidedLabel(Qt::ElideLeft))
{
    m_contextLabel->setAlignment(Qt::AlignTop);

    auto* back = new QuenmarkPushButton(nullptr);
    back->setObjectName(QStringLiteral("btnBack"));
    back->setIconFromFile(":/images/arrow_back.svg", Quenmark::Common::scaledSize20x20b());
    back->setMinimumSize(Quenmark::Common::iconSize());
    // The slot takes no argument, so the int that takeAction carries is dropped.
    svCheckConnected(connect(back, qOverload<int>(&QuenmarkPushButton::takeAction), this, &PageHeader::goBackPressed));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Stretches of 100, 1 and 1 give the label nearly all the spare width, so its text is cut as
    // late as possible.
    layout->addWidget(m_contextLabel, 100);
    layout->addStretch(1);
    layout->addWidget(back, 1);
    setContentsMargins(0, 0, 0, 0);
    // Only now, inside the header: shown while still without a parent it would be a window.
    back->setVisible(showBackButton);
    back->setEnabled(showBackButton);
}

void PageHeader::setContext(QString context)
{
    m_context = context;
    m_contextLabel->setElidedText(context);
}

void PageHeader::goBackPressed()
{
    emit goBack();
}
