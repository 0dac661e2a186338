/*
 * Checks bombs on chips, and simple, discard and cross explosions, on a full 5 x 5 board. Setting
 * kChipBomb and refreshing the chip makes the bomb's layer, which picks its models at that moment,
 * so upgrade levels have to be set first. Some tests go the whole way: they mark a chip, start its
 * score and step frames until ChipManager runs an explosion. Others build an explosion directly
 * and move just the clock between its Update calls.
 */
#include "game/board/ChipBomb.h"
#include "engine/core/cTimerManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/ParticleSystem.h"
#include "engine/sound/cSoundManager.h"
#include "game/board/ChipBombLayer.h"
#include "game/board/ChipExplosionCross.h"
#include "game/board/ChipExplosionDiscard.h"
#include "game/board/ChipExplosionSimple.h"
#include "game/board/Connection.h"
#include "game/board/ConnectionManager.h"
#include "game/board/ExplosionManager.h"
#include "game/board/LinkManager.h"
#include "game/board/ParticleManager.h"
#include "game/board/Path.h"
#include "tests/game/board/ChipFixture.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kPointExplosion = 0;
constexpr int kLinearExplosion = 1;

// A 5 x 5 grid, cells 56 apart, filled with chips in colours that make no run.
class ChipBombTest : public ChipFixture
{
protected:
    void SetUp() override
    {
        ChipFixture::SetUp();
        BuildLevel("board grid 5 5\nat 0 0 k\n");
        // Colour is column plus twice the row, modulo 5, so chips side by side differ by 1 and
        // chips above each other by 2. Cell 12, in column 2 of row 2, gets (2 + 4) % 5 = 1, and a
        // colour appears once in each row.
        for (int i = 0; i < 25; ++i)
            Spawn(At(i), (i % 5 + 2 * (i / 5)) % 5);
    }
    static Cell* At(int index) { return CellManager::Instance()->FindCell(index); }
    static Chip* ChipAt(int index) { return At(index)->GetChip(); }
    static ChipBombLayer* BombOf(const Chip* chip)
    {
        // Layer 5 is the bomb's. The static casts are unchecked, so this index has to stay in step
        // with the layer order; a chip without that layer gives null.
        const auto* bomb = static_cast<const ChipBomb*>(chip->GetLayer(5));
        return bomb != nullptr ? static_cast<ChipBombLayer*>(bomb->GetCurrentVariant()) : nullptr;
    }
    // Only the clock moves, so every chip's state stands as it is.
    void Tick(std::uint32_t ms)
    {
        m_clock.AdvanceMs(ms);
        cTimerManager::Instance()->Tick();
    }
    void SetUpgrade(int upgrade, int level) { m_profile.m_upgrades[static_cast<std::size_t>(upgrade)].level = level; }
};

TEST_F(ChipBombTest, TheModelSetFollowsTheUpgradeWhenTheLayerIsMade)
{
    // Levels 3 and 4 lie on either side of a step: 3 gives model set 1, 4 gives set 2.
    SetUpgrade(kPointExplosion, 3);
    Give(ChipAt(6), kChipBomb, 1);
    ASSERT_NE(BombOf(ChipAt(6)), nullptr);
    EXPECT_EQ(BombOf(ChipAt(6))->GetModelSetIndex(), 1);
    EXPECT_TRUE(BombOf(ChipAt(6))->IsAppearing());
    SetUpgrade(kPointExplosion, 4);
    Give(ChipAt(8), kChipBomb, 1);
    EXPECT_EQ(BombOf(ChipAt(8))->GetModelSetIndex(), 2);
    // A layer once made keeps its set.
    EXPECT_EQ(BombOf(ChipAt(6))->GetModelSetIndex(), 1);
}

TEST_F(ChipBombTest, AnAppearSoundStillPlayingIsNotRestarted)
{
    cSoundManager* sounds = cSoundManager::Instance();
    sounds->Update();
    const std::size_t before = sounds->GetInstanceCount();
    Give(ChipAt(6), kChipBomb, 2);
    const std::size_t one = sounds->GetInstanceCount();
    Give(ChipAt(8), kChipBomb, 2);
    EXPECT_EQ(sounds->GetInstanceCount(), one);
    EXPECT_EQ(one, before + 1);
}

