// A main window with the overlay manager over it, on the offscreen platform, at a chosen screen
// class (optionally with a fake clock for the overlay timers); and overlays that record what the
// manager asks them.
#pragma once

#include "Widgets/COverlayInterface.h"
#include "Widgets/COverlayManager.h"
#include "Widgets/COverlayTimer.h"
#include "Common/ScreenScaling.h"

#include "Tools/SvClock.h"

#include "SoundTestRig.h"
#include "TestEnv.h"

#include <QApplication>
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace OverlayTest
{
// Runs the event loop until done() holds (bounded); the manager closes on its next pass.
inline bool bPassUntil(const std::function<bool()>& done)
{
    return TestEnv::bEventually(
        [&]
        {
            QCoreApplication::processEvents();
            return done();
        });
}

// Runs the event loop a few times, for checks that something did not happen.
inline void vPasses(int n = 3)
{
    for (int i = 0; i < n; ++i)
        QCoreApplication::processEvents();
}

class CProbe : public COverlayInterface
{
public:
    CProbe(std::vector<std::string>& log, std::string name, int* deaths = nullptr)
        : m_log(log), m_name(std::move(name)), m_deaths(deaths)
    {
        resize(100, 50);
    }
    ~CProbe() override
    {
        if (m_deaths)
            ++*m_deaths;
    }

    bool bPrepareToShow(int width, int height) override
    {
        m_log.push_back(m_name + ":show");
        m_plane = QSize(width, height);
        return prepare;
    }
    void vDeactivate() override { m_log.push_back(m_name + ":deactivate"); }
    void vRemoved() override { m_log.push_back(m_name + ":removed"); }
    bool bMayClose() override { return mayClose; }
    bool bDeleteWhenRemoved() override { return deleteWhenRemoved; }
    void vQueued(int priority, COverlayManager*) override
    {
        m_log.push_back(m_name + ":queued" + std::to_string(priority));
    }
    void vOthersWaiting() override { m_log.push_back(m_name + ":others"); }
    void vBackPlanePressed() override
    {
        m_log.push_back(m_name + ":plane");
        if (closeOnPlane)
            vClose();
    }
    bool bIsModal() override { return modal; }

    bool prepare = true;
    bool mayClose = true;
    bool deleteWhenRemoved = false;
    bool modal = false;
    bool closeOnPlane = false;
    QSize m_plane;

private:
    std::vector<std::string>& m_log;
    std::string m_name;
    int* m_deaths;
};

class Fixture : public ::testing::Test
{
protected:
    // Fresh services before the test sets up its model and starts.
    Fixture() { TestEnv::vFreshServices(); }

    // The screen class is decided before the window and manager are made.
    void vStart(Geometry::DisplayTypes type = Geometry::QVGA)
    {
        rig = std::make_unique<SoundTestRig>();
        Geometry::setDisplayType(type);
        app = std::make_unique<QApplication>(m_argc, m_argv);
        window = std::make_unique<QWidget>();
        window->resize(Geometry::screenWidth(), Geometry::screenHeight());
        COverlayManager::vInitialize(window.get());
        manager = COverlayManager::pclGetInstance();
        manager->vSetGeometry(window->width(), window->height());
        window->show();
    }
    void TearDown() override
    {
        if (COverlayManager::bIsInitialized())
            COverlayManager::vDestroy();
        window.reset();
        app.reset();
    }

    std::vector<std::string> shownOrder() const
    {
        std::vector<std::string> out;
        for (const auto& e : log)
            if (e.size() > 5 && e.compare(e.size() - 5, 5, ":show") == 0)
                out.push_back(e.substr(0, e.size() - 5));
        return out;
    }

    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    std::unique_ptr<SoundTestRig> rig;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QWidget> window;
    COverlayManager* manager = nullptr;
    std::vector<std::string> log;
};

// Started at the default screen class, with the overlay timers on a fake clock.
class ClockedFixture : public Fixture
{
protected:
    void SetUp() override { vStart(); }

    // Moves the fake clock, fires what is due and lets the manager close.
    void vAdvance(SvClock::Duration d)
    {
        clock.advance(d);
        COverlayTimer::iFireDue();
        vPasses();
    }

    SvClock::ScopedFakeClock clock;
};
} // namespace OverlayTest
