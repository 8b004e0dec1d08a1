// The setting of the arbiter and listener tests: a main window with the overlay manager on the
// offscreen platform, the simulated board, a job folder for the data controller, and helpers to
// drive the model and to read and answer the overlays.
#pragma once

#include "../../src1/Model/ModelTestSupport.h"
#include "../Widgets/SoundTestRig.h"

#include "Model/FieldApplicationModel.h"
#include "Jobs/QMDataController.h"
#include "Widgets/CFormWidget.h"
#include "Widgets/COverlayManager.h"
#include "Widgets/CPopupMessage.h"
#include "Widgets/CPopupQuery.h"
#include "Common/ScreenScaling.h"
#include "TestEnv.h"
#include "boardsim/SimBoard.h"

#include <QApplication>
#include <QLocale>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace ArbiterTest
{

class Fixture : public ::testing::Test
{
public:
    void SetUp() override
    {
        ModelTest::vUseDriveZone();
        QLocale::setDefault(QLocale::c());
        TestEnv::vFreshServices();
        Geometry::setDisplayType(Geometry::QVGA);
        window = std::make_unique<QWidget>();
        window->resize(Geometry::screenWidth(), Geometry::screenHeight());
        COverlayManager::vInitialize(window.get());
        COverlayManager::pclGetInstance()->vSetGeometry(window->width(), window->height());
        window->show();
        job = TestEnv::root() + "/job";
        std::filesystem::create_directories(job);
        QuenmarkDataController::dataController()->setDataDirectory(QString::fromStdString(job));
    }

    void TearDown() override
    {
        if (COverlayManager::bIsInitialized())
            COverlayManager::vDestroy();
        window.reset();
    }

    static void vPasses(int n = 3)
    {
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
        if (auto* q = qobject_cast<CPopupQuery*>(o))
            return q->pclGetForm();
        if (auto* p = qobject_cast<CPopupMessage*>(o))
            return p->pclGetForm();
        return nullptr;
    }

    static std::string text()
    {
        CFormWidget* f = formOf(overlay());
        return f != nullptr ? f->text().toStdString() : std::string("<none>");
    }

    // Releases a button of the query on show, as the operator's finger would.
    static void vAnswer(int index)
    {
        auto* q = qobject_cast<CPopupQuery*>(overlay());
        ASSERT_NE(q, nullptr);
        emit q->pclGetForm()->ButtonReleased(q->pclGetForm(), index);
        vPasses();
    }

    void vWriteJobFile(const std::string& name, const std::string& content) const
    {
        std::ofstream(job + "/" + name) << content;
    }
    std::string jobFile(const std::string& name) const { return TestEnv::readFile(job + "/" + name); }

    SvClock::ScopedFakeClock clock;
    // North at 5 m/s (0.5 m a fix, exact in binary) from a whole-metre start.
    ModelTest::StraightDrive drive{clock, 534900.0, 4250000.0, 0.0, 5.0};
    SoundTestRig rig;
    BoardSim::CSimBoard board;
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    QApplication app{m_argc, m_argv};
    std::unique_ptr<QWidget> window;
    std::string job;
};

// The console's job manager as the arbiters see it: the stop signal and the job's return point.
class FakeJobManager : public QObject
{
    Q_OBJECT

public:
    void vStop() { emit aboutToStopJob(); }
    std::vector<CPosition> returnPoints;

signals:
    void aboutToStopJob();

public slots:
    void setReturnToPoint(const CPosition& point) { returnPoints.push_back(point); }
};

} // namespace ArbiterTest
