/*
 * Arranges optional labels and a grid of buttons in one form and keeps the form's size fitted to
 * them. The setters for title, text and icons create or delete a label and then call vPlaceParts,
 * which rebuilds the arrangement from the member pointers. vSetButtonCount adds or removes buttons
 * at the end of the list, so a button's id stays equal to its index. A change in the layout comes
 * back as a LayoutRequest event, which runs vFitToContents; the resize that may follow emits
 * Resized, and an overlay made by pclCreateOverlayBody takes on the new size.
 */
#include "CFormWidget.h"

#include "Tools/CheckedConnection.h"
#include "Widgets/OverlayLook.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Tools/SvAssert.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

CFormWidget::CFormWidget(QWidget* parent) : QWidget(parent)
{
    // Kept hidden as the form's child until a scrollable text needs it.
    m_pclScrollArea = new QScrollArea(this);
    m_pclScrollArea->hide();
    m_pclOuterLayout = new QVBoxLayout;
    m_pclTopRow = new QHBoxLayout;
    // The grid and spacer start out owned by the form, as there are no buttons yet. The raw
    // pointers stay valid whoever owns them, so the grid can be used while detached.
    m_detachedGrid = std::make_unique<QGridLayout>();
    m_pclButtonGrid = m_detachedGrid.get();
    m_detachedSpacer = std::make_unique<QSpacerItem>(10, 10);
    m_pclButtonSpacer = m_detachedSpacer.get();
    m_pclOuterLayout->addLayout(m_pclTopRow);
    setLayout(m_pclOuterLayout);

    m_pclOuterLayout->setContentsMargins(20, 20, 20, 20);
    m_pclButtonSpacer->changeSize(10, 10, QSizePolicy::Minimum, QSizePolicy::Minimum);

    const QSize base = Quenmark::Common::baseScreenSize();
    // The form and the scroll area get the same limits: a base screen of 800 by 600 gives a width
    // of 400 to 800 and a height of 10 to 600. vFitToContents reads the form's limits back.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_pclScrollArea)})
    {
        w->setMinimumSize(base.width() / 2, 10);
        w->setMaximumSize(base.width(), base.height());
    }
    m_pclScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pclScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pclScrollArea->setAlignment(Qt::AlignCenter);
    m_pclScrollArea->setFrameShape(QFrame::NoFrame);
    // The area fits the label to its viewport, so the text wraps to the visible width.
    m_pclScrollArea->setWidgetResizable(true);

    setProperty("hasBackground", true);
    setProperty("hasHighlightedBorder", true);
    m_pclScrollArea->setProperty("hasBackground", true);
}

CFormWidget::~CFormWidget()
{
    // The layouts must not delete what the form still owns itself.
    if (!m_detachedGrid)
        vDetachButtonGrid();
}

CFormWidget* CFormWidget::pclCreateOverlayBody(QWidget* overlay, const QString& title, const QString& text,
                                              const QPixmap& pixmap)
{
    // The overlay is the parent and deletes the form with itself.
    auto* form = new CFormWidget(overlay);
    if (!title.isEmpty())
        form->vSetTitle(title);
    if (!text.isEmpty())
        form->vSetText(text);
    if (!pixmap.isNull())
        form->vSetPixmap(pixmap, true);
    form->move(0, 0);
    // With the overlay as context object, the connection ends when either the form or the overlay
    // is destroyed.
    svCheckConnected(connect(form, &CFormWidget::Resized, overlay, [overlay, form] { overlay->resize(form->size()); }));
    // Needed once by hand, because size changes made before the connection did not reach the
    // overlay.
    overlay->resize(form->size());
    return form;
}

QLabel* CFormWidget::pclMakeLabel()
{
    auto* label = new QLabel(this);
    // Wrapping makes the label's height depend on its width, which is why vFitToContents asks for
    // heightForWidth.
    label->setWordWrap(true);
    label->setScaledContents(false);
    label->setAlignment(Qt::AlignCenter);
    const QSize base = Quenmark::Common::baseScreenSize();
    label->setMinimumSize(base.width() / 2, 10);
    label->setMaximumSize(base.width() * 2, base.height() * 2);
    label->setProperty("hasBackground", true);
    return label;
}

QLabel* CFormWidget::pclMakeIconLabel() { return new QLabel(this); }

