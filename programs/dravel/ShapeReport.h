// The shapefile sets of a saved job: applied area, boundaries, guidelines.
#pragma once

#include <QString>

class SavedJob;

namespace DravelReports
{
// True when at least one set was written; the writer's exceptions pass through.
bool writeShapeFiles(const QString& outputDir, const SavedJob& job);
} // namespace DravelReports
