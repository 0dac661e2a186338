/*
 * Turns clicks into chip swaps and spells, and keeps the board matching and refilling until it
 * comes to rest. Update makes one pass a frame: input, then finished swaps and falls, a requested
 * match check, the refill, and last the idle effects and the search for a remaining move. Swaps
 * and falls wait in m_pending_swaps and m_movers until their chips stop, and a batch that settles
 * triggers MatchCheck, which also counts the chain. While a spell casts, Update returns before
 * input and these board steps. Reset starts a board by taking the current profile, emptying the
 * lists and running the first check.
 */
#include "game/board/Selector.h"

#include "engine/core/InputManager.h"
#include "engine/core/cTimerManager.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/GUIWindowManager.h"
#include "engine/sound/cSoundManager.h"
#include "game/board/Cell.h"
#include "game/board/CellManager.h"
#include "game/board/Chip.h"
#include "game/board/ChipManager.h"
#include "game/board/Connection.h"
#include "game/board/ConnectionManager.h"
#include "game/board/LinkManager.h"
#include "game/board/MoveLineManager.h"
#include "game/board/Spell.h"
#include "game/board/SpellBomb.h"
#include "game/board/SpellDiscard.h"
#include "game/board/SpellExplosion.h"
#include "game/board/SpellReshuffle.h"
#include "game/board/SpellSwap.h"
#include "game/flow/GameLogicConfig.h"
#include "game/flow/GamePanel.h"
#include "game/flow/Profile.h"
#include "game/framework/GameForm.h"

#include <algorithm>
#include <string>

using GameFramework::GameForm;

namespace {

constexpr std::int32_t kLeftButton = 0x200;
constexpr std::int32_t kRightButton = 0x201;
constexpr std::int32_t kCtrl = 0x102;

constexpr int kComboSoundCount = 9;
constexpr float kWaveQuiet = 9.0f;
constexpr float kGlintQuiet = 8.0f;
// Glints need fewer keys left than this: 5 qualifies, 6 does not.
constexpr unsigned kGlintKeysBelow = 6;
constexpr int kChainBonus = 200;

// The upgrade tables of the two totems that read one.
constexpr std::size_t kDiscardTable = 2;
constexpr std::size_t kExplosionTable = 0;

void PlayOnce(const cResourcePtr<cSoundResource>& sound)
{
    if (cSoundManager::Exists())
        cSoundManager::Instance()->Play(sound, SoundLoop::Once);
}

bool Pressed(std::int32_t code)
{
    return InputManager::Exists() && InputManager::Instance()->IsKeyPressed(code);
}

bool Down(std::int32_t code)
{
    return InputManager::Exists() && InputManager::Instance()->IsKeyDown(code);
}

Vector3 CursorPoint()
{
    const Vector2 cursor = GUISystem::Exists() ? GUISystem::Instance()->GetCursorPosition() : Vector2 {};
    return Vector3 { cursor.x, cursor.y, 0.0f };
}

// The rule for chips the player may pick for a swap. Spells use the looser one in FindSpellTarget,
// where the level can admit ice and stones.
bool IsSelectable(const Chip& chip)
{
    const int colour = chip.GetAttribute(kChipColour);
    return chip.GetStateId() == kChipStateNone && colour != kChipNoColour && colour != kChipStone
        && chip.GetAttribute(kChipIce) == 0;
}

// Without a timer manager no time passes, so the countdowns stand still.
float Frame()
{
    return cTimerManager::Exists() ? cTimerManager::Instance()->dt : 0.0f;
}

} // namespace

Selector::Selector()
    : m_sounds { cResourcePtr<cSoundResource>("audio\\game\\level_start"),
        cResourcePtr<cSoundResource>("audio\\game\\chip_swap"),
        cResourcePtr<cSoundResource>("audio\\game\\chip_unswap"),
        cResourcePtr<cSoundResource>("audio\\game\\no_more_moves") }
{
    for (int i = 0; i < kComboSoundCount; ++i)
        m_combo_sounds.emplace_back("audio\\game\\combo_" + std::to_string(i));
    // The slot number is the totem number: SelectSpell indexes this list with the panel's selected
    // totem, so a spell put in another slot would answer to the wrong totem. The list owns the
    // spells, and each one is given this selector.
    m_spells.assign(kSpellCount, nullptr);
    m_spells[1] = new SpellExplosion(this);
    m_spells[3] = new SpellSwap(this);
    m_spells[2] = new SpellBomb(this);
    m_spells[4] = new SpellReshuffle(this);
    m_spells[0] = new SpellDiscard(this);
    m_no_more_moves_window = new GameForm("no more moves", nullptr);
    // The destructor decides by this whether the window is still its own to delete.
    m_window_in_tree = m_no_more_moves_window->GetParent() != nullptr;
    m_no_more_moves_window->SetLayout("gui\\windows\\no_more_moves_text");
}

