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

} // namespace SerializationErrors
