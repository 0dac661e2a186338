/*
 * Keeps the chips in m_grid by cell and rotates three of them at a time. A turn has a fixed order:
 * PrepareTurn records where the three chips stand and where they go, PlaceTurn moves them part or
 * all of the way, and EndTurn updates m_grid once they have arrived. Show runs that sequence at
 * once to scramble, while a button click spreads it over several calls of WorkingStep. CheckChips
 * then compares boxes, not grid cells, to light symbols and detect the win.
 */
#include "game/screens/MGRound.h"

#include "engine/core/Random.h"
#include "engine/core/cLog.h"
#include "engine/render/RenderObject.h"

#include <algorithm>

namespace {

// Grid cells of the ring, clockwise from the top middle.
constexpr std::array<int, 8> kRing = { 1, 2, 5, 8, 7, 6, 3, 0 };
// Chip numbers by grid cell at the start: chip 0 in the centre, 1 to 8 round the ring.
constexpr std::array<int, 9> kStart = { 8, 1, 2, 7, 0, 3, 6, 5, 4 };
constexpr int kCentre = 4;

// The two boxes overlap in x and y, touching included.
bool Overlap(const GUIWindow* a, const GUIWindow* b)
{
    const RenderObject* ma = a->GetVisual().GetModel();
    const RenderObject* mb = b->GetVisual().GetModel();
    if (ma == nullptr || mb == nullptr)
        return false;
    const BoundingBox& p = ma->m_box;
    const BoundingBox& q = mb->m_box;
    return p.GetWorldMin().x <= q.GetWorldMax().x && q.GetWorldMin().x <= p.GetWorldMax().x
        && p.GetWorldMin().y <= q.GetWorldMax().y && q.GetWorldMin().y <= p.GetWorldMax().y;
}

Vector3 PositionOf(const GUIWindow* window)
{
    // The translation sits in the fourth row of the matrix.
    const Matrix4& world = window->GetWorldMatrix();
    return Vector3(world(3, 0), world(3, 1), world(3, 2));
}

} // namespace

MGRound::MGRound()
    : MGCommon("minigame_1", nullptr)
{
    Build("minigames\\minigame_1\\minigame_1", 20);
    CollectNumberedChildren("chip", m_chips, 0);
    CollectNumberedChildren("button_turn", m_buttons, 0);
    CollectNumberedChildren("point", m_points, 0);
    CollectNumberedChildren("symbol", m_symbols, 0);
    // Methods that index chips, marks or symbols up to nine rely on this flag; with an incomplete
    // layout m_grid stays null and no turn may start.
    m_complete = m_chips.size() >= kChips && m_points.size() >= kChips && m_symbols.size() >= kChips;
    if (!m_complete)
        LOG_ERROR("%s: the layout needs nine chips, marks and symbols", GetName().c_str());
    for (GUIWindow* button : m_buttons) {
        button->SetProperty("click_sound", "audio\\game\\button02");
        button->SetEvent("on_click", MakeDelegate(this, &MGRound::OnTurnClick));
    }
    for (GUIWindow* window : m_points)
        window->SetVisible(false);
    for (GUIWindow* window : m_symbols)
        window->SetVisible(false);
    if (m_complete) {
        for (int cell = 0; cell < kChips; ++cell)
            m_grid[static_cast<std::size_t>(cell)]
                = m_chips[static_cast<std::size_t>(kStart[static_cast<std::size_t>(cell)])];
    }
    m_swap_sound.Load("audio\\game\\minigame_1_swap");
    m_match_sound.Load("audio\\game\\minigame_1_match");
}

MGRound::~MGRound() = default;

std::array<int, 3> MGRound::TurnCells(int button)
{
    // The mask keeps the index within the ring, and the remainder closes it: button 0 gives cells
    // 4, 1, 2 and button 7 gives 4, 0, 1.
    const auto k = static_cast<std::size_t>(button & 7);
    return { kCentre, kRing[k], kRing[(k + 1) % kRing.size()] };
}

std::array<int, MGRound::kChips> MGRound::GetGrid() const
{
    std::array<int, kChips> chips {};
    for (std::size_t cell = 0; cell < chips.size(); ++cell) {
        // Before the grid is filled its cells are null and match no chip, which gives -1.
        const auto found = std::find(m_chips.begin(), m_chips.end(), m_grid[cell]);
        chips[cell] = found != m_chips.end() ? static_cast<int>(found - m_chips.begin()) : -1;
    }
    return chips;
}

bool MGRound::IsHome(int chip) const
{
    return m_complete && Overlap(m_chips[static_cast<std::size_t>(chip)], m_points[static_cast<std::size_t>(chip)]);
}

