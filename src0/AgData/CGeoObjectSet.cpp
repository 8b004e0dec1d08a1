#include "AgData/CGeoObjectSet.h"

CGeoObjectSet::const_iterator::const_iterator(const CGeoObjectSet* set, std::size_t index, int classId)
    : m_pSet(set), m_uIndex(index), m_iClassId(classId)
{
    vSkipOtherClasses();
}

void CGeoObjectSet::const_iterator::vSkipOtherClasses()
{
    if (m_iClassId == 0)
        return;
    while (m_uIndex < m_pSet->m_objects.size() && m_pSet->m_objects[m_uIndex]->iGetClassId() != m_iClassId)
        ++m_uIndex;
}

CGeoObjectSet::const_iterator& CGeoObjectSet::const_iterator::operator++()
{
    if (m_uIndex < m_pSet->m_objects.size())
        ++m_uIndex;
    vSkipOtherClasses();
    return *this;
}

const CGeoData* CGeoObjectSet::const_iterator::operator->() const
{
    static const CGeoData empty;
    if (m_uIndex < m_pSet->m_objects.size())
        return m_pSet->m_objects[m_uIndex].get();
    return &empty;
}

CGeoObjectSet::const_iterator CGeoObjectSet::begin(int classId) const
{
    return const_iterator(this, 0, classId);
}

CGeoObjectSet::const_iterator CGeoObjectSet::end() const
{
    return const_iterator(this, m_objects.size(), 0);
}

void CGeoObjectSet::vAdd(std::unique_ptr<CGeoData> object)
{
    if (object)
        m_objects.push_back(std::move(object));
}
