// File operations of the settings store: the completeness check that decides whether a settings
// file may be trusted, and the crash-safe copy between the file and its backup.
#pragma once

#include <QString>

#include <optional>
#include <sys/time.h>

namespace SettingsFile
{
// True when the file can be read and every line is a section, a key=value pair, a comment or
// blank, ending in a line end (a line feed; a carriage return also ends a line). A flush cut
// short by power loss fails this test.
bool bParsesCompletely(const QString& path);

// Modification time with sub-second resolution; empty when the file does not exist.
std::optional<timeval> optModified(const QString& path);

// Copies through a temporary file in the destination's folder, synced and renamed over the
// destination, so the destination is never left half written.
bool bCopy(const QString& source, const QString& destination);

// Moves a file that cannot be trusted aside as "<path>.bad", replacing an older one.
bool bKeepAside(const QString& path);
} // namespace SettingsFile
