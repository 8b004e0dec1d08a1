// Shared pieces of the map tests: an offscreen application, a layer that records what the scene
// sends it and draws one triangle, a buffer stand-in that counts redraws, and a fake delay timer.
#pragma once

#include "MapView/CMVBaseLayer.h"
#include "MapView/CMVBaseView.h"
#include "MapView/IMVBaseBuffer.h"
#include "MapView/IMVBaseRenderer.h"
#include "MapView/IMVDelayTimer.h"

#include <QApplication>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace MapTest
{
class App
{
public:
    App()
    {
        // Must precede the QApplication, which picks its platform plugin while it is constructed;
        // the 1 replaces a value already set.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        m_app = new QApplication(m_argc, m_argv);
    }
    ~App() { delete m_app; }
    App(const App&) = delete;
    App& operator=(const App&) = delete;

private:
    // QApplication keeps references to argc and argv, so they are members that live as long as it
    // does.
    int m_argc = 1;
    char m_arg0[16] = "test_MapView";
    char* m_argv[2] = {m_arg0, nullptr};
    QApplication* m_app = nullptr;
};

// Keeps a journal of the notifications; draws a filled triangle in map coordinates when given one.
class CRecordingLayer : public MapView::CMVBaseLayer
{
public:
    // The journal is not owned and must outlive the layer; null turns recording off. Layers given
    // the same journal show their relative order in it.
    CRecordingLayer(const char* name, uint32_t id, std::vector<std::string>* journal = nullptr)
        : CMVBaseLayer(name, id), m_pJournal(journal)
    {
    }
    void Render(MapView::CMVBaseView* view, MapView::IMVBaseRenderer* renderer) override
    {
        note("Render");
        ++renders;
        if (onRender)
            onRender();
        // The note, the count and the callback have already happened, so a null renderer still
        // records the call, and view is not touched.
        if (!renderer || triangle.empty())
            return;
        renderer->LoadProjectionMatrix(view->GetProjectionMatrix());
        renderer->LoadWorldMatrix(view->GetWorldMatrix());
        renderer->SetColor(color);
        renderer->SetXYVertexPointer(triangle.data());
        renderer->DrawTriangles(0, static_cast<int>(triangle.size() / 2));
        renderer->CheckForErrors(__FILE__, __LINE__);
    }
    void Reset() override { note("Reset"); }
    void ClearJobData() override { note("ClearJobData"); }
    void SetPosition(float x, float y) override
    {
        // std::to_string writes six decimals, so 1.5 and 2 are recorded as "SetPosition 1.500000
        // 2.000000" after the layer's name.
        note("SetPosition " + std::to_string(x) + " " + std::to_string(y));
    }
    void SetVelocity(float speed, float direction) override
    {
        note("SetVelocity " + std::to_string(speed) + " " + std::to_string(direction));
    }
    void SetSize(int w, int h) override { note("SetSize " + std::to_string(w) + " " + std::to_string(h)); }

    std::vector<float> triangle;
    float color[3] = {1, 0, 0};
    int renders = 0;
    std::function<void()> onRender;

private:
    void note(const std::string& what)
    {
        if (m_pJournal)
            m_pJournal->push_back(std::string(GetName()) + " " + what);
    }
    std::vector<std::string>* m_pJournal;
};

class CCountingBuffer : public MapView::IMVBaseBuffer
{
public:
    void SetDelayInRenderLoop(int ms) override { delay = ms; }
    int GetDelayInRenderLoop() const override { return delay; }
    void SetScene(MapView::CMVScene* s) override { scene = s; }
    MapView::CMVScene* GetScene() const override { return scene; }
    void Suspend() override { ++suspends; }
    void Redraw() override { ++redraws; }
    void Paint() override {}
    void UpdateGeometry() override {}

    MapView::CMVScene* scene = nullptr;
    int delay = 160;
    int redraws = 0;
    int suspends = 0;
};

// Fires only when the test says so.
class CFakeDelayTimer : public MapView::IMVDelayTimer
{
public:
    void Start(int ms, std::function<void()> f) override
    {
        interval = ms;
        fire = std::move(f);
        active = true;
        ++starts;
    }
    // The callback stays in fire, but Fire ignores it while active is false.
    void Stop() override { active = false; }
    bool IsActive() const override { return active; }
    void Fire()
    {
        if (!active)
            return;
        // Cleared before the call, so a callback that starts the timer again leaves it active.
        active = false;
        // Runs a copy because a Start inside the callback overwrites fire, which would destroy the
        // function while it is running.
        auto f = fire;
        f();
    }

    int interval = -1;
    bool active = false;
    int starts = 0;
    std::function<void()> fire;
};
} // namespace MapTest