void CFormWidget::vSetTitle(const QString& title)
{
    if (title.isEmpty())
    {
        if (!m_pclTitle)
            return;
        delete m_pclTitle;
        // Must be cleared before vPlaceParts, which uses every part pointer that is not null.
        m_pclTitle = nullptr;
    }
    else
    {
        if (!m_pclTitle)
            m_pclTitle = pclMakeLabel();
        m_pclTitle->setText(title);
    }
    vPlaceParts();
}

void CFormWidget::vSetText(const QString& text)
{
    if (text.isEmpty())
    {
        if (!m_pclText)
            return;
        // Takes the label back from the scroll area before it is deleted; vPlaceParts then finds
        // the area empty and hides it.
        if (m_pclScrollArea->widget() == m_pclText)
            m_pclScrollArea->takeWidget();
        delete m_pclText;
        m_pclText = nullptr;
    }
    else
    {
        if (!m_pclText)
        {
            m_pclText = pclMakeLabel();
            // Markup in the text is shown as it stands. The title keeps QLabel's default, which
            // detects rich text.
            m_pclText->setTextFormat(Qt::PlainText);
        }
        m_pclText->setText(text);
    }
    vPlaceParts();
}

void CFormWidget::vSetPixmap(const QPixmap& pixmap, bool left)
{
    // A reference to the member pointer, so that creating or deleting the label below updates the
    // member itself.
    QLabel*& label = left ? m_pclLeftIcon : m_pclRightIcon;
    if (pixmap.isNull())
    {
        if (!label)
            return;
        delete label;
        label = nullptr;
    }
    else
    {
        if (!label)
            label = pclMakeIconLabel();
        label->setPixmap(pixmap);
    }
    vPlaceParts();
}

QString CFormWidget::title() const { return m_pclTitle ? m_pclTitle->text() : QString(); }

QString CFormWidget::text() const { return m_pclText ? m_pclText->text() : QString(); }

QPixmap CFormWidget::pixmap(bool left) const
{
    const QLabel* label = left ? m_pclLeftIcon : m_pclRightIcon;
    return label ? label->pixmap() : QPixmap();
}

void CFormWidget::vSetTextScrollable(bool scrollable)
{
    if (scrollable == m_bTextScrollable)
        return;
    m_bTextScrollable = scrollable;
    vPlaceParts();
}

// Puts the icons, title and text where they belong: top row = left icon, title (or the text
// without a title), right icon; with a title the text goes right below the top row. A
// scrollable text is carried by the scroll area.
void CFormWidget::vPlaceParts()
{
    // A part can move between the two layouts, so each is taken out of both first; removing a
    // widget from a layout that does not hold it does nothing. The widgets themselves live on as
    // children.
    for (QWidget* w : {static_cast<QWidget*>(m_pclLeftIcon), static_cast<QWidget*>(m_pclTitle),
                       static_cast<QWidget*>(m_pclText), static_cast<QWidget*>(m_pclRightIcon),
                       static_cast<QWidget*>(m_pclScrollArea)})
    {
        if (w)
        {
            m_pclTopRow->removeWidget(w);
            m_pclOuterLayout->removeWidget(w);
        }
    }

    QWidget* textPart = m_pclText;
    if (m_pclText && m_bTextScrollable)
    {
        // setWidget makes the scroll area the owner of the label, so the area and not the label
        // goes into the layout.
        if (m_pclScrollArea->widget() != m_pclText)
            m_pclScrollArea->setWidget(m_pclText);
        textPart = m_pclScrollArea;
    }
    else if (m_pclScrollArea->widget())
    {
        // takeWidget gives up ownership, so the label is made a child of the form again. setParent
        // also hides it, and the loop at the end shows it again.
        QWidget* carried = m_pclScrollArea->takeWidget();
        carried->setParent(this);
    }
    // Also hides the area when there is no text, since textPart is then null.
    m_pclScrollArea->setVisible(textPart == m_pclScrollArea);

    if (m_pclLeftIcon)
        m_pclTopRow->addWidget(m_pclLeftIcon);
    if (m_pclTitle)
        m_pclTopRow->addWidget(m_pclTitle);
    else if (textPart)
        m_pclTopRow->addWidget(textPart);
    if (m_pclRightIcon)
        m_pclTopRow->addWidget(m_pclRightIcon);
    // Index 0 is the top row, so index 1 puts the text above the spacer and the button grid if
    // they are attached.
    if (m_pclTitle && textPart)
        m_pclOuterLayout->insertWidget(1, textPart);

    // Labels created after the form was shown start hidden, as does one that was given a new
    // parent above.
    for (QWidget* w : {static_cast<QWidget*>(m_pclLeftIcon), static_cast<QWidget*>(m_pclTitle),
                       static_cast<QWidget*>(m_pclText), static_cast<QWidget*>(m_pclRightIcon)})
        if (w)
            w->show();
}