TEST_F(ChipBombTest, AnUnmarkedHitNeverDetonatesAndABlastSetsOffTheNextBomb)
{
    SetUpgrade(kPointExplosion, 4);
    Give(ChipAt(12), kChipBomb, 1);
    Give(ChipAt(13), kChipBomb, 1);
    EXPECT_FALSE(ChipAt(12)->GetLayer(5)->OnChipHit(false, ChipAt(12)));
    EXPECT_EQ(ChipAt(12)->GetAttribute(kChipBomb), 1);
    EXPECT_TRUE(ChipManager::Instance()->m_running_explosions.empty());

    Chip* first = ChipAt(12);
    Chip* second = ChipAt(13);
    first->SetMarked(true);
    first->StartScore();
    int explosions = 0;
    // The two explosions need not be running together, so growth of the list over a frame is
    // counted, not its size. 200 frames of 10 ms give the chain two seconds.
    for (int frame = 0; frame < 200 && explosions < 2; ++frame) {
        const std::size_t running = ChipManager::Instance()->m_running_explosions.size();
        Step(10);
        if (ChipManager::Instance()->m_running_explosions.size() > running)
            explosions += static_cast<int>(ChipManager::Instance()->m_running_explosions.size() - running);
    }
    EXPECT_EQ(explosions, 2);
    EXPECT_EQ(second->GetDestroyReason(), kDestroySimpleExplosion);
    EXPECT_EQ(second->GetAttribute(kChipBomb), 0);
}

TEST_F(ChipBombTest, SimpleBlastsReachStrictlyWithinTheReachAndEndOnTime)
{
    const float centre[2] { At(12)->GetX(), At(12)->GetY() };
    // Neighbours stand exactly 56 away: not targets of a reach of 56.
    const ChipExplosionSimple exact(centre, 56.0f);
    ASSERT_EQ(exact.GetTargets().size(), 1u);
    EXPECT_EQ(exact.GetTargets().front().cell, At(12));

    // With a reach of 0 even the centre cell, at distance 0, is not strictly inside, so nothing is
    // hit or left running.
    ChipManager::Instance()->AddSimpleExplosion(centre, 0.0f);
    Step(10);
    EXPECT_TRUE(ChipManager::Instance()->m_running_explosions.empty());
    EXPECT_FALSE(ChipAt(12)->IsMarked());

    // The four neighbours: swapping, scoring, flying off in a reshuffle and falling.
    At(7)->StartSwap(ConnectionManager::Instance()->Find(At(7), At(2)));
    ChipAt(11)->StartScore();
    ChipAt(13)->StartReshuffle();
    auto* fall = new Path();
    fall->AddLine(Vector3 { At(17)->GetX(), At(17)->GetY() + 300.0f, 0.0f }, At(17)->GetPosition());
    At(17)->StartMove(fall, Vector2 {}, Vector2 {}, false);
    Chip* swapped = ChipAt(7);
    Chip* falling = ChipAt(17);
    // A reach of 70 takes in the neighbours at 56 but not the diagonals at about 79 or cell 22 at
    // 112. Updated by hand, the blast needs no frame step that would also move the chips on.
    ChipExplosionSimple blast(centre, 70.0f);
    Tick(100);
    EXPECT_FALSE(blast.Update());
    EXPECT_TRUE(ChipAt(12)->IsMarked());
    EXPECT_EQ(ChipAt(12)->GetDestroyReason(), kDestroySimpleExplosion);
    EXPECT_TRUE(falling->IsMarked());
    EXPECT_FALSE(swapped->IsMarked());
    EXPECT_EQ(ChipAt(11)->GetDestroyReason(), kDestroyMatched);
    EXPECT_FALSE(ChipAt(13)->IsMarked());
    // Beyond the neighbours nothing.
    EXPECT_FALSE(ChipAt(22)->IsMarked());
}

