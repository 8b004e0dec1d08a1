// Shapefile sets of geo data objects: boundary rings, guidelines and guide circles, and (carried,
// not used by the report) the swath outline, centre line and cross marks of applied records.
#pragma once

#include "Convert/ShapePositions.h"

#include <memory>
#include <string>

class CGeoData;
class CGeoObjectSet;
class CPolylineRecord;

namespace VaxmorShape::GeoData
{

class CGeoDataExporter
{
public:
    explicit CGeoDataExporter(std::string basePath);
    // Finishes every set it started.
    ~CGeoDataExporter();

    // Appends to "_boundedregion": one single-ring record per closed polygon of the set.
    bool bExportBoundedRegion(const CGeoObjectSet& set);
    // "_guidelines": each guideline, then each circle; either set may be null.
    bool bExportGuidelines(const CGeoObjectSet* guidelines, const CGeoObjectSet* circles);
    // Sends an applied record to the swath outline set; always false.
    bool bExportObject(const CGeoData* data);
    void vExportRegion(const CPolylineRecord& record);
    void vExportRecordLines(const CPolylineRecord& record);

private:
    std::string m_strBasePath;
    std::unique_ptr<CPositionShapeFile> m_pclLines;
    std::unique_ptr<CPositionShapeFile> m_pclHash;
    std::unique_ptr<CPositionShapeFile> m_pclRegion;
    std::unique_ptr<CPositionShapeFile> m_pclBoundedRegion;
    std::unique_ptr<CPositionShapeFile> m_pclGuidelines;
};

// The first bytes of a UTF-8 text, at most maxBytes, never ending inside a character.
std::string strCutUtf8(const std::string& text, std::size_t maxBytes);

} // namespace VaxmorShape::GeoData
