// Helpers of the info-file tests: files beside the tests, whole-file reads and writes, and xmllint's
// verdict on a written file against one of the DTDs in data/.
#pragma once

#include "TestEnv.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

namespace InfoFileCheck
{
inline QString dataFile(const char* name)
{
    return QString::fromStdString(TestEnv::strBesideSource(__FILE__, std::string("data/") + name));
}

inline QString sandboxFile(const char* name)
{
    return QString::fromStdString(TestEnv::root()) + QLatin1Char('/') + QLatin1String(name);
}

inline QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void putBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Empty when the file is valid, else what xmllint said. The tool comes from libxml2-utils, which
// the test set-up installs; without it the check fails rather than passing unseen.
inline std::string dtdProblems(const QString& path, const char* dtd = "JobInfo.dtd")
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (tool.isEmpty())
        return "xmllint is not installed";
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(tool, {QStringLiteral("--noout"), QStringLiteral("--dtdvalid"), dataFile(dtd), path});
    if (!p.waitForFinished(60000))
        return "xmllint did not finish";
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return {};
    return p.readAll().toStdString() + "\n--- the file:\n" + bytesOf(path).toStdString();
}

// The same for a document written to memory.
inline std::string dtdProblemsOf(const QByteArray& document, const char* dtd = "JobInfo.dtd")
{
    const QString path = sandboxFile("written-in-memory.info");
    putBytes(path, document);
    return dtdProblems(path, dtd);
}
} // namespace InfoFileCheck
