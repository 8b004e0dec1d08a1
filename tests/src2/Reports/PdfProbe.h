// What a written PDF holds, read by poppler's tools (pdfinfo, pdftotext, pdftoppm), which share
// no code with the writer: page count and size, creator, the text of a page, a page as an image.
#pragma once

#include <QImage>
#include <QString>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace PdfProbe
{

struct SRun
{
    int status = -1;
    std::string out;
};

// The tool's standard output; no shell.
inline SRun run(const std::vector<std::string>& argv)
{
    SRun result;
    int fds[2];
    if (::pipe(fds) != 0)
        return result;
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        ::close(fds[1]);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        result.out.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

struct SInfo
{
    bool ok = false;
    int pages = 0;
    double width = 0.0; // points
    double height = 0.0;
    std::string creator;
};

inline SInfo info(const std::string& path)
{
    SInfo out;
    const SRun r = run({"pdfinfo", path});
    if (r.status != 0)
        return out;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
    {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string key = line.substr(0, colon);
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        if (key == "Pages")
            out.pages = std::atoi(value.c_str());
        else if (key == "Creator")
            out.creator = value;
        else if (key == "Page size")
            std::sscanf(value.c_str(), "%lf x %lf", &out.width, &out.height);
    }
    out.ok = true;
    return out;
}

// One page's text in reading order, or the whole document's with page 0.
inline std::string text(const std::string& path, int page = 0)
{
    std::vector<std::string> argv{"pdftotext", "-layout"};
    if (page > 0)
        argv.insert(argv.end(), {"-f", std::to_string(page), "-l", std::to_string(page)});
    argv.insert(argv.end(), {path, "-"});
    return run(argv).out;
}

// The page rendered at the resolution; a null image when it could not be rendered.
inline QImage page(const std::string& path, int number, int dpi, const std::string& scratchBase)
{
    const SRun r = run({"pdftoppm", "-png", "-r", std::to_string(dpi), "-f", std::to_string(number), "-l",
                        std::to_string(number), "-singlefile", path, scratchBase});
    if (r.status != 0)
        return QImage();
    return QImage(QString::fromStdString(scratchBase + ".png"));
}

} // namespace PdfProbe
