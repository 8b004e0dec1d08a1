// Exceptions of the binary readers: thrown by value, caught by reference. They carry no text of
// their own; the reader that throws says what it was reading.
#pragma once

#include <exception>

namespace SerializationErrors
{

class Error : public std::exception
{
};

// The byte stream ended inside a record.
class UnexpectedEOF : public Error
{
};

// A record holds a value that cannot be read.
class BadData : public Error
{
};

// A record cut short; a kind of end of stream.
class TruncatedRecord : public UnexpectedEOF
{
};

// A UTM zone outside 1..60.
class BadZone : public Error
{
};

// A hemisphere other than south (1) or north (2).
class BadHemisphere : public Error
{
};

// A well-formed version mark of a version this reader does not know.
class UnsupportedVersion : public Error
{
};

} // namespace SerializationErrors
