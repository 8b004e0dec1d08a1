// Runs the record grammar checker (check_records.py, beside this header) on a file the code wrote.
#pragma once

#include "PythonOracle.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace RecordChecker
{
// The checker's report and whether it accepted the file.
inline bool bCheck(const std::string& path, std::string* pstrReport)
{
    const std::string script = PythonOracle::strBeside(__FILE__, "check_records.py");
    PythonOracle::SOptions options;
    options.bWithStderr = true;
    const PythonOracle::SResult r = PythonOracle::run({script, path}, options);
    if (pstrReport)
        *pstrReport = r.text;
    return r.bOk();
}
} // namespace RecordChecker

#define EXPECT_RECORDS_VALID(path)                                                                                     \
    do                                                                                                                 \
    {                                                                                                                  \
        std::string strReport_;                                                                                        \
        EXPECT_TRUE(RecordChecker::bCheck((path), &strReport_)) << strReport_;                                         \
    } while (0)
