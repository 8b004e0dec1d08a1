/*
 * Turns the report program's arguments into an SParsed that says either run with these options or
 * end with this status. vStripWindowServerOptions works on the raw argv and has to come before the
 * words are decoded for parse, which would reject the old options letter by letter. parse reads
 * the words in one pass, collects the operands, and judges their number only after the options
 * have proved good. Its texts go to the streams it is given, so it never ends the process itself.
 */
#include "DravelCommandLine.h"

#include "Tools/ToolsMisc.h"

#include <cstring>

namespace DravelCommandLine
{

namespace
{

std::string padded(std::string line)
{
    // A longer line is kept whole, not cut.
    if (line.size() < 74)
        line.append(74 - line.size(), ' ');
    return line;
}

bool same(const QString& a, const char* b)
{
    return QString::compare(a, QString::fromLatin1(b), Qt::CaseInsensitive) == 0;
}

void vUsage(std::ostream& out, const std::string& programName)
{
    out << strUsage(programName) << std::flush;
}

} // namespace

void vStripWindowServerOptions(int& argc, char** argv)
{
    // Slot 0, the program name, stays. kept never passes i, so the words can be moved down within
    // the same array.
    int kept = 1;
    for (int i = 1; i < argc; ++i)
    {
        // After "--" every word is an operand.
        if (std::strcmp(argv[i], "--") == 0)
        {
            // The "--" itself is copied too, because parse needs it to tell operands from options.
            for (; i < argc; ++i)
                argv[kept++] = argv[i];
            break;
        }
        const bool legacy = std::strcmp(argv[i], "-qws") == 0 || std::strcmp(argv[i], "-nograb") == 0 ||
                            std::strcmp(argv[i], "-dograb") == 0;
        if (!legacy)
            argv[kept++] = argv[i];
    }
    argc = kept;
    // Keeps argv ending in a null pointer at its new, possibly shorter, length.
    argv[argc] = nullptr;
}

std::string strUsage(const std::string& programName)
{
    // The program name stands outside the padding, so the second line is longer than the others by
    // the name and three blanks.
    const std::string lines[] = {
        padded("Usage:"),
        "   " + programName + padded(" [-qws] [-m] [-r pdf|shp|kml|all] [-p a4|letter] [-o outputDir] jobfolder "),
        padded("   -qws  For embedded, starts a Qt windowing service."),
        padded("   -m    Use metric units (use US standard otherwise)"),
        padded("   -r    Type of report to generate"),
        padded("   -p    Select paper size"),
        padded("   -o    Output directory"),
        padded("   jobfolder is the full path to the folder containing the job data files"),
        std::string(),
    };
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

SParsed parse(const std::string& argv0, const std::vector<QString>& args, std::ostream& out, std::ostream& err)
{
    const std::string name = ToolsMisc::strBaseName(argv0, false);
    SParsed result;
    SOptions& o = result.options;
    // A bad -p or -r value is only noted here and the scan goes on, so a later -h still ends with
    // 0 and a later unknown letter still gets its message.
    bool error = false;
    std::vector<QString> operands;
    // Ends the parse with the usage text; run is still false in the copy returned.
    const auto stop = [&](int status)
    {
        vUsage(out, name);
        result.status = status;
        return result;
    };

    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const QString& word = args[i];
        if (word == QLatin1String("--"))
        {
            operands.insert(operands.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            break;
        }
        // A lone "-" and an empty word count as operands.
        if (word.size() < 2 || word[0] != QLatin1Char('-'))
        {
            operands.push_back(word);
            continue;
        }
        // Letters can share a word: "-mrkml" sets metric, then gives -r the value "kml", as does
        // "-mr kml".
        for (qsizetype j = 1; j < word.size(); ++j)
        {
            const QChar letter = word[j];
            const char c = letter.toLatin1();
            // The zero test is needed because strchr also finds the terminating zero of its
            // string.
            if (letter.unicode() > 0x7f || std::strchr("hmrpo", c) == nullptr || c == 0)
            {
                err << argv0 << ": invalid option -- '" << QString(letter).toLocal8Bit().toStdString() << "'"
                    << std::endl;
                return stop(1);
            }
            if (c == 'h')
                return stop(0);
            if (c == 'm')
            {
                o.metric = true;
                continue;
            }
            // The rest of the word is the value, else the next word.
            QString value;
            if (j + 1 < word.size())
            {
                value = word.mid(j + 1);
            }
            else if (i + 1 < args.size())
            {
                // Moving i on keeps the value from being read again as an operand or option. It is
                // taken whatever it looks like, even "--".
                value = args[++i];
            }
            else
            {
                err << argv0 << ": option requires an argument -- '" << c << "'" << std::endl;
                return stop(1);
            }
            if (c == 'o')
            {
                o.outputDir = value;
            }
            else if (c == 'p')
            {
                if (same(value, "letter"))
                    o.paper = TalvikReports::Letter;
                else if (same(value, "a4"))
                    o.paper = TalvikReports::A4;
                else
                    error = true;
            }
            else
            {
                // Each -r replaces the whole choice, so "-r pdf -r kml" leaves KML alone; only
                // "all" combines them.
                if (same(value, "pdf"))
                    o.pdf = true, o.kml = false, o.shp = false;
                else if (same(value, "shp"))
                    o.pdf = false, o.kml = false, o.shp = true;
                else if (same(value, "kml"))
                    o.pdf = false, o.kml = true, o.shp = false;
                else if (same(value, "all"))
                    o.pdf = true, o.kml = true, o.shp = true;
                else
                    error = true;
            }
            // The value has used up the rest of the word; going on would read its characters as
            // option letters.
            break;
        }
    }
    if (error)
        return stop(1);
    if (operands.empty())
    {
        err << "Error: No input folder specified" << std::endl;
        // This one path names the program as it was called.
        out << strUsage(argv0) << std::flush;
        result.status = 1;
        return result;
    }
    // Status 3 sets this case apart from the other failures, which give 1, and no usage text is
    // written.
    if (operands.size() > 1)
    {
        err << "Error: Too many input folders" << std::endl;
        result.status = 3;
        return result;
    }
    o.jobDir = operands.front();
    result.run = true;
    return result;
}

} // namespace DravelCommandLine
