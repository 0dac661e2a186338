#pragma once

#include "game/screens/MGCommon.h"

#include <vector>

// "minigame_3", a sliding-bar lock: each bar slides along its own track (the animation "main"
// of its model, one frame a step), no bar may overlap another, a released bar snaps to a whole
// step, and the lock opens when bar 0 reaches the end of its track.
//
// A layout's tracks run to the right or downwards: the direction flag (set when the last move
// went towards a lower step) then tells which whole step a snap that lands in another bar falls
// back to.
class MGLock final : public MGCommon
{
public:
    MGLock();
    ~MGLock() override;

    bool HandleInput() override;
    bool WorkingStep(float dt) override;
    // Every bar back to its "pos"; the frame's Show comes last.
    void Show() override;
    void OnSolved() override;

    const std::vector<GUIWindow*>& GetBars() const { return m_bars; }
    GUIWindow* GetDragged() const { return m_dragged; }
    bool GetDirection() const { return m_direction; }
    bool IsSolved() const { return m_solved; }
    // The bar's step on its track.
    static float PositionOf(const GUIWindow* bar);
    static void SetPosition(GUIWindow* bar, float position);
    // speed x duration of the bar's current animation.
    static float EndOf(const GUIWindow* bar);

private:
    void Drag();
    void Snap();
    bool Collides(const GUIWindow* bar) const;

    std::vector<GUIWindow*> m_bars;
    GUIWindow* m_dragged { nullptr };
    bool m_direction { false };
    bool m_moved { false };
    Vector3 m_last_cursor;
    bool m_solved { false };
    cResourcePtr<cSoundResource> m_move_sound;
};
