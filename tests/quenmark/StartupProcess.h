// The console program as a child of the test, on the board daemon in the test's sandbox: its
// standard output read line by line while it runs, its standard error kept apart.
#pragma once

#include <QProcess>
#include <QStringList>

#include <map>
#include <memory>
#include <string>

namespace StartupProcess
{
// The board daemon; points the children started afterwards at its folder.
class CBoard
{
public:
    CBoard();
    ~CBoard();
    bool bReady() const { return m_bReady; }
    const std::string& folder() const { return m_folder; }

private:
    std::string m_folder;
    QProcess m_daemon;
    bool m_bReady = false;
};

class CConsole
{
public:
    // args follow the program's path; env adds to or replaces the test's environment.
    CConsole(const CBoard& board, const QStringList& args, const std::map<QString, QString>& env = {});
    ~CConsole();

    bool bStarted() const { return m_bStarted; }
    qint64 pid() const { return m_process.processId(); }
    // Waits until a whole line of standard output equals text; false at the bound or the end.
    bool bWaitForLine(const std::string& text);
    // Waits for the end: the exit code, -1 after a crash or at the bound.
    int iWaitForExit();
    // Everything written so far.
    std::string out();
    std::string err();

private:
    void vCollect();
    QProcess m_process;
    bool m_bStarted = false;
    std::string m_out;
    std::string m_err;
};

// The lines of a text without their ends.
std::vector<std::string> lines(const std::string& text);
} // namespace StartupProcess
