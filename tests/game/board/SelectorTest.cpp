#include "engine/core/InputManager.h"
#include "engine/render/RenderObject.h"
#include "engine/sound/cSoundManager.h"
#include "game/board/Connection.h"
#include "game/board/ConnectionManager.h"
#include "game/board/LinkManager.h"
#include "game/flow/GameLogicConfig.h"
#include "game/framework/GameForm.h"
#include "tests/game/board/SelectorFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Rows 0 to 2 in colours 2 to 4 for the runs a test makes; rows 3 and 4 in colours 0 and 1 keep
// one swap that matches, (2, 4) with (3, 4), so the board never runs out of moves.
constexpr int kColours[5][5] { { 2, 3, 4, 2, 3 }, { 3, 4, 2, 3, 4 }, { 4, 2, 3, 4, 2 }, { 1, 0, 1, 0, 1 },
    { 0, 0, 1, 0, 1 } };

// The runs of a chain, each made by colouring three chips alike: rows 0, 1 and 2 over columns
// 0 to 2, then columns 3 and 4 over rows 0 to 2; each colour makes exactly that run.
struct ChainRun {
    int column;
    int row;
    bool down;
    int colour;
};
constexpr ChainRun kRuns[5] { { 0, 0, false, 0 }, { 0, 1, false, 0 }, { 0, 2, false, 2 }, { 3, 0, true, 1 },
    { 4, 0, true, 0 } };

class SelectorTest : public SelectorFixture
{
protected:
    void Fill()
    {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                Spawn(At(c, r), kColours[r][c]);
        m_selector->Reset();
        Render();
    }
    void MakeRun(const ChainRun& run)
    {
        for (int i = 0; i < 3; ++i) {
            Cell* cell = run.down ? At(run.column, run.row + i) : At(run.column + i, run.row);
            Give(cell->GetChip(), kChipColour, run.colour);
        }
    }
    float Scale(const Cell* cell) const
    {
        const Matrix4& m = cell->GetChip()->GetTransform();
        return std::sqrt(m.m[0] * m.m[0] + m.m[1] * m.m[1] + m.m[2] * m.m[2]);
    }
};

