/*
 * Tests what a hit does to a chip: which layer absorbs it, what it pays, how the manager's
 * counters follow, and when a bomb is left behind. A hit is set up in a fixed order, first
 * SetMarked, then the destroy reason, then StartScore. StartScore pays the points at once, while
 * the chip's fate is known only after stepping until it leaves the score state. Attributes are set
 * through the fixture's Give, and the drawn layers are then read back from the chip by index.
 * Models are recognised by their mesh names.
 */
#include "engine/gui/GUISystem.h"
#include "engine/render/RenderObject.h"
#include "game/board/ChipBomb.h"
#include "game/board/ChipKey.h"
#include "game/board/ChipMain.h"
#include "game/board/ChipScore.h"
#include "game/board/ExplosionManager.h"
#include "tests/game/board/ChipFixture.h"

#include <string>
#include <vector>

namespace {

using ChipTest = ChipFixture;

const std::string& MeshOf(const RenderObject* model)
{
    return model->GetMesh()->GetName();
}

// The explosion kinds whose models the explosion manager shows, in the order they came.
std::vector<int> ExplosionKinds()
{
    std::vector<int> kinds;
    for (const ExplosionManager::Entry& entry : ExplosionManager::Instance()->GetEntries()) {
        for (int kind = 0; kind < ExplosionManager::kKindCount; ++kind) {
            // Entries without a model are skipped. The shown model is compared by mesh with the
            // one named for the kind, so this works only while the kinds use different meshes; a
            // shared mesh would list both kinds.
            if (entry.model
                && MeshOf(entry.model.Get()) == MeshOf(GUISystem::Instance()->FindModel(ExplosionModelName(kind))))
                kinds.push_back(kind);
        }
    }
    return kinds;
}

// The first group of numbers is the chip before the hit. The values after it are compared only
// when the chip survives, since a destroyed chip has left its cell.
struct HitCase {
    const char* name;
    int colour, key, tough, ice;
    int reason;
    int points;
    bool survives;
    int keyAfter, toughAfter, iceAfter;
    std::vector<int> explosions;
};

TEST_F(ChipTest, AHitGoesThroughTheLayersAndPays)
{
    // Ice takes the hit before the key does, so the key stays at 1. A double key drops from 2 to 1
    // and the chip lives, while a tough layer of 2 goes straight to 0 in one hit. The bomb spell
    // breaks the ice and destroys the chip as well, giving explosion 1 for the ice and then 0 for
    // the chip.
    const HitCase cases[] {
        { "matched ice with a key", 1, 1, 0, 1, kDestroyMatched, 1000, true, 1, 0, 0, { 1 } },
        { "matched double key", 2, 2, 0, 0, kDestroyMatched, 100, true, 1, 0, 0, { 3 } },
        { "matched single key", 2, 1, 0, 0, kDestroyMatched, 100, false, 0, 0, 0, { 0 } },
        { "tough 1", 3, 0, 1, 0, kDestroyMatched, 1000, true, 0, 0, 0, { 2 } },
        { "tough 2 with a key", 3, 1, 2, 0, kDestroyMatched, 100, true, 1, 0, 0, { 2 } },
        { "tough 2", 3, 0, 2, 0, kDestroyMatched, 10, true, 0, 0, 0, { 2 } },
        { "bomb spell on ice", 4, 0, 0, 1, kDestroyBombSpell, 1000, false, 0, 0, 0, { 1, 0 } },
        { "exploded double key", 0, 2, 0, 0, kDestroySimpleExplosion, 100, true, 1, 0, 0, { 3 } },
        { "stone", kChipStone, 0, 0, 0, kDestroyMatched, 1000, false, 0, 0, 0, { 0 } },
        { "plain chip", 0, 0, 0, 0, kDestroyCrossExplosion, 10, false, 0, 0, 0, { 0 } },
    };
    Cell* cell = PlainCells().front();
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Chip* chip = Spawn(cell, 0);
        ASSERT_NE(chip, nullptr);
        Give(chip, kChipColour, c.colour);
        Give(chip, kChipKey, c.key);
        Give(chip, kChipTough, c.tough);
        Give(chip, kChipIce, c.ice);
        // Entries left by the previous case would otherwise be counted among this one's
        // explosions.
        ExplosionManager::Instance()->Clear();
        GamePanel* panel = GamePanel::Instance();
        // Score and mana add up over the cases, so only the differences are compared.
        const int score = panel->m_score;
        const float mana = panel->m_mana;

        chip->SetMarked(true);
        chip->SetDestroyReason(c.reason);
        chip->StartScore();
        // The points are checked before the first step, because StartScore itself pays them.
        EXPECT_EQ(panel->m_score - score, c.points);
        ASSERT_TRUE(StepWhile(chip, kChipStateScore));

        EXPECT_EQ(chip->GetCell() == cell, c.survives);
        EXPECT_EQ(chip->IsFree(), !c.survives);
        EXPECT_FALSE(chip->IsMarked());
        if (c.survives) {
            EXPECT_EQ(chip->GetAttribute(kChipKey), c.keyAfter);
            EXPECT_EQ(chip->GetAttribute(kChipTough), c.toughAfter);
            EXPECT_EQ(chip->GetAttribute(kChipIce), c.iceAfter);
            EXPECT_EQ(chip->GetStateId(), kChipStateNone);
        } else {
            EXPECT_EQ(cell->GetChip(), nullptr);
        }
        EXPECT_EQ(ExplosionKinds(), c.explosions);
        // Mana from both applications of the hit, whether or not a layer absorbed it.
        EXPECT_FLOAT_EQ(panel->m_mana - mana, 2.0f);
        // The next case spawns on the same cell, so a survivor has to be cleared away first.
        if (c.survives)
            chip->RemoveFromBoard();
    }
}

