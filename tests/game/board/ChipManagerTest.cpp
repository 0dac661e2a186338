/*
 * Tests how the chip manager hands out extras, reuses its pool and steps its explosions. Some
 * tests write the layer counters directly and read back the chance, others spawn and remove real
 * chips and compare the counters with what came out. The manager is a singleton, so its counters,
 * free list, reshuffle queue and running explosions are shared state that the tests change in
 * place. A chip leaves in two stages: RemoveFromBoard takes it off its cell, and a later update
 * puts it on the free list.
 */
#include "game/board/ChipExplosion.h"
#include "game/board/Path.h"
#include "game/flow/GameLogicConfig.h"
#include "tests/game/board/ChipFixture.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using ChipManagerTest = ChipFixture;

TEST_F(ChipManagerTest, ChancesFallWithTheExtrasOnTheBoard)
{
    ChipManager* chips = ChipManager::Instance();
    const int expected[] { 50, 33, 16, 9, 5, 3, 2, 1, 1, 1, 0, 0 };
    for (int n = 0; n < 12; ++n) {
        // The fields are the number on the board, the total made so far, the level's limit and the
        // bonus. A limit of 100 stays far above n, so only the falling curve is measured here.
        chips->m_stones = LayerCounter { n, n, 100, 0 };
        chips->m_ice = LayerCounter { n, n, 100, 0 };
        chips->m_tough = LayerCounter { n, n, 100, 0 };
        EXPECT_EQ(chips->StoneChance(), expected[n]) << n;
        EXPECT_EQ(chips->IceChance(), expected[n]) << n;
        EXPECT_EQ(chips->ToughChance(), expected[n]) << n;
    }
    // At the level's limit, none.
    chips->m_ice = LayerCounter { 2, 5, 2, 0 };
    EXPECT_EQ(chips->IceChance(), 0);

    // Keys are limited by how many were made.
    const int keyChances[][2] { { 0, 99 }, { 4, 99 }, { 5, 83 }, { 9, 50 } };
    // Without a bonus the key chance is 500 / (on board + 1) in whole numbers, capped at 99. Five
    // on the board give 500 / 6 = 83 and nine give 500 / 10 = 50, while four give 100, which the
    // cap cuts to 99.
    for (const auto& [onBoard, chance] : keyChances) {
        chips->m_keys = LayerCounter { onBoard, onBoard, 20, 0 };
        EXPECT_EQ(chips->KeyChance(), chance) << onBoard;
    }
    // The board holds no key, yet the chance is 0 because all 20 allowed keys have been made.
    chips->m_keys = LayerCounter { 0, 20, 20, 0 };
    EXPECT_EQ(chips->KeyChance(), 0);
}

TEST_F(ChipManagerTest, TheCrystalsBonusRaisesTheKeyChance)
{
    // The indices differ: row 3 of the upgrade tables goes with slot 4 of the profile's bonuses.
    // StartLevel turns the owned level into the counter's bonus, so the profile has to be set
    // before that call.
    const std::vector<float> crystals = GameLogicConfig::Instance()->GetUpgradeTables().at(3);
    LevelRecord level;
    level.keysCount = 20;
    ChipManager* chips = ChipManager::Instance();
    for (int owned = 0; owned <= 4; ++owned) {
        m_profile.m_bonuses[4].level = owned;
        chips->StartLevel(level, 4);
        EXPECT_EQ(chips->m_keys.bonus, static_cast<int>(crystals[static_cast<std::size_t>(owned)])) << owned;
    }
    // The sample data's top level lifts five keys on the board from 83 to the cap.
    EXPECT_GE(chips->m_keys.bonus, 100);
    chips->m_keys.on_board = 5;
    EXPECT_EQ(chips->KeyChance(), 99);
    chips->m_keys.on_board = 7;
    // The bonus is added before the division. A bonus of 100 would give (100 + 500) / 6 = 100 with
    // five keys on the board, cut to 99, but 600 / 8 = 75 with seven.
    EXPECT_EQ(chips->KeyChance(), std::min((chips->m_keys.bonus + 500) / 8, 99));
    EXPECT_LT(chips->KeyChance(), 99);
}

// Spawns and removes chips on one cell `count` times; the chips made.
std::vector<std::array<int, kChipAttributeCount>> SpawnMany(Cell* cell, int count)
{
    std::vector<std::array<int, kChipAttributeCount>> made;
    for (int i = 0; i < count; ++i) {
        const float at[2] { cell->GetX(), cell->GetY() };
        Chip* chip = ChipManager::Instance()->SpawnChip(cell, at, i % 5);
        std::array<int, kChipAttributeCount> attributes {};
        // The attributes are copied out because the same chip object is reused by later spawns.
        std::copy(chip->GetAttributes(), chip->GetAttributes() + kChipAttributeCount, attributes.begin());
        made.push_back(attributes);
        chip->RemoveFromBoard();
        // Without this update the removed chip would not get back to the free list, and the pool
        // would grow as soon as that list ran empty.
        ChipManager::Instance()->Update();
    }
    return made;
}