void MGRound::PrepareTurn(int button)
{
    const std::array<int, 3> cells = TurnCells(button);
    for (std::size_t i = 0; i < 3; ++i) {
        TurnSlot& slot = m_turn[i];
        slot.cell = cells[i];
        const GUIWindow* chip = m_grid[static_cast<std::size_t>(slot.cell)];
        // The box centre and the matrix position are kept apart because a chip's origin need not
        // be its middle. The second loop waits until the three centres are known, as the targets
        // are taken from them.
        slot.centre = BoxCentre(chip);
        slot.start = PositionOf(chip);
    }
    // A's chip goes to B, B's to C and C's to A.
    for (std::size_t i = 0; i < 3; ++i)
        m_turn[i].target = m_turn[(i + 1) % 3].centre;
}

void MGRound::EndTurn()
{
    // The three pointers are read before any is written, or the first assignment would lose a
    // chip.
    GUIWindow* a = m_grid[static_cast<std::size_t>(m_turn[0].cell)];
    GUIWindow* b = m_grid[static_cast<std::size_t>(m_turn[1].cell)];
    GUIWindow* c = m_grid[static_cast<std::size_t>(m_turn[2].cell)];
    m_grid[static_cast<std::size_t>(m_turn[0].cell)] = c;
    m_grid[static_cast<std::size_t>(m_turn[1].cell)] = a;
    m_grid[static_cast<std::size_t>(m_turn[2].cell)] = b;
}

void MGRound::PlaceTurn(float share)
{
    for (const TurnSlot& slot : m_turn) {
        Matrix4 world;
        // Position is worked out from the start of the turn, so rounding does not build up over
        // the steps. With start x 10, centre 100, target 160 and share 0.5 the chip stands at 10 +
        // 60 * 0.5 = 40.
        world.MakeTranslation(slot.start + (slot.target - slot.centre) * share);
        // The chip is looked up by its old cell, so EndTurn must come after the last placement;
        // otherwise the wrong chips would be moved.
        PlaceWorld(m_grid[static_cast<std::size_t>(slot.cell)], world);
    }
}

void MGRound::Show()
{
    MGCommon::Show();
    SetProperty("to_main_menu", "false");
    m_solved = m_turning = m_check_requested = false;
    if (!m_complete)
        return;
    // The scramble uses the player's own turns, so it can be undone: three turns of one button
    // bring its chips back. It stops as soon as no chip is home, and the cap prevents an endless
    // loop.
    for (int turn = 0; turn < kMaxScrambleTurns; ++turn) {
        PrepareTurn(static_cast<int>(RandomInt() & 7));
        PlaceTurn(1.0f);
        EndTurn();
        bool anyHome = false;
        for (int chip = 0; chip < kChips; ++chip)
            anyHome = anyHome || IsHome(chip);
        if (!anyHome)
            break;
    }
    CheckChips();
}

void MGRound::OnTurnClick(GUIWindow* button)
{
    // A second click during a turn would overwrite m_turn while its chips are still between cells.
    if (m_turning || m_solved || !m_complete)
        return;
    const auto found = std::find(m_buttons.begin(), m_buttons.end(), button);
    if (found == m_buttons.end())
        return;
    m_turning = true;
    PlaySound(m_swap_sound);
    PrepareTurn(static_cast<int>(found - m_buttons.begin()));
    m_turn_timer = kTurnSeconds;
}

void MGRound::CheckChips()
{
    bool all = true;
    for (int chip = 0; chip < kChips; ++chip) {
        GUIWindow* symbol = m_symbols[static_cast<std::size_t>(chip)];
        if (IsHome(chip)) {
            // The symbol's visibility remembers the previous check, so the sound marks a chip that
            // has just come home and not one that stayed there.
            if (!symbol->IsVisible())
                PlaySound(m_match_sound);
            symbol->SetVisible(true);
        } else {
            symbol->SetVisible(false);
            all = false;
        }
    }
    if (all)
        OnSolved();
}

bool MGRound::WorkingStep(float dt)
{
    // The check asked for at the end of a turn runs before any movement in this step. Even if a
    // new turn was clicked meanwhile, the chips are still at rest when their boxes are compared,
    // and a win found here stops that turn.
    if (m_check_requested) {
        CheckChips();
        m_check_requested = false;
    }
    if (m_turning && !m_solved) {
        m_turn_timer -= dt;
        // With 0.2 s left the share is (0.8 - 0.2) / 0.8 = 0.75. The last step takes the timer
        // below zero, and the clamp then puts the chips exactly on their targets.
        PlaceTurn(std::clamp((kTurnSeconds - m_turn_timer) / kTurnSeconds, 0.0f, 1.0f));
        if (m_turn_timer < 0.0f) {
            EndTurn();
            m_turning = false;
            m_check_requested = true;
        }
    }
    if (m_solved && !IsPopupShown())
        Finish();
    return GameFadedMenu::WorkingStep(dt);
}

void MGRound::OnSolved()
{
    MGCommon::OnSolved();
    m_solved = true;
}