TEST_F(SelectorTest, CombosSoundPayAndReportByTheCountOfMatchingChecks)
{
    const GameLogicConfig* config = GameLogicConfig::Instance();
    const struct {
        const char* what;
        // Runs made in a row; a 0 waits for the report between two chains.
        std::vector<int> checks;
        // The combo sound each matching check queues (0 none) and the score it adds beyond its
        // chips' own 30.
        std::vector<int> sounds;
        std::vector<int> bonus;
        int popup;
    } cases[] {
        { "first chain of five", { 1, 1, 1, 1, 1 }, { 0, 0, 2, 3, 4 }, { 0, 0, 0, 200, 200 }, 4 },
        { "first chain of four", { 1, 1, 1, 1 }, { 0, 0, 2, 3 }, { 0, 0, 0, 200 }, 0 },
        { "a later chain of four", { 1, 0, 1, 1, 1, 1 }, { 0, 0, 2, 3, 4 }, { 0, 0, 0, 200, 200 }, 4 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelRecord level;
        level.time = 600.0f;
        level.mana = 1000.0f;
        BuildLevel("board grid 5 5\nat 4 4 k\n", level);
        // A fresh panel: no popup of the case before.
        delete GamePanel::Instance();
        GamePanel* panel = GamePanel::Instance();
        panel->StartLevel(level);
        Fill();
        ASSERT_TRUE(Settle());
        // Holes stay holes, so no cascade adds a check.
        ChipManager::Instance()->m_spawning_enabled = false;
        EXPECT_EQ(m_selector->m_combo_counter, -1);

        std::size_t run = 0;
        std::size_t check = 0;
        for (const int step : c.checks) {
            if (step == 0) {
                // Quiet until the report has restarted the count.
                for (int frame = 0; frame < 200 && m_selector->m_combo_counter != 0; ++frame)
                    Frame();
                ASSERT_EQ(m_selector->m_combo_counter, 0);
                EXPECT_EQ(panel->GetCurrentComboPopup()->GetState(), GameFramework::GameForm::HIDDEN);
                continue;
            }
            const int score = panel->m_score;
            const std::size_t queued = m_selector->GetDelayedSounds().size();
            MakeRun(kRuns[run++]);
            Frame();
            ASSERT_LT(check, c.sounds.size());
            EXPECT_EQ(panel->m_score - score, 30 + c.bonus[check]) << "check " << check + 1;
            const auto& delayed = m_selector->GetDelayedSounds();
            if (c.sounds[check] == 0) {
                EXPECT_EQ(delayed.size(), queued) << "check " << check + 1;
            } else {
                ASSERT_EQ(delayed.size(), queued + 1) << "check " << check + 1;
                EXPECT_EQ(delayed.back().index, c.sounds[check]);
                EXPECT_NEAR(delayed.back().time_left, config->m_lightning_time, 0.021f);
            }
            ++check;
            Frames(2);
        }
        // Each queued sound plays once, "lightning_time" after its check.
        int frames = 0;
        while (!m_selector->GetDelayedSounds().empty() && frames < 100) {
            Frame();
            ++frames;
        }
        EXPECT_LE(static_cast<float>(frames) * 0.02f, config->m_lightning_time + 0.05f);
        for (int frame = 0; frame < 300 && m_selector->m_combo_counter != 0; ++frame)
            Frame();
        EXPECT_EQ(m_selector->m_combo_counter, 0);
        GameFramework::GameForm* popup = panel->GetCurrentComboPopup();
        ASSERT_NE(popup, nullptr);
        if (c.popup == 0) {
            EXPECT_EQ(popup->GetState(), GameFramework::GameForm::HIDDEN);
        } else {
            EXPECT_NE(popup->GetState(), GameFramework::GameForm::HIDDEN);
            EXPECT_EQ(popup->FindChild("combo_score")->GetProperty("text"), "+" + std::to_string(c.popup * 200));
        }
    }
}

TEST_F(SelectorTest, ClicksSelectDeselectMoveTheSelectionAndSwap)
{
    Fill();
    ASSERT_TRUE(Settle());
    SelectedItem& marker = m_selector->m_selection_marker;
    Cell* a = At(2, 4);
    Cell* b = At(3, 4);

    ClickAt(a);
    EXPECT_EQ(marker.m_selected_cell, a);
    EXPECT_EQ(m_selector->m_hovered_cell, a);
    // Again on the selected chip: deselected.
    ClickAt(a);
    EXPECT_EQ(marker.m_selected_cell, nullptr);
    // The right button deselects wherever it is pressed.
    ClickAt(a);
    ClickAt(At(0, 0), SDL_BUTTON_RIGHT);
    EXPECT_EQ(marker.m_selected_cell, nullptr);
    // A cell that is not a neighbour takes the selection over.
    ClickAt(a);
    ClickAt(At(0, 0));
    EXPECT_EQ(marker.m_selected_cell, At(0, 0));
    ClickAt(At(0, 0));

    // A neighbour that makes a run: both chips go, and the refill brings new ones.
    Chip* first = a->GetChip();
    Chip* second = b->GetChip();
    ClickAt(a);
    ClickAt(b);
    EXPECT_EQ(marker.m_selected_cell, nullptr);
    EXPECT_EQ(marker.m_last_clicked_cell, b);
    EXPECT_EQ(a->GetChip(), second);
    EXPECT_EQ(b->GetChip(), first);
    EXPECT_FALSE(m_selector->m_failed_swap);
    const int score = GamePanel::Instance()->m_score;
    ASSERT_TRUE(Settle());
    EXPECT_GE(GamePanel::Instance()->m_score - score, 30);
}

TEST_F(SelectorTest, ARefusedSwapGoesThereAndBackAndIsRemembered)
{
    Fill();
    ASSERT_TRUE(Settle());
    Cell* a = At(0, 0);
    Cell* b = At(1, 0);
    Chip* first = a->GetChip();
    Chip* second = b->GetChip();
    ClickAt(a);
    ClickAt(b);
    EXPECT_TRUE(m_selector->m_failed_swap);
    EXPECT_NEAR(m_selector->m_failed_swap_position.x, b->GetX(), 0.5f);
    EXPECT_NEAR(m_selector->m_failed_swap_position.y, b->GetY(), 0.5f);
    EXPECT_EQ(a->GetChip(), first);
    EXPECT_EQ(b->GetChip(), second);
    EXPECT_EQ(first->GetStateId(), kChipStateUnswap);
    ASSERT_FALSE(m_selector->GetPendingSwaps().empty());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(a->GetChip(), first);
    EXPECT_EQ(b->GetChip(), second);
    EXPECT_NEAR(first->GetPosition().x, a->GetX(), 0.5f);
    EXPECT_TRUE(m_selector->GetPendingSwaps().empty());
}

TEST_F(SelectorTest, DraggingOntoANeighbourSwapsAsTheCursorEntersIt)
{
    Fill();
    ASSERT_TRUE(Settle());
    Cell* a = At(2, 4);
    Cell* b = At(3, 4);
    Chip* first = a->GetChip();
    MoveTo(a);
    cSoundManager* sounds = cSoundManager::Instance();
    const std::size_t before = sounds->GetInstanceCount();
    Button(SDL_BUTTON_LEFT, true);
    EXPECT_EQ(m_selector->m_selection_marker.m_selected_cell, a);
    // The fresh press plays the selection sound.
    EXPECT_EQ(sounds->GetInstanceCount(), before + 1);
    // Still over the selected cell: it is selected again each frame, without a sound, and
    // nothing swaps.
    MoveTo(a->GetX() + 8.0f, a->GetY());
    Frames(2);
    EXPECT_EQ(m_selector->m_selection_marker.m_selected_cell, a);
    EXPECT_EQ(a->GetChip(), first);
    EXPECT_EQ(sounds->GetInstanceCount(), before + 1);
    MoveTo(b->GetX() - 8.0f, b->GetY());
    EXPECT_EQ(b->GetChip(), first);
    EXPECT_EQ(first->GetStateId(), kChipStateSwap);
    Button(SDL_BUTTON_LEFT, false);
}

TEST_F(SelectorTest, StonesIcedAndMovingChipsAreNeverHoveredAndAForcedCellTakesEveryClick)
{
    Fill();
    ASSERT_TRUE(Settle());
    Give(At(0, 0)->GetChip(), kChipColour, kChipStone);
    Give(At(1, 0)->GetChip(), kChipIce, 1);
    ASSERT_TRUE(Settle());
    Chip* moving = At(2, 0)->GetChip();
    for (const Cell* cell : { At(0, 0), At(1, 0) }) {
        ClickAt(cell);
        EXPECT_EQ(m_selector->m_hovered_cell, nullptr);
        EXPECT_EQ(m_selector->m_selection_marker.m_selected_cell, nullptr);
    }
    moving->StartUnswap(*ConnectionManager::Instance()->Find(At(2, 0), At(3, 0))->GetPath(At(2, 0), At(3, 0)));
    MoveTo(At(2, 0));
    EXPECT_EQ(m_selector->m_hovered_cell, nullptr);
    ASSERT_TRUE(Settle());

    m_selector->m_forced_cell = At(4, 0);
    ClickAt(At(2, 2));
    EXPECT_EQ(m_selector->m_selection_marker.m_selected_cell, nullptr);
    ClickAt(At(4, 0));
    EXPECT_EQ(m_selector->m_selection_marker.m_selected_cell, At(4, 0));
}

TEST_F(SelectorTest, TheHintAndTheReshuffleWaitForInput)
{
    const float hintTime = GameLogicConfig::Instance()->m_hint_time;
    // No swap anywhere makes a run of three.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            Spawn(At(c, r), (c + 2 * r) % 5);
    m_selector->m_input_enabled = false;
    m_selector->Reset();
    Render();
    const int frames = static_cast<int>(hintTime / 0.02f) + 20;
    Frames(frames);
    EXPECT_FALSE(ChipManager::Instance()->m_reshuffling);
    EXPECT_EQ(m_selector->GetNoMoreMovesWindow()->GetState(), GameFramework::GameForm::HIDDEN);
    EXPECT_FALSE(ChipManager::Instance()->GetGhost(0)->IsVisible());

    // With input, the window shows once and the board is reshuffled in mode 1, attributes kept.
    m_selector->m_input_enabled = true;
    Chip* key = At(4, 4)->GetChip();
    ASSERT_EQ(key->GetAttribute(kChipKey), 1);
    m_selector->m_board_changed = true;
    Frames(2);
    EXPECT_TRUE(ChipManager::Instance()->m_reshuffling);
    EXPECT_NE(m_selector->GetNoMoreMovesWindow()->GetState(), GameFramework::GameForm::HIDDEN);
    ASSERT_TRUE(Settle());
    int keys = 0;
    for (const Cell* cell : CellManager::Instance()->GetCells())
        keys += cell->GetChip() != nullptr ? cell->GetChip()->GetAttribute(kChipKey) : 0;
    EXPECT_EQ(keys, 1);
    EXPECT_FALSE(LinkManager::Instance()->NoMoreMoves());
}

TEST_F(SelectorTest, TheHintShowsAfterTheHintTime)
{
    Fill();
    ASSERT_TRUE(Settle());
    const float hintTime = GameLogicConfig::Instance()->m_hint_time;
    m_selector->m_hint_timer = hintTime;
    Frames(static_cast<int>(hintTime / 0.02f) - 5);
    EXPECT_FALSE(ChipManager::Instance()->GetGhost(0)->IsVisible());
    Frames(10);
    EXPECT_TRUE(ChipManager::Instance()->GetGhost(0)->IsVisible());
    // The only matching swap.
    const Connection* hint = LinkManager::Instance()->GetHintConnection();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->Joins(At(2, 4)) || hint->Joins(At(3, 4)));
}