TEST_F(ChipTest, ADoubleKeyTakesTwoHits)
{
    Cell* cell = PlainCells().front();
    Chip* chip = Spawn(cell, 1);
    Give(chip, kChipKey, 2);
    // The first hit takes the key from 2 to 1 and the chip stays; the second finds a single key
    // and destroys the chip.
    for (const bool survives : { true, false }) {
        chip->SetMarked(true);
        chip->SetDestroyReason(kDestroyMatched);
        chip->StartScore();
        ASSERT_TRUE(StepWhile(chip, kChipStateScore));
        EXPECT_EQ(cell->GetChip() == chip, survives);
    }
    EXPECT_EQ(ChipManager::Instance()->m_keys.on_board, 0);
}

TEST_F(ChipTest, CountersFollowTheAttributesAndNeverGoBelowZero)
{
    ChipManager* chips = ChipManager::Instance();
    const std::vector<Cell*> cells = PlainCells();
    Chip* stone = Spawn(cells[0], 2);
    Give(stone, kChipColour, kChipStone);
    EXPECT_EQ(chips->m_stones.on_board, 1);
    EXPECT_EQ(chips->m_stones.total, 1);
    // A removed stone keeps its colour and keeps counting, also once its chip is reused.
    stone->RemoveFromBoard();
    EXPECT_EQ(chips->m_stones.on_board, 1);
    Step(10);
    Chip* again = Spawn(cells[0], 3);
    // The free list gives out its last entry first, so the spawn returns the very chip just
    // removed. Its new colour 3 does not lower the stone count.
    EXPECT_EQ(again, stone);
    EXPECT_EQ(chips->m_stones.on_board, 1);
    // Recolouring a stone does lower it.
    Give(again, kChipColour, kChipStone);
    EXPECT_EQ(chips->m_stones.on_board, 2);
    Give(again, kChipColour, 4);
    EXPECT_EQ(chips->m_stones.on_board, 1);
    EXPECT_EQ(chips->m_stones.total, 2);

    Chip* key = Spawn(cells[1], 1);
    Give(key, kChipKey, 1);
    Give(key, kChipIce, 1);
    EXPECT_EQ(chips->m_keys.on_board, 1);
    EXPECT_EQ(chips->m_ice.on_board, 1);
    key->RemoveFromBoard();
    // The key stops counting when its chip leaves, but the ice on the same chip does not. The
    // total keeps every key made, so it stays at 1.
    EXPECT_EQ(chips->m_keys.on_board, 0);
    EXPECT_EQ(chips->m_keys.total, 1);
    EXPECT_EQ(chips->m_ice.on_board, 1);

    // Attributes written past the counters, then cleared: nothing to take away.
    Chip* tough = Spawn(cells[2], 0);
    const int set[kChipAttributeCount] { 0, 1, 1, 0, 0 };
    // This writes colour 0, a key and a tough layer straight into the chip. With both counters
    // then at zero, clearing the tough layer and removing the key chip would each lead to -1 if
    // the count were not held at 0.
    tough->SetAttributes(set);
    chips->m_tough = LayerCounter {};
    chips->m_keys = LayerCounter {};
    Give(tough, kChipTough, 0);
    tough->RemoveFromBoard();
    EXPECT_EQ(chips->m_tough.on_board, 0);
    EXPECT_EQ(chips->m_keys.on_board, 0);
}

