// Straight AB guidance: a guide is the line through two marked points A and B, and its passes are
// copies of that line one guidance width apart, numbered positive to the right of A->B.
#pragma once

#include "Guidance/GuidanceAlgorithm.h"
#include "Guidance/GuideSnapshot.h"

#include <map>
#include <memory>
#include <numbers>
#include <string>

namespace Guidance
{

class CVelocityProvider;
class GuidePointProvider;

class StraightAB : public Algorithm
{
public:
    enum ECollectionState
    {
        NotCollecting = 0,
        NeedFirst = 1,
        NeedSecond = 2,
        // B keeps following the fixes until the guide is finished.
        HaveBoth = 3
    };

    struct GuideRecord
    {
        line stBaseLine{xy(0.0, 0.0), xy(100.0, 100.0)};
        line stCurrentPassLine{xy(0.0, 0.0), xy(100.0, 100.0)};
        int iCurrentPass = 0;
        std::string strName;
        // Math angle of A->B.
        double dHeading = std::numbers::pi / 4.0;
    };

    // Index -1 is before A, 0 is A, 1 is B, 2 is past B; -2 a place outside the four.
    class GuidePointBookMarkAb : public GuidePointBookMark
    {
    public:
        GuidePointBookMarkAb(const Algorithm* pclOwner, int iGuideId, int iIndex, const xy& a, const xy& b)
            : GuidePointBookMark(pclOwner, iGuideId), m_iIndex(iIndex), m_stA(a), m_stB(b)
        {
        }

        const xy& location() const override;
        bool next() override;
        bool previous() override;
        bool beforeStart() const override { return m_iIndex == -1; }
        bool pastEnd() const override { return m_iIndex == 2; }
        std::unique_ptr<GuidePointBookMark> clone() const override;
        bool sameLocation(const GuidePointBookMark* pclOther) const override;
        int iIndex() const { return m_iIndex; }

    private:
        int m_iIndex;
        xy m_stA;
        xy m_stB;
    };

    // Neither provider is owned.
    StraightAB(GuidePointProvider* pclGuidePoints, const CVelocityProvider* pclVelocity);
    ~StraightAB() override = default;

    int intProperty() const override { return -1; }
    bool hasFeature1() const override { return true; }
    bool hasFeature2() const override { return true; }
    bool hasFeature3() const override { return true; }
    bool hasFeature4() const override { return true; }
    bool hasFeature5() const override { return true; }
    bool hasFeature6() const override { return true; }
    bool hasFeature7() const override { return true; }

    void newPosition(const CPosition& clPosition) override;
    // A width that is not above 0 is refused: the pass search could not end.
    void setGuidanceWidth(double dWidth) override;
    void setActive(bool bActive) override { m_bActive = bActive; }
    void deactivate() override { setActive(false); }
    void startCollectingGuide(double dTolerance) override;
    void startCollectingGuide(const CPosition& clPosition, double dTolerance) override;
    // 0, with the collection going on, when the end point equals A: such a line has no direction.
    int finishCollectingGuide() override;
    int finishCollectingGuide(const CPosition& clPosition) override;
    void abortCollectingGuide() override { m_eCollectionState = NotCollecting; }
    bool collectingGuide() const override { return m_eCollectionState != NotCollecting; }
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
    int guideCount() const override { return static_cast<int>(m_guides.size()); }
    const char* guideName(int iGuideId = -1) const override;
    void setGuideName(const char* pcName, int iGuideId = -1) override;
    bool haveCalculations() const override;
    bool haveGuidance() const override { return haveCalculations(); }
    double angleShortestPathToGuide() const override;
    double angleForReasonableIntersect() const override;
    double crossTrack() const override;
    CrossTrackDirection crossTrackDirection() const override;
    double directionError() const override;
    bool inMidTurn() const override;
    bool distanceToNextRow() const override;
    void christmasTree(CPointList& points) const override { points.clear(); }
    void christmasTree(std::list<double> distances, CPointList& points) const override;
    void guideSegments(const CWindow& window, CSegmentList& segments) const override
    {
        guideSegments(window, 0, segments);
    }
    void guideSegments(const CWindow& window, int iPassOffset, CSegmentList& segments) const override;
    CompGeom::Primitives::SBoundingBox boundingBox() const override;
    CompGeom::Primitives::SBoundingBox boundingBox(int iGuideId) const override;
    int firstGuideId() const override;
    int nextGuideId(int iGuideId) const override;
    int lastGuideId() const override;
    GuidePointBookMark* newBookmark(int iGuideId, GuidePointBookMark::StartLocation eWhere) const override;
    // A pointer this algorithm did not hand out, or has released already, is ignored.
    void deleteBookmark(GuidePointBookMark* pclBookmark) const override;

    ECollectionState eCollectionState() const { return m_eCollectionState; }
    double dGuidanceWidth() const { return m_dWidth; }
    // The stored guide, or null.
    const GuideRecord* pstGuide(int iGuideId) const;

private:
    int iStoreGuide(const xy& stEnd);
    void vComputeGuidance(const xy& g);
    // Moves the record's current pass to the pass nearest g when g lies beyond the tolerance of
    // the current one; gives g's signed distance from the current pass (positive on its left) and
    // the nearest point of the current pass.
    double dSearchPass(GuideRecord& r, const xy& g, double dTolerance, xy& stNearest) const;
    line stPassLine(const GuideRecord& r, int iPass) const;

    GuidePointProvider* m_pclGuidePoints;
    const CVelocityProvider* m_pclVelocity;
    ECollectionState m_eCollectionState = NotCollecting;
    xy m_stA;
    xy m_stB;
    std::map<int, GuideRecord> m_guides;
    int m_iCurrentGuideId = -1;
    GuideSnapshot m_snapshot;
    double m_dWidth = 10.0;
    bool m_bActive = false;
    // The bookmarks handed out and not yet released, owned here; callers hold them by the key.
    mutable std::map<const GuidePointBookMark*, std::unique_ptr<GuidePointBookMark>> m_liveBookmarks;
};

} // namespace Guidance