TEST_F(SelectorTest, TheMarkerGrowsShrinksFromWhereItIsAndForgetsAChipThatLeft)
{
    Fill();
    ASSERT_TRUE(Settle());
    SelectedItem& marker = m_selector->m_selection_marker;
    Cell* cell = At(1, 1);
    MoveTo(cell);
    Button(SDL_BUTTON_LEFT, true);
    ASSERT_EQ(marker.m_selected_cell, cell);
    // 0.1 s of the 0.2 s grow: halfway to 1.1.
    Frames(5);
    const float reached = Scale(cell);
    EXPECT_NEAR(reached, 1.05f, 0.015f);
    Button(SDL_BUTTON_LEFT, false);
    ClickAt(cell);
    ASSERT_EQ(marker.m_selected_cell, nullptr);
    ASSERT_EQ(marker.GetHighlights().size(), 1u);
    EXPECT_NEAR(marker.GetHighlights().front().start.x, reached, 0.025f);
    Frames(15);
    EXPECT_NEAR(Scale(cell), 1.0f, 0.001f);
    EXPECT_TRUE(marker.GetHighlights().empty());

    // The marker alone over the GUI: nothing while nothing is selected.
    const auto markerPixel = [&](bool withMarker) {
        Render();
        if (withMarker)
            marker.Render();
        return PixelAt(cell->GetX(), cell->GetY());
    };
    EXPECT_EQ(markerPixel(true), markerPixel(false));
    ClickAt(cell);
    Frames(15);
    EXPECT_NE(markerPixel(true), markerPixel(false));

    // A chip that leaves its cell while it grows ends its record; the new chip is not scaled.
    ClickAt(cell);
    ClickAt(At(3, 3));
    ASSERT_EQ(marker.m_selected_cell, At(3, 3));
    Chip* leaving = At(3, 3)->GetChip();
    leaving->RemoveFromBoard();
    marker.Update(0.05f);
    for (const SelectedItem::HighlightRecord& record : marker.GetHighlights())
        EXPECT_NE(record.cell, At(3, 3));
}