void CFormWidget::vAttachButtonGrid()
{
    // release() passes ownership to the outer layout and leaves the unique_ptrs null, which the
    // destructor takes as the sign that the grid is attached. The spacer goes in first to separate
    // the buttons from the parts above.
    m_pclOuterLayout->addItem(m_detachedSpacer.release());
    m_pclOuterLayout->addLayout(m_detachedGrid.release());
}

void CFormWidget::vDetachButtonGrid()
{
    // removeItem takes an item out without deleting it, so the form has to take ownership again
    // below.
    m_pclOuterLayout->removeItem(m_pclButtonSpacer);
    m_pclOuterLayout->removeItem(m_pclButtonGrid);
    // addLayout refuses a layout that already has a parent, so the grid must have none before it
    // is attached again.
    m_pclButtonGrid->setParent(nullptr);
    m_detachedSpacer.reset(m_pclButtonSpacer);
    m_detachedGrid.reset(m_pclButtonGrid);
}

void CFormWidget::vCreateButton(int id)
{
    auto* button = new QuenmarkPushButton(id, this);
    const QSize size = Quenmark::Common::scaledSize60x35();
    button->setMinimumSize(size);
    button->setMaximumSize(size.width() * 2, size.height());
    svCheckConnected(connect(button, &CIdPushButton::Pressed, this, &CFormWidget::vButtonPressed));
    svCheckConnected(connect(button, qOverload<int>(&CIdPushButton::Released), this, &CFormWidget::vButtonReleased));
    svCheckConnected(connect(button, &CIdPushButton::Toggled, this, &CFormWidget::vButtonToggleChanged));
    // Appended in the order of the ids, which keeps m_buttons[id] the button with that id.
    m_buttons.append(button);
}

void CFormWidget::vDeleteButton(QuenmarkPushButton* button)
{
    // The asserts confirm that each connection made in vCreateButton was still there; a signal
    // added in one method belongs in the other too.
    bool bOk = disconnect(button, &CIdPushButton::Pressed, this, &CFormWidget::vButtonPressed);
    SV_ASSERT(bOk);
    bOk = disconnect(button, qOverload<int>(&CIdPushButton::Released), this, &CFormWidget::vButtonReleased);
    SV_ASSERT(bOk);
    bOk = disconnect(button, &CIdPushButton::Toggled, this, &CFormWidget::vButtonToggleChanged);
    SV_ASSERT(bOk);
    m_pclButtonGrid->removeWidget(button);
    m_buttons.removeOne(button);
    delete button;
}

// Fills row by row from m_btnColumns, which must be set before the call and is above zero whenever
// buttons exist. With 3 columns, button 4 lands in row 4 / 3 = 1 and column 4 % 3 = 1. Removing
// all of them first keeps a button from staying in its old cell.
void CFormWidget::vLayOutButtons()
{
    for (QuenmarkPushButton* button : m_buttons)
        m_pclButtonGrid->removeWidget(button);
    for (int k = 0; k < m_buttons.size(); ++k)
        m_pclButtonGrid->addWidget(m_buttons[k], k / m_btnColumns, k % m_btnColumns);
}

