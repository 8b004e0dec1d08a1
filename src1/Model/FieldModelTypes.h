// The small types the field application model and its parts share with their readers.
#pragma once

#include "Geodetic/CPosition.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Hardware/SectionsStatus.h"

#include <QMetaType>

#include <vector>

namespace FieldApplicationModel
{

// Who switches the boom sections: never the console, the section logic, or all on.
enum PvaMode
{
    Manual = 0,
    Auto = 1,
    AllOn = 2
};

enum BoundaryTypes
{
    Internal = 0, // a hole inside the field
    External = 1  // the field boundary
};

enum MarkBoundaryOptions
{
    MarkAtGuidanceWidth = 0,
    MarkAtSprayWidth = 1,
    MarkAtActiveSections = 2
};

enum GuidelinePoint
{
    PointA = 0,
    PointB = 1
};

} // namespace FieldApplicationModel

namespace FAM = FieldApplicationModel;

Q_DECLARE_METATYPE(CPosition)
Q_DECLARE_METATYPE(SwathManager::SectionsStatus)
Q_DECLARE_METATYPE(std::vector<line>)
Q_DECLARE_METATYPE(FieldApplicationModel::GuidelinePoint)
Q_DECLARE_METATYPE(FieldApplicationModel::PvaMode)
