// The console program's own command-line options: whether the map may use OpenGL and how applied
// regions are drawn. Read once at start-up; the map pages and the map driver ask the one parser.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace QMArgumentParser
{

class QuenmarkArgumentParser : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultAppliedGraphicsMode = 0x2A;

    QuenmarkArgumentParser();

    // Reads the list (the program's path first) on the first call only; later calls answer with
    // the first result. False when an entry was refused; the refusal is printed on standard output.
    bool parse(const QStringList& arguments);

    bool AllowOpenGL() const { return m_bAllowOpenGL; }
    int appliedGraphicsMode() const { return m_iAppliedGraphicsMode; }

    static QString usage();

signals:
    void argumentsParsed();

private:
    bool bReadGfxApplied(const QStringList& arguments, int& i);

    bool m_bAllowOpenGL = true;
    int m_iAppliedGraphicsMode = kDefaultAppliedGraphicsMode;
};

// The one parser of the process, made on first use.
QuenmarkArgumentParser* parser();

} // namespace QMArgumentParser
