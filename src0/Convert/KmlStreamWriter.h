// Writes a built KML document to a stream as UTF-8 XML, element by element, without holding the
// whole text in memory.
#pragma once

#include <ostream>
#include <string>

namespace VaxmorKML
{
class KMLMaker;

// compact false: one element per line, two spaces of indentation per level. False when writing
// was cut short by an exception; what was written stays in the stream.
bool bWriteKml(const KMLMaker& builder, std::ostream& out, bool compact);

// The XML declaration and the library's own pretty form of the document.
std::string strGetKml(const KMLMaker& builder);

// A field value as the writer stores it: unchanged, or in CDATA sections when it holds markup.
std::string strQuoted(const std::string& text);
} // namespace VaxmorKML
