// The one owner of the section-automation mode (Manual, Auto, AllOn). The mode key on the guidance
// panel, the remote mode key on the boom and the events that force Manual (power-down, end of a
// job, a lost fix) all go through it, so the rules of a key cannot drift apart.
//
// A key tapped swaps Manual and Auto. Held for a second it switches every section on (AllOn) until
// it comes up, and then the mode the key remembered returns. The two keys differ only in what the
// table in the source says: when the mode to return to is taken, what the log calls the key, and
// whether reaching AllOn is logged.
#pragma once

#include "Model/FieldModelTypes.h"

#include <QObject>

#include <array>

class FieldModelBoom;
class QTimer;

class PvaModeController : public QObject
{
    Q_OBJECT

public:
    enum class Key
    {
        Panel = 0,  // the mode button of the guidance panel
        Remote = 1, // the mode button on the boom's remote switch box
    };

    static constexpr int kHoldMs = 1000;

    explicit PvaModeController(FieldModelBoom& boom);
    ~PvaModeController() override;

    FieldApplicationModel::PvaMode mode() const;

    void keyDown(Key key);
    // Released, or the touch slid off the button: both end a press the same way.
    void keyUp(Key key);
    // Runs while the key is down and has not yet reached AllOn.
    const QTimer* holdTimer(Key key) const;

    // Power-down, the end of a job or a lost fix: no key decides any more. Logs nothing.
    void forceManual();

private:
    struct Press
    {
        QTimer* timer = nullptr; // Qt child
        // The mode a release after AllOn returns to.
        FieldApplicationModel::PvaMode remembered = FieldApplicationModel::Manual;
    };

    void held(Key key);
    Press& press(Key key);
    const Press& press(Key key) const;

    FieldModelBoom& m_boom;
    std::array<Press, 2> m_presses;
};

// Built on first use with the model's boom part.
PvaModeController& pvaModeController();
