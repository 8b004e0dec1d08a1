#include "ShapeReport.h"

#include "AgData/AppliedRegions.h"
#include "AgData/CGeoObjectSet.h"
#include "Convert/CAppliedRegionsExporter.h"
#include "Convert/CGeoDataExporter.h"
#include "Model/BoundedRegion.h"
#include "Model/FieldApplicationModel.h"
#include "Reports/MainWindow.h"

#include <unistd.h>

namespace DravelReports
{

bool writeShapeFiles(const QString& outputDir)
{
    const FieldApplicationModel::Model& model = FieldApplicationModel::model();
    const std::string base = TalvikReports::reportBasePath(outputDir).toUtf8().toStdString();
    bool result = false;

    const AppliedRegions::AppliedRegions& applied = model.appliedRegions();
    if (applied.count() > 0 && !applied.empty(0))
    {
        VaxmorShape::CAppliedRegionsExporter exporter(base);
        exporter.bExport(applied);
        result = true;
    }

    if (model.haveValidBoundedRegion() && model.boundedRegion() != nullptr)
    {
        VaxmorShape::GeoData::CGeoDataExporter exporter(base);
        CGeoObjectSet field(0, 0);
        model.boundedRegion()->bAddPolygonsTo(&field);
        exporter.bExportBoundedRegion(field);
        if (model.haveValidVirtualBoundedRegion() && model.virtualBoundedRegion() != nullptr)
        {
            CGeoObjectSet offset(0, 0);
            model.virtualBoundedRegion()->bAddPolygonsTo(&offset);
            exporter.bExportBoundedRegion(offset);
        }
        result = true;
    }

    const CGeoObjectSet* lines = model.guidelines();
    const CGeoObjectSet* circles = model.guideCircles();
    const bool guides = (lines != nullptr && (lines->uiGetObjCount(CGeoData::I_CLASS_GUIDELINE) > 0 ||
                                              lines->uiGetObjCount(CGeoData::I_CLASS_GUIDETURN) > 0)) ||
                        (circles != nullptr && circles->uiGetObjCount(CGeoData::I_CLASS_GUIDECIRCLE) > 0);
    if (guides)
    {
        VaxmorShape::GeoData::CGeoDataExporter exporter(base);
        exporter.bExportGuidelines(lines, circles);
        result = true;
    }

    ::sync();
    return result;
}

} // namespace DravelReports