int CountOf(const std::vector<std::array<int, kChipAttributeCount>>& made, int index, int value)
{
    return static_cast<int>(std::count_if(
        made.begin(), made.end(), [&](const auto& a) { return a[static_cast<std::size_t>(index)] == value; }));
}

TEST_F(ChipManagerTest, LimitsHoldForStonesAndKeysWhateverLeavesTheBoard)
{
    LevelRecord level;
    level.stone = 1;
    level.keysCount = 3;
    level.ice = 2;
    level.tough = 2;
    BuildLevel("board grid 6 3\nat 5 2 k\n", level);
    Cell* cell = PlainCells().front();
    // The exact counts below rely on 200 spawns being plenty to reach these small limits.
    const auto made = SpawnMany(cell, 200);
    // The removed stone keeps counting, so there never is a second.
    EXPECT_EQ(CountOf(made, kChipColour, kChipStone), 1);
    // Subtracting the chips with no key counts those with one, whatever the key's value. Removing
    // a key chip lowers on_board but not total, so three is the end even though the board is empty
    // after each round.
    EXPECT_EQ(200 - CountOf(made, kChipKey, 0), 3);
    // Ice and tough layers stop counting only when a hit breaks them, not when their chip
    // leaves the board.
    EXPECT_EQ(200 - CountOf(made, kChipIce, 0), 2);
    EXPECT_EQ(200 - CountOf(made, kChipTough, 0), 2);
    for (const auto& attributes : made) {
        EXPECT_FALSE(attributes[kChipIce] != 0 && attributes[kChipTough] != 0);
        EXPECT_FALSE(attributes[kChipColour] == kChipStone && attributes[kChipKey] != 0);
    }
    EXPECT_EQ(ChipManager::Instance()->m_keys.total, 3);
    EXPECT_EQ(ChipManager::Instance()->m_keys.on_board, 0);
}

TEST_F(ChipManagerTest, AQueuedSetComesBackWithoutExtras)
{
    LevelRecord level;
    level.stone = 5;
    level.keysCount = 5;
    BuildLevel("board grid 6 3\nat 5 2 k\n", level);
    ChipManager* chips = ChipManager::Instance();
    // A set lists colour, key, tough, ice and bomb in that order. The first one is therefore
    // colour 3 with a key, ice and bomb 2, the second colour 4 with a tough layer.
    chips->m_reshuffle_queue = { { 3, 1, 0, 1, 2 }, { 4, 0, 1, 0, 0 } };
    Chip* chip = Spawn(PlainCells().front(), 0);
    // Extras from the chances would have gone through the counters.
    EXPECT_EQ(chips->m_stones.total, 0);
    EXPECT_EQ(chips->m_keys.total, 0);
    EXPECT_EQ(chips->m_tough.total, 0);
    EXPECT_EQ(chips->m_ice.total, 0);
    ASSERT_EQ(chips->m_reshuffle_queue.size(), 1u);
    const auto& left = chips->m_reshuffle_queue.front();
    const int* taken = chip->GetAttributes();
    EXPECT_NE(taken[kChipColour], left[kChipColour]);
    // Either set may be drawn, so both are accepted. The colour 0 asked for in Spawn gives way to
    // the colour of the set.
    EXPECT_TRUE((taken[kChipColour] == 3 && taken[kChipKey] == 1 && taken[kChipIce] == 1 && taken[kChipBomb] == 2)
        || (taken[kChipColour] == 4 && taken[kChipTough] == 1 && taken[kChipKey] == 0));
    EXPECT_TRUE(chip->IsVisible());
}

TEST_F(ChipManagerTest, ThePoolHandsOutFreeChipsAndGrowsOnlyWhenEmpty)
{
    ChipManager* chips = ChipManager::Instance();
    const std::size_t poolSize = chips->GetPool().size();
    ASSERT_EQ(poolSize, CellManager::Instance()->GetCells().size());
    ASSERT_EQ(chips->GetFreeList().size(), poolSize);

    chips->m_spawning_enabled = false;
    // A refused spawn must not use up a chip: the free list keeps its size and the cell stays
    // empty.
    EXPECT_EQ(Spawn(PlainCells().front(), 0), nullptr);
    EXPECT_EQ(chips->GetFreeList().size(), poolSize);
    EXPECT_EQ(PlainCells().front()->GetChip(), nullptr);
    chips->m_spawning_enabled = true;

    // The last free index first.
    EXPECT_EQ(chips->TakeChip(), chips->GetPool().back().get());
    while (!chips->GetFreeList().empty())
        chips->TakeChip();
    Chip* extra = chips->TakeChip();
    EXPECT_EQ(chips->GetPool().size(), poolSize + 1);
    EXPECT_EQ(chips->GetPool().back().get(), extra);

    // A removed chip comes back to the free list once, at the next update.
    Chip* chip = Spawn(PlainCells().front(), 1);
    chip->RemoveFromBoard();
    EXPECT_TRUE(chips->GetFreeList().empty());
    Step(10);
    // The second step shows that the chip is not put on the free list twice.
    Step(10);
    EXPECT_EQ(chips->GetFreeList().size(), 1u);
    EXPECT_EQ(chips->TakeChip(), chip);
}