Selector::~Selector()
{
    for (Spell* spell : m_spells)
        delete spell;
    m_spells.clear();
    // Once the window manager is gone, the tree has taken the window along.
    if (!m_window_in_tree || GUIWindowManager::Exists())
        delete m_no_more_moves_window;
}

void Selector::Reset()
{
    m_delayed_sounds.clear();
    m_match_check_requested = true;
    m_board_changed = false;
    m_hovered_cell = nullptr;
    m_selection_marker.m_selected_cell = nullptr;
    PlayOnce(m_sounds[LEVEL_START]);
    m_pending_swaps.clear();
    m_movers.clear();
    m_profile = CurrentProfile;
    // Inactive until the first matching check, so that the first chain counts from -1.
    m_combo_report_timer = -1.0f;
    m_hint_timer = 0.0f;
    m_combo_counter = -1;
    // Cleared before MatchCheck, not after: a board that starts without a match sets it again
    // there, which gets the new board searched for a possible move.
    m_no_more_moves_check_requested = false;
    MatchCheck();
    m_glint_timer = 0.0f;
    m_wave_timer = 0.0f;
    m_failed_swap = false;
    m_tutorial_hint_id = kNoHint;
}

void Selector::Update()
{
    const float dt = Frame();
    m_selection_marker.Update(dt);

    // Runs ahead of the spell return below, so queued combo sounds still play during a cast. The
    // iterator only advances when nothing was erased.
    for (auto it = m_delayed_sounds.begin(); it != m_delayed_sounds.end();) {
        it->time_left -= dt;
        if (it->time_left < 0.0f) {
            PlayOnce(m_combo_sounds[static_cast<std::size_t>(it->index)]);
            it = m_delayed_sounds.erase(it);
        } else {
            ++it;
        }
    }

    if (CurrentProfile != nullptr && CurrentProfile->m_developer)
        DeveloperKeys();

    // A spell that casts has already been paid for: the right button no longer drops it.
    if (Pressed(kRightButton) && !IsSpellCasting()) {
        if (GamePanel::Exists())
            GamePanel::Instance()->ReleasePendingTotem();
        if (m_active_spell != nullptr)
            m_active_spell->Deactivate();
        m_active_spell = nullptr;
    }

    // A cast freezes the board: until the spell is done no input is read, no swap or fall settles
    // and nothing refills.
    if (m_chosen_totem != -1 && UpdateSpell())
        return;

    if (m_input_enabled) {
        HandleInput();
        // While chips fall no cell stays hovered after input, so the next frame looks for the
        // hovered cell afresh.
        if (!m_movers.empty())
            m_hovered_cell = nullptr;
    }
    // Settling comes before the check and the refill, so that chips which have just landed are
    // matched before new ones are asked for.
    SettleSwaps();
    SettleMoves();
    if (m_input_enabled)
        HintTimer(dt);
    // Taken over only after the settling steps, because their MatchCheck overwrites
    // m_match_check_requested and could wipe out a request made earlier.
    if (m_board_changed) {
        m_match_check_requested = true;
        m_board_changed = false;
    }
    if (m_match_check_requested) {
        MatchCheck();
        ChipManager::Instance()->StopShake();
    }
    if (CellManager::Instance()->IsAnyCellEmpty())
        MoveLineManager::Instance()->Refill(m_movers);
    IdleEffects(dt);
    NoMoreMovesCheck();
}

// Moves the filling of the board on by one step without input, hints or spells. It is meant to be
// called repeatedly and returns true once no chip is left in m_movers.
bool Selector::StepRefill()
{
    SettleMoves();
    if (CellManager::Instance()->IsAnyCellEmpty())
        MoveLineManager::Instance()->Refill(m_movers);
    return m_movers.empty();
}

bool Selector::IsIdle() const
{
    return m_pending_swaps.empty() && m_movers.empty() && !m_match_check_requested;
}

