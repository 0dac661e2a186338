#pragma once

#include "engine/core/Vector3.h"

struct LevelRecord;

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
    // The flag picks the end of the hint connection the swap lesson points at.
    virtual void ShowTutorialHint(int kind, bool, const Vector3& position) { ShowTutorialHint(kind, position); }
    // A tutorial overlay (the pointer or the help form) is up.
    virtual bool IsHintShown() const { return false; }
    virtual bool IsDialogShown() const { return false; }
    virtual bool IsFadeShown() const { return false; }
    virtual void CloseOverlays() {}
    virtual void ShakeScreen() {}
    virtual bool IsLastLevel() const { return false; }
    // Stage and level selection as the journal asks for it.
    virtual void SelectStage(int) {}
    virtual int SelectLevel(int) { return 0; }
    virtual int GetStageIndex() const { return -1; }
    virtual int GetLevelIndex() const { return -1; }
    // Null while no level is current.
    virtual const LevelRecord* GetCurrentLevel() const { return nullptr; }

protected:
    int m_state { 0 };
};
