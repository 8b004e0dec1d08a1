// Shared by the job data tests: the overlays the pages raise, answering their questions as a
// finger would, and job folders written as the job manager reads them.
#pragma once

#include "Widgets/CFormWidget.h"
#include "Widgets/COverlayManager.h"
#include "Widgets/CPopupMessage.h"
#include "Widgets/CPopupQuery.h"
#include "Widgets/QuenmarkPushButton.h"
#include "TestEnv.h"
#include "Tools/AppPaths.h"

#include <QCoreApplication>
#include <QList>
#include <QListWidget>
#include <QStringList>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace TransferTest
{
namespace fs = std::filesystem;

// Shown first, then the queue.
inline QList<COverlayInterface*> overlays()
{
    QList<COverlayInterface*> out;
    COverlayManager* manager = COverlayManager::pclGetInstance();
    if (manager->pclGetCurrent() != nullptr)
        out << manager->pclGetCurrent();
    out << manager->pending();
    return out;
}

inline QList<CPopupQuery*> queries()
{
    QList<CPopupQuery*> out;
    for (COverlayInterface* o : overlays())
        if (auto* q = qobject_cast<CPopupQuery*>(o))
            out << q;
    return out;
}

// "title|text" of every message on show or waiting.
inline QStringList messages()
{
    QStringList out;
    for (COverlayInterface* o : overlays())
        if (auto* m = qobject_cast<CPopupMessage*>(o))
            out << m->pclGetForm()->title() + "|" + m->pclGetForm()->text();
    return out;
}

inline QString questionText()
{
    const QList<CPopupQuery*> open = queries();
    return open.size() == 1 ? open.first()->pclGetForm()->text() : QStringLiteral("<%1 questions>").arg(open.size());
}

// Releases button 0 (Yes) or 1 (No) of the one open question.
inline void answer(int button)
{
    const QList<CPopupQuery*> open = queries();
    ASSERT_EQ(open.size(), 1);
    QuenmarkPushButton* b = open.first()->pclGetForm()->pclGetButton(button);
    ASSERT_NE(b, nullptr);
    emit b->Released(b->iId());
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

inline void closeAll()
{
    for (COverlayInterface* o : overlays())
        COverlayManager::pclGetInstance()->vForceClose(o);
    QCoreApplication::processEvents();
}

inline std::string jobId(int n)
{
    char text[40];
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", n);
    return text;
}

inline std::string internalJob(int n)
{
    return AppPaths::strDataDir() + "/Job" + std::to_string(n);
}

inline std::string usbJobs()
{
    return TestEnv::usbRoot() + "/VaxmorData/qmj";
}

inline std::string wifiJobs()
{
    return AppPaths::strWifiDir() + "/VaxmorData/qmj";
}

inline void writeJob(const std::string& folder, int id, const std::string& name)
{
    fs::create_directories(folder);
    std::ofstream(folder + "/Job.info", std::ios::binary | std::ios::trunc)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE JobInfo>\n<JobInfo formatVersion=\"1.0\">\n"
        << "    <ID>" << jobId(id) << "</ID>\n    <JobName>" << name << "</JobName>\n</JobInfo>\n";
}

inline QStringList texts(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

inline QStringList selectedTexts(const QListWidget* list)
{
    QStringList out;
    for (const QListWidgetItem* item : list->selectedItems())
        out << item->text();
    return out;
}

// Selects the rows in this order, as touches with the list's extended selection would.
inline void selectRows(QListWidget* list, std::initializer_list<int> rows)
{
    list->clearSelection();
    for (int row : rows)
        list->item(row)->setSelected(true);
}
} // namespace TransferTest
