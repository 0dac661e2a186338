#include "engine/gui/GUIWindow.h"
#include "engine/render/RenderObject.h"
#include "game/board/Connection.h"
#include "game/board/LevelResource.h"
#include "game/board/LinkManager.h"
#include "game/board/Spell.h"
#include "game/flow/GameItems.h"
#include "game/flow/GameLogicConfig.h"
#include "game/framework/GameForm.h"
#include "tests/game/board/SelectorFixture.h"

#include <vector>

namespace {

// The panel's totem slots hold, in order, the totems 2, 3, 1, 4 and 0.
constexpr int kSlotOfTotem[5] { 4, 2, 0, 1, 3 };

class SelectorPlayTest : public SelectorFixture
{
protected:
    void ClickPoint(float x, float y)
    {
        MoveTo(x, y);
        Button(SDL_BUTTON_LEFT, true);
        Button(SDL_BUTTON_LEFT, false);
    }
    // The flask filled, the totem's icon clicked on the panel.
    void ChooseTotem(int totem)
    {
        GamePanel* panel = GamePanel::Instance();
        panel->AddMana(0, Vector3 {}, panel->m_mana_maximum);
        Frames(2);
        GUIWindow* icon = panel->GetTotemIcon(kSlotOfTotem[totem]);
        ASSERT_NE(icon, nullptr);
        ASSERT_TRUE(icon->IsVisible());
        const Vector3 centre = icon->GetVisual().GetModel()->m_box.GetCenter();
        ClickPoint(centre.x, centre.y);
        ASSERT_EQ(panel->m_selected_totem, totem);
    }
    void FinishCast()
    {
        for (int i = 0; i < 500 && m_selector->IsSpellCasting(); ++i)
            Frame();
        ASSERT_FALSE(m_selector->IsSpellCasting());
        ASSERT_TRUE(Settle());
    }
    // The swap the hint would show, made with two clicks.
    void PlayHint()
    {
        LinkManager* links = LinkManager::Instance();
        if (links->NoMoreMoves()) {
            ASSERT_TRUE(Settle());
            return;
        }
        const Connection* hint = links->GetHintConnection();
        ASSERT_NE(hint, nullptr);
        const int score = GamePanel::Instance()->m_score;
        ClickAt(hint->GetCell(0));
        ClickAt(hint->GetCell(1));
        EXPECT_FALSE(m_selector->m_failed_swap);
        ASSERT_TRUE(Settle());
        EXPECT_GT(GamePanel::Instance()->m_score, score);
    }
    std::vector<Cell*> KeyCells() const
    {
        std::vector<Cell*> keys;
        for (Cell* cell : CellManager::Instance()->GetCells())
            if (cell->GetChip() != nullptr && cell->GetChip()->GetAttribute(kChipKey) != 0)
                keys.push_back(cell);
        return keys;
    }
};

TEST_F(SelectorPlayTest, ASampleLevelIsPlayedToItsGoalWithEveryTotemCastOnce)
{
    for (GoodsLevel& totem : m_profile.m_totems)
        totem.level = 3;
    m_profile.m_slot_totems = { 0, 1, 2, 3, 4 };
    const LevelRecord record = GameLogicConfig::Instance()->m_stages.front().levels.front();
    const cResourcePtr<LevelResource> level("levels\\" + record.fileName);
    ASSERT_TRUE(level);
    BuildLevel(level->GetData(), record);
    GamePanel* panel = GamePanel::Instance();
    panel->StartLevel(record);
    panel->Show();
    // The flask's animations, stepped every frame, keep the panel's appear phase from ever
    // ending here; the panel takes clicks only once it works.
    panel->GetPanelForm()->SetState(GameFramework::GameForm::WORKING);
    ASSERT_GE(panel->m_key_total, 1);
    ASSERT_LT(panel->m_key_total, 100);

    // As the play screen shows a level: the controller starts, then the board fills.
    m_selector->Reset();
    Render();
    for (int frame = 0; frame < 1000 && !m_selector->StepRefill(); ++frame)
        Step(20);
    ASSERT_TRUE(Settle());

    for (int turn = 0; turn < 3; ++turn)
        PlayHint();

    // The bomb on a key, the explosion on another chip with a key or any.
    std::vector<Cell*> keys = KeyCells();
    ASSERT_FALSE(keys.empty());
    ChooseTotem(2);
    ClickAt(keys.front());
    ASSERT_TRUE(m_selector->IsSpellCasting());
    FinishCast();
    keys = KeyCells();
    ChooseTotem(1);
    ClickAt(keys.empty() ? At(2, 2) : keys.front());
    ASSERT_TRUE(m_selector->IsSpellCasting());
    FinishCast();
    ChooseTotem(0);
    ClickAt(At(3, 3));
    ASSERT_TRUE(m_selector->IsSpellCasting());
    FinishCast();
    ChooseTotem(3);
    ClickAt(At(0, 0));
    ClickAt(At(5, 5));
    ASSERT_TRUE(m_selector->IsSpellCasting());
    FinishCast();
    // The reshuffle casts as its totem is chosen.
    ChooseTotem(4);
    ASSERT_TRUE(m_selector->IsSpellCasting());
    FinishCast();
    EXPECT_EQ(m_profile.m_spells_cast, 5);
    EXPECT_EQ(panel->m_selected_totem, -1);

    // Then on with swaps, and the bomb on any key that is left, until the keys have landed.
    for (int turn = 0; turn < 60 && !panel->m_goal_reached; ++turn) {
        keys = KeyCells();
        if (!keys.empty() && turn % 5 == 4) {
            ChooseTotem(2);
            ClickAt(keys.front());
            FinishCast();
        } else {
            PlayHint();
        }
        for (int frame = 0; frame < 200 && !panel->GetItems()->GetItems().empty(); ++frame)
            Frame();
    }
    EXPECT_TRUE(panel->m_goal_reached);
    EXPECT_EQ(panel->m_keys_collected, panel->m_key_total);
    EXPECT_FALSE(panel->m_time_up);
}

} // namespace
