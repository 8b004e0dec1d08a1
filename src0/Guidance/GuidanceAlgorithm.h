// One guide pattern kind packaged as a self-contained object: it keeps numbered guides of its kind,
// collects a new one from the fixes, follows the current one per fix and hands out cursors over its
// guides and over the points of one guide. Guide ids start at 1; id 0 is the guide being collected
// and -1 (as a name argument) the current guide.
#pragma once

#include "Geometry/CompGeom/CompGeom_BoundingBox.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Geometry/Guide/CWindow.h"
#include "Geometry/Guide/CrossTrackDirection.h"
#include "Geometry/Guide/GuideSegments.h"

#include <list>
#include <memory>
#include <vector>

class CPosition;

namespace Guidance
{

class Algorithm
{
public:
    // Stands on one point of one guide and steps along it. Made by newBookmark and owned by the
    // algorithm that made it until deleteBookmark or the algorithm's end.
    class GuidePointBookMark
    {
    public:
        enum StartLocation
        {
            BeforeStart = 0,
            AtStart = 1,
            AtEnd = 2,
            PastEnd = 3
        };

        GuidePointBookMark(const Algorithm* pclOwner, int iGuideId) : m_pclOwner(pclOwner), m_iGuideId(iGuideId) {}
        GuidePointBookMark(const GuidePointBookMark&) = delete;
        GuidePointBookMark& operator=(const GuidePointBookMark&) = delete;
        virtual ~GuidePointBookMark() = default;

        virtual const xy& location() const = 0;
        // True when the bookmark then stands on a point.
        virtual bool next() = 0;
        virtual bool previous() = 0;
        virtual bool beforeStart() const = 0;
        virtual bool pastEnd() const = 0;
        virtual std::unique_ptr<GuidePointBookMark> clone() const = 0;
        virtual bool sameLocation(const GuidePointBookMark* pclOther) const = 0;

        const Algorithm* owner() const { return m_pclOwner; }
        int guideId() const { return m_iGuideId; }

    protected:
        const Algorithm* m_pclOwner;
        int m_iGuideId;
    };

    // Walks the stored guide ids in ascending order; id 0 is the end.
    class GuideIterator
    {
    public:
        GuideIterator(const Algorithm* pclOwner, int iGuideId) : m_pclOwner(pclOwner), m_iGuideId(iGuideId) {}
        bool operator==(const GuideIterator& o) const = default;
        int operator*() const { return m_iGuideId; }
        GuideIterator& operator++();

    private:
        const Algorithm* m_pclOwner;
        int m_iGuideId;
    };

    // Owns one bookmark, so it can be moved but not copied: a bookmark is released exactly once.
    // A cursor without a bookmark (a guide with no first point yet) is an empty walk: it equals
    // every other such cursor of the same owner.
    class GuidePointIterator
    {
    public:
        GuidePointIterator(const Algorithm* pclOwner, int iGuideId, GuidePointBookMark::StartLocation eWhere);
        GuidePointIterator(GuidePointIterator&& o) noexcept;
        GuidePointIterator& operator=(GuidePointIterator&& o) noexcept;
        GuidePointIterator(const GuidePointIterator&) = delete;
        GuidePointIterator& operator=(const GuidePointIterator&) = delete;
        ~GuidePointIterator();

        bool operator==(const GuidePointIterator& o) const;
        const xy& operator*() const;
        GuidePointIterator& operator++();
        const GuidePointBookMark* bookmark() const { return m_pclBookmark; }

    protected:
        const Algorithm* m_pclOwner;
        GuidePointBookMark* m_pclBookmark;
    };

    // The same walk backwards.
    class ReverseGuidePointIterator : public GuidePointIterator
    {
    public:
        using GuidePointIterator::GuidePointIterator;
        ReverseGuidePointIterator& operator++();
    };

    virtual ~Algorithm() = default;