TEST_F(ChipTest, AKeyShowsTheKeyChipAndItsCrystalAfterItsDelay)
{
    const std::vector<Cell*> cells = PlainCells();
    Chip* chip = Spawn(cells[0], 3);
    const auto* main = static_cast<const ChipMain*>(chip->GetLayer(1));
    EXPECT_EQ(MeshOf(main->GetCurrentModel()), MeshOf(GUISystem::Instance()->FindModel("chips\\chips\\i_chip")));
    // The key layer is missing until the chip gets its first key.
    EXPECT_EQ(chip->GetLayer(2), nullptr);
    Give(chip, kChipKey, 1);
    EXPECT_EQ(MeshOf(main->GetCurrentModel()), MeshOf(GUISystem::Instance()->FindModel("chips\\chips\\i_key_single")));
    // The key mesh is shared between colours, so the colour reaches the shader as a number, here
    // 3.
    EXPECT_EQ(main->GetCurrentModel()->GetShaderInstance().GetPosition(0), 3.0f);

    const auto* key = static_cast<const ChipKey*>(chip->GetLayer(2));
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(key->IsEnabled());
    ASSERT_EQ(key->GetKeyGroup().GetModels().size(), 1u);
    // The crystal meshes count from 1 and the colours from 0, so colour 3 uses the mesh with 4 in
    // its name.
    EXPECT_NE(MeshOf(key->GetKeyGroup().GetModels()[0]).find("_4_"), std::string::npos);
    EXPECT_GE(key->GetAppearDelay(), 0.0f);
    EXPECT_LT(key->GetAppearDelay(), 0.5f);
    // Six steps of 100 ms make 0.6 s, longer than the longest possible delay of just under 0.5 s.
    for (int frame = 0; frame < 6; ++frame)
        Step(100);
    EXPECT_LT(key->GetAppearDelay(), 0.0f);
    EXPECT_TRUE(key->GetKeyGroup().IsPlaying());

    // Colours past the five keep an empty crystal.
    for (const int colour : { 5, kChipStone, kChipNoColour }) {
        Chip* other = Spawn(cells[static_cast<std::size_t>(colour % 5 + 1)], colour);
        Give(other, kChipKey, 1);
        EXPECT_TRUE(static_cast<const ChipKey*>(other->GetLayer(2))->GetKeyGroup().GetModels().empty()) << colour;
    }

    // Keys come off: the main layer goes back to the plain chip and the key layer is off.
    Give(chip, kChipKey, 0);
    EXPECT_EQ(MeshOf(main->GetCurrentModel()), MeshOf(GUISystem::Instance()->FindModel("chips\\chips\\i_chip")));
    // The layer is switched off but not deleted, so the pointer taken earlier can still be read.
    // With it off, a glint is refused.
    EXPECT_FALSE(key->IsEnabled());
    EXPECT_FALSE(chip->StartGlint(0.0f));
}

TEST_F(ChipTest, AGlintAskedWhileOneIsPendingIsIgnored)
{
    const std::vector<Cell*> cells = PlainCells();
    Chip* waiting = Spawn(cells[0], 1);
    Chip* prompt = Spawn(cells[1], 2);
    Give(waiting, kChipKey, 1);
    Give(prompt, kChipKey, 1);
    // Past the crystals' appear delay.
    for (int frame = 0; frame < 6; ++frame)
        Step(100);
    const auto* waitingKey = static_cast<const ChipKey*>(waiting->GetLayer(2));
    const auto* promptKey = static_cast<const ChipKey*>(prompt->GetLayer(2));

    EXPECT_TRUE(waiting->StartGlint(1.0f));
    // The second request returns true as well but must not shorten the wait. Had it replaced the
    // first one, this chip would be glinting after the next step, just as the other chip is.
    EXPECT_TRUE(waiting->StartGlint(0.0f));
    EXPECT_TRUE(prompt->StartGlint(0.0f));
    Step(20);
    EXPECT_FALSE(waitingKey->GetGlintGroup().IsPlaying());
    EXPECT_TRUE(waitingKey->IsGlintPending());
    EXPECT_TRUE(promptKey->GetGlintGroup().IsPlaying());
    // Up to 100 steps of 20 ms allow 2 s, twice the requested delay of 1 s.
    for (int frame = 0; frame < 100 && waitingKey->IsGlintPending(); ++frame)
        Step(20);
    EXPECT_FALSE(waitingKey->IsGlintPending());
    EXPECT_FALSE(promptKey->IsGlintPending());
}

