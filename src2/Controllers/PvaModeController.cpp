#include "Controllers/PvaModeController.h"

#include "Model/FieldModelBoom.h"
#include "Tools/Diagnostics.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

#include <QDateTime>
#include <QTimer>

#include <ostream>

using FieldApplicationModel::PvaMode;

namespace
{

// How the two keys differ; everything else about a press is shared.
struct KeyRules
{
    // Remember the mode to return to when the key goes down (else when AllOn is reached). The
    // remote key's short press in AllOn so leaves AllOn; the panel's returns to its last hold's.
    bool rememberAtPress;
    // The log names the one who changed the mode.
    const char* who;
    bool logAllOn;
};

constexpr std::array<KeyRules, 2> kRules = {{
    {false, "User", true},           // Key::Panel
    {true, "Remote button", false},  // Key::Remote
}};

const KeyRules& rules(PvaModeController::Key key)
{
    return kRules.at(static_cast<size_t>(key));
}

const char* modeWord(PvaMode mode)
{
    switch (mode)
    {
    case FieldApplicationModel::Manual: return "Manual";
    case FieldApplicationModel::Auto: return "Auto";
    case FieldApplicationModel::AllOn: return "AllOn";
    }
    return "Confused";
}

// These lines carry no kind field, and their stamp is the operator's local time.
void logChange(const KeyRules& r, PvaMode mode)
{
    Diagnostics::console() << "$DUDO," << r.who << " changed PVA mode to " << modeWord(mode)
                           << ",t=" << QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8().constData()
                           << std::endl;
}

} // namespace

PvaModeController::PvaModeController(FieldModelBoom& boom) : QObject(nullptr), m_boom(boom)
{
    for (Key key : {Key::Panel, Key::Remote})
    {
        Press& p = press(key);
        p.timer = new QTimer(this);
        p.timer->setSingleShot(true);
        p.timer->setInterval(kHoldMs);
        if (!connect(p.timer, &QTimer::timeout, this, [this, key] { held(key); }))
            SV_FAIL("hold timer");
    }
}

PvaModeController::~PvaModeController() = default;

PvaMode PvaModeController::mode() const
{
    return m_boom.pvaMode();
}

PvaModeController::Press& PvaModeController::press(Key key)
{
    return m_presses.at(static_cast<size_t>(key));
}

const PvaModeController::Press& PvaModeController::press(Key key) const
{
    return m_presses.at(static_cast<size_t>(key));
}

const QTimer* PvaModeController::holdTimer(Key key) const
{
    return press(key).timer;
}

void PvaModeController::keyDown(Key key)
{
    Press& p = press(key);
    p.timer->start();
    if (rules(key).rememberAtPress)
        p.remembered = m_boom.pvaMode();
}

void PvaModeController::held(Key key)
{
    Press& p = press(key);
    if (!rules(key).rememberAtPress)
        p.remembered = m_boom.pvaMode();
    m_boom.setPvaMode(FieldApplicationModel::AllOn);
    if (rules(key).logAllOn)
        logChange(rules(key), FieldApplicationModel::AllOn);
}

void PvaModeController::keyUp(Key key)
{
    Press& p = press(key);
    p.timer->stop();
    PvaMode next = p.remembered;
    switch (m_boom.pvaMode())
    {
    case FieldApplicationModel::Manual: next = FieldApplicationModel::Auto; break;
    case FieldApplicationModel::Auto: next = FieldApplicationModel::Manual; break;
    case FieldApplicationModel::AllOn: break;
    }
    m_boom.setPvaMode(next);
    logChange(rules(key), next);
}

void PvaModeController::forceManual()
{
    m_boom.setPvaMode(FieldApplicationModel::Manual);
}

PvaModeController& pvaModeController()
{
    return Services::service<PvaModeController>(
        "pvaModeController", [] { return std::make_unique<PvaModeController>(FieldApplicationModel::boomPart()); });
}
