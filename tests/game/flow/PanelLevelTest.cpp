#include "engine/core/StringUtils.h"
#include "engine/gui/GUIStatic.h"
#include "game/board/ChipState.h"
#include "game/flow/FlyBonus.h"
#include "game/flow/GameItems.h"
#include "game/flow/GameLogic.h"
#include "game/flow/Sand.h"
#include "game/framework/GameForm.h"
#include "tests/game/board/ChipFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A level's panel on its board: chips scored through their score state pay the panel, their
// keys and coins fly to it, their sand falls into the meter, and the panel draws.
class PanelLevelTest : public ChipFixture
{
protected:
    void SetUp() override
    {
        ChipFixture::SetUp();
        m_panel = GamePanel::Instance();
        m_panel->m_stage_flow = &m_flow;
        m_sand = Sand::Instance();
        // Kept still, so the sand the chips drop can be seen in the meter afterwards.
        m_sand->m_leak_speed = 0.0f;
        m_panel->Show();
    }

    // A frame as the play screen runs it: the board, the panel (in the board's step), the sand
    // and the GUI with its flights.
    void Frame(std::uint32_t ms = 20)
    {
        Step(ms);
        m_sand->Update(0.001f * static_cast<float>(ms));
        Update();
    }

    GameLogic m_flow;
    GamePanel* m_panel { nullptr };
    Sand* m_sand { nullptr };
};

TEST_F(PanelLevelTest, ScoredChipsPayThePanelAndTheLastKeyWins)
{
    ASSERT_EQ(m_panel->m_key_total, 1);
    for (int frame = 0; frame < 30; ++frame)
        Frame();

    const std::vector<Cell*> cells = PlainCells();
    std::vector<Chip*> scored;
    for (std::size_t i = 0; i < 3; ++i) {
        Chip* chip = cells[i]->GetChip() ? cells[i]->GetChip() : Spawn(cells[i], 1);
        scored.push_back(chip);
    }
    Give(scored[1], kChipKey, 1);
    const int score = m_panel->m_score;
    const float mana = m_panel->m_mana;
    for (Chip* chip : scored) {
        chip->SetMarked(true);
        chip->SetDestroyReason(kDestroyMatched);
        chip->StartScore();
    }
    EXPECT_EQ(m_panel->m_score - score, 10 + 100 + 10);
    // The chips stand side by side: one popup over the run.
    ASSERT_EQ(m_panel->GetScorePopups().size(), 1u);
    EXPECT_EQ(m_panel->GetScorePopups()[0]->GetValue(), 120);
    ASSERT_TRUE(StepWhile(scored[0], kChipStateScore, 20));
    EXPECT_GT(m_panel->m_mana, mana);
    EXPECT_EQ(m_sand->GetGrains().size(), 3u);

    m_panel->AddCoins(scored[0]->GetPosition().x, scored[0]->GetPosition().y, 2, 0.0f, true);
    for (int frame = 0; frame < 300 && !m_panel->GetItems()->GetItems().empty(); ++frame)
        Frame();
    EXPECT_TRUE(m_panel->GetItems()->GetItems().empty());
    EXPECT_EQ(m_panel->m_keys_collected, 1);
    EXPECT_TRUE(m_panel->m_goal_reached);
    EXPECT_EQ(m_panel->m_coins, 2);
    EXPECT_GT(m_sand->m_level, 0.0f);
    EXPECT_FALSE(m_panel->m_time_up);

    // The popup showed its sum and went; the panel's strip is drawn.
    for (int frame = 0; frame < 150; ++frame)
        Frame();
    EXPECT_TRUE(m_panel->GetScorePopups().empty());
    Render();
    ExpectRgb(PixelAt(40.0f, 760.0f), Rgb { 76, 51, 31 }, "the panel's strip", 12);

    m_panel->AddTime(1000.0f);
    EXPECT_TRUE(m_panel->m_time_up);
}

TEST_F(PanelLevelTest, QuittingMidLevelEndsCleanly)
{
    // The program's own exit: the singleton registry takes the window tree and the panel down
    // with flights, popups, grains and a lit totem under way.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            m_profile.m_slot_totems = { 2 };
            m_profile.m_hints_shown.assign(Profile::HintCount, true);
            m_panel->AddMana(0, Vector3(), 1000.0f);
            m_panel->RefreshTotems();
            const std::vector<Cell*> cells = PlainCells();
            Chip* chip = cells[0]->GetChip() ? cells[0]->GetChip() : Spawn(cells[0], 1);
            Give(chip, kChipKey, 1);
            chip->SetMarked(true);
            chip->SetDestroyReason(kDestroyMatched);
            chip->StartScore();
            m_panel->AddCoins(300.0f, 300.0f, 3, 0.0f, false);
            m_panel->ShowCombo(6);
            m_sand->DropSand(500.0f, 300.0f, 0.1f);
            Frame();
            Render();
            const bool busy = m_panel->GetTotemParticleCount() == 1 && !m_panel->GetItems()->GetItems().empty()
                && !m_panel->GetScorePopups().empty() && !m_sand->GetGrains().empty();
            std::exit(busy ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
