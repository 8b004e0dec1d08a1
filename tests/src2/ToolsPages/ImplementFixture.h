// The implement area on the offscreen platform, with its pages at hand by page id.
#pragma once

#include "ToolsPagesFixture.h"

#include "Common/ScreenScaling.h"
#include "Common/ScreenMetrics.h"
#include "ToolsPages/PageHeader.h"
#include "ToolsPages/ToolsViewConfigImplement.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>

namespace ImplementTest
{
class Fixture : public ToolsTest::Fixture
{
protected:
    // A section module that drives `sections` sections, as the provider reports it before the
    // area is built.
    void withModule(int sections = 15)
    {
        services.boomFound = true;
        services.boomOk = true;
        services.boomSections = sections;
    }
    void build(Geometry::DisplayTypes type = Geometry::QVGA)
    {
        if (!app)
            start(type);
        area = std::make_unique<ToolsViewWidgets::ToolsViewConfigImplement>(nullptr, nullptr);
        area->resize(Quenmark::Common::pageSize());
        area->show();
    }
    template <class Page> Page* page(int id) const
    {
        auto* p = dynamic_cast<Page*>(area->getPage(id));
        EXPECT_NE(p, nullptr) << id;
        return p;
    }
    void open(int id) { ASSERT_TRUE(area->showPage(id)); }

    static QStringList items(const QComboBox* combo)
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }
    static void choose(QComboBox* combo, const QString& text)
    {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
    }
    static QStringList rows(const QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // 1-based numbers of the rows that cannot be selected.
    static QList<int> greyed(const QListWidget* list)
    {
        QList<int> out;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->flags() == Qt::NoItemFlags)
                out << i + 1;
        return out;
    }
    static QString keypadTitle(NumericKeypadWidget* keypad) { return keypad->findChild<QLabel*>()->text(); }

    std::unique_ptr<ToolsViewWidgets::ToolsViewConfigImplement> area;
};
} // namespace ImplementTest
