// The tools pages on the offscreen platform at a chosen screen class, with the module states,
// job state, tone and pop-ups in the test's hands.
#pragma once

#include "Widgets/COverlayManager.h"
#include "Common/ScreenScaling.h"
#include "Widgets/NumericKeypadWidget.h"
#include "ToolsPages/ToolsServices.h"
#include "boardsim/SimBoard.h"

#include "../Widgets/SoundTestRig.h"
#include "TestEnv.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace ToolsTest
{
class FakeServices : public ToolsViewWidgets::ToolsServices
{
public:
    bool autoSteerCompatible() const override { return autoSteerOk; }
    int autoSteerModuleType() const override { return autoSteerKind; }
    bool cameraSelectorFound() const override { return selectorFound; }
    bool cameraSelectorCompatible() const override { return selectorOk; }
    int cameraSelectorInputs() const override { return selectorInputs; }
    bool consoleVideoSignal() const override { return videoSignal; }
    bool ioModuleCompatible() const override { return ioModuleOk; }
    bool haveSystemPressureSensor() const override { return pressureSensor; }
    bool wlanPresent() const override { return wlan; }
    bool standardVariant() const override { return standard; }
    bool rateControllerAnswers() const override { return controllerAnswers; }
    QString rateControllerVersion() const override { return controllerVersion; }
    bool jobActive() const override { return job; }

    void playConfirmation() override { ++tones; }
    void showInformation(const QString& title, const QString& text) override
    {
        shown << QStringLiteral("info|%1|%2").arg(title, text);
    }
    void showError(const QString& text) override { shown << QStringLiteral("error|%1").arg(text); }
    void askOk(const QString& title, const QString& text) override
    {
        if (realOverlays)
            ToolsServices::askOk(title, text);
        shown << QStringLiteral("ask|%1|%2").arg(title, text);
    }

    // Console area.
    void showTimedInformation(const QString& title, const QString& text) override
    {
        shown << QStringLiteral("notice|%1|%2").arg(title, text);
    }
    void showTimedWarning(const QString& text) override { shown << QStringLiteral("warning|%1").arg(text); }
    AboutModules aboutModules() const override { return modules; }
    AboutModules modules;

    bool autoSteerOk = false;
    int autoSteerKind = 0;
    bool selectorFound = false;
    bool selectorOk = false;
    int selectorInputs = 0;
    bool videoSignal = false;
    bool ioModuleOk = false;
    bool pressureSensor = false;
    bool wlan = true;
    bool standard = true;
    bool controllerAnswers = false;
    QString controllerVersion;
    bool job = false;
    bool realOverlays = false;

    int tones = 0;
    QStringList shown;

    // Implement area: the boom section module, and how often the pages asked whether it is there.
    bool boomSectionFound() const override
    {
        ++boomQueries;
        return boomFound;
    }
    bool boomSectionCompatible() const override { return boomOk; }
    int boomSectionModuleSections() const override { return boomSections; }
    // Reports a probe result as the provider does.
    void probeBoomSection(bool found, bool compatible, int sections)
    {
        boomFound = found;
        boomOk = compatible;
        boomSections = sections;
        emit boomSectionProbeFinished(found, compatible);
    }
    bool boomFound = false;
    bool boomOk = false;
    int boomSections = 0;
    mutable int boomQueries = 0;

    // Steering area: the controller's requests are recorded, or, once useRealAutoSteer() has
    // run, go to the provider on the test's simulated bus and its reports come back.
    void sendValveTest(int state) override
    {
        if (realAutoSteer)
            ToolsServices::sendValveTest(state);
        else
            valveTests.push_back(state);
    }
    void sendSteerAngleCalibration(bool start) override
    {
        if (realAutoSteer)
            ToolsServices::sendSteerAngleCalibration(start);
        else
            calibrationStarts.push_back(start);
    }
    void sendSteerAngleAdjust(bool start) override
    {
        if (realAutoSteer)
            ToolsServices::sendSteerAngleAdjust(start);
        else
            adjustStarts.push_back(start);
    }
    bool steerAngleCalibrationPerformed() override
    {
        return realAutoSteer ? ToolsServices::steerAngleCalibrationPerformed() : calibrationPerformed;
    }
    void useRealAutoSteer()
    {
        realAutoSteer = true;
        forwardAutoSteerReports();
    }

    bool realAutoSteer = false;
    std::vector<int> valveTests;
    std::vector<bool> calibrationStarts;
    std::vector<bool> adjustStarts;
    bool calibrationPerformed = false;

    // Tilt and GPS areas: the steering controller's status and level steps, the receiver.
    bool fieldLevelAllowed() const override { return levelAllowed; }
    void sendTiltLevel(int step) override
    {
        tiltSteps << step;
        if (realAutoSteer)
            ToolsServices::sendTiltLevel(step);
    }
    int gpsReceiverType() const override { return receiverType; }
    QString gpsStatusText() const override { return gpsStatus; }
    bool levelAllowed = true;
    QList<int> tiltSteps;
    int receiverType = 0;
    QString gpsStatus;
};

class Fixture : public ::testing::Test
{
protected:
    void start(Geometry::DisplayTypes type = Geometry::QVGA)
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        TestEnv::vFreshServices();
        Geometry::setDisplayType(type);
        app = std::make_unique<QApplication>(m_argc, m_argv);
        QLocale::setDefault(QLocale::c());
        ToolsViewWidgets::ToolsServices::install(&services);
        // The keypad's refusal is a pop-up: it needs the overlay manager over a main window.
        window = std::make_unique<QWidget>();
        window->resize(Geometry::screenWidth(), Geometry::screenHeight());
        COverlayManager::vInitialize(window.get());
        COverlayManager::pclGetInstance()->vSetGeometry(window->width(), window->height());
    }
    void TearDown() override
    {
        if (COverlayManager::bIsInitialized())
            COverlayManager::vDestroy();
        window.reset();
        ToolsViewWidgets::ToolsServices::install(nullptr);
    }

    // Types an entry into a keypad and accepts it as the Enter key does.
    static void enter(NumericKeypadWidget* keypad, const QString& text)
    {
        keypad->lineEdit()->setText(text);
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(keypad, &event);
    }

    SoundTestRig rig; // the pop-ups' sounds play into the sandbox
    // The job and profile managers watch the power and temperature devices: the board stands in.
    BoardSim::CSimBoard board;
    FakeServices services;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QWidget> window;

private:
    int m_argc = 1;
    char m_arg0[16] = "test_ToolsPages";
    char* m_argv[2] = {m_arg0, nullptr};
};
} // namespace ToolsTest
