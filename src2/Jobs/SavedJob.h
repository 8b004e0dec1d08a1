// A job as its folder holds it, read once and never written: the Job.info record, the applied
// levels, the field and virtual boundaries, the guidelines and the guide circles. The reports work
// on this value, so a report describes what is on the drive and needs no live field model.
//
// The console's own loader rewrites the coverage files as key frames and leaves them open for
// appending; a report must not change the job it reports on, so the files are only read here.
#pragma once

#include "Geodetic/CPosition.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"

#include <QString>

#include <memory>
#include <vector>

class BoundedRegion;
class CGeoObjectSet;
class JobInfo;
class JobInfoXml;

namespace AppliedRegions
{
class AppliedRegions;
} // namespace AppliedRegions

class SavedJob
{
public:
    SavedJob();
    ~SavedJob();
    SavedJob(const SavedJob&) = delete;
    SavedJob& operator=(const SavedJob&) = delete;

    // Job.info of the folder, when there is one. False when it is there but is no complete record:
    // nothing of it is kept then. A folder without one is a job without a record.
    bool loadRecord(const QString& jobDir);
    // Coverage, guidelines, guide circles and boundaries. Coverage comes first: its file fixes the
    // working zone the keyword files are read into. A missing file leaves its part empty; false when
    // a file was there but could not be read (it is left out and the log says so).
    bool loadData(const QString& jobDir);

    // Null without a record.
    const JobInfo* record() const;
    void setRecord(const JobInfoXml& record);

    // Two levels, as the console records them.
    const AppliedRegions::AppliedRegions& appliedRegions() const { return *m_applied; }
    AppliedRegions::AppliedRegions& appliedRegions() { return *m_applied; }

    // Each set may be null. The boundary sets' closed polygons become the regions.
    void setBoundaries(std::unique_ptr<CGeoObjectSet> fieldSet, std::unique_ptr<CGeoObjectSet> virtualSet);
    void setGuidelines(std::unique_ptr<CGeoObjectSet> set);
    void setGuideCircles(std::unique_ptr<CGeoObjectSet> set);

    // A region is valid with a field area above 50 m², as the console judges it in the field.
    bool haveValidBoundedRegion() const;
    bool haveValidVirtualBoundedRegion() const;
    // Of the field boundary: net (field minus holes), the field rings' and the holes' (positive).
    double boundedArea() const;
    double fieldArea() const;
    double internalArea() const;
    // The region's rings as polygons, in number order, appended to the set (which owns them); false
    // for an empty region.
    bool addBoundaryPolygonsTo(bool field, CGeoObjectSet* set) const;
    // Each ring's vertices once around, in number order; empty for a region that is not valid.
    std::vector<std::vector<xy>> boundaryOutlines(bool field) const;

    // Null when the job has none.
    const CGeoObjectSet* guidelines() const { return m_guidelines.get(); }
    const CGeoObjectSet* guideCircles() const { return m_guideCircles.get(); }

    // Where the job lies when its record names no point: the field boundary's centre, else the
    // applied area's, else the first active (or first) AB line's A point, curved line's A point or
    // guide circle's centre. Without data when the job holds none of them.
    CPosition pointOfInterest() const;

private:
    bool loadApplied(const std::string& folder);

    std::unique_ptr<JobInfoXml> m_record;
    std::unique_ptr<AppliedRegions::AppliedRegions> m_applied;
    std::unique_ptr<BoundedRegion> m_field;
    std::unique_ptr<BoundedRegion> m_virtual;
    std::unique_ptr<CGeoObjectSet> m_guidelines;
    std::unique_ptr<CGeoObjectSet> m_guideCircles;
};
