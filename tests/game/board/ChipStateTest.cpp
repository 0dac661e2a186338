/*
 * Tests the states a chip passes through when it is swapped, sent back, dropped, reshuffled or
 * scored. Each test starts a state, steps the game in 10 ms frames until the chip leaves it, and
 * checks the duration, the end position and the side effects on the selector, the counters, the
 * mana or the sounds. The expected durations are read from the game configuration, so changed
 * settings do not break the tests as long as they stay above the asserted minimum. The loops stop
 * at a fixed number of frames, so a stuck state fails instead of hanging.
 */
#include "engine/sound/cSoundManager.h"
#include "engine/sound/cSoundResource.h"
#include "game/board/ChipMove.h"
#include "game/board/ChipScore.h"
#include "game/board/Path.h"
#include "game/board/Selector.h"
#include "game/flow/GameLogicConfig.h"
#include "tests/game/board/ChipFixture.h"

#include <cmath>
#include <vector>

namespace {

using ChipStateTest = ChipFixture;

constexpr std::uint32_t kFrameMs = 10;

Path Line(const Vector3& from, const Vector3& to)
{
    Path path;
    path.AddLine(from, to);
    return path;
}

// Only x and y are compared; z may differ without failing.
void ExpectAt(const Chip* chip, const Vector3& point, const char* what)
{
    const Vector3 at = chip->GetPosition();
    EXPECT_NEAR(at.x, point.x, 0.01f) << what;
    EXPECT_NEAR(at.y, point.y, 0.01f) << what;
}

TEST_F(ChipStateTest, ASwapTakesTheSwapTimeOnShortAndLongCurves)
{
    const float swapTime = GameLogicConfig::Instance()->m_chip_swap_time;
    // With at least 0.05 s, a swap that never ends (frame 0) or ends in its first frame (0.01 s)
    // falls outside the tolerance of 0.011 s below.
    ASSERT_GT(swapTime, 0.05f);
    const std::vector<Cell*> cells = PlainCells();
    Chip* shortOne = Spawn(cells[0], 0);
    Chip* longOne = Spawn(cells[1], 1);
    const Vector3 a = cells[0]->GetPosition();
    Path shortCurve = Line(a, a + Vector3 { 20.0f, 0.0f, 0.0f });
    Path longCurve;
    // The curve bulges 300 to the side on its way to a point 300 below its start. At over 20 times
    // the short curve's length, a chip moving at a fixed speed could not finish both in the same
    // time.
    longCurve.AddCubicCurve(a, a + Vector3 { 300.0f, 0.0f, 0.0f }, a + Vector3 { 300.0f, 300.0f, 0.0f },
        a + Vector3 { 0.0f, 300.0f, 0.0f }, 30);
    ASSERT_GT(longCurve.GetLength(), 20.0f * shortCurve.GetLength());
    shortOne->StartSwap(shortCurve);
    longOne->StartSwap(longCurve);
    EXPECT_EQ(shortOne->GetStateId(), kChipStateSwap);

    // Both end within a frame of the swap time; rounding may take the long one a frame more.
    int ends[2] {};
    for (int frame = 1; frame < 1000 && (ends[0] == 0 || ends[1] == 0); ++frame) {
        Step(kFrameMs);
        for (int i = 0; i < 2; ++i) {
            // Only the first frame outside the swap state is kept; 0 means the chip is still
            // swapping.
            if (ends[i] == 0 && (i == 0 ? shortOne : longOne)->GetStateId() != kChipStateSwap)
                ends[i] = frame;
        }
    }
    for (const int end : ends)
        EXPECT_NEAR(end * kFrameMs * 0.001f, swapTime, 0.011f);
    ExpectAt(shortOne, shortCurve.GetPoints().back(), "short curve's end");
    ExpectAt(longOne, longCurve.GetPoints().back(), "long curve's end");
}

TEST_F(ChipStateTest, AnUnswapEndsWhereItBeganAndAGhostVanishes)
{
    const float swapTime = GameLogicConfig::Instance()->m_chip_swap_time;
    Cell* cell = PlainCells()[0];
    Chip* chip = Spawn(cell, 2);
    Chip* ghost = ChipManager::Instance()->GetGhost(0);
    ghost->SetVisible(true);
    const Vector3 a = cell->GetPosition();
    const Vector3 b = a + Vector3 { 56.0f, 0.0f, 0.0f };
    const Path curve = Line(a, b);
    chip->StartUnswap(curve);
    ghost->StartUnswap(curve);

    float furthest = 0.0f;
    int frames = 0;
    while (chip->GetStateId() == kChipStateUnswap && frames < 1000) {
        Step(kFrameMs);
        ++frames;
        // The farthest x is tracked because the end position alone could not tell a full trip out
        // and back from no movement at all.
        furthest = std::max(furthest, chip->GetPosition().x - a.x);
    }
    EXPECT_NEAR(furthest, 56.0f, 0.01f);
    // The way out and the way back each take one swap time, and the tolerance allows one 10 ms
    // frame for either leg.
    EXPECT_NEAR(frames * kFrameMs * 0.001f, 2.0f * swapTime, 0.021f);
    ExpectAt(chip, a, "back at the start");
    EXPECT_TRUE(chip->IsVisible());
    EXPECT_EQ(ghost->GetStateId(), kChipStateNone);
    // The ghost ran the same curve, but unlike the chip it is hidden at the end. It must be done
    // no later than the chip, as no further step is taken.
    EXPECT_FALSE(ghost->IsVisible());
}

TEST_F(ChipStateTest, AFallAcceleratesAndShowsTheChipPastItsSpawnPoint)
{
    const GameLogicConfig* config = GameLogicConfig::Instance();
    ASSERT_GT(config->m_chip_acceleration, 0.0f);
    Cell* cell = PlainCells()[0];
    Chip* chip = Spawn(cell, 3);
    chip->SetVisible(false);
    const Vector3 to = cell->GetPosition();
    // y grows downwards, so the fall starts 400 above the cell and passes the spawn point after
    // 100. The chip stays hidden over that first stretch.
    const Vector3 top = to - Vector3 { 0.0f, 400.0f, 0.0f };
    const Vector3 spawn = to - Vector3 { 0.0f, 300.0f, 0.0f };
    Selector::Instance()->m_hovered_cell = cell;
    Selector::Instance()->m_board_changed = false;
    // The path is created here and never deleted by the test: the call takes it over. Starting the
    // move also marks the board as changed and clears the hovered cell.
    cell->StartMove(new Path(Line(top, to)), Vector2 { spawn.x, spawn.y }, Vector2 { to.x, to.y }, true);
    EXPECT_EQ(chip->GetStateId(), kChipStateMove);
    EXPECT_TRUE(Selector::Instance()->m_board_changed);
    EXPECT_EQ(Selector::Instance()->m_hovered_cell, nullptr);
    EXPECT_FALSE(chip->HasPassedMoveTarget());
    // A falling chip is not sent back by an unswap.
    chip->StartUnswap(Line(to, top));
    EXPECT_EQ(chip->GetStateId(), kChipStateMove);

    float previousY = top.y;
    float previousStep = 0.0f;
    int frame = 0;
    while (chip->GetStateId() == kChipStateMove && frame < 1000) {
        Step(kFrameMs);
        ++frame;
        const float y = chip->GetPosition().y;
        // The frame that lands is left out, because the end of the path cuts its step short and it
        // may be smaller than the one before.
        if (chip->GetStateId() == kChipStateMove) {
            EXPECT_GT(y - previousY, previousStep) << "frame " << frame;
            EXPECT_EQ(chip->IsVisible(), y >= spawn.y) << "frame " << frame;
        }
        previousStep = y - previousY;
        previousY = y;
    }
    // The first frame covers about dt x ("chip_speed" + "chip_acceleration" x dt).
    EXPECT_TRUE(chip->IsVisible());
    EXPECT_TRUE(chip->HasPassedMoveTarget());
    ExpectAt(chip, to, "on its cell");
}

TEST_F(ChipStateTest, AMoveRefusedDuringAReshuffleFlightFreesItsPath)
{
    Cell* cell = PlainCells()[0];
    Chip* chip = Spawn(cell, 4);
    chip->StartReshuffle();
    ASSERT_EQ(chip->GetStateId(), kChipStateReshuffle);
    const Vector3 to = cell->GetPosition();
    // The flight goes on and the move never starts, so the chip must not report a target still to
    // be reached. The new path is handed over here as well.
    cell->StartMove(new Path(Line(to - Vector3 { 0.0f, 100.0f, 0.0f }, to)), Vector2 {}, Vector2 {}, false);
    EXPECT_EQ(chip->GetStateId(), kChipStateReshuffle);
    EXPECT_TRUE(chip->HasPassedMoveTarget());
}

TEST_F(ChipStateTest, AReshuffleFlightEndsBesideTheChipAboveTheScreen)
{
    const std::vector<Cell*> cells = PlainCells();
    ChipManager* chips = ChipManager::Instance();
    int sides[2] {};
    for (std::size_t i = 0; i < 4; ++i) {
        Chip* chip = Spawn(cells[i], static_cast<int>(i));
        Give(chip, kChipKey, 1);
        const Vector3 start = chip->GetPosition();
        chip->StartReshuffle();
        // The key leaves the chip at once, while the key counter further down still includes it.
        EXPECT_EQ(chip->GetAttribute(kChipKey), 0);
        Step(kFrameMs);
        EXPECT_TRUE(chips->m_reshuffling);
        EXPECT_FALSE(chips->m_all_idle);
        ASSERT_TRUE(StepWhile(chip, kChipStateReshuffle));
        EXPECT_TRUE(chip->IsFree());
        EXPECT_EQ(cells[i]->GetChip(), nullptr);
        const Vector3 end = chip->GetPosition();
        // The flight ends 100 to the left or right of the start and 100 above the screen's top
        // edge. The tally of sides must show both directions among the four flights.
        EXPECT_NEAR(std::fabs(end.x - start.x), 100.0f, 0.01f);
        EXPECT_NEAR(end.y, -100.0f, 0.01f);
        ++sides[end.x > start.x ? 1 : 0];
        // The key still counts: its set waits in the reshuffle queue.
        EXPECT_EQ(chips->m_keys.on_board, static_cast<int>(i) + 1);
    }
    EXPECT_GT(sides[0], 0);
    EXPECT_GT(sides[1], 0);
    // Free chips are not reshuffled.
    chips->GetPool().front()->StartReshuffle();
    // The last free chips are handed out first, so the front of the pool has not been used here.
    EXPECT_EQ(chips->GetPool().front()->GetStateId(), kChipStateNone);
}

TEST_F(ChipStateTest, AMatchedChipWaitsForTheLightningAnExplodedOneGoesNextFrame)
{
    const float lightning = GameLogicConfig::Instance()->m_lightning_time;
    ASSERT_GT(lightning, 0.05f);
    const std::vector<Cell*> cells = PlainCells();
    Chip* matched = Spawn(cells[0], 0);
    Chip* exploded = Spawn(cells[1], 1);
    Chip* unmarked = Spawn(cells[2], 2);
    Selector::Instance()->m_selection_marker.m_selected_cell = cells[1];
    matched->SetMarked(true);
    exploded->SetMarked(true);
    // The reason decides the wait: this chip goes in the first frame, while the one left with its
    // default reason stays for the lightning time.
    exploded->SetDestroyReason(kDestroySimpleExplosion);
    matched->StartScore();
    exploded->StartScore();
    unmarked->StartScore();

    Step(kFrameMs);
    EXPECT_TRUE(exploded->IsFree());
    // The exploded chip stood on the selected cell, so its removal has to drop the selection too.
    EXPECT_EQ(Selector::Instance()->m_selection_marker.m_selected_cell, nullptr);
    EXPECT_EQ(unmarked->GetStateId(), kChipStateNone);
    EXPECT_EQ(unmarked->GetCell(), cells[2]);
    // The step above already counts as the first frame.
    int frames = 1;
    while (!matched->IsFree() && frames < 1000) {
        Step(kFrameMs);
        ++frames;
    }
    EXPECT_NEAR(frames * kFrameMs * 0.001f, lightning, 0.011f);
    // Three chips scored, each paying twice.
    EXPECT_FLOAT_EQ(GamePanel::Instance()->m_mana, 6.0f);
}

TEST_F(ChipStateTest, KeyChipsScoredInOneFramePlayTheirSoundOnce)
{
    cSoundManager* sounds = cSoundManager::Instance();
    // A chip with a key plays "chip_score", and one without plays "chip_score_key".
    const cResourcePtr<cSoundResource> keySound("audio\\game\\chip_score");
    const cResourcePtr<cSoundResource> plainSound("audio\\game\\chip_score_key");
    ASSERT_TRUE(keySound);
    ASSERT_TRUE(plainSound);
    const std::vector<Cell*> cells = PlainCells();
    std::vector<Chip*> keys;
    for (std::size_t i = 0; i < 2; ++i) {
        keys.push_back(Spawn(cells[i], static_cast<int>(i)));
        Give(keys.back(), kChipKey, 1);
        keys.back()->SetMarked(true);
        keys.back()->SetDestroyReason(kDestroyMatched);
        keys.back()->StartScore();
    }
    // Counted after StartScore, so that only sounds played while the score state runs are
    // measured.
    const std::size_t before = sounds->GetInstanceCount();
    ASSERT_TRUE(StepWhile(keys[0], kChipStateScore));
    // The stepping stops as soon as the first chip leaves the state, so the second one being free
    // shows that both went in the same frame.
    EXPECT_TRUE(keys[1]->IsFree());
    EXPECT_EQ(sounds->GetInstanceCount(), before + 1);
    EXPECT_TRUE(sounds->IsPlaying(keySound));
    EXPECT_FALSE(sounds->IsPlaying(plainSound));

    // A chip without a key, a frame later, plays the other sound.
    Chip* plain = Spawn(cells[2], 2);
    plain->SetMarked(true);
    plain->StartScore();
    ASSERT_TRUE(StepWhile(plain, kChipStateScore));
    EXPECT_EQ(sounds->GetInstanceCount(), before + 2);
    EXPECT_TRUE(sounds->IsPlaying(plainSound));
}

} // namespace
