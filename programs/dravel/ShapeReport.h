// The shapefile sets of the loaded job: applied area, boundaries, guidelines.
#pragma once

#include <QString>

namespace DravelReports
{
// True when at least one set was written; the writer's exceptions pass through.
bool writeShapeFiles(const QString& outputDir);
} // namespace DravelReports
