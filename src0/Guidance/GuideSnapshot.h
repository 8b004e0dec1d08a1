// The result of one guidance evaluation against a guide, field by field valid or not.
#pragma once

#include "Geometry/Guide/CrossTrackDirection.h"
#include "Guidance/ValidValue.h"

namespace Guidance
{

struct GuideSnapshot
{
    enum Checking
    {
        AssertOnFailure = 0,
        ReturnStatus = 1
    };

    GuideSnapshot() = default;

    // Unsets the fields a new evaluation must fill; the reasonable-path angle and the direction
    // keep their flags.
    void reset();
    // True when every field but the direction is set; with AssertOnFailure a missing one stops the
    // program, naming the field.
    bool isInitialized(Checking severity) const;

    // False, not a stop, while unset: asking whether there are results is always allowed.
    bool haveSnapshot() const { return m_haveSnapshot.bIsValid() && m_haveSnapshot.get(); }
    // Reading a field that is not set stops the program, naming the field.
    bool validDirections() const;
    double angleShortestPathToGuide() const;
    double angleReasonablePathToGuide() const;
    double crossTrackError() const;
    CrossTrackDirection crossTrackDirection() const;
    double headingError() const;

    void setHaveSnapshot(bool b) { m_haveSnapshot.vSet(b); }
    void setValidDirections(bool b) { m_validDirections.vSet(b); }
    void setAngleShortestPathToGuide(double d) { m_angleShortestPathToGuide.vSet(d); }
    void setAngleReasonablePathToGuide(double d) { m_angleReasonablePathToGuide.vSet(d); }
    void setCrossTrackError(double d) { m_crossTrackError.vSet(d); }
    void setCrossTrackDirection(CrossTrackDirection e) { m_crossTrackDirection.vSet(e); }
    void setHeadingError(double d) { m_headingError.vSet(d); }

    ValidValue<bool> m_haveSnapshot;
    ValidValue<bool> m_validDirections;
    ValidValue<double> m_angleShortestPathToGuide;   // radians
    ValidValue<double> m_angleReasonablePathToGuide; // radians
    ValidValue<double> m_crossTrackError;            // metres
    ValidValue<CrossTrackDirection> m_crossTrackDirection;
    ValidValue<double> m_headingError; // radians
};

} // namespace Guidance
