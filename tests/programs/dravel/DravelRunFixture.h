// A job recorded over the field drive through the job manager, and the report program run on it
// as a process, as the console runs it.
#pragma once

#include "../../src0/Guidance/DriveReplay.h"
#include "../../src2/Jobs/JobDataFixture.h"
#include "ProgramProcess.h"

#include "Jobs/JobInfo.h"
#include "Model/FieldModelBoom.h"

#include <QFile>

#include <map>

namespace DravelTest
{

using namespace JobTest;

constexpr time_t kJune12 = 1718150400; // 2024-06-12 00:00 UTC

inline ProgramProcess::SResult dravel(const std::vector<std::string>& args, const ProgramProcess::EnvChanges& env = {})
{
    return ProgramProcess::run(SV_DRAVEL, args, env);
}

inline std::map<std::string, std::string> folderBytes(const std::string& folder)
{
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::directory_iterator(folder))
        out[entry.path().filename().string()] = TestEnv::readFile(entry.path().string());
    return out;
}

class DravelRun : public Fixture
{
public:
    // Two passes of the field drive with a 15 m boom, started at 09:00 and stopped at 09:30 UTC.
    void vRecordFieldJob()
    {
        FieldApplicationModel::Model& m = FieldApplicationModel::model();
        ModelTest::vSetBoom(std::vector<double>(15, 1.0));
        m.boomPart().setGuidanceWidth(15.0);
        m.boomPart().setPvaMode(FieldApplicationModel::AllOn);
        fs::remove_all(TestEnv::usbRoot()); // no report question after the stop
        vWriteJob(jobFolder(0), fixedId(0), "    <JobName>Oats</JobName>\n    <ClientName>Jones</ClientName>\n");
        auto& jobs = make();
        jobs.setCurrentJob(0);
        clock.setWall(timeval{kJune12 + 9 * 3600, 0});
        jobs.startJob();
        const std::vector<CGPSPosition> fixes = DriveReplay::readFixes("field.nmea", kJune12);
        ASSERT_GT(fixes.size(), 2100U);
        for (std::size_t i = 0; i < 2100; ++i)
        {
            clock.advance(std::chrono::milliseconds(100));
            m.updatePosition(fixes[i], 2, 138, 100, false);
            m.boomPart().setReportedSectionStatus(m.boomPart().desiredSectionStatus());
            if (i % 10 == 0)
            {
                ASSERT_TRUE(QMetaObject::invokeMethod(&jobs, "handleJobStatistics"));
            }
        }
        clock.setWall(timeval{kJune12 + 9 * 3600 + 1800, 0});
        jobs.stopJob();
        vPasses();
        ASSERT_FALSE(jobs.jobActive());
        JobInfoXml record;
        QFile file(QString::fromStdString(job() + "/Job.info"));
        ASSERT_TRUE(record.read(&file));
        appliedArea = record.appliedArea();
        ASSERT_GT(appliedArea, 10000.0);
    }

    static std::string job() { return jobFolder(0); }
    static std::string out() { return TestEnv::root() + "/usb-out/Reports/2024_Jun_12"; }

    double appliedArea = 0.0;
};

} // namespace DravelTest
