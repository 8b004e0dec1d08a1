// The setting of the section and steering controllers' tests: the offscreen GUI with its overlay
// manager, the simulated board with a section driver module and a steering controller on its bus,
// a job folder the job manager can start, and the model's boom.
#pragma once

#include "../../src1/Model/ModelTestSupport.h"
#include "../Widgets/OverlayFixture.h"

#include "Jobs/JobInfo.h"
#include "Jobs/JobManager.h"
#include "Geodetic/SpeedAndAngles.h"
#include "HardwareQt/GpsNotifier.h"
#include "Tools/AppPaths.h"

#include "boardsim/SimBoard.h"
#include "simmodules/SimCanEndpoint.h"
#include "simmodules/SimSectionModule.h"
#include "simmodules/SimSteeringController.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace SectionRig
{
// The console's commands to the section driver module, as any other node on the bus sees them.
constexpr uint32_t kSectionCommandId = 0x18EFFFC0u;

inline bool bLoopUntil(const std::function<bool()>& done)
{
    return OverlayTest::bPassUntil(done);
}

// Job folder 0, written before the job manager first reads the data folder.
inline void vWriteJob()
{
    const QString dir = QString::fromStdString(AppPaths::strDataDir()) + "/Job0";
    ASSERT_TRUE(QDir().mkpath(dir));
    JobInfoXml record;
    record.setJobName("Barley");
    QFile file(dir + "/Job.info");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(record.write(&file));
}

inline void vStartJob()
{
    QMJobManager::JobManager& jobs = QMJM::manager();
    jobs.setCurrentJob(0);
    jobs.startJob();
    ASSERT_TRUE(jobs.jobActive());
}

// Tests that drive the model themselves have no GPS records: the notifier's staleness check would
// report the fix lost every second.
inline void vQuietGpsNotifier()
{
    for (QTimer* t : LibPlatformHardware::gpsNotifier()->findChildren<QTimer*>())
        t->stop();
}

inline std::vector<bool> first(const std::vector<bool>& v, size_t n)
{
    return std::vector<bool>(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(std::min(n, v.size())));
}

class Fixture : public OverlayTest::Fixture
{
protected:
    void SetUp() override
    {
        ModelTest::vUseDriveZone();
        vSetAbscSpeedMin(0.66);
        vWriteJob();
        vStart(Geometry::QVGA);
    }
    void TearDown() override { OverlayTest::Fixture::TearDown(); }

    // What the console logged since the last call (the test runs with the log on standard output).
    std::string log()
    {
        std::string text = m_capturing ? testing::internal::GetCapturedStdout() : std::string();
        std::cerr << text;
        testing::internal::CaptureStdout();
        m_capturing = true;
        return text;
    }
    ~Fixture() override
    {
        if (m_capturing)
            std::cerr << testing::internal::GetCapturedStdout();
    }

    static int iCount(const std::string& text, const std::string& what)
    {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }

    BoardSim::CSimBoard board;
    SimModules::CSimSectionModule sections{board.folder(), 180};
    SimModules::CSimSteeringController steering{board.folder()};
    // A silent node that records every section command on the bus.
    SimModules::CSimCanEndpoint listener{board.folder(), kSectionCommandId, 0xF0, SimModules::SReplyFaults{},
                                         [](const can_frame&) {}};
    bool m_capturing = false;
};
} // namespace SectionRig
