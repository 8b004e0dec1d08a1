// Curved AB guidance: each guide is a recorded curve that repeats itself one guidance width apart.
// The curves do the geometry; this keeps the table of curves, the collection and the snapshot. The
// entry 0 of the table always exists and holds the curve being collected, if any.
#pragma once

#include "AgData/CGuideCurvedAB.h"
#include "Guidance/GuidanceAlgorithm.h"
#include "Guidance/GuideSnapshot.h"

#include <map>
#include <memory>

namespace Guidance
{

class CVelocityProvider;
class GuidePointProvider;

class CurvedAB : public Algorithm
{
public:
    // Before the first position and past the last are one place, off the curve.
    class GuidePointBookMarkCurvedAB : public GuidePointBookMark
    {
    public:
        GuidePointBookMarkCurvedAB(const CurvedAB* pclOwner, int iGuideId, GuidePointBookMark::StartLocation eWhere);

        // Off the curve: the last location handed out.
        const xy& location() const override;
        bool next() override;
        bool previous() override;
        bool beforeStart() const override;
        bool pastEnd() const override;
        std::unique_ptr<GuidePointBookMark> clone() const override;
        bool sameLocation(const GuidePointBookMark* pclOther) const override;

    private:
        // The owner's curve for the guide, or null when the entry holds none.
        const CGuideCurvedAB* pclCurve() const;
        void initializeIter(GuidePointBookMark::StartLocation eWhere);

        CGeoDataSet::const_iterator m_itPosition;
        mutable xy m_stLocation;
    };

    // Neither provider is owned.
    CurvedAB(GuidePointProvider* pclGuidePoints, const CVelocityProvider* pclVelocity);
    CurvedAB(const CurvedAB&) = delete;
    CurvedAB& operator=(const CurvedAB&) = delete;
    ~CurvedAB() override = default;

    int intProperty() const override { return -1; }
    bool hasFeature1() const override { return true; }
    bool hasFeature2() const override { return true; }
    bool hasFeature3() const override { return true; }
    bool hasFeature4() const override { return false; }
    bool hasFeature5() const override { return false; }
    bool hasFeature6() const override { return true; }
    bool hasFeature7() const override { return true; }

    void newPosition(const CPosition& clPosition) override;
    // For curves started later; a width that is not above 0 is refused, a curve could not guide.
    void setGuidanceWidth(double dWidth) override;
    void setActive(bool bActive) override { m_bActive = bActive; }
    void deactivate() override { setActive(false); }
    void startCollectingGuide(double dTolerance) override;
    void startCollectingGuide(const CPosition& clPosition, double dTolerance) override;
    int finishCollectingGuide() override;
    int finishCollectingGuide(const CPosition& clPosition) override;
    void abortCollectingGuide() override;
    bool collectingGuide() const override { return guideInProgress(); }
    // The entry 0 stays: it is where collections happen.
    void deleteGuide(int iGuideId) override;
    void deleteAllGuides() override;
    bool setCurrentGuide(int iGuideId) override;
    int currentGuideId() const override { return m_iCurrentGuideId; }
    bool canFinishCollectingGuide() const override;
    GuideIterator guidesBegin() const override { return GuideIterator(this, firstGuideId()); }
    GuideIterator guidesEnd() const override { return GuideIterator(this, 0); }
    GuidePointIterator guidePointsBegin(int iGuideId) const override;
    GuidePointIterator guidePointsEnd(int iGuideId) const override;
    ReverseGuidePointIterator guidePointsRBegin(int iGuideId) const override;
    ReverseGuidePointIterator guidePointsREnd(int iGuideId) const override;
    int guideCount() const override { return static_cast<int>(m_guides.size()) - 1; }
    const char* guideName(int iGuideId = -1) const override;
    void setGuideName(const char* pcName, int iGuideId = -1) override;
    bool haveCalculations() const override;
    bool haveGuidance() const override;
    double angleShortestPathToGuide() const override;
    double angleForReasonableIntersect() const override;
    double crossTrack() const override;
    CrossTrackDirection crossTrackDirection() const override;
    double directionError() const override;
    bool inMidTurn() const override;
    bool distanceToNextRow() const override;
    void christmasTree(CPointList& points) const override;
    void christmasTree(std::list<double> distances, CPointList& points) const override;
    void guideSegments(const CWindow& window, CSegmentList& segments) const override
    {
        guideSegments(window, 0, segments);
    }
    void guideSegments(const CWindow& window, int iPassOffset, CSegmentList& segments) const override;
    // A curve with no positions yet adds nothing.
    CompGeom::Primitives::SBoundingBox boundingBox() const override;
    CompGeom::Primitives::SBoundingBox boundingBox(int iGuideId) const override;
    int firstGuideId() const override;
    int nextGuideId(int iGuideId) const override;
    int lastGuideId() const override;
    GuidePointBookMark* newBookmark(int iGuideId, GuidePointBookMark::StartLocation eWhere) const override;
    // A pointer this algorithm did not hand out, or has released already, is ignored.
    void deleteBookmark(GuidePointBookMark* pclBookmark) const override;

    // The guide's curve, or null; 0 gives the curve being collected.
    const CGuideCurvedAB* pclGuide(int iGuideId) const;
    double dGuidanceWidth() const { return m_dWidth; }
    // Entries of the table, the entry 0 included.
    std::size_t uiTableSize() const { return m_guides.size(); }

private:
    bool guideInProgress() const { return m_guides.at(0) != nullptr; }
    void vUpdateSnapshot(const CPosition& clPosition);
    // The guide point of the position as a position of the working zone.
    CPosition clGuidePosition(const CPosition& clPosition) const;

    GuidePointProvider* m_pclGuidePoints;
    const CVelocityProvider* m_pclVelocity;
    GuideSnapshot m_snapshot;
    double m_dWidth = 42.0;
    bool m_bActive = false;
    int m_iCurrentGuideId = -1;
    std::map<int, std::unique_ptr<CGuideCurvedAB>> m_guides;
    // The bookmarks handed out and not yet released, owned here; callers hold them by the key.
    mutable std::map<const GuidePointBookMark*, std::unique_ptr<GuidePointBookMark>> m_liveBookmarks;
};

} // namespace Guidance
