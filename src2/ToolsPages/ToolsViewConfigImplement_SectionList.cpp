/*
 * Shows one numeric value per boom section in a list and edits the current one through a shared
 * keypad. Values are stored in one unit and shown in another: populateList and prepareKeypad
 * multiply by the display factor, and commitRow converts back before storing. Each refresh
 * rebuilds the whole list, so whatever must survive it, such as the current row and the scroll
 * position, is saved and restored around it.
 */
#include "ToolsPages/ToolsViewConfigImplement_SectionList.h"

#include "ConfigSettings/ImplementSettings.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "ToolsPages/ToolsServices.h"
#include "ToolsPages/JobLock.h"

#include <QGridLayout>
#include <QListWidget>
#include <QScrollBar>
#include <QShowEvent>

namespace ToolsViewWidgets
{

ToolsViewConfigImplement_SectionList::ToolsViewConfigImplement_SectionList(QWidget* parent, bool lineAbove)
    : ToolsViewPageNonScrolling(parent), m_keypad(std::make_unique<NumericKeypadWidget>(QString(), true, nullptr)),
      m_list(new QListWidget(nullptr)), m_editButton(new QuenmarkPushButton(nullptr)),
      m_grid(new QGridLayout(m_contentWidget))
{
    m_keypad->resize(Quenmark::Common::pageSizeWithSideBar());
    m_list->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_editButton->setIconFromFile(":/images/keyboard.svg", Quenmark::Common::largeIconSize());
    m_editButton->setProperty("transparent", true);

    m_grid->setContentsMargins(0, 0, 0, 0);
    // With a line above, the list moves to grid row 1 and leaves row 0 free for placeAboveList.
    const int listRow = lineAbove ? 1 : 0;
    m_grid->addWidget(m_list, listRow, 0);
    m_grid->addWidget(m_editButton, listRow, 1);
}

ToolsViewConfigImplement_SectionList::~ToolsViewConfigImplement_SectionList() = default;

// Meant for pages built with lineAbove set; otherwise the list itself occupies this cell.
void ToolsViewConfigImplement_SectionList::placeAboveList(QWidget* line)
{
    m_grid->addWidget(line, 0, 0);
}

void ToolsViewConfigImplement_SectionList::jobStateChanged(bool jobActive)
{
    // The list stays usable for looking at the values.
    JobLock::lockDuringJob(this, {m_editButton}, jobActive);
}

void ToolsViewConfigImplement_SectionList::showEvent(QShowEvent* event)
{
    ToolsViewPageNonScrolling::showEvent(event);
    // Reads everything again at each show, since the section count, the values or the unit may
    // have changed while the page was hidden.
    if (!event->spontaneous())
        retranslate();
}

void ToolsViewConfigImplement_SectionList::retranslate()
{
    populateList();
}

// An empty text accepts the value. commitRow shows any other text as an error and stores nothing.
QString ToolsViewConfigImplement_SectionList::refusal(int, double) const
{
    return QString();
}

// Row i stands for section i + 1. A stored 1.5 with a factor of 3.28084 is listed as 4.92. With no
// sections the list stays empty and editableRow gives -1.
void ToolsViewConfigImplement_SectionList::populateList()
{
    const DisplayUnit shown = unit();
    const int count = ConfigSettings::BoomCommon::boomSections()->value();
    m_list->clear();
    for (int i = 0; i < count; ++i)
    {
        const QString text =
            tr("Section %L1: %L2 %3", "list item. %1 is the section number, %2 its value, %3 the units")
                .arg(i + 1)
                .arg(sectionSetting(i).value() * shown.factor, 0, 'f', 2)
                .arg(shown.abbreviation);
        // Passing the list as parent appends the item and hands over its ownership.
        auto* item = new QListWidgetItem(text, m_list);
        if (rowLocked(i, count))
            item->setFlags(Qt::NoItemFlags);
    }
    // A greyed first row cannot become current; the list then has none and an edit does nothing.
    m_list->setCurrentRow(0);
}

// Gives -1 when there is no current row or the row is locked; item() returns null for a row of -1.
int ToolsViewConfigImplement_SectionList::editableRow() const
{
    const int row = m_list->currentRow();
    const QListWidgetItem* item = m_list->item(row);
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return -1;
    return row;
}

void ToolsViewConfigImplement_SectionList::prepareKeypad(int row)
{
    // One keypad for every row: only the row opened last hears the entry.
    disconnect(m_keypad.get(), &NumericKeypadWidget::commitValue, nullptr, nullptr);
    const DisplayUnit shown = unit();
    // Value and limits are scaled by the same factor, so the keypad works wholly in the shown
    // unit.
    const NumericSetting setting = sectionSetting(row);
    m_keypad->setValue(setting.value() * shown.factor, false);
    const KeypadRange range = keypadRange(setting.minimum(), setting.maximum(), shown.factor);
    m_keypad->setRange(range.minimum, range.maximum, shown.word);
    m_keypad->setTitle(keypadTitle(row, shown.abbreviation));
}

// Takes the row from the list at commit time and checks it again, so a locked or vanished row is
// not written.
void ToolsViewConfigImplement_SectionList::commitRow(double typed)
{
    const int row = editableRow();
    if (row < 0)
        return;
    const NumericSetting setting = sectionSetting(row);
    // An entry at a shown end of the range stays within the stored range.
    const std::optional<double> stored = storedFromTyped(typed, unit().factor, setting.minimum(), setting.maximum());
    if (!stored)
        return; // the keypad's range keeps such values out
    // Checked in the stored unit, after the conversion and before anything is written.
    const QString refused = refusal(row, *stored);
    if (!refused.isEmpty())
    {
        ToolsServices::instance().showError(refused);
        return;
    }
    // Saved first because the refresh clears the list, which loses the scroll position and makes
    // the first row current.
    const int scroll = m_list->verticalScrollBar()->value();
    setting.store(*stored);
    retranslate();
    m_list->setCurrentRow(row);
    // The scroll range follows the new rows only once they are laid out.
    m_list->doItemsLayout();
    m_list->verticalScrollBar()->setValue(scroll);
}

} // namespace ToolsViewWidgets
