// A QApplication for one GUI test on Qt's offscreen platform. Every test runs in its own process,
// so each test makes its own application, and any process-wide GUI state starts afresh.
#pragma once

#include <QApplication>

#include <cstdlib>
#include <memory>
#include <string>

class GuiTestApp
{
public:
    // screenConfig: an offscreen platform configuration file (JSON) giving the screen size, or empty.
    explicit GuiTestApp(const std::string& screenConfig = std::string())
        : m_platform(screenConfig.empty() ? "offscreen" : "offscreen:configfile=" + screenConfig)
    {
        setenv("QT_QPA_PLATFORM", m_platform.c_str(), 1);
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }
    GuiTestApp(const GuiTestApp&) = delete;
    GuiTestApp& operator=(const GuiTestApp&) = delete;

    QApplication& app() { return *m_app; }

private:
    std::string m_platform;
    int m_argc = 1;
    char m_arg0[16] = "test_Widgets";
    char* m_argv[2] = {m_arg0, nullptr};
    std::unique_ptr<QApplication> m_app;
};
