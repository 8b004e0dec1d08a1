// The running job's data files kept in step with the field application model: the job manager
// points it at a job folder, loads the files into the model when the job starts and saves them
// when the job is saved; the arbiters ask for saves after the operator marks something. While a
// job runs, every fifth handled fix appends the applied-region changes to the level files, which
// fold their appended changes into a new key frame once those grow past their bound, so a
// restart after a power loss replays little. That rewrite runs on a thread of its own: the fix
// that starts it only copies the level.
#pragma once

#include "Jobs/DataController.h"

#include <QObject>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace AppliedRegions
{
class AppliedRegionsFile;
}

namespace QuenmarkDataController
{

class QMDataController : public QObject, private DataController
{
    Q_OBJECT

public:
    QMDataController();
    ~QMDataController() override;

    void setDataDirectory(const QString& folder);
    const std::string& dataDirectory() const { return m_dataDirectory; }

    // Job start, after clearAllData: applied regions, guidelines, circles, boundaries; true when
    // all four loaded. Connects the model's positionHandled once.
    bool loadDataFiles();
    // Empties the model's job data; no file is touched. The level files stop taking appends
    // until the next load, so the clear never reaches them.
    void clearAllData();

    bool saveGuidelines();
    bool saveGuideCircles();
    bool saveBoundaryData();
    // Job save: every level file rewritten as one key frame; they take no appends until the next
    // load. True when every key frame was written.
    bool closeAppliedRegions();
    bool saveAllDataFiles();

    // Copies of a job's files into another folder; an existing file there is never overwritten.
    bool copyGuidelines(const QString& source, const QString& destination);
    bool copyGuideCircles(const QString& source, const QString& destination);
    bool copyBoundaryFiles(const QString& source, const QString& destination);
    bool copyAppliedFiles(const QString& source, const QString& destination);

    bool haveDataFiles() const;
    bool haveDataFiles(const QString& folder) const;
    // Whether level 0's file in the folder holds any applied area.
    bool readAppliedArea(const QString& folder) const;
    // Whether the folder holds anything the operator made: applied area, or a guideline, guide
    // circle or boundary in its file (or in the file's "~" copy). A job writes those files empty
    // when it starts, so their being there says nothing; a file that cannot be read counts as
    // holding something, since it may be the only copy.
    bool holdsOperatorWork(const QString& folder) const;

    bool deleteGuidelines();
    bool deleteGuideCircles();
    bool deleteBoundaryFiles();
    bool deleteAppliedFile(unsigned index);
    bool deleteAllAppliedFiles();

    unsigned appliedCount() const { return static_cast<unsigned>(m_files.size()); }
    // The level's file while the job runs; null when it takes no appends.
    AppliedRegions::AppliedRegionsFile* appliedFile(unsigned index) const;

public slots:
    void positionHandled();

private:
    std::string path(const char* name) const;
    std::string appliedPath(unsigned index) const;
    bool loadGuidelines();
    bool loadGuideCircles();
    bool loadBoundaries();
    bool loadAppliedRegions(unsigned index);
    bool loadAllAppliedRegions();
    bool saveAppliedRegions(unsigned index);
    // Rewrites the level's file as one key frame through the level's file object.
    bool saveAppliedKeyFrame(unsigned index);
    void closeAppender(unsigned index);
    // Waits for the level files' compactions still on their way.
    void finishRewrites();

    std::string m_dataDirectory;
    // One per level; kept after a close, so a level whose unreadable file could not be moved aside
    // is still never written.
    std::vector<std::unique_ptr<AppliedRegions::AppliedRegionsFile>> m_files;
    std::vector<bool> m_open;
    unsigned m_fixCount = 0;
    bool m_connected = false;
};

QMDataController* dataController();

} // namespace QuenmarkDataController
