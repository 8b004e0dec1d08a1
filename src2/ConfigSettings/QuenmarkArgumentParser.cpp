/*
 * Reads the command line once and gives later calls the stored outcome. parse() walks the
 * arguments, hands the value of --gfx-applied to bReadGfxApplied(), reports problems on standard
 * output and then emits argumentsParsed(). The parsed and failed flags are shared by all parser
 * objects, while the options read are members of the object that did the scan. usage() only
 * formats the help text and can be called at any time.
 */
#include "ConfigSettings/QuenmarkArgumentParser.h"

#include "Tools/ServiceRoot.h"

#include <iostream>

namespace QMArgumentParser
{

namespace
{
// Shared by every parser object: the command line is read once per process (per service root).
struct SParseState
{
    // Set as soon as a scan starts, so a failed command line is not read a second time either.
    bool bParsed = false;
    bool bFailed = false;
};

SParseState& shared()
{
    return Services::service<SParseState>("QMArgumentParser parse state");
}

void vPrintLine(const QString& text)
{
    std::cout << text.toLocal8Bit().constData() << std::endl;
}

// The width counts the indentation as well as the text.
struct SUsageLine
{
    int lead;
    const char* text;
    int width;
};

// Each line is indented and padded to a fixed width; the blank lines are truly empty.
constexpr SUsageLine kUsage[] = {
    {0, "Usage-  ./quenmark [--no-ogl] [--gfx-applied mode] [Options]...", 67},
    {2, "Options:", 67},
    {0, "", 0},
    {4, "--no-ogl", 67},
    {8, "Don't use the OpenGL graphics", 67},
    {8, "The map view and field review will be black.", 67},
    {0, "", 0},
    {4, "--gfx-applied", 67},
    {8, "This indicates that the following hexadecimal value is the", 67},
    {8, "graphics mode for the applied regions.", 67},
    {8, "The value is a combination of the following flags:", 67},
    {0, "", 0},
    {10, "01: Draw outlines for the deferred data.", 67},
    {10, "02: Draw the deferred data filled.", 67},
    {10, "04: Draw outlines for the main applied data.", 67},
    {10, "08: Draw the main applied data filled.", 67},
    {10, "10: Draw outlines for the overlapped applied data.", 67},
    {10, "20: Draw the overlapped applied data filled.", 67},
    {10, "40: Instead of filling data show triangles.", 67},
    {0, "", 0},
    {8, "Some typical values are \"00\" for no applied regions,", 65},
    {8, "\"15\" for outlines only, \"3F\" for both filled and", 63},
    {8, "outlines, and, the default, \"2A\" for filled only.", 65},
    {0, "", 0},
    {2, "Enviroment Variables:", 67},
    {5, "SV_DISPLAY This can be set to vga, svga, qvga, or hsvga.", 67},
    {0, "", 0},
    {5, "TPRC_TTY   This can be set to /dev/ttyS1, /dev/ttyUSB1, etc.", 67},
    {16, "If not set, the default is /dev/ttyspi0.", 67},
    {0, "", 0},
};
} // namespace

QuenmarkArgumentParser::QuenmarkArgumentParser() : QObject(nullptr) {}

// Returns false for a bad argument and also for a help request. Options read before the failure
// stay set: "--no-ogl --bogus" returns false with OpenGL already disallowed.
bool QuenmarkArgumentParser::parse(const QStringList& arguments)
{
    SParseState& state = shared();
    if (!state.bParsed)
    {
        state.bParsed = true;
        // Index 0 is the program name. The first failure ends the scan, so only one bad argument
        // is reported.
        for (int i = 1; i < arguments.size() && !state.bFailed; ++i)
        {
            const QString option = arguments[i].toLower();
            // Qt's own debugging switches; they are passed over here so that they do not count as
            // unknown.
            if (option == "-nograb" || option == "-dograb" || option == "-sync")
                continue;
            if (option == "-h" || option == "--help")
                state.bFailed = true;
            else if (option == "--no-ogl")
                m_bAllowOpenGL = false;
            else if (option == "--gfx-applied")
                state.bFailed = !bReadGfxApplied(arguments, i);
            else
            {
                vPrintLine("Unknown argument: " + option);
                state.bFailed = true;
            }
            if (state.bFailed)
                vPrintLine("Found Invalid Arg");
        }
    }
    // Emitted on each call, after a failure and when the scan was skipped too, so a slot cannot
    // take it as a sign of success.
    emit argumentsParsed();
    return !state.bFailed;
}

// Takes i by reference and moves it onto the value, so the loop in parse() does not read that
// value as an option. The mode is left unchanged on failure.
bool QuenmarkArgumentParser::bReadGfxApplied(const QStringList& arguments, int& i)
{
    if (i + 1 >= arguments.size())
    {
        vPrintLine("\"--gfx-applied\" must be followed by a hexadecimal value.");
        return false;
    }
    const QString value = arguments[++i];
    bool ok = false;
    // Wide enough that a long but valid number is reported as out of range, not as unreadable.
    const qlonglong mode = value.toLongLong(&ok, 16);
    // The flag is needed because a failed conversion gives 0, which is also the valid mode "00".
    if (!ok)
    {
        vPrintLine("Failed to parse the hexadecimal value (" + value + ") following \"--gfx-applied\".");
        return false;
    }
    // 7F is all seven flags together. The default "2A" is 20 + 08 + 02 in hexadecimal, or 42, and
    // passes; "80" is 128 and is refused.
    if (mode < 0 || mode > 0x7F)
    {
        vPrintLine("The hexadecimal value (" + value +
                   ") following \"--gfx-applied\" must be between \"00\" and \"7F\" inclusively.");
        return false;
    }
    m_iAppliedGraphicsMode = static_cast<int>(mode);
    return true;
}

QString QuenmarkArgumentParser::usage()
{
    QString text;
    for (const SUsageLine& line : kUsage)
    {
        // "--no-ogl" with its indent of 4 is 12 characters and gets 55 spaces to reach 67. A line
        // longer than its width is not cut, and a width of 0 adds nothing.
        const QString body = QString(line.lead, ' ') + QString::fromLatin1(line.text);
        text += body.leftJustified(line.width, ' ') + '\n';
    }
    return text;
}

QuenmarkArgumentParser* parser()
{
    return &Services::service<QuenmarkArgumentParser>("QMArgumentParser::parser");
}

} // namespace QMArgumentParser