bool Selector::IsSpellCasting() const
{
    return m_active_spell != nullptr && m_active_spell->IsCasting();
}

void Selector::AddPendingSwap(const CellPair& pair)
{
    m_pending_swaps.push_back(pair);
}

// Looks up the upgrade value for totem 0 or 1 at the level it has in the profile taken by Reset.
// Totem 0 at level 3, for example, reads entry 3 of table 2. Any other totem, a missing profile or
// an index outside the tables gives 0.
float Selector::GetUpgradeValue(const std::int32_t& goods) const
{
    if ((goods != 0 && goods != 1) || m_profile == nullptr
        || static_cast<std::size_t>(goods) >= m_profile->m_totems.size())
        return 0.0f;
    const std::vector<std::vector<float>> tables = GameLogicConfig::Instance()->GetUpgradeTables();
    const std::size_t table = goods == 0 ? kDiscardTable : kExplosionTable;
    const int level = m_profile->m_totems[static_cast<std::size_t>(goods)].level;
    if (table >= tables.size() || level < 0 || static_cast<std::size_t>(level) >= tables[table].size())
        return 0.0f;
    return tables[table][static_cast<std::size_t>(level)];
}

// Looks for matches on the whole board, scores them and carries the chain forward. A check that
// matched leaves the request set, so the check repeats on a later pass until one finds nothing;
// that last one asks for the search for remaining moves. Either way the hint countdown starts
// over.
void Selector::MatchCheck()
{
    const bool matched = LinkManager::Instance()->CountMatches(true) != 0;
    m_match_check_requested = matched;
    const GameLogicConfig* config = GameLogicConfig::Instance();
    if (matched) {
        LinkManager::Instance()->ScoreMatchedChips();
        // The number is 1 to 8 and wraps: counter 1 plays sound 2, counter 7 plays sound 8,
        // counter 8 starts again at sound 1. Since it reads the counter before the increment, a
        // chain counted from 0 makes its first sound at its second match.
        if (m_combo_counter > 0)
            m_delayed_sounds.push_back({ m_combo_counter % 8 + 1, config->m_lightning_time });
        m_combo_report_timer = config->m_chain_reaction_time;
        ++m_combo_counter;
        // Tested after the increment, so a chain counted from 0 earns the bonus at its third
        // matching check and at each one after that.
        if (m_combo_counter > 2 && GamePanel::Exists())
            GamePanel::Instance()->AddScore(kChainBonus, Vector3 {});
        // The swap marks last for one matching check only and are cleared after the scoring.
        for (Cell* cell : CellManager::Instance()->GetCells())
            cell->m_swapped = false;
    } else {
        m_no_more_moves_check_requested = true;
    }
    m_hint_timer = config->m_hint_time;
}

// Drops the pairs whose two chips are both idle again. Several pairs ending in the same frame
// share one check.
void Selector::SettleSwaps()
{
    const std::size_t before = m_pending_swaps.size();
    std::erase_if(
        m_pending_swaps, [](const CellPair& pair) { return pair.first->HasIdleChip() && pair.second->HasIdleChip(); });
    if (m_pending_swaps.size() != before)
        MatchCheck();
}

// A cell leaves the list when its chip has stopped moving or is gone. As with swaps, one check
// covers all that finished together.
void Selector::SettleMoves()
{
    const std::size_t before = m_movers.size();
    std::erase_if(m_movers,
        [](const Cell* cell) { return cell->GetChip() == nullptr || cell->GetChip()->GetStateId() != kChipStateMove; });
    if (m_movers.size() != before)
        MatchCheck();
}

void Selector::HintTimer(float dt)
{
    m_hint_timer -= dt;
    if (m_hint_timer > 0.0f)
        return;
    m_hint_timer = GameLogicConfig::Instance()->m_hint_time;
    LinkManager* links = LinkManager::Instance();
    // Called for its search, not its answer: the hint connection is read right after it. The chips
    // at both ends are tested before the hint is shown.
    links->NoMoreMoves();
    const Connection* hint = links->GetHintConnection();
    if (hint != nullptr && hint->GetCell(0)->GetChip() != nullptr && hint->GetCell(1)->GetChip() != nullptr)
        ChipManager::Instance()->ShowHint(*hint);
}

