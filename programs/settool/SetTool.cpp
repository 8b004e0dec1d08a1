/*
 * Prints, compares, changes or dumps configuration settings from the command line. iRun() reads
 * the options, checks the number of operands and calls the method for the task; where that method
 * returns a bool, it decides the exit code. Names and values come in through qsArg() and setting
 * values go out through vWriteLocal(), both in the local 8-bit encoding.
 */
#include "SetTool.h"

#include "ConfigSettings/ConfigSettings.h"
#include "QtConfig/SettingsValueBase.h"
#include "Tools/ToolsMisc.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <unistd.h>
#include <vector>

namespace
{
const char* const NOT_FOUND = "Setting not found!\n";

QString qsArg(const std::string& text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

void vWriteLocal(const QString& text, std::ostream& out)
{
    const QByteArray bytes = text.toLocal8Bit();
    out.write(bytes.constData(), bytes.size());
}
} // namespace

void SetTool::vPrintUsage(const std::string& programName, std::ostream& out)
{
    out << "Usage: \n"
        << "   " << programName << " -c [-q] Setting Value \n"
        << "          Exit with success if the value of    \n"
        << "          is Value, failure otherwise.         \n"
        << "   " << programName << " [-q] Setting          \n"
        << "          Print the value for the Setting      \n"
        << "   " << programName << "\n"
        << "          Dump the values for all settings     \n"
        << "   " << programName << " Setting=Value         \n"
        << "          Change the value of Setting.         \n"
        << "\n";
}

bool SetTool::bCheckSetting(const std::string& name, const std::string& value, std::ostream& out)
{
    const QString key = qsArg(name);
    // The name is tested first because setting(key) is dereferenced below without a check of its
    // own.
    if (!ConfigSettings::isSetting(key))
    {
        out << NOT_FOUND;
        return false;
    }
    // Both sides are compared as text, so a value matches only in the form toString() gives, such
    // as true but not 1 for a bool variant.
    return ConfigSettings::setting(key)->variant().toString() == qsArg(value);
}

bool SetTool::bSetSetting(const std::string& operand, std::ostream& out)
{
    // Empty parts are kept so that the places hold: =x gives an empty name, not the name x.
    const QStringList parts = qsArg(operand).split(QLatin1Char('='), Qt::KeepEmptyParts);
    const QString key = parts.value(0);
    if (!ConfigSettings::isSetting(key))
    {
        out << NOT_FOUND;
        return false;
    }
    const bool changed = ConfigSettings::setting(key)->setStrValue(parts.value(1));
    // Committed whatever the outcome: a first run also stores the defaults of keys the file lacked.
    ConfigSettings::commitAll();
    return changed;
}

bool SetTool::bPrintSetting(const std::string& name, std::ostream& out)
{
    const QString key = qsArg(name);
    if (!ConfigSettings::isSetting(key))
    {
        out << NOT_FOUND;
        return false;
    }
    vWriteLocal(ConfigSettings::setting(key)->variant().toString(), out);
    return true;
}

void SetTool::vDumpSettings(std::ostream& out)
{
    vWriteLocal(ConfigSettings::toString(QString(), QStringLiteral(" -> ")), out);
}

int SetTool::iRun(int argc, char** argv, std::ostream& out)
{
    bool compare = false;
    bool help = false;
    // getopt prints its own message for an unknown option; the run goes on without it.
    int c = 0;
    // -q is accepted without a message and changes nothing in this loop.
    while ((c = ::getopt(argc, argv, "cqh")) != -1)
    {
        if (c == 'c')
            compare = true;
        else if (c == 'h')
            help = true;
    }
    // After the loop optind is the index of the first argument that is no option.
    const std::vector<std::string> operands(argv + optind, argv + argc);
    const std::string programName = ToolsMisc::strBaseName(argc > 0 ? argv[0] : "settool");

    // Comparing takes exactly a name and a value; otherwise one operand is the most, and none asks
    // for the dump.
    const bool countWrong = compare ? operands.size() != 2 : operands.size() > 1;
    if (help || countWrong)
    {
        vPrintUsage(programName, out);
        out.flush();
        // Usage printed on request is a success, but a wrong count still wins: -h alone gives
        // ExitOkay, -c -h gives ExitUsage.
        return countWrong ? ExitUsage : ExitOkay;
    }

    int rc = ExitOkay;
    // An unknown setting under -c also ends in ExitMismatch; elsewhere it gives ExitNotDone.
    // Without -c, an = in the operand makes it a change rather than a query.
    if (compare)
        rc = bCheckSetting(operands[0], operands[1], out) ? ExitOkay : ExitMismatch;
    else if (operands.empty())
        vDumpSettings(out);
    else if (operands[0].find('=') != std::string::npos)
        rc = bSetSetting(operands[0], out) ? ExitOkay : ExitNotDone;
    else
        rc = bPrintSetting(operands[0], out) ? ExitOkay : ExitNotDone;
    out.flush();
    return rc;
}
