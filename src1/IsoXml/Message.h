// Message assembly shared by the task-data classes.
#pragma once

#include <QString>
#include <QStringList>

namespace IsoXml
{
// Fills %1..%99 in one pass, so a value that itself holds "%1" is never substituted again.
QString fillMessage(const QString& pattern, const QStringList& args);

// Throws an IsoXml::Exception with the filled message.
[[noreturn]] void raise(const QString& pattern, const QStringList& args = {});
} // namespace IsoXml
