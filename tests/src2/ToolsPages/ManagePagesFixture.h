// The data pages with the real job and machine-profile managers over the sandbox's stores, a fixed
// date, and the overlays (questions, messages) read and answered as the operator would.
#pragma once

#include "ToolsPagesFixture.h"

#include "Widgets/CFormWidget.h"
#include "Widgets/COverlayManager.h"
#include "Widgets/CPopupMessage.h"
#include "Widgets/CPopupQuery.h"
#include "Widgets/CWaitMessage.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "ShotDir.h"
#include "TestEnv.h"
#include "Tools/AppPaths.h"
#include "Tools/SvClock.h"
#include "ToolsPages/ToolsView.h"
#include "ToolsPages/ToolsViewButtonBar.h"
#include "ToolsPages/ToolsViewManagement.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QListWidget>
#include <QStackedWidget>

namespace ManageTest
{
inline QString dataDir()
{
    return QString::fromStdString(AppPaths::strDataDir());
}

inline QString usbDir()
{
    return QString::fromStdString(TestEnv::usbRoot());
}

class Fixture : public ToolsTest::Fixture
{
protected:
    void start(Geometry::DisplayTypes type = Geometry::QVGA)
    {
        // 2014-04-23 12:00 UTC: the same day in every time zone a test may run in.
        clock.setWall(timeval{1398254400, 0});
        QDir().mkpath(dataDir());
        ToolsTest::Fixture::start(type);
        window->show();
    }

    static void passes(int n = 3)
    {
        for (int i = 0; i < n; ++i)
            QCoreApplication::processEvents();
    }

    // Shown first, then the queue in its order; messages and questions as "title|text".
    static QStringList overlays()
    {
        QStringList out;
        COverlayManager* manager = COverlayManager::pclGetInstance();
        QList<COverlayInterface*> all = manager->pending();
        if (manager->pclGetCurrent() != nullptr)
            all.prepend(manager->pclGetCurrent());
        for (COverlayInterface* o : all)
        {
            CFormWidget* form = nullptr;
            if (auto* q = qobject_cast<CPopupQuery*>(o))
                form = q->pclGetForm();
            else if (auto* m = qobject_cast<CPopupMessage*>(o))
                form = m->pclGetForm();
            else if (auto* w = qobject_cast<CWaitMessage*>(o))
                form = w->pclGetForm();
            if (form != nullptr)
                out << form->title() + "|" + form->text();
        }
        return out;
    }

    // The shown overlay, else the first waiting one.
    static COverlayInterface* firstOverlay()
    {
        COverlayManager* manager = COverlayManager::pclGetInstance();
        if (manager->pclGetCurrent() != nullptr)
            return manager->pclGetCurrent();
        return manager->pending().isEmpty() ? nullptr : manager->pending().first();
    }

    // The same, one line each, for comparing.
    static std::string shown() { return overlays().join('\n').toStdString(); }

    static void closeAll()
    {
        for (int guard = 0; guard < 20; ++guard)
        {
            passes();
            COverlayInterface* o = firstOverlay();
            if (o == nullptr)
                break;
            COverlayManager::pclGetInstance()->vForceClose(o);
        }
        passes();
    }

    // Releases button index (0 Yes, 1 No) of the question shown or waiting first.
    static void answer(int index)
    {
        passes();
        CPopupQuery* query = nullptr;
        COverlayManager* manager = COverlayManager::pclGetInstance();
        QList<COverlayInterface*> all = manager->pending();
        all.prepend(manager->pclGetCurrent());
        for (COverlayInterface* o : all)
            if ((query = qobject_cast<CPopupQuery*>(o)) != nullptr)
                break;
        ASSERT_NE(query, nullptr);
        QuenmarkPushButton* button = query->pclGetForm()->pclGetButton(index);
        emit button->Released(button->iId());
        passes();
    }

    static void select(QListWidget* list, const QString& text)
    {
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        found.first()->setSelected(true);
        list->setCurrentItem(found.first());
    }

    static QStringList rows(const QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    static void press(QuenmarkPushButton* button) { emit button->takeAction(button->iId()); }

    // The whole tab in the console's own font (the Latin alphabet spans 322 base pixels), on the
    // data menu: an area that needs more room than the tab has makes the tab grow.
    std::unique_ptr<ToolsView> dataTab(Geometry::DisplayTypes type)
    {
        start(type);
        QFont font = QApplication::font();
        font.setPixelSize(Geometry::scaleWidth(10));
        const int width = QFontMetrics(font).horizontalAdvance("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
        font.setPixelSize(font.pixelSize() * Geometry::scaleWidth(322) / width);
        QApplication::setFont(font);
        auto tab = std::make_unique<ToolsView>(nullptr);
        tab->resize(Quenmark::Common::pageSize());
        tab->show();
        auto* category = qobject_cast<QuenmarkPushButton*>(tab->buttonBar()->buttonGroup()->button(1));
        emit category->takeAction(1);
        passes();
        return tab;
    }

    // Saves the tab's picture; false when the tab is not the page's size.
    static bool shoot(QWidget* tab, const QString& name)
    {
        passes();
        const QImage image = tab->grab().toImage();
        image.save(TestShots::dir("ToolsPages") + "/" + name + ".png");
        return image.size() == Quenmark::Common::pageSize();
    }

    SvClock::ScopedFakeClock clock;
};
} // namespace ManageTest
