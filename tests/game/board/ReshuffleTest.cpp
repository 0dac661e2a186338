/*
 * Checks the reshuffle of the board in its three modes, and the hint, wave, glint and idle helpers
 * of ChipManager. Reshuffle copies the chips' attributes into a queue and puts the chips into a
 * reshuffle state; Refill then brings in new chips that take their attributes from that queue. The
 * tests compare sorted lists of attributes before, during and after, so places may differ but
 * contents may not.
 */
#include "game/board/ChipItem.h"
#include "game/board/Connection.h"
#include "game/board/ConnectionManager.h"
#include "game/board/LinkManager.h"
#include "game/board/MoveLineManager.h"
#include "tests/game/board/ChipFixture.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

using Attributes = std::array<int, kChipAttributeCount>;

// A 4 x 4 grid whose chips carry every kind of extra, in colours without a run.
class ReshuffleTest : public ChipFixture
{
protected:
    void SetUp() override
    {
        ChipFixture::SetUp();
        BuildLevel("board grid 4 4\nat 0 0 k\n");
        // Each row counts upwards and starts 2 higher than the row above, modulo 5: 0 1 2 3, then
        // 2 3 4 0, then 4 0 1 2, then 1 2 3 4. No two neighbours are equal, so no run exists.
        for (int i = 0; i < 16; ++i)
            Spawn(At(i), (i % 4 + 2 * (i / 4)) % 5);
        Give(At(5)->GetChip(), kChipColour, kChipStone);
        Give(At(6)->GetChip(), kChipTough, 1);
        Give(At(9)->GetChip(), kChipIce, 1);
        Give(At(10)->GetChip(), kChipKey, 2);
        // Taken after the extras are given, so the list includes the stone, the tough chip, the
        // ice and the double key.
        m_before = OnBoard();
    }
    static Cell* At(int index) { return CellManager::Instance()->FindCell(index); }
    static std::vector<Attributes> OnBoard()
    {
        // Needs a chip on each of the 16 cells, so call it only on a full board. Sorting drops the
        // order of the cells and leaves a list that can be compared as a whole.
        std::vector<Attributes> all;
        for (int i = 0; i < 16; ++i) {
            const int* values = At(i)->GetChip()->GetAttributes();
            all.push_back({ values[0], values[1], values[2], values[3], values[4] });
        }
        std::sort(all.begin(), all.end());
        return all;
    }
    static std::vector<Attributes> Queue()
    {
        // Sorts a copy; the queue itself must keep its order, since the refill still has to use
        // it.
        std::vector<Attributes> all(
            ChipManager::Instance()->m_reshuffle_queue.begin(), ChipManager::Instance()->m_reshuffle_queue.end());
        std::sort(all.begin(), all.end());
        return all;
    }
    bool RefillUntilQuiet(int limit = 500)
    {
        std::vector<Cell*> movers;
        for (int frame = 0; frame < limit; ++frame) {
            // The same round as a running game: refill, step, then the flags that the check reads.
            // The limit of 500 rounds is 10 seconds.
            movers.clear();
            MoveLineManager::Instance()->Refill(movers);
            Step(20);
            CellManager::Instance()->UpdateBoardFlags();
            if (!CellManager::Instance()->IsAnyCellEmpty() && ChipManager::Instance()->m_all_idle)
                return true;
        }
        return false;
    }
    std::vector<Attributes> m_before;
};

TEST_F(ReshuffleTest, ModeOneKeepsEveryAttributeAndOnlyChangesPlaces)
{
    ChipManager::Instance()->Reshuffle(1);
    EXPECT_TRUE(ChipManager::Instance()->m_reshuffling);
    // At this moment the entries exist twice: in the queue and on the old chips, which are still
    // on their cells while they play the reshuffle state.
    EXPECT_EQ(Queue(), m_before);
    EXPECT_EQ(At(3)->GetChip()->GetStateId(), kChipStateReshuffle);
    ASSERT_TRUE(RefillUntilQuiet());
    // The refill uses up the whole queue, so no entry is lost or left for a later refill.
    EXPECT_TRUE(ChipManager::Instance()->m_reshuffle_queue.empty());
    EXPECT_EQ(OnBoard(), m_before);
}

