#include "QtConfig/SettingsFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool bLineIsWellFormed(const QByteArray& raw)
{
    const QByteArray line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
        return true;
    if (line.startsWith('['))
        return line.endsWith(']');
    const int eq = line.indexOf('=');
    return eq > 0;
}

void vSyncFolder(const QString& path)
{
    const QByteArray dir = QFileInfo(path).absolutePath().toLocal8Bit();
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

bool SettingsFile::bParsesCompletely(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = f.readAll();
    if (f.error() != QFileDevice::NoError || all.isEmpty() || !all.endsWith('\n'))
        return false;
    // Blocks of zeros are what a file system leaves of data it never wrote.
    if (all.contains('\0'))
        return false;
    // The store's reader ends a line at a lone carriage return too, so the check splits there as
    // well: otherwise a half it reads as a key without a value passes here and comes back from the
    // next write as a line this check rejects.
    qsizetype start = 0;
    while (start < all.size())
    {
        qsizetype end = start;
        while (end < all.size() && all[end] != '\n' && all[end] != '\r')
            ++end;
        if (!bLineIsWellFormed(all.mid(start, end - start)))
            return false;
        start = end + 1;
    }
    return true;
}

std::optional<timeval> SettingsFile::optModified(const QString& path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    timeval tv{};
    tv.tv_sec = st.st_mtim.tv_sec;
    tv.tv_usec = st.st_mtim.tv_nsec / 1000;
    return tv;
}

bool SettingsFile::bCopy(const QString& source, const QString& destination)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(data) != data.size() || !out.flush() || ::fsync(out.handle()) != 0)
    {
        out.cancelWriting();
        return false;
    }
    if (!out.commit())
        return false;
    vSyncFolder(destination);
    return true;
}

bool SettingsFile::bKeepAside(const QString& path)
{
    const QString bad = path + QStringLiteral(".bad");
    QFile::remove(bad);
    const bool ok = QFile::rename(path, bad);
    if (ok)
        vSyncFolder(path);
    return ok;
}