// total is the summed length of the matched runs and runs is their number. upgrade is the index of
// the one profile upgrade raised to level, and bomb is the expected kind, with 0 for none.
struct BombCase {
    int total, runs;
    int upgrade, level;
    int bomb;
};

TEST_F(ChipTest, RunsThroughASwappedChipMakeABombWithTheUpgrade)
{
    // Three chips make bomb 1 through upgrade 0. Four in a single run make bomb 3 through upgrade
    // 2, and four to six in two runs make bomb 2 through upgrade 1. Level 1 is not enough, and
    // totals of 2 or 7, or three runs, give nothing whatever the level.
    const BombCase cases[] {
        { 3, 1, 0, 2, 1 },
        { 3, 1, 0, 1, 0 },
        { 3, 2, 0, 3, 1 },
        { 4, 1, 2, 2, 3 },
        { 4, 1, 1, 4, 0 },
        { 4, 2, 1, 2, 2 },
        { 4, 2, 2, 4, 0 },
        { 5, 2, 1, 2, 2 },
        { 6, 2, 1, 3, 2 },
        { 6, 3, 0, 4, 0 },
        { 7, 2, 1, 4, 0 },
        { 2, 1, 0, 4, 0 },
    };
    // Links are only told apart by their addresses here.
    const char links[3] {};
    Cell* cell = PlainCells().front();
    for (const BombCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "total " << c.total << ", runs " << c.runs << ", upgrade " << c.upgrade
                                        << " at level " << c.level);
        // The other upgrades go back to level 1, which makes no bomb, so only the one named by the
        // case can have an effect.
        for (GoodsLevel& upgrade : m_profile.m_upgrades)
            upgrade.level = 1;
        m_profile.m_upgrades[static_cast<std::size_t>(c.upgrade)].level = c.level;
        EXPECT_EQ(ChipScore::BombFromRuns(c.total, c.runs, &m_profile), c.bomb);

        // The score state reads the profile current when the chip was made.
        ChipManager::Instance()->StartLevel({}, 4);
        Chip* chip = Spawn(cell, 2);
        for (int run = 0; run < c.runs; ++run) {
            // The first run takes what the others leave, and each of those adds 1. A total of 6 in
            // three runs becomes 4, 1 and 1.
            const int span = run == 0 ? c.total - (c.runs - 1) : 1;
            chip->AddMatchRun(reinterpret_cast<const Link*>(&links[run]), span);
        }
        // The same link twice adds its span but not a run.
        chip->AddMatchRun(reinterpret_cast<const Link*>(&links[0]), 0);
        ASSERT_EQ(chip->GetMatchTotal(), c.total);
        ASSERT_EQ(chip->GetMatchRuns().size(), static_cast<std::size_t>(c.runs));

        chip->SetMarked(true);
        chip->SetDestroyReason(kDestroyMatched);
        chip->StartScore();
        ASSERT_TRUE(StepWhile(chip, kChipStateScore));
        // Only a chip that turns into a bomb keeps its cell. The collected runs are cleared in
        // both cases, so they cannot count towards a later match.
        EXPECT_EQ(chip->GetCell() == cell, c.bomb != 0);
        EXPECT_EQ(chip->GetAttribute(kChipBomb), c.bomb);
        EXPECT_EQ(chip->GetMatchTotal(), 0);
        if (c.bomb != 0) {
            // The container shows the kind the attribute names.
            const auto* bomb = static_cast<const ChipBomb*>(chip->GetLayer(5));
            ASSERT_NE(bomb, nullptr);
            EXPECT_TRUE(bomb->IsEnabled());
            ASSERT_NE(bomb->GetCurrentVariant(), nullptr);
            EXPECT_TRUE(bomb->GetCurrentVariant()->IsEnabled());
        }
    }
}

} // namespace
