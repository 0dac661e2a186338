#pragma once

#include "engine/core/Vector3.h"

// The stage flow of play: the state machine that runs a stage's levels, the trophy room and the
// level-end screens. So far it keeps only its state number and the calls the panel makes.
class GameLogic
{
public:
    GameLogic() = default;
    virtual ~GameLogic() = default;

    virtual void SetState(int state) { m_state = state; }
    int GetState() const { return m_state; }
    virtual bool IsTrophyScreenSuspended() const { return false; }
    virtual void ReopenTrophyScreen() {}
    virtual void ShowTutorialHint(int, const Vector3&) {}
    virtual void ShowTutorialHint(int, bool, const Vector3&) {}
    // A tutorial overlay (the pointer or the help form) is up.
    virtual bool IsHintShown() const { return false; }
    virtual bool IsDialogShown() const { return false; }
    virtual bool IsFadeShown() const { return false; }
    virtual void CloseOverlays() {}
    virtual void ShakeScreen() {}
    virtual bool IsLastLevel() const { return false; }

protected:
    int m_state { 0 };
};
