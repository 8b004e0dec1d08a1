// Reads a task-data set spread over one directory as one node stream: external-file references
// and time-log references are replaced by what the referenced files hold.
#pragma once

#include "IsoXml/BaseReader.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace IsoXml
{
class ExtReader : public BaseReader
{
public:
    ExtReader(const QString& directory, const QString& fileName, bool lenient);
    ExtReader(const QString& directory, bool lenient);
    ~ExtReader() override;

    void close() override;
    bool readNext() override;
    bool skipCurrentElement() override;
    BaseNode* current() const override;

    int depth() const { return int(m_readers.size()); }

private:
    void push(std::unique_ptr<BaseReader> reader, const QString& path);
    void popTop();

    QString m_directory;
    std::vector<std::unique_ptr<BaseReader>> m_readers;
    // The file each open reader reads, to refuse a file that is already open further down.
    QStringList m_paths;
    bool m_lenient;
};
} // namespace IsoXml