TEST_F(ChipBombTest, DiscardTakesOnlyItsColour)
{
    const float centre[2] { At(12)->GetX(), At(12)->GetY() };
    const int colour = ChipAt(12)->GetAttribute(kChipColour);
    // The farthest corner is about 158 units from the centre, so 400 covers the board and colour
    // alone decides. By the layout that makes five chips of colour 1.
    ChipExplosionDiscard blast(colour, centre, 400.0f);
    for (int frame = 0; frame < 10 && blast.Update(); ++frame)
        Tick(100);
    int taken = 0;
    for (int i = 0; i < 25; ++i) {
        const Chip* chip = ChipAt(i);
        const bool sameColour = chip->GetAttribute(kChipColour) == colour;
        EXPECT_EQ(chip->IsMarked(), sameColour) << i;
        if (chip->IsMarked()) {
            EXPECT_EQ(chip->GetDestroyReason(), kDestroyDiscardExplosion);
            ++taken;
        }
    }
    EXPECT_GT(taken, 2);
}

TEST_F(ChipBombTest, CrossLightningReachesOnlyWhereItPassesOnTheBombsLinks)
{
    Chip* bomb = ChipAt(12);
    bomb->SetMarked(true);
    // Half of 230 is 115, just enough for the second cells along the row and column, at 112. The
    // diagonals are nearer, at about 79, but lie on neither line.
    ChipExplosionCross cross(*bomb, 230.0f);
    // The row and the column through the centre.
    ASSERT_EQ(cross.GetLightnings().size(), 2u);
    Tick(10);
    EXPECT_TRUE(cross.Update());
    // The front is at 10, the lightning 5 units out: no neighbour yet.
    for (const int i : { 7, 11, 13, 17 })
        EXPECT_FALSE(ChipAt(i)->IsMarked()) << i;
    int frames = 1;
    // The clock moves before each Update, and the frame above already counts as 1. At 1000 units a
    // second the front needs 0.23 s for 230 units, which is 23 frames of 10 ms.
    for (Tick(10); cross.Update(); Tick(10))
        ++frames;
    // reach / 1000 seconds.
    EXPECT_NEAR(frames, 23, 1);
    // The lightning covers half the reach: the neighbours and the next cells on the links.
    for (const int i : { 7, 11, 13, 17, 2, 10, 14, 22 }) {
        EXPECT_TRUE(ChipAt(i)->IsMarked()) << i;
        EXPECT_EQ(ChipAt(i)->GetDestroyReason(), kDestroyCrossExplosion) << i;
    }
    // Diagonal neighbours stand on other links.
    for (const int i : { 6, 8, 16, 18 })
        EXPECT_FALSE(ChipAt(i)->IsMarked()) << i;
}

TEST_F(ChipBombTest, LightningRecordsCarryTheirSystemsOnTheLinkWindow)
{
    std::vector<CrossLightning> records;
    LinkManager::Instance()->StartCrossLightning(ChipAt(12), records, 230.0f, 0.001f);
    ASSERT_EQ(records.size(), 2u);
    GUIWindowVisual& visual = LinkManager::Instance()->GetWindow()->GetVisual();
    // Two records with two systems each make four models. The loop takes their render objects off
    // the window again before the local records go away.
    EXPECT_EQ(visual.GetExtraModels().size(), 4u);
    for (const CrossLightning& record : records) {
        ASSERT_NE(record.systems[0], nullptr);
        // Two cells on from the centre: min(112, 230) x 0.001.
        EXPECT_NEAR(record.systems[0]->m_desc.duration, 0.112f, 0.001f);
        EXPECT_TRUE(record.systems[0]->m_emitting);
        for (const auto& system : record.systems)
            visual.RemoveModel(&system->GetRenderObject());
    }
}

// At exit the window tree goes first, then the chip manager with its running explosions.
TEST_F(ChipBombTest, ExitMidExplosionEndsCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in a child process, which in this style starts the test anew, SetUp included.
    // std::exit runs the teardown of static objects, so a crash there shows as a wrong exit
    // status. Code 3 keeps the test from passing when no explosion was running.
    EXPECT_EXIT(
        {
            SetUpgrade(kLinearExplosion, 4);
            SetUpgrade(kPointExplosion, 4);
            Give(ChipAt(12), kChipBomb, 2);
            Give(ChipAt(6), kChipBomb, 1);
            ChipAt(12)->SetMarked(true);
            ChipAt(12)->StartScore();
            for (int frame = 0; frame < 40 && ChipManager::Instance()->m_running_explosions.size() < 2; ++frame)
                Step(10);
            if (ChipManager::Instance()->m_running_explosions.empty())
                std::exit(3);
            RenderBoard();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
