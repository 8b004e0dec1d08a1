// Always-on assertion: stays in release builds, unlike assert and Q_ASSERT. Only for programming
// errors; outside input must be reported through result codes, never through this.
#pragma once

[[noreturn]] void svAssertFail(const char* expression, const char* file, int line, const char* function);

#define SV_ASSERT(expr) ((expr) ? static_cast<void>(0) : svAssertFail(#expr, __FILE__, __LINE__, __PRETTY_FUNCTION__))

// Stops with a fixed text in place of an expression: operations that exist only for an interface's
// shape ("Not Implemented Yet", "0==1").
#define SV_FAIL(text) svAssertFail(text, __FILE__, __LINE__, __PRETTY_FUNCTION__)
