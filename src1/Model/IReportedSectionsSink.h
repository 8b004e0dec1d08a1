// Where the sections' reported status goes when no section module reports it: the boom part, or a
// test's recorder in its place.
#pragma once

#include "Hardware/SectionsStatus.h"

class IReportedSectionsSink
{
public:
    virtual ~IReportedSectionsSink() = default;
    virtual void setReportedSectionStatus(const SwathManager::SectionsStatus& status) = 0;
    virtual void resetSections() = 0;
};
