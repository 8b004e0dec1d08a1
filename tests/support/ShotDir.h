// Pictures the tests save for people to look at: screenshots/<folder> in the build folder, found
// from the running test program's own path so that it holds whatever the working folder is.
#pragma once

#include <QDir>
#include <QString>

#include <unistd.h>

namespace TestShots
{
inline QString dir(const QString& folder)
{
    char exe[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    QDir build(QString::fromLocal8Bit(exe, n > 0 ? static_cast<int>(n) : 0));
    build.cdUp(); // the program's folder
    build.cdUp(); // the build folder
    build.mkpath("screenshots/" + folder);
    return build.filePath("screenshots/" + folder);
}
} // namespace TestShots
