// Finds the files of a task-data set: media written elsewhere often carry upper-case names
// (TASKDATA.XML, TSK00001.XML), so a name matches regardless of case when no exact match exists.
#pragma once

#include <QString>

namespace IsoXml
{
QString findTaskDataFile(const QString& directory, const QString& fileName);
}