void CFormWidget::vSetButtonCount(int buttonRow, int buttonColumn)
{
    SV_ASSERT(buttonRow >= 0);
    SV_ASSERT(buttonColumn >= 0);
    const int count = buttonRow * buttonColumn;
    // Zero in either dimension means no buttons at all.
    if (count == 0)
    {
        if (!m_buttons.isEmpty())
        {
            vDetachButtonGrid();
            while (!m_buttons.isEmpty())
                vDeleteButton(m_buttons.last());
        }
        m_btnRows = m_btnColumns = m_btnCount = 0;
        return;
    }
    // The same count in another shape, such as 2 by 3 turned into 3 by 2, keeps the buttons with
    // their texts and icons and just moves them.
    if (count == m_btnCount)
    {
        if (m_buttons.isEmpty() || (buttonRow == m_btnRows && buttonColumn == m_btnColumns))
            return;
        m_btnRows = buttonRow;
        m_btnColumns = buttonColumn;
        vLayOutButtons();
        return;
    }
    if (m_buttons.isEmpty())
        vAttachButtonGrid();
    // m_btnCount still holds the old count here. Going from 2 to 6 creates ids 2 to 5 and leaves
    // buttons 0 and 1 as they are.
    for (int id = m_btnCount; id < count; ++id)
        vCreateButton(id);
    // Shrinks from the end, so the remaining ids still run from 0 without gaps.
    while (m_buttons.size() > count)
        vDeleteButton(m_buttons.last());
    m_btnRows = buttonRow;
    m_btnColumns = buttonColumn;
    m_btnCount = count;
    vLayOutButtons();
}

// The range is checked by assertion alone, so callers must pass 0 to iButtonCount() - 1; with no
// buttons no index is valid.
void CFormWidget::vCheckIndex(int buttonIndex) const
{
    SV_ASSERT(buttonIndex >= 0);
    SV_ASSERT(buttonIndex < m_btnCount);
}

void CFormWidget::vSetButtonText(int buttonIndex, const QString& text)
{
    vCheckIndex(buttonIndex);
    m_buttons[buttonIndex]->setText(text);
}

void CFormWidget::vSetButtonIcon(int buttonIndex, const QIcon& icon)
{
    vCheckIndex(buttonIndex);
    m_buttons[buttonIndex]->setIcon(icon);
}

void CFormWidget::vSetButtonEnabled(int buttonIndex, bool enabled)
{
    vCheckIndex(buttonIndex);
    m_buttons[buttonIndex]->setEnabled(enabled);
}

QuenmarkPushButton* CFormWidget::pclGetButton(int buttonIndex)
{
    vCheckIndex(buttonIndex);
    return m_buttons[buttonIndex];
}

void CFormWidget::vSetButtonSpacing(int spacing) { m_pclButtonGrid->setSpacing(spacing); }

bool CFormWidget::event(QEvent* event)
{
    // The base class handles the event first; the form is then measured against its changed
    // contents.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest)
        vFitToContents();
    return handled;
}

// Nothing else sizes the form once it has been shown: without this a longer text, more buttons or
// a larger font would be cut off at the bottom.
void CFormWidget::vFitToContents()
{
    const QSize least = minimumSize();
    const QSize most = maximumSize();
    // The maximum is applied last, so it wins over a larger size hint.
    QSize wanted = sizeHint().expandedTo(least).boundedTo(most);
    if (hasHeightForWidth())
        wanted.setHeight(std::clamp(heightForWidth(wanted.width()), least.height(), most.height()));
    // A scrolling text asks for a few lines only; it gets what the screen has room for.
    if (m_bTextScrollable && m_pclText && m_pclScrollArea->isVisibleTo(this))
    {
        // With a width of 400, margins of 20 on each side and a bar of 15, the text gets 345. If
        // it needs a height of 500 there and the area asks for 200, the form grows by 300, up to
        // its maximum height.
        const QMargins margins = m_pclOuterLayout->contentsMargins();
        const int textWidth = wanted.width() - margins.left() - margins.right() -
                              m_pclScrollArea->verticalScrollBar()->sizeHint().width();
        const int missing = m_pclText->heightForWidth(textWidth) - m_pclScrollArea->sizeHint().height();
        if (missing > 0)
            wanted.setHeight(std::min(wanted.height() + missing, most.height()));
    }
    if (wanted != size())
        resize(wanted);
}

void CFormWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Sent after the base class has handled the event; receivers can read the new size from the
    // form.
    emit Resized();
}

void CFormWidget::paintEvent(QPaintEvent*)
{
    if (m_bPaintBackground)
        OverlayLook::vPaintPanel(this);
}

void CFormWidget::showEvent(QShowEvent* event) { QWidget::showEvent(event); }

// This slot and the two below add the form as sender, so one receiver can tell several forms
// apart.
void CFormWidget::vButtonPressed(int id) { emit ButtonPressed(this, id); }

void CFormWidget::vButtonReleased(int id) { emit ButtonReleased(this, id); }

void CFormWidget::vButtonToggleChanged(int id, bool state) { emit ButtonToggleChanged(this, id, state); }