// Closes a chain once no match has followed for the chain reaction time. Only IdleEffects calls
// it, and only with all chips idle, so the countdown pauses while chips move. A negative timer
// means no chain is open, which makes the report happen once. A count of 4 is shown, 3 is not, and
// the next chain then counts from 0.
void Selector::ComboReport(float dt)
{
    if (m_combo_report_timer < 0.0f)
        return;
    m_combo_report_timer -= dt;
    if (m_combo_report_timer >= 0.0f)
        return;
    if (m_combo_counter > 3 && m_input_enabled && GamePanel::Exists())
        GamePanel::Instance()->ShowCombo(m_combo_counter);
    m_combo_counter = 0;
}

void Selector::IdleEffects(float dt)
{
    ChipManager* chips = ChipManager::Instance();
    // The old value is kept to notice the frame in which the board comes to rest; both quiet times
    // are measured from there.
    const bool wasIdle = chips->m_all_idle;
    // Must run even on a busy board, since NoMoreMovesCheck reads the result later in the same
    // frame.
    chips->RecomputeAllIdle();
    if (!chips->m_all_idle)
        return;
    if (!wasIdle) {
        m_glint_timer = 0.0f;
        m_wave_timer = 0.0f;
    }
    m_wave_timer += dt;
    if (m_wave_timer > kWaveQuiet) {
        m_wave_timer = 0.0f;
        chips->StartWave();
    }
    const GamePanel* panel = GamePanel::Exists() ? GamePanel::Instance() : nullptr;
    // Without a panel no keys count as left, so glints may play. The cast turns a negative
    // difference into a huge number, which rules them out.
    const unsigned keysLeft
        = panel != nullptr ? static_cast<unsigned>(panel->m_key_total - panel->m_keys_collected) : 0u;
    if (keysLeft < kGlintKeysBelow) {
        m_glint_timer += dt;
        if (m_glint_timer > kGlintQuiet) {
            m_glint_timer = 0.0f;
            chips->StartGlints();
        }
    }
    ComboReport(dt);
}

// Sets both flags on purpose: the request alone could be overwritten by a MatchCheck in the
// settling steps, while m_board_changed renews it just before the check.
void Selector::RequestCheck()
{
    m_match_check_requested = true;
    m_board_changed = true;
}

void Selector::NoMoreMovesCheck()
{
    if (!m_no_more_moves_check_requested)
        return;
    // The request stays set while anything moves, so the search runs on the first quiet frame.
    if (!ChipManager::Instance()->m_all_idle || !CellManager::Instance()->AreAllChipsIdle())
        return;
    // With input off, the board is searched but not reshuffled, and the request is dropped all the
    // same.
    if (LinkManager::Instance()->NoMoreMoves() && m_input_enabled) {
        if (m_no_more_moves_window->GetState() == GameForm::HIDDEN
            || m_no_more_moves_window->GetState() == GameForm::NONE)
            m_no_more_moves_window->Show();
        PlayOnce(m_sounds[NO_MORE_MOVES]);
        ChipManager::Instance()->Reshuffle(1);
        // The reshuffled board is checked like any other. When that check finds no match it asks
        // for this search again, so a shuffle that leaves no move is followed by another.
        RequestCheck();
    }
    m_no_more_moves_check_requested = false;
}

Cell* Selector::FindHoveredCell() const
{
    const Vector3 cursor = CursorPoint();
    for (Cell* cell : CellManager::Instance()->GetCells()) {
        // The order matters: HasIdleChip must hold before the chip is dereferenced at the end.
        if (cell->IsPlayable() && cell->HasIdleChip() && cell->Contains(cursor) && IsSelectable(*cell->GetChip()))
            return cell;
    }
    return nullptr;
}

