// The geo data objects of a job, in the order they were added, walked by class.
#pragma once

#include "AgData/CGeoData.h"

#include <cstddef>
#include <memory>
#include <vector>

class CGeoObjectSet
{
public:
    class const_iterator
    {
    public:
        const_iterator(const CGeoObjectSet* set, std::size_t index, int classId);

        bool operator!=(const const_iterator& o) const { return m_pSet != o.m_pSet || m_uIndex != o.m_uIndex; }
        bool operator==(const const_iterator& o) const { return !(*this != o); }
        // To the next object of this iterator's class.
        const_iterator& operator++();
        // The current object; an empty object at the end.
        const CGeoData* operator->() const;
        const CGeoData& operator*() const { return *operator->(); }

    private:
        void vSkipOtherClasses();

        const CGeoObjectSet* m_pSet;
        std::size_t m_uIndex;
        int m_iClassId;
    };

    virtual ~CGeoObjectSet() = default;

    // At the first object of the class; 0 = any class.
    virtual const_iterator begin(int classId = 0) const;
    virtual const_iterator end() const;

    void vAdd(std::unique_ptr<CGeoData> object);
    std::size_t uSize() const { return m_objects.size(); }

private:
    std::vector<std::unique_ptr<CGeoData>> m_objects;
};
