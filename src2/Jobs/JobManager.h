// The one owner of jobs in the program. Recording code sits in JobManagerRecording.cpp so each
// file stays readable.
#pragma once

#include "Jobs/DataManager.h"
#include "Jobs/JobInfo.h"
#include "Geodetic/CPosition.h"
#include "Tools/SvClock.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <future>
#include <list>
#include <memory>
#include <optional>

namespace QMJobManager
{

class ReportRun;

class JobManager : public DataManagement::DataManager<JobInfoXml>
{
    Q_OBJECT

public:
    JobManager();
    ~JobManager() override;
    JobManager(const JobManager&) = delete;
    JobManager& operator=(const JobManager&) = delete;

    // ---- the current job, addressed by its internal folder number ----
    void setCurrentJob(int id);
    // -1 when there is none.
    int currentJobIndex() const { return m_currentJobIndex; }
    // Creates the folder if needed, so ask only while a job is current.
    QString currentJobDirectory() const;
    QString currentJobName() const;
    QString currentFieldName() const;
    QString currentFarmName() const;
    QString currentClientName() const;
    CPosition currentJobPointOfInterest() const;
    CPosition currentJobReturnToPoint() const;
    unsigned int currentAccumAppliedTime() const;
    bool distanceToCurrentJob(double& metres) const;

    // ---- the internal jobs ----
    int jobNameIndex(const QString& name) const;
    bool jobNameExists(const QString& name) const;
    bool newJob(const QString& name);
    bool copyJob(const QString& id, const QString& newName, bool copyGuidelines, bool copyGuideCircles,
                 bool copyBoundaries, bool copyAppliedData);
    bool deleteAllInternalJobs();
    bool moveJobToWifi(const QString& id);
    bool moveJobToExternal(const QString& id);

    // ---- recording ----
    bool jobActive() const { return m_jobActive; }
    // The guidance arbitrator calls it by name when the operator marks or clears the return point.
    Q_INVOKABLE void setReturnToPoint(const CPosition& position);
    void saveCurrentJob();
    // Waits for the statistics' save of the info file, which runs beside the GUI, so that no
    // older document lands over a newer one.
    void finishJobInfoSave();

    QString itemDirectoryId() const override;
    QString itemFileName() const override;
    QString externalDirectory() const override;
    QString wifiDirectory() const override;
    bool internalItemInUse(int folderNumber) const override;

signals:
    void currentJobChanged(int id);
    void jobStateChanged(bool active);
    void aboutToStopJob();

public slots:
    void startJob();
    void stopJob();

private slots:
    void initializeData() override;
    void loadInternalItems() override;
    bool tryLoadInternalJob(const QString& jobDirPath, bool deferSignal);
    bool tryLoadInternalJob(const QString& jobDirPath);
    void reloadInternalItems() override;
    void loadExternalItems() override;
    void loadWifiItems() override;
    bool tryLoadExternalJob(const QString& jobDirPath, bool deferSignal);
    bool tryLoadExternalJob(const QString& jobDirPath);
    bool tryLoadWifiJob(const QString& jobDirPath, bool deferSignal);
    bool tryLoadWifiJob(const QString& jobDirPath);
    void reloadExternalItems() override;
    void reloadWifiItems() override;
    void handlePowerDown(int stage) override;
    void handleShutDown() override;
    bool saveCurrentJobInfo(const QString& jobDir);
    void handleCreateReportResponse(int response);
    void handleCreateReportTypeResponse(int response);
    void handleJobStatistics();

private:
    DataManagement::DataNode<JobInfoXml>* currentNode();
    const DataManagement::DataNode<JobInfoXml>* currentNode() const;
    QString internalFolderOf(int id) const;
    // One numbered folder of the USB or WiFi store into its list.
    bool tryLoadStoreJob(const QString& storeFolder, const QString& name, ItemList& list);
    void deriveInternalPointOfInterest(const QString& folder, JobInfoXml& record) const;
    void reportFinished(ReportRun* run);
    // The statistics' save of the info file: the document is made here, the synced rewrite runs
    // beside the GUI so that no fix waits for the disk.
    void saveCurrentJobInfoBeside(const QString& jobDir);

    int m_currentJobIndex = -1;
    bool m_jobActive = false;
    int m_reportJobIndex = -1;
    // Whether an applied-region level of the running job failed to load: its old coverage is not
    // in the model, so the stop must not replace the record of it.
    bool m_appliedLoadFailed = false;
    QTimer m_statisticsTimer;
    std::optional<SvClock::MonoTime> m_lastJobInfoSave;
    std::future<bool> m_jobInfoSave;
    QString m_jobInfoSavePath;
    std::list<std::unique_ptr<ReportRun>> m_reports;
};

} // namespace QMJobManager

namespace QMJM
{
// The one job manager, made on the first call.
QMJobManager::JobManager& manager();
} // namespace QMJM