// Follows the cursor first, then gives the buttons either to the chosen spell or to the swap
// selection, never to both in one frame.
void Selector::HandleInput()
{
    Cell* hovered = FindHoveredCell();
    if (hovered != m_hovered_cell) {
        // The cell may have lost its chip since it was hovered, so the chip is tested again.
        if (m_hovered_cell != nullptr && m_hovered_cell->GetChip() != nullptr)
            m_hovered_cell->GetChip()->SetAnimationLoop("shake", false);
        m_hovered_cell = hovered;
        if (hovered != nullptr && hovered->GetChip() != nullptr) {
            hovered->GetChip()->SetAnimationLoop("shake", true);
            hovered->GetChip()->PlayAnimation("shake");
        }
        if (m_selection_marker.m_selected_cell != nullptr)
            m_selection_marker.SetHoverOnSelected(m_selection_marker.m_selected_cell == m_hovered_cell);
    }
    // A lesson lets the player use its cell only.
    if (m_forced_cell != nullptr && m_forced_cell != m_hovered_cell)
        return;
    // Read before the click is passed on, so a hint the spell raises in answer to a click shows up
    // here a frame later.
    if (m_active_spell != nullptr)
        m_tutorial_hint_id = m_active_spell->GetHintKind();
    // SelectSpell also returns true when the totem has just been deselected, hence the second
    // test. With a spell chosen, clicks never reach the swap code.
    if (SelectSpell() && m_active_spell != nullptr) {
        if (Pressed(kLeftButton))
            m_active_spell->OnClick(m_hovered_cell);
        return;
    }
    if (Pressed(kRightButton))
        m_selection_marker.Select(nullptr, false);
    if (Pressed(kLeftButton)) {
        Click(false);
        if (m_selection_marker.m_selected_cell != nullptr)
            m_selection_marker.SetHoverOnSelected(m_selection_marker.m_selected_cell == m_hovered_cell);
        return;
    }
    // Holding the button and moving onto another cell swaps without a second click. The press
    // itself returned above, so it is not handled twice in a frame.
    if (Down(kLeftButton) && m_selection_marker.m_selected_cell != nullptr && m_hovered_cell != nullptr)
        Click(true);
}

// Tries a swap between the selected and the hovered cell. The chips really change places first,
// because matches can only be counted on the new layout; without a match they are put back and the
// refused swap is animated instead. Either way the pair waits in m_pending_swaps until both chips
// are idle.
void Selector::Click(bool drag)
{
    if (!m_selection_marker.Select(m_hovered_cell, drag))
        return;
    Cell* selected = m_selection_marker.m_selected_cell;
    Cell* hovered = m_hovered_cell;
    const std::vector<Cell*>& neighbours = selected->GetNeighbours();
    const bool neighbour
        = hovered != nullptr && std::find(neighbours.begin(), neighbours.end(), hovered) != neighbours.end();
    if (neighbour && selected->SwapChips(hovered)) {
        LinkManager* links = LinkManager::Instance();
        Connection* connection = ConnectionManager::Instance()->Find(selected, hovered);
        m_pending_swaps.push_back({ selected, hovered });
        if (links->CountMatchesAt(selected, false) + links->CountMatchesAt(hovered, false) != 0) {
            PlayOnce(m_sounds[CHIP_SWAP]);
            if (connection != nullptr)
                selected->StartSwap(connection);
        } else {
            m_failed_swap = true;
            // Read before the chips go back, so this is the position of the chip that came from
            // the hovered cell.
            const Vector3 at = selected->GetChip()->GetPosition();
            m_failed_swap_position = Vector3 { at.x, at.y, 0.0f };
            selected->SwapChips(hovered);
            PlayOnce(m_sounds[CHIP_UNSWAP]);
            if (connection != nullptr)
                selected->StartUnswap(connection);
        }
    }
    // The selection is dropped after an attempt on a neighbour, even a refused one. A cell further
    // away becomes the new selection instead.
    m_selection_marker.Select(nullptr, drag);
    if (neighbour)
        m_match_check_requested = true;
    else
        m_selection_marker.Select(hovered, drag);
    m_selection_marker.m_last_clicked_cell = hovered;
}

// Brings the active spell in line with the panel's totem and returns whether a totem is chosen or
// the choice has just changed. The old spell is deactivated before the new one is activated; an
// index without a slot leaves no active spell.
bool Selector::SelectSpell()
{
    const int index = GamePanel::Exists() ? GamePanel::Instance()->m_selected_totem : -1;
    if (index == m_chosen_totem)
        return index != -1;
    if (m_active_spell != nullptr)
        m_active_spell->Deactivate();
    m_chosen_totem = index;
    m_active_spell = index >= 0 && index < kSpellCount ? m_spells[static_cast<std::size_t>(index)] : nullptr;
    if (m_active_spell != nullptr)
        m_active_spell->Activate();
    return true;
}

