#pragma once

#include "game/screens/MGCommon.h"

#include <array>
#include <vector>

// "minigame_1": nine chips in a 3 x 3 grid, a centre and a ring of eight. Button k turns the
// triangle of the centre and ring places k and k + 1, each chip moving one place on. Shown
// scrambled; solved when every chip lies on its own mark.
class MGRound final : public MGCommon
{
public:
    static constexpr int kChips = 9;
    static constexpr int kButtons = 8;
    static constexpr float kTurnSeconds = 0.8f;
    static constexpr int kMaxScrambleTurns = 1000;

    MGRound();
    ~MGRound() override;

    bool WorkingStep(float dt) override;
    // Scrambled anew each time.
    void Show() override;
    void OnSolved() override;
    void OnTurnClick(GUIWindow* button);

    // Chip numbers by grid cell, row by row.
    std::array<int, kChips> GetGrid() const;
    bool IsTurning() const { return m_turning; }
    bool IsSolved() const { return m_solved; }
    bool IsHome(int chip) const;
    // The grid cells (row x 3 + column) button k turns: the centre, ring places k and k + 1.
    static std::array<int, 3> TurnCells(int button);

private:
    struct TurnSlot {
        int cell { 0 };
        Vector3 centre;
        Vector3 target;
        Vector3 start;
    };

    void PrepareTurn(int button);
    void EndTurn();
    void PlaceTurn(float share);
    void CheckChips();

    std::vector<GUIWindow*> m_chips;
    std::vector<GUIWindow*> m_buttons;
    std::vector<GUIWindow*> m_points;
    std::vector<GUIWindow*> m_symbols;
    std::array<GUIWindow*, kChips> m_grid {};
    bool m_complete { false };
    bool m_solved { false };
    bool m_turning { false };
    bool m_check_requested { false };
    float m_turn_timer { 0.0f };
    std::array<TurnSlot, 3> m_turn {};
    cResourcePtr<cSoundResource> m_swap_sound;
    cResourcePtr<cSoundResource> m_match_sound;
};
