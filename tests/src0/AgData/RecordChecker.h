// Runs the record grammar checker (check_records.py, beside this header) on a file the code wrote.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace RecordChecker
{
// The checker's report and whether it accepted the file.
inline bool bCheck(const std::string& path, std::string* pstrReport)
{
    const std::string script = (std::filesystem::path(__FILE__).parent_path() / "check_records.py").string();
    const std::string cmd = "/usr/bin/python3 '" + script + "' '" + path + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return false;
    char buf[512];
    std::string out;
    while (fgets(buf, sizeof buf, p))
        out += buf;
    const int status = pclose(p);
    if (pstrReport)
        *pstrReport = out;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
} // namespace RecordChecker

#define EXPECT_RECORDS_VALID(path)                                                                                     \
    do                                                                                                                 \
    {                                                                                                                  \
        std::string strReport_;                                                                                        \
        EXPECT_TRUE(RecordChecker::bCheck((path), &strReport_)) << strReport_;                                         \
    } while (0)
