// The design every per-section list of the implement area shares: one row per section of the
// boom, an edit button beside the list, one keypad. Rows whose value cannot be keyed are greyed;
// after an entry the list is rebuilt with the same row current and the same scroll place.
#pragma once

#include "Widgets/NumericKeypadWidget.h"
#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/DisplayUnits.h"
#include "ToolsPages/NumericSettingRow.h"
#include "ToolsPages/ToolsViewPageNew.h"

#include <QString>

#include <memory>

class QGridLayout;
class QListWidget;
class QuenmarkPushButton;

namespace ToolsViewWidgets
{
class ToolsViewConfigImplement_SectionList : public ToolsViewPageNonScrolling
{
    Q_OBJECT

public:
    ~ToolsViewConfigImplement_SectionList() override;

    QListWidget* list() const { return m_list; }
    QuenmarkPushButton* editButton() const { return m_editButton; }
    NumericKeypadWidget* keypad() const { return m_keypad.get(); }

protected slots:
    void jobStateChanged(bool jobActive) override;
    // Rebuilds the list.
    void retranslate() override;

protected:
    // With lineAbove the list leaves the top row of the layout to placeAboveList.
    ToolsViewConfigImplement_SectionList(QWidget* parent, bool lineAbove);
    void placeAboveList(QWidget* line);

    // Rebuilds on every show the program makes, so changes made on other pages show up.
    void showEvent(QShowEvent* event) override;

    // The value of one section, in stored units.
    virtual NumericSetting sectionSetting(int index) const = 0;
    // The unit of the rows and the keypad.
    virtual DisplayUnit unit() const = 0;
    virtual QString keypadTitle(int row, const QString& abbreviation) const = 0;
    virtual bool rowLocked(int index, int count) const = 0;
    // An entry (stored units) the page refuses, with the message; empty accepts it.
    virtual QString refusal(int row, double stored) const;

    // One row per section of the stored count, greyed where rowLocked says; the first row is
    // made current.
    void populateList();

    // Opens the keypad on the current row; only `commit` hears the entry. A greyed or missing
    // current row opens nothing.
    template <class Page> void editRow(void (Page::*commit)(double))
    {
        const int row = editableRow();
        if (row < 0)
            return;
        prepareKeypad(row);
        svCheckConnected(connect(m_keypad.get(), &NumericKeypadWidget::commitValue, static_cast<Page*>(this), commit));
        m_keypad->show();
    }
    // Stores a keyed value (display units) for the current row and rebuilds the list in place.
    void commitRow(double typed);

private:
    int editableRow() const;
    void prepareKeypad(int row);

    std::unique_ptr<NumericKeypadWidget> m_keypad;
    QListWidget* m_list;
    QuenmarkPushButton* m_editButton;
    QGridLayout* m_grid;
};
} // namespace ToolsViewWidgets
