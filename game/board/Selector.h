#pragma once

#include "engine/core/Singletone.h"
#include "engine/core/Vector3.h"
#include "engine/resources/cResourcePtr.h"
#include "engine/sound/cSoundResource.h"
#include "game/board/SelectedItem.h"

#include <array>
#include <cstdint>
#include <list>
#include <utility>
#include <vector>

class Cell;
class Profile;
class Spell;

namespace GameFramework {
class GameForm;
}

// The board's conductor, run once a frame by the play screen: the player's selections and
// swaps, the totem spell that takes over while it is cast, the swapped and falling chips until
// they rest, the match check whenever the board changed, combos, the refill, the idle effects,
// the hint after a quiet spell and the reshuffle of a board without moves. A developer profile
// also gets keys that edit the board.
class Selector final : public Singletone<Selector>
{
public:
    static constexpr std::int32_t kNoHint = 28;
    static constexpr int kSpellCount = 5;

    // A combo sound waiting for its time.
    struct DelayedSound {
        std::int32_t index { 0 };
        float time_left { 0.0f };
    };
    using CellPair = std::pair<Cell*, Cell*>;

    Selector();
    ~Selector() override;

    // Level start, after the board is built.
    void Reset();
    void Update();
    // Fills the empty board; true once nothing falls any more.
    bool StepRefill();
    bool IsIdle() const;
    bool IsSpellCasting() const;
    void AddPendingSwap(const CellPair& pair);
    // Totem 0 (discard) reads the third upgrade table, totem 1 (explosion) the first, at the
    // level of the totem in the profile; 0 for anything else.
    float GetUpgradeValue(const std::int32_t& goods) const;

    // The input side.
    Cell* FindHoveredCell() const;
    void HandleInput();
    void Click(bool drag);
    // Follows the totem chosen on the panel; true while one is chosen or when the choice changed.
    bool SelectSpell();
    // True while the spell has control of the board.
    bool UpdateSpell();
    // On a left press only: the cell under the cursor a spell of that allowance may strike
    // (ice from 1, stones from 2).
    Cell* FindSpellTarget(std::int32_t level) const;
    void DeveloperKeys();

    Spell* GetSpell(int index) const { return m_spells[static_cast<std::size_t>(index)]; }
    Spell* GetActiveSpell() const { return m_active_spell; }
    GameFramework::GameForm* GetNoMoreMovesWindow() const { return m_no_more_moves_window; }
    const std::list<DelayedSound>& GetDelayedSounds() const { return m_delayed_sounds; }
    const std::vector<CellPair>& GetPendingSwaps() const { return m_pending_swaps; }
    const std::vector<Cell*>& GetMovers() const { return m_movers; }

    // Read by the play screen's tutorial: the prompt the board asks for (a spell's while one
    // is active), and where the last refused swap happened.
    std::int32_t m_tutorial_hint_id { kNoHint };
    Vector3 m_failed_swap_position;
    bool m_failed_swap { false };
    std::int32_t m_chosen_totem { -1 };
    SelectedItem m_selection_marker;
    // The playable cell under the cursor with a selectable idle chip, or null.
    Cell* m_hovered_cell { nullptr };
    // The one cell a lesson lets the player use, or null.
    Cell* m_forced_cell { nullptr };
    // Off at a level's end and while a lesson waits for something else.
    bool m_input_enabled { true };
    // Counts down after each matching check; inactive when negative.
    float m_combo_report_timer { -1.0f };
    // Matching checks of the current chain; -1 at a level's start.
    std::int32_t m_combo_counter { -1 };
    bool m_no_more_moves_check_requested { false };
    float m_hint_timer { 0.0f };
    bool m_match_check_requested { false };
    // Set by chips whose attributes changed; the match check runs on it.
    bool m_board_changed { false };

private:
    enum SoundIndex { LEVEL_START = 0, CHIP_SWAP = 1, CHIP_UNSWAP = 2, NO_MORE_MOVES = 3 };

    void MatchCheck();
    void SettleSwaps();
    void SettleMoves();
    void HintTimer(float dt);
    void ComboReport(float dt);
    void IdleEffects(float dt);
    void NoMoreMovesCheck();
    // Asks the board for a check now and again when it next changes.
    void RequestCheck();

    std::array<cResourcePtr<cSoundResource>, 4> m_sounds;
    std::vector<cResourcePtr<cSoundResource>> m_combo_sounds;
    std::list<DelayedSound> m_delayed_sounds;
    float m_glint_timer { 0.0f };
    float m_wave_timer { 0.0f };
    // A window of the tree, like every form.
    GameFramework::GameForm* m_no_more_moves_window { nullptr };
    bool m_window_in_tree { false };
    std::vector<Spell*> m_spells;
    Spell* m_active_spell { nullptr };
    const Profile* m_profile { nullptr };
    std::vector<CellPair> m_pending_swaps;
    std::vector<Cell*> m_movers;
};
