// Refilling a choice box without writing: the box is cleared and filled while no handler listens,
// the stored value selected, and only then is the page's handler connected again.
#pragma once

#include <QComboBox>
#include <QList>
#include <QString>
#include <QVariant>

namespace ToolsViewWidgets
{
struct ChoiceItem
{
    QString text;
    QVariant data; // the value stored when the item is chosen
};

// Returns whether the handler could be connected. A value no item carries leaves no item current.
template <class Receiver>
bool refillChoice(QComboBox* combo, const QList<ChoiceItem>& items, const QVariant& selected, Receiver* receiver,
                  void (Receiver::*handler)(int))
{
    QObject::disconnect(combo, &QComboBox::currentIndexChanged, nullptr, nullptr);
    combo->clear();
    for (const ChoiceItem& item : items)
        combo->addItem(item.text, item.data);
    combo->setCurrentIndex(combo->findData(selected));
    return static_cast<bool>(QObject::connect(combo, &QComboBox::currentIndexChanged, receiver, handler));
}
} // namespace ToolsViewWidgets
