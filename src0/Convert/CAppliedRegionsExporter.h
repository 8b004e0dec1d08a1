// The applied area of product 0 as a polygon shapefile set: one record per closed outline, its
// holes as further rings of the record.
#pragma once

#include "Convert/ShapePositions.h"

#include <memory>
#include <string>

namespace AppliedRegions
{
class AppliedRegions;
} // namespace AppliedRegions

namespace VaxmorShape
{

class CAppliedRegionsExporter
{
public:
    explicit CAppliedRegionsExporter(std::string basePath);
    // Finishes the set (projection file included).
    ~CAppliedRegionsExporter();

    bool bExport(const AppliedRegions::AppliedRegions& regions);

private:
    std::string m_strBasePath;
    std::unique_ptr<CPositionShapeFile> m_pclFile;
};

} // namespace VaxmorShape