TEST_F(SelectorTest, DeveloperKeysEditTheSelectedChipOnlyForADeveloperAndWithoutCtrl)
{
    Fill();
    ASSERT_TRUE(Settle());
    // Off the board's runs: every edit below is on a chip no colour can line up with.
    ChipManager::Instance()->m_spawning_enabled = false;
    Cell* cell = At(0, 0);
    Chip* chip = cell->GetChip();

    // Another profile: nothing.
    ClickAt(cell);
    Give(chip, kChipColour, 0);
    Key(SDL_SCANCODE_F5);
    EXPECT_EQ(chip->GetAttribute(kChipColour), 0);

    m_profile.m_developer = true;
    const struct {
        SDL_Scancode key;
        int attribute;
        int from;
        std::vector<int> steps;
    } cases[] {
        { SDL_SCANCODE_F5, kChipColour, 0, { 1, 2, 3, 4, kChipStone, 0 } },
        { SDL_SCANCODE_F5, kChipColour, 10, { 10 } },
        { SDL_SCANCODE_F6, kChipBomb, 0, { 1, 2, 3, 0 } },
        { SDL_SCANCODE_F7, kChipKey, 2, { 3, 0 } },
        { SDL_SCANCODE_F8, kChipTough, 2, { 0, 1 } },
        { SDL_SCANCODE_F9, kChipIce, 0, { 1, 0 } },
    };
    for (const auto& c : cases) {
        chip->SetAttribute(c.attribute, c.from);
        int step = 0;
        for (const int expected : c.steps) {
            m_selector->m_board_changed = false;
            testsupport::PushKey(WindowId(), c.key, true);
            Update();
            m_selector->DeveloperKeys();
            testsupport::PushKey(WindowId(), c.key, false);
            Update();
            EXPECT_EQ(chip->GetAttribute(c.attribute), expected) << c.key << " step " << step;
            // Refreshed, so the next check sees the edit.
            EXPECT_TRUE(m_selector->m_board_changed) << c.key << " step " << step;
            ++step;
        }
        chip->SetAttribute(c.attribute, c.attribute == kChipColour ? 2 : 0);
    }

    // With Ctrl held the chip keys rest; the board keys still work.
    testsupport::PushKey(WindowId(), SDL_SCANCODE_LCTRL, true);
    Update();
    ASSERT_TRUE(InputManager::Instance()->IsKeyDown(0x102));
    chip->SetAttribute(kChipColour, 2);
    testsupport::PushKey(WindowId(), SDL_SCANCODE_F5, true);
    testsupport::PushKey(WindowId(), SDL_SCANCODE_F4, true);
    Update();
    const float mana = GamePanel::Instance()->m_mana;
    m_selector->DeveloperKeys();
    EXPECT_EQ(chip->GetAttribute(kChipColour), 2);
    EXPECT_FLOAT_EQ(GamePanel::Instance()->m_mana, mana + 25.0f);
    testsupport::PushKey(WindowId(), SDL_SCANCODE_F5, false);
    testsupport::PushKey(WindowId(), SDL_SCANCODE_F4, false);
    testsupport::PushKey(WindowId(), SDL_SCANCODE_F3, true);
    Update();
    m_selector->DeveloperKeys();
    EXPECT_EQ(m_profile.m_trophies, (std::vector<std::int32_t> { 0, 0, 2, 0, 0, 0, 0, 3, 0, 1 }));
    testsupport::PushKey(WindowId(), SDL_SCANCODE_F3, false);
    testsupport::PushKey(WindowId(), SDL_SCANCODE_Z, true);
    Update();
    m_selector->DeveloperKeys();
    EXPECT_TRUE(ChipManager::Instance()->m_reshuffling);
    testsupport::PushKey(WindowId(), SDL_SCANCODE_Z, false);
    testsupport::PushKey(WindowId(), SDL_SCANCODE_LCTRL, false);
    Update();
}

} // namespace
