// The straight AB pattern: which straight AB line is active, defining one through two points,
// stepping through and moving them, and the line precomputations of the active one.
#pragma once

#include "Geometry/Guide/CWindow.h"
#include "Geometry/Guide/SDistPrecomputes.h"

#include <memory>
#include <string>

class CGuideline;
class CPosition;

namespace Guidance
{

class GuideSets;

class StraightABPattern
{
public:
    StraightABPattern(GuideSets& rclSets, CGuideline* pclInitial);
    ~StraightABPattern();
    StraightABPattern(const StraightABPattern&) = delete;
    StraightABPattern& operator=(const StraightABPattern&) = delete;

    CGuideline* pclGet() const { return m_pclCurr; }
    const SDistPrecomputes& stPrecomputes() const { return m_stPrecomputes; }
    unsigned uiCount() const;

    // Forgets the active line (set inactive) and tells the guideline set's listeners.
    void vDeactivate();
    // A new active line through A and B, the next guideline ID, the pass spacing as its width.
    void vMove(const CPosition& clA, const CPosition& clB);
    void vActivate(CGuideline* pclGuideline);
    bool bActivateById(unsigned uiID);
    // False when the set has none of the kind.
    bool bActivateNext();
    // After a switch of the guideline set: its active line, else its first.
    void vActivateFromSet();
    void vShift(double d);
    void vNudge(const CPosition& clPos, bool bModulo);
    void vSetName(const std::string& strName);
    std::string strGetName() const;
    unsigned uiGetID() const;
    // Deletes every straight AB of the set.
    void vClearAll();
    // The pass k passes over from the current one, clipped to the window, appended to the points.
    void vAppendGeometry(const CWindow& clWindow, int k, CPointList& points) const;

private:
    void vRecompute();

    GuideSets& m_rclSets;
    CGuideline* m_pclCurr;
    // The last line made while there was no guideline set to take it.
    std::unique_ptr<CGuideline> m_pclUnfiled;
    SDistPrecomputes m_stPrecomputes;
};

} // namespace Guidance
