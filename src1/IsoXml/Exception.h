// The one error type of the task-data library: a finished English message, no code.
#pragma once

#include <QString>

namespace IsoXml
{
class Exception
{
public:
    explicit Exception(const QString& message) : m_message(message) {}

    const QString& message() const { return m_message; }

private:
    QString m_message;
};
} // namespace IsoXml