    virtual int intProperty() const = 0;
    virtual bool hasFeature1() const = 0;
    virtual bool hasFeature2() const = 0;
    virtual bool hasFeature3() const = 0;
    virtual bool hasFeature4() const = 0;
    virtual bool hasFeature5() const = 0;
    virtual bool hasFeature6() const = 0;
    virtual bool hasFeature7() const = 0;

    // Per fix: feeds a collection and, while active with a current guide, follows it.
    virtual void newPosition(const CPosition& clPosition) = 0;
    // Spacing of neighbouring passes in metres.
    virtual void setGuidanceWidth(double dWidth) = 0;
    virtual void setActive(bool bActive) = 0;
    virtual void deactivate() = 0;
    virtual void startCollectingGuide(double dTolerance) = 0;
    // The position's own easting and northing is the first point, not its guide point.
    virtual void startCollectingGuide(const CPosition& clPosition, double dTolerance) = 0;
    // The new guide's id; the current guide stays.
    virtual int finishCollectingGuide() = 0;
    virtual int finishCollectingGuide(const CPosition& clPosition) = 0;
    virtual void abortCollectingGuide() = 0;
    virtual bool collectingGuide() const = 0;
    virtual void deleteGuide(int iGuideId) = 0;
    virtual void deleteAllGuides() = 0;
    // An id other than 0 that names no guide leaves no current guide (0) and answers false.
    virtual bool setCurrentGuide(int iGuideId) = 0;
    virtual int currentGuideId() const = 0;
    virtual bool canFinishCollectingGuide() const = 0;
    virtual GuideIterator guidesBegin() const = 0;
    virtual GuideIterator guidesEnd() const = 0;
    virtual GuidePointIterator guidePointsBegin(int iGuideId) const = 0;
    virtual GuidePointIterator guidePointsEnd(int iGuideId) const = 0;
    virtual ReverseGuidePointIterator guidePointsRBegin(int iGuideId) const = 0;
    virtual ReverseGuidePointIterator guidePointsREnd(int iGuideId) const = 0;
    virtual int guideCount() const = 0;
    virtual const char* guideName(int iGuideId = -1) const = 0;
    virtual void setGuideName(const char* pcName, int iGuideId = -1) = 0;
    virtual bool haveCalculations() const = 0;
    virtual bool haveGuidance() const = 0;
    // Math angle of the shortest path to the guide.
    virtual double angleShortestPathToGuide() const = 0;
    // Math angle of a path that meets the guide at a reasonable angle.
    virtual double angleForReasonableIntersect() const = 0;
    // Distance from the guide, without sign.
    virtual double crossTrack() const = 0;
    virtual CrossTrackDirection crossTrackDirection() const = 0;
    virtual double directionError() const = 0;
    virtual bool inMidTurn() const = 0;
    virtual bool distanceToNextRow() const = 0;
    virtual void christmasTree(CPointList& points) const = 0;
    virtual void christmasTree(std::list<double> distances, CPointList& points) const = 0;
    virtual void guideSegments(const CWindow& window, CSegmentList& segments) const = 0;
    // The parts inside the window of the pass iPassOffset passes beyond the current one.
    virtual void guideSegments(const CWindow& window, int iPassOffset, CSegmentList& segments) const = 0;
    virtual CompGeom::Primitives::SBoundingBox boundingBox() const = 0;
    virtual CompGeom::Primitives::SBoundingBox boundingBox(int iGuideId) const = 0;
    virtual int firstGuideId() const = 0;
    virtual int nextGuideId(int iGuideId) const = 0;
    virtual int lastGuideId() const = 0;
    // The bookmark stays the algorithm's; the caller uses it until it hands it to deleteBookmark.
    virtual GuidePointBookMark* newBookmark(int iGuideId, GuidePointBookMark::StartLocation eWhere) const = 0;
    virtual void deleteBookmark(GuidePointBookMark* pclBookmark) const = 0;
};

} // namespace Guidance
