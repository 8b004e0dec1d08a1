// The one check of a signal connection. A connection that is refused is a programming error (a
// null sender or receiver, a signal or slot that does not exist): stop where it was made, with the
// caller's file, line and function. Takes any handle that tests true when connected (Qt's
// QMetaObject::Connection), so this layer stays free of Qt.
#pragma once

#include "Tools/SvAssert.h"

#include <source_location>

template <class Connection>
void svCheckConnected(const Connection& connection, std::source_location where = std::source_location::current())
{
    if (!connection)
        svAssertFail("signal connection refused (null sender or receiver, or no such signal or slot)",
                     where.file_name(), static_cast<int>(where.line()), where.function_name());
}