TEST_F(ChipManagerTest, TheBombSpellDestroysOnlyAVisibleIdleUnmarkedChip)
{
    const std::vector<Cell*> cells = PlainCells();
    ChipManager* chips = ChipManager::Instance();
    Chip* busy = Spawn(cells[0], 0);
    Chip* marked = Spawn(cells[1], 1);
    Chip* hidden = Spawn(cells[2], 2);
    Chip* target = Spawn(cells[3], 3);
    Path curve;
    curve.AddLine(cells[0]->GetPosition(), cells[1]->GetPosition());
    busy->StartSwap(curve);
    marked->SetMarked(true);
    hidden->SetVisible(false);
    EXPECT_FALSE(chips->DestroyChip(busy));
    EXPECT_FALSE(chips->DestroyChip(marked));
    EXPECT_FALSE(chips->DestroyChip(hidden));
    EXPECT_EQ(marked->GetStateId(), kChipStateNone);
    EXPECT_EQ(hidden->GetStateId(), kChipStateNone);

    Give(target, kChipTough, 1);
    ASSERT_TRUE(chips->DestroyChip(target));
    EXPECT_EQ(target->GetStateId(), kChipStateScore);
    EXPECT_EQ(target->GetDestroyReason(), kDestroyBombSpell);
    // The last argument chooses between equal (true) and different (false), so this looks for a
    // tough value other than 0. None is found even before the next frame.
    EXPECT_EQ(chips->FindChip(kChipTough, 0, false), nullptr);
    Step(10);
    // The spell breaks the tough layer and still destroys the chip.
    EXPECT_TRUE(target->IsFree());
    EXPECT_EQ(chips->m_tough.on_board, 0);
    EXPECT_EQ(chips->FindChip(kChipColour, 1, true), marked);
    // In pool order, which hands out the last chips first.
    EXPECT_EQ(chips->FindChip(kChipColour, 0, false), hidden);
}

class CountedExplosion final : public ChipExplosion
{
public:
    CountedExplosion(int frames, std::vector<std::string>& log, std::string name)
        : ChipExplosion(kCentre, 10.0f)
        , m_frames(frames)
        , m_log(log)
        , m_name(std::move(name))
    {}
    // Logging from the destructor makes the moment of deletion visible in the same sequence as the
    // updates.
    ~CountedExplosion() override { m_log.push_back(m_name + " deleted"); }

    bool Update() override
    {
        m_log.push_back(m_name);
        return --m_frames > 0;
    }

private:
    // Being static, the centre exists before the base class constructor reads it; an ordinary
    // member would not be initialised yet.
    static constexpr float kCentre[2] {};
    int m_frames;
    std::vector<std::string>& m_log;
    std::string m_name;
};

TEST_F(ChipManagerTest, RunningExplosionsStepUntilTheyEndAndAreDeletedThen)
{
    ChipManager* chips = ChipManager::Instance();
    std::vector<std::string> log;
    chips->m_running_explosions.push_back(std::make_unique<CountedExplosion>(2, log, "a"));
    chips->m_running_explosions.push_back(std::make_unique<CountedExplosion>(1, log, "b"));
    chips->m_running_explosions.push_back(std::make_unique<CountedExplosion>(3, log, "c"));
    Step(10);
    Step(10);
    // In the first step a goes from 2 to 1, b from 1 to 0 and c from 3 to 2. Deleting b in the
    // middle of the pass must not make c miss its turn. The second step ends a and leaves c with
    // one frame.
    EXPECT_EQ(log, (std::vector<std::string> { "a", "b", "b deleted", "c", "a", "a deleted", "c" }));
    ASSERT_EQ(chips->m_running_explosions.size(), 1u);
    // A new level drops what still runs.
    chips->StartLevel({}, 1);
    EXPECT_TRUE(chips->m_running_explosions.empty());
    // The explosions hold the local log by reference, so the last of them has to be gone before
    // the test returns.
    EXPECT_EQ(log.back(), "c deleted");
}

} // namespace