TEST_F(ReshuffleTest, ModeTwoCleansStonesToughAndIce)
{
    ChipManager* chips = ChipManager::Instance();
    ASSERT_EQ(chips->m_stones.on_board, 1);
    chips->Reshuffle(2);
    const std::vector<Attributes> queue = Queue();
    // A stone is stored as a colour value outside the normal range, so the range check shows that
    // it was given a real colour.
    for (const Attributes& entry : queue) {
        EXPECT_GE(entry[kChipColour], 0);
        EXPECT_LT(entry[kChipColour], kChipColourCount);
        EXPECT_EQ(entry[kChipTough], 0);
        EXPECT_EQ(entry[kChipIce], 0);
    }
    // The counters must fall together with the attributes, before any new chip arrives.
    EXPECT_EQ(chips->m_stones.on_board, 0);
    EXPECT_EQ(chips->m_stones.total, 0);
    EXPECT_EQ(chips->m_tough.on_board, 0);
    EXPECT_EQ(chips->m_ice.on_board, 0);
    // The double key travels with its entry.
    EXPECT_EQ(std::count_if(queue.begin(), queue.end(), [](const Attributes& e) { return e[kChipKey] == 2; }), 1);
    ASSERT_TRUE(RefillUntilQuiet());
    // Checked again on the board, because the refill could bring the extras back.
    for (const Attributes& entry : OnBoard())
        EXPECT_TRUE(entry[kChipColour] < kChipColourCount && entry[kChipTough] == 0 && entry[kChipIce] == 0);
}

TEST_F(ReshuffleTest, ModeThreeAddsBombsOnlyForUpgradesAboveLevelOne)
{
    // Level 1 is the starting level and adds nothing, so mode 3 gives no bombs here.
    for (GoodsLevel& upgrade : m_profile.m_upgrades)
        upgrade.level = 1;
    ChipManager::Instance()->Reshuffle(3);
    for (const Attributes& entry : Queue())
        EXPECT_EQ(entry[kChipBomb], 0);
}

TEST_F(ReshuffleTest, ModeThreeWithAnUpgradeGivesSomeOfItsBombs)
{
    // Cross bombs only; over many reshuffles about one chip in ten gets one.
    m_profile.m_upgrades[1].level = 2;
    int bombs = 0;
    int entries = 0;
    for (int round = 0; round < 10; ++round) {
        // From the second round on, the queue and the old chips of the last reshuffle are thrown
        // away, so the refill makes fresh chips. The first round starts with a full board and
        // needs no refill.
        ChipManager::Instance()->m_reshuffle_queue.clear();
        for (int i = 0; i < 16; ++i) {
            Chip* chip = At(i)->GetChip();
            if (chip != nullptr && chip->GetStateId() == kChipStateReshuffle)
                chip->RemoveFromBoard();
        }
        if (round > 0) {
            ASSERT_TRUE(RefillUntilQuiet());
        }
        ChipManager::Instance()->Reshuffle(3);
        for (const Attributes& entry : Queue()) {
            EXPECT_TRUE(entry[kChipBomb] == 0 || entry[kChipBomb] == 2);
            bombs += entry[kChipBomb] != 0 ? 1 : 0;
            ++entries;
        }
    }
    // The bombs are random, so the limits are wide: 160 entries would give about 16 bombs, and the
    // upper limit would be 53.
    EXPECT_GT(bombs, 0);
    EXPECT_LT(bombs, entries / 3);
}

