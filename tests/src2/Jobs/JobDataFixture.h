// The setting of the job manager's tests: a main window with the overlay manager on the offscreen
// platform, the simulated board, a fake clock, the drives' UTM zone, and helpers to make job
// folders, read the overlays and answer the queries.
#pragma once

#include "../../src1/Model/ModelTestSupport.h"
#include "../Widgets/SoundTestRig.h"
#include "JobDataReader.h"

#include "Jobs/JobManager.h"
#include "Model/FieldApplicationModel.h"
#include "Jobs/QMDataController.h"
#include "Widgets/CFormWidget.h"
#include "Widgets/COverlayManager.h"
#include "Widgets/CPopupMessage.h"
#include "Widgets/CPopupQuery.h"
#include "Widgets/CWaitMessage.h"
#include "Common/ScreenScaling.h"
#include "Widgets/QuenmarkPushButton.h"
#include "TestEnv.h"
#include "Tools/AppPaths.h"
#include "boardsim/SimBoard.h"

#include <QApplication>
#include <QLocale>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace JobTest
{

namespace fs = std::filesystem;

inline std::string dataDir()
{
    return AppPaths::strDataDir();
}

// Builds the path only, with no zero padding: 7 gives "Job7" under the data directory. vWriteJob
// creates the folder.
inline std::string jobFolder(int n)
{
    return dataDir() + "/Job" + std::to_string(n);
}

inline void vWriteFile(const std::string& path, const std::string& text)
{
    // The stream below creates a missing file but not missing folders.
    fs::create_directories(fs::path(path).parent_path());
    // Binary mode keeps line ends as given. The stream is a temporary, so the file is closed when
    // this statement ends and can be read at once.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A Job.info as another program might have written it: the given elements under the root.
inline std::string jobInfoText(const std::string& id, const std::string& elements, const char* root = "JobInfo")
{
    // The root name goes into the DOCTYPE and both tags, which must agree for the file to be
    // valid. The id and elements are inserted unescaped, so callers pass ready XML.
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ") + root + ">\n<" + root +
           " formatVersion=\"1.0\">\n    <ID>" + id + "</ID>\n" + elements + "</" + root + ">\n";
}

inline void vWriteJob(const std::string& folder, const std::string& id, const std::string& elements = "")
{
    vWriteFile(folder + "/Job.info", jobInfoText(id, elements));
}

inline std::string fixedId(int n)
{
    char text[40];
    // Pads n to twelve digits, so 7 ends in "-000000000007" and equal numbers give equal ids. The
    // result has 36 characters and fits the buffer with its terminator.
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", n);
    return text;
}

// The members, QApplication among them, are built before SetUp and destroyed after TearDown, so
// widgets made in between have an application throughout.
class Fixture : public ::testing::Test
{
public:
    void SetUp() override
    {
        ModelTest::vUseDriveZone();
        QLocale::setDefault(QLocale::c());
        TestEnv::vFreshServices();
        // Chosen before the window takes its size from Geometry.
        Geometry::setDisplayType(Geometry::QVGA);
        window = std::make_unique<QWidget>();
        window->resize(Geometry::screenWidth(), Geometry::screenHeight());
        COverlayManager::vInitialize(window.get());
        COverlayManager::pclGetInstance()->vSetGeometry(window->width(), window->height());
        window->show();
        fs::create_directories(dataDir());
    }

    void TearDown() override
    {
        // Taken down in reverse order of creation: the job manager, then the overlays, then the
        // window they were given.
        manager.reset();
        // A test may already have destroyed the overlay manager itself.
        if (COverlayManager::bIsInitialized())
            COverlayManager::vDestroy();
        window.reset();
    }

    QMJobManager::JobManager& make()
    {
        // A second call replaces the manager, and references from the first are then invalid. The
        // new one is constructed before the old one is destroyed.
        manager = std::make_unique<QMJobManager::JobManager>();
        return *manager;
    }

    static void vPasses(int n = 3)
    {
        // Repeated so that events raised by one pass get a further pass.
        for (int i = 0; i < n; ++i)
            QCoreApplication::processEvents();
    }

    // The overlay on show, else the first waiting one.
    static COverlayInterface* overlay()
    {
        COverlayManager* m = COverlayManager::pclGetInstance();
        if (m->pclGetCurrent() != nullptr)
            return m->pclGetCurrent();
        return m->pending().isEmpty() ? nullptr : m->pending().first();
    }

    static CFormWidget* formOf(COverlayInterface* o)
    {
        // qobject_cast yields null for a null pointer, so having no overlay falls through to the
        // final return.
        if (auto* q = qobject_cast<CPopupQuery*>(o))
            return q->pclGetForm();
        if (auto* p = qobject_cast<CPopupMessage*>(o))
            return p->pclGetForm();
        if (auto* w = qobject_cast<CWaitMessage*>(o))
            return w->pclGetForm();
        return nullptr;
    }

    static std::string text()
    {
        CFormWidget* f = formOf(overlay());
        // The marker tells a missing form from one whose text is empty.
        return f != nullptr ? f->text().toStdString() : std::string("<none>");
    }

    static std::string title()
    {
        CFormWidget* f = formOf(overlay());
        return f != nullptr ? f->title().toStdString() : std::string("<none>");
    }

    // Releases a button of the query on show, as the operator's finger would.
    static void vAnswer(int index)
    {
        auto* q = qobject_cast<CPopupQuery*>(overlay());
        // On failure this leaves only the helper; the calling test runs on.
        ASSERT_NE(q, nullptr);
        QuenmarkPushButton* button = q->pclGetForm()->pclGetButton(index);
        // Emits the signal directly, without mouse events. The index finds the button, but the
        // signal carries the button's own id.
        emit button->Released(button->iId());
        vPasses();
    }

    static void vClose()
    {
        if (COverlayInterface* o = overlay())
            COverlayManager::pclGetInstance()->vForceClose(o);
        vPasses();
    }

    SvClock::ScopedFakeClock clock;
    SoundTestRig rig;
    BoardSim::CSimBoard board;
    // QApplication keeps references to these arguments, so they are members declared ahead of it
    // and outlive it.
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    QApplication app{m_argc, m_argv};
    std::unique_ptr<QWidget> window;
    std::unique_ptr<QMJobManager::JobManager> manager;
};

} // namespace JobTest
