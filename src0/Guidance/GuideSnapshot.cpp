/*
 * Guards the values of a guidance snapshot, each of which carries its own validity. isInitialized
 * tests a series of them in order and stops at the first one missing. The accessors assert that
 * their value is valid before reading it, so a caller must know that it has been set.
 */
#include "Guidance/GuideSnapshot.h"

#include "Tools/SvAssert.h"

namespace Guidance
{

void GuideSnapshot::reset()
{
    // This flag is the first that isInitialized tests, so clearing it is enough to make that check
    // fail.
    m_haveSnapshot.vInvalidate();
    m_validDirections.vInvalidate();
    m_angleShortestPathToGuide.vInvalidate();
    m_crossTrackError.vInvalidate();
    m_headingError.vInvalidate();
}

// clang-format off
// The expressions are kept as written: they are the texts a failed check prints.
bool GuideSnapshot::isInitialized(Checking severity) const
{
    // With ReturnStatus the condition holds whatever the flag says, so a missing value is only
    // reported through the return value. With another severity the assertion fails at the first
    // missing value and its text names the member. The plain test after each assertion still
    // decides the result.
    SV_ASSERT(severity==ReturnStatus || m_haveSnapshot.bIsValid());
    if (!m_haveSnapshot.bIsValid())
        return false;
    SV_ASSERT(severity==ReturnStatus || m_validDirections.bIsValid());
    if (!m_validDirections.bIsValid())
        return false;
    SV_ASSERT(severity==ReturnStatus || m_angleShortestPathToGuide.bIsValid());
    if (!m_angleShortestPathToGuide.bIsValid())
        return false;
    SV_ASSERT(severity==ReturnStatus || m_angleReasonablePathToGuide.bIsValid());
    if (!m_angleReasonablePathToGuide.bIsValid())
        return false;
    SV_ASSERT(severity==ReturnStatus || m_crossTrackError.bIsValid());
    if (!m_crossTrackError.bIsValid())
        return false;
    SV_ASSERT(severity==ReturnStatus || m_headingError.bIsValid());
    // Reached only when the earlier values were valid, so the last one settles the answer.
    return m_headingError.bIsValid();
}
// clang-format on

bool GuideSnapshot::validDirections() const
{
    // An accessor has no fallback value; probe with isInitialized(ReturnStatus) where a missing
    // snapshot is a normal case.
    SV_ASSERT(m_validDirections.bIsValid());
    return m_validDirections.get();
}

double GuideSnapshot::angleShortestPathToGuide() const
{
    SV_ASSERT(m_angleShortestPathToGuide.bIsValid());
    return m_angleShortestPathToGuide.get();
}

double GuideSnapshot::angleReasonablePathToGuide() const
{
    SV_ASSERT(m_angleReasonablePathToGuide.bIsValid());
    return m_angleReasonablePathToGuide.get();
}

double GuideSnapshot::crossTrackError() const
{
    SV_ASSERT(m_crossTrackError.bIsValid());
    return m_crossTrackError.get();
}

CrossTrackDirection GuideSnapshot::crossTrackDirection() const
{
    SV_ASSERT(m_crossTrackDirection.bIsValid());
    return m_crossTrackDirection.get();
}

double GuideSnapshot::headingError() const
{
    SV_ASSERT(m_headingError.bIsValid());
    return m_headingError.get();
}

} // namespace Guidance
