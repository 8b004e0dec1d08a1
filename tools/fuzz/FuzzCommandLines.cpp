// The command lines of the console, the report program and the transfer daemon, as an init
// script or a user may type them: the input's NUL bytes separate the arguments. Each parser must
// answer with a result, never stop the program.
#include "FuzzSupport.h"

#include "ConfigSettings/QuenmarkArgumentParser.h"
#include "DravelCommandLine.h"
#include "JobXfer.h"
#include "Tools/ServiceRoot.h"

#include <QString>
#include <QStringList>

#include <sstream>
#include <string>
#include <vector>

int SvFuzz::commandLines(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> args;
    std::string current;
    for (std::size_t i = 0; i < size && args.size() < 64; ++i)
    {
        if (data[i] == 0)
        {
            args.push_back(current);
            current.clear();
        }
        else
        {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    args.push_back(current);

    QStringList console{QStringLiteral("quenmark")};
    std::vector<QString> reportArgs;
    std::vector<const char*> daemonArgv{"jobxfer"};
    for (const std::string& a : args)
    {
        console << QString::fromLocal8Bit(a.c_str());
        reportArgs.push_back(QString::fromLocal8Bit(a.c_str()));
        daemonArgv.push_back(a.c_str());
    }
    daemonArgv.push_back(nullptr);

    // Each input parses as a fresh process would: its own services, the one parse included.
    Services::Root services;
    QMArgumentParser::QuenmarkArgumentParser parser;
    parser.parse(console);

    std::ostringstream out;
    std::ostringstream err;
    const DravelCommandLine::SParsed report = DravelCommandLine::parse("dravel", reportArgs, out, err);
    // A command line that does not run must say why (or be the usage asked for).
    if (!report.run && out.str().empty() && err.str().empty())
        __builtin_trap();

    JobXfer::parseCommandLine(static_cast<int>(daemonArgv.size() - 1), daemonArgv.data());
    return 0;
}
