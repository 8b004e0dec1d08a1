// The file mechanics of a job's data: keyword data files of guidelines, guide circles and
// boundaries read into the field application model and written from it. Holds no job state; what
// is read goes to the model through the switch operations.
//
// A keyword file is rewritten behind a "~" copy of the previous one, which comes back when the
// save fails. A load that finds the file missing or unreadable while a "~" copy exists (a save
// cut short by a power loss) loads the copy and puts it back in place. A file that cannot be read
// is never replaced by an empty one: it is kept aside with a ".bad" suffix and the log says so.
#pragma once

#include <memory>
#include <string>

class CGeoObjectSet;
class CGMFile;
class CRecordObjectSet;
class CGuidePolygonSet;

class DataController
{
public:
    DataController() = default;
    virtual ~DataController();
    DataController(const DataController&) = delete;
    DataController& operator=(const DataController&) = delete;

    // What was read; the receiver owns the sets from here on.
    virtual void switchGuidelines(std::unique_ptr<CGeoObjectSet> set);
    virtual void switchAppliedRecords(std::unique_ptr<CRecordObjectSet> set);
    // The virtual set may be null: the virtual region is left empty then.
    virtual void switchBoundaries(std::unique_ptr<CGeoObjectSet> fieldSet, std::unique_ptr<CGeoObjectSet> virtualSet);
    virtual void switchGuideCircles(std::unique_ptr<CGeoObjectSet> set);

    bool loadGuidelineFile(const std::string& path);
    bool loadGuideCircleFile(const std::string& path);
    bool loadBoundaryFiles(const std::string& fieldPath, const std::string& virtualPath);
    bool saveGuidelineFile(const std::string& path);
    bool saveGuideCircleFile(const std::string& path);
    bool saveBoundaryFiles(const std::string& fieldPath, const std::string& virtualPath);
    bool saveBoundaryFile(const std::string& path);
    bool saveVirtualBoundaryFile(const std::string& path);
    // Header, $SDATA and $EDATA only.
    bool writeEmptyKeywordFile(const std::string& path, int fileType);
    bool saveGuidePolygonFile(const std::string& path, CGuidePolygonSet* set);
    bool loadAppliedRecordsFile(const std::string& path, CRecordObjectSet* set);

    // The data section of the file into the set; true when the set reports no error.
    static bool readKeywordFile(CGMFile& file, CGeoObjectSet& set);

    // A keyword file whose main copy is missing or unreadable but whose "~" copy reads is a save
    // cut short: the copy goes back in place. The set, or null when nothing could be read (an
    // unreadable main file is kept aside first).
    static std::unique_ptr<CGeoObjectSet> readKeywordFileOrBackup(const std::string& path, int fileType);
    // The file moved to path + ".bad" (or ".bad1", ...); false when it could not be moved.
    static bool keepAside(const std::string& path, const char* why);

protected:
    // Rewrites the file behind its "~" copy; write(file) puts the data section's content. Every
    // write, close and rename is checked; a failure puts the previous file back.
    template <class Write> static bool saveKeywordFile(const std::string& path, int fileType, Write write);
};