// Returns true when the spell has used up the frame. A chosen spell that cannot cast yet returns
// false, so Update goes on to HandleInput, where the player's clicks reach it.
bool Selector::UpdateSpell()
{
    if (m_active_spell == nullptr)
        return false;
    if (m_active_spell->IsCasting()) {
        m_active_spell->Update();
        if (m_active_spell->IsDone()) {
            if (GamePanel::Exists())
                GamePanel::Instance()->UncheckTotems();
            // HandleInput is not reached during a cast, so the panel's new selection is taken over
            // here.
            SelectSpell();
        }
        return true;
    }
    if (!m_active_spell->CanCast())
        return false;
    if (GamePanel::Exists())
        GamePanel::Instance()->EndTotemTutorial();
    m_active_spell->Start();
    m_selection_marker.Select(nullptr, false);
    return true;
}

// Finds the cell clicked in this frame that a spell of the given level may hit. Level 0 takes
// plain coloured chips, level 1 also iced ones, level 2 also stones; a chip without a colour is
// refused at each level.
Cell* Selector::FindSpellTarget(std::int32_t level) const
{
    if (!Pressed(kLeftButton))
        return nullptr;
    const Vector3 cursor = CursorPoint();
    for (Cell* cell : CellManager::Instance()->GetCells()) {
        if (!cell->IsPlayable() || !cell->HasIdleChip())
            continue;
        const Chip* chip = cell->GetChip();
        if (chip->GetAttribute(kChipIce) != 0 && level < 1)
            continue;
        if (chip->GetAttribute(kChipColour) == kChipStone && level < 2)
            continue;
        if (cell->Contains(cursor) && chip->GetAttribute(kChipColour) != kChipNoColour)
            return cell;
    }
    return nullptr;
}

void Selector::DeveloperKeys()
{
    struct BoardKey {
        std::int32_t code;
        int mode;
    };
    // Z, X and C reshuffle in modes 1, 3 and 2.
    static constexpr BoardKey kReshuffleKeys[] { { 0x2C, 1 }, { 0x2D, 3 }, { 0x2E, 2 } };
    constexpr std::int32_t kF3 = 0x3D;
    constexpr std::int32_t kF4 = 0x3E;
    bool boardKey = false;
    for (const BoardKey& key : kReshuffleKeys) {
        if (Pressed(key.code)) {
            ChipManager::Instance()->Reshuffle(key.mode);
            RequestCheck();
            boardKey = true;
            break;
        }
    }
    // A reshuffle key takes the frame, so F3 and F4 are ignored together with one.
    if (!boardKey && Pressed(kF4)) {
        if (GamePanel::Exists())
            GamePanel::Instance()->AddMana(0, Vector3 {}, 25.0f);
    } else if (!boardKey && Pressed(kF3)) {
        if (CurrentProfile != nullptr)
            CurrentProfile->m_trophies.assign(Profile::TrophyCount, 0);
        if (GamePanel::Exists()) {
            GamePanel* panel = GamePanel::Instance();
            panel->AwardTrophy("mana", 1);
            panel->AwardTrophy("coins", 3);
            panel->AwardTrophy("combo", 2);
        }
    }

    Cell* selected = m_selection_marker.m_selected_cell;
    if (selected == nullptr || selected->GetChip() == nullptr || Down(kCtrl))
        return;
    Chip* chip = selected->GetChip();
    struct ChipKey {
        std::int32_t code;
        int attribute;
    };
    static constexpr ChipKey kChipKeys[] { { 0x3F, kChipColour }, { 0x40, kChipBomb }, { 0x41, kChipKey },
        { 0x42, kChipTough }, { 0x43, kChipIce } };
    // The first pressed key in table order wins, so at most one attribute changes per frame.
    for (const ChipKey& key : kChipKeys) {
        if (!Pressed(key.code))
            continue;
        const int value = chip->GetAttribute(key.attribute);
        int next = value;
        switch (key.attribute) {
        case kChipColour:
            // The five colours, then a stone, then the first colour again.
            next = value >= 0 && value <= 3 ? value + 1 : value == 4 ? kChipStone : value == kChipStone ? 0 : value;
            break;
        case kChipBomb:
        case kChipKey:
            // Steps through 0, 1, 2, 3 and back to 0; a value outside that range stays as it is.
            next = value >= 0 && value <= 2 ? value + 1 : value == 3 ? 0 : value;
            break;
        default:
            next = value == 0 ? 1 : 0;
            break;
        }
        chip->SetAttribute(key.attribute, next);
        chip->Refresh();
        return;
    }
}
