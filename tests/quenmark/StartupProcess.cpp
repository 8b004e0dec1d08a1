/*
 * Runs the board daemon and the console program as child processes and hands their output to the
 * tests. A CBoard comes first and must stay alive while a CConsole uses it, because the console
 * receives the board's folder through its environment. Output is drained from the process into two
 * growing strings, which the line wait and the getters share. Waits on a child are bounded, so a
 * hung one fails a test instead of blocking it.
 */
#include "StartupProcess.h"

#include "TestEnv.h"

#include <QDir>
#include <QProcessEnvironment>

#include <sstream>

namespace StartupProcess
{
namespace
{
constexpr int kBoundMs = 60000;
}

CBoard::CBoard() : m_folder(TestEnv::root() + "/board")
{
    m_daemon.start(SV_SVBOARDD, {"--folder", QString::fromStdString(m_folder)});
    if (!m_daemon.waitForStarted(kBoundMs))
        return;
    std::string line;
    // A read may return only part of a line, so pieces are joined until the line end arrives. The
    // bound applies to each wait, not to the whole loop.
    while (m_daemon.state() == QProcess::Running && line.find('\n') == std::string::npos)
    {
        if (!m_daemon.canReadLine() && !m_daemon.waitForReadyRead(kBoundMs))
            break;
        line += m_daemon.readLine().toStdString();
    }
    // Only the exact line with this folder counts; an early end or other text leaves the board not
    // ready.
    m_bReady = line == "ready " + m_folder + "\n";
}

CBoard::~CBoard()
{
    m_daemon.terminate();
    // A daemon that ignores the polite request is killed; the last wait then collects it.
    if (!m_daemon.waitForFinished(kBoundMs))
        m_daemon.kill();
    m_daemon.waitForFinished(kBoundMs);
}

CConsole::CConsole(const CBoard& board, const QStringList& args, const std::map<QString, QString>& env)
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("SV_BOARDSIM", QString::fromStdString(board.folder()));
    e.insert("QT_QPA_PLATFORM", "offscreen");
    e.insert("SV_DISPLAY", "qvga");
    // Inserted last, so a caller's value replaces the defaults above.
    for (const auto& [name, value] : env)
        e.insert(name, value);
    m_process.setProcessEnvironment(e);
    m_process.setWorkingDirectory(QString::fromStdString(TestEnv::root()));
    m_process.start(SV_QUENMARK, args);
    m_bStarted = m_process.waitForStarted(kBoundMs);
}

CConsole::~CConsole()
{
    if (m_process.state() != QProcess::NotRunning)
    {
        m_process.kill();
        m_process.waitForFinished(kBoundMs);
    }
}

void CConsole::vCollect()
{
    m_out += m_process.readAllStandardOutput().toStdString();
    m_err += m_process.readAllStandardError().toStdString();
}

bool CConsole::bWaitForLine(const std::string& text)
{
    return TestEnv::bEventually(
               [&]
               {
                   // Short waits let the loop look again at the text and the process state.
                   if (m_process.state() == QProcess::Running)
                       m_process.waitForReadyRead(100);
                   vCollect();
                   // The added line ends let the first line match and rule out partial ones:
                   // "ready" is not found in "ready now". The wait also stops when the process
                   // ends, so the search is repeated afterwards to tell the two apart.
                   return ("\n" + m_out).find("\n" + text + "\n") != std::string::npos ||
                          m_process.state() != QProcess::Running;
               },
               std::chrono::milliseconds(kBoundMs)) &&
           ("\n" + m_out).find("\n" + text + "\n") != std::string::npos;
}

int CConsole::iWaitForExit()
{
    const bool ended = m_process.waitForFinished(kBoundMs);
    vCollect();
    if (!ended || m_process.exitStatus() != QProcess::NormalExit)
        return -1;
    return m_process.exitCode();
}

std::string CConsole::out()
{
    vCollect();
    return m_out;
}

std::string CConsole::err()
{
    vCollect();
    return m_err;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    // Empty lines are kept, and so is a last line without an end; an empty text gives no lines.
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}
} // namespace StartupProcess