TEST_F(ReshuffleTest, AnEmptyBoardQueuesNothing)
{
    for (int i = 0; i < 16; ++i)
        At(i)->GetChip()->RemoveFromBoard();
    ChipManager::Instance()->Reshuffle(1);
    EXPECT_TRUE(ChipManager::Instance()->m_reshuffle_queue.empty());
    // The flag is set even though there was nothing to queue.
    EXPECT_TRUE(ChipManager::Instance()->m_reshuffling);
}

TEST_F(ReshuffleTest, HintGhostsShowOnlyColoursAndVanishAfterTheUnswap)
{
    // Cells 10 (double key) and 11 are neighbours on row 2.
    const Connection* connection = ConnectionManager::Instance()->Find(At(10), At(11));
    ASSERT_NE(connection, nullptr);
    // The second chip gets a bomb, so both chips of the pair have an extra that the ghosts must
    // leave out.
    Give(At(11)->GetChip(), kChipBomb, 1);
    ChipManager* chips = ChipManager::Instance();
    chips->ShowHint(*connection);
    for (int i = 0; i < 2; ++i) {
        const Chip* ghost = chips->GetGhost(i);
        // Ghost i stands for cell i of the connection, in the order the connection stores them.
        const Chip* chip = connection->GetCell(i)->GetChip();
        EXPECT_TRUE(ghost->IsVisible()) << i;
        EXPECT_EQ(ghost->GetAttribute(kChipColour), chip->GetAttribute(kChipColour)) << i;
        for (const int extra : { kChipKey, kChipTough, kChipIce, kChipBomb })
            EXPECT_EQ(ghost->GetAttribute(extra), 0) << i << " " << extra;
        EXPECT_EQ(ghost->GetStateId(), kChipStateUnswap) << i;
    }
    chips->RenderHintChips();
    // Stops as soon as the first ghost is hidden, or after 2 seconds; the second must be gone by
    // the same step.
    for (int frame = 0; frame < 100 && chips->GetGhost(0)->IsVisible(); ++frame)
        Step(20);
    EXPECT_FALSE(chips->GetGhost(0)->IsVisible());
    EXPECT_FALSE(chips->GetGhost(1)->IsVisible());
    // The board's chips never moved.
    EXPECT_EQ(At(10)->GetChip()->GetAttribute(kChipKey), 2);
}

TEST_F(ReshuffleTest, TheWaveRunsOnceAndEndsAfterItsTime)
{
    ChipManager* chips = ChipManager::Instance();
    chips->StartWave();
    ASSERT_TRUE(chips->IsWaveActive());
    const Vector3 centre = chips->GetWaveCentre();
    EXPECT_EQ(centre.x, 0.0f);
    Step(100);
    const float timer = chips->m_wave_timer;
    // A second start during a running wave is ignored: neither the timer nor the centre changes.
    chips->StartWave();
    EXPECT_EQ(chips->m_wave_timer, timer);
    EXPECT_EQ(chips->GetWaveCentre().y, centre.y);
    RenderBoard();
    EXPECT_TRUE(chips->IsWaveActive());
    // Together with the first step this makes 1.5 seconds, after which the wave has ended.
    for (int frame = 0; frame < 14; ++frame)
        Step(100);
    RenderBoard();
    EXPECT_FALSE(chips->IsWaveActive());
}

TEST_F(ReshuffleTest, GlintsStartOnKeysAndIdleIsRecomputedFromEveryChip)
{
    ChipManager* chips = ChipManager::Instance();
    chips->StartGlints();
    // Cell 10 holds the double key, so its chip is the one that must get the glint layer.
    EXPECT_TRUE(At(10)->GetChip()->GetLayer(2)->IsEnabled());
    chips->RecomputeAllIdle();
    EXPECT_TRUE(chips->m_all_idle);
    At(3)->GetChip()->StartScore();
    // The idle flag is stored, not worked out on reading, so it is computed again after the state
    // change. One scoring chip is enough to clear it.
    chips->RecomputeAllIdle();
    EXPECT_FALSE(chips->m_all_idle);
}

} // namespace
