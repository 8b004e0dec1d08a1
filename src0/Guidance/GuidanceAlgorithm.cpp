/*
 * Implements the cursors over an algorithm's guides and guide points. Each cursor only forwards:
 * the guide cursor asks its owner for the next id, and the point cursor steps a bookmark that the
 * owner made and must get back. The owner therefore has to outlive its point cursors.
 */
#include "Guidance/GuidanceAlgorithm.h"

#include "Tools/SvAssert.h"

#include <utility>

namespace Guidance
{

Algorithm::GuideIterator& Algorithm::GuideIterator::operator++()
{
    m_iGuideId = m_pclOwner->nextGuideId(m_iGuideId);
    return *this;
}

Algorithm::GuidePointIterator::GuidePointIterator(const Algorithm* pclOwner, int iGuideId,
                                                  GuidePointBookMark::StartLocation eWhere)
    : m_pclOwner(pclOwner), m_pclBookmark(pclOwner->newBookmark(iGuideId, eWhere))
{
}

// The source is left without a bookmark, so its destructor releases nothing.
Algorithm::GuidePointIterator::GuidePointIterator(GuidePointIterator&& o) noexcept
    : m_pclOwner(o.m_pclOwner), m_pclBookmark(std::exchange(o.m_pclBookmark, nullptr))
{
}

Algorithm::GuidePointIterator& Algorithm::GuidePointIterator::operator=(GuidePointIterator&& o) noexcept
{
    if (this != &o)
    {
        // The old bookmark must go back to the old owner, so this comes before m_pclOwner is
        // overwritten.
        if (m_pclBookmark)
            m_pclOwner->deleteBookmark(m_pclBookmark);
        m_pclOwner = o.m_pclOwner;
        m_pclBookmark = std::exchange(o.m_pclBookmark, nullptr);
    }
    return *this;
}

Algorithm::GuidePointIterator::~GuidePointIterator()
{
    if (m_pclBookmark)
        m_pclOwner->deleteBookmark(m_pclBookmark);
    m_pclBookmark = nullptr;
}

bool Algorithm::GuidePointIterator::operator==(const GuidePointIterator& o) const
{
    if (m_pclOwner != o.m_pclOwner)
        return false;
    // A cursor without a bookmark equals only another one without; sameLocation is not asked about
    // a null.
    if (!m_pclBookmark || !o.m_pclBookmark)
        return m_pclBookmark == o.m_pclBookmark;
    return m_pclBookmark->owner() == o.m_pclBookmark->owner() && m_pclBookmark->sameLocation(o.m_pclBookmark);
}

const xy& Algorithm::GuidePointIterator::operator*() const
{
    SV_ASSERT(m_pclBookmark);
    return m_pclBookmark->location();
}

Algorithm::GuidePointIterator& Algorithm::GuidePointIterator::operator++()
{
    if (m_pclBookmark)
        m_pclBookmark->next();
    return *this;
}

// This hides the base operator and is not virtual, so stepping through a base reference walks
// forwards.
Algorithm::ReverseGuidePointIterator& Algorithm::ReverseGuidePointIterator::operator++()
{
    if (m_pclBookmark)
        m_pclBookmark->previous();
    return *this;
}

} // namespace Guidance
