// The lock with the build's layout: bar 0 moves right four steps to open it, bar 1 stands in
// its way until slid two steps down. Bars are dragged with the mouse.

#include "game/screens/MGLock.h"
#include "tests/game/forms/MinigameFixture.h"

#include <cmath>

namespace {

class MGLockTest : public MinigameFixture
{
protected:
    void SetUp() override
    {
        MinigameFixture::SetUp();
        m_game = Open<MGLock>();
        // A fatal failure in SetUp keeps the test body from running, so no test uses the bars when
        // the layout lacks them.
        ASSERT_EQ(m_game->GetBars().size(), 3u);
        m_key = m_game->GetBars()[0];
        m_bolt = m_game->GetBars()[1];
    }

    float Position(const GUIWindow* bar) const { return MGLock::PositionOf(bar); }

    // Places a bar without the mouse, so neither collision nor snap from a drag takes part. The
    // model is updated and a frame run before the caller measures or drags from the new place.
    void Put(GUIWindow* bar, float position)
    {
        MGLock::SetPosition(bar, position);
        bar->GetVisual().GetModel()->Update(AnimationStep::None);
        Frame();
    }

    // The offsets are in screen units with y growing upwards. A step of the track is a little over
    // 60 units: -125 slides the bolt down its two steps, 250 takes the key over its four.
    void DragBar(const GUIWindow* bar, float dx, float dy, int steps = 12)
    {
        const Vector3 from = CentreOf(bar);
        Drag(from.x, from.y, from.x + dx, from.y + dy, steps);
    }

    MGLock* m_game { nullptr };
    GUIWindow* m_key { nullptr };
    GUIWindow* m_bolt { nullptr };
};

TEST_F(MGLockTest, ShowPutsEveryBarAtItsStartAndTheTrackEndIsItsStepCount)
{
    for (GUIWindow* bar : m_game->GetBars())
        EXPECT_EQ(Position(bar), 0.0f) << bar->GetName();
    EXPECT_EQ(MGLock::EndOf(m_key), 4.0f);
    EXPECT_EQ(MGLock::EndOf(m_bolt), 2.0f);
    // Moved off its start first, so that the second show has something to put back.
    Put(m_bolt, 1.0f);
    ShowAndWait(m_game);
    EXPECT_EQ(Position(m_bolt), 0.0f);
}

TEST_F(MGLockTest, ADragIntoAnotherBarStopsShortAndTheSnapFallsBack)
{
    // Two steps right would run into the bolt.
    DragBar(m_key, 130.0f, 0.0f);
    EXPECT_EQ(m_game->GetDragged(), nullptr);
    // The drag is stopped between steps 1 and 2, and the snap must settle on 1, since step 2 would
    // overlap the bolt.
    EXPECT_EQ(Position(m_key), 1.0f);
    EXPECT_FALSE(m_game->GetBars()[0]->GetVisual().GetModel()->m_box.Intersects(m_bolt->GetVisual().GetModel()->m_box));
    EXPECT_FALSE(m_game->IsSolved());
}

TEST_F(MGLockTest, TheDirectionFlagFollowsTheDragAndACollisionInvertsIt)
{
    const Vector3 from = CentreOf(m_key);
    MoveTo(from.x, from.y);
    Press(from.x, from.y);
    EXPECT_EQ(m_game->GetDragged(), m_key);
    EXPECT_TRUE(m_game->GetDirection());
    MoveTo(from.x + 20.0f, from.y);
    // Towards higher steps on a track to the right.
    EXPECT_FALSE(m_game->GetDirection());
    const float before = Position(m_key);
    // The remaining 80 units come as one mouse move that would run into the bolt. It is refused
    // whole, so the key stays exactly where the first 20 units left it, and the flag turns back to
    // true.
    MoveTo(from.x + 100.0f, from.y);
    EXPECT_EQ(Position(m_key), before);
    EXPECT_TRUE(m_game->GetDirection());
    Release(from.x + 100.0f, from.y);
}

TEST_F(MGLockTest, ABarNeverGoesBelowItsStart)
{
    DragBar(m_key, -90.0f, 0.0f);
    EXPECT_EQ(Position(m_key), 0.0f);
    DragBar(m_bolt, 0.0f, 200.0f);
    EXPECT_EQ(Position(m_bolt), 0.0f);
}

TEST_F(MGLockTest, APressAndReleaseWithoutAMoveDoesNotSnap)
{
    // Lies between two steps on purpose: a snap would move the bar to a whole step, so an
    // unchanged 0.6 shows that none ran.
    Put(m_key, 0.6f);
    const Vector3 at = CentreOf(m_key);
    Click(at.x, at.y);
    EXPECT_FLOAT_EQ(Position(m_key), 0.6f);
}

TEST_F(MGLockTest, AClickOnEmptySpaceDragsNothing)
{
    MoveTo(512.0f, 250.0f);
    Press(512.0f, 250.0f);
    EXPECT_EQ(m_game->GetDragged(), nullptr);
    MoveTo(600.0f, 250.0f);
    Release(600.0f, 250.0f);
    for (GUIWindow* bar : m_game->GetBars())
        EXPECT_EQ(Position(bar), 0.0f);
}

TEST_F(MGLockTest, ATrackFlatAlongTheDragAxisMovesNothing)
{
    // The bolt's track runs down; dragged as a horizontal bar it has no step to measure.
    m_bolt->SetProperty("vert", "0");
    DragBar(m_bolt, 80.0f, 0.0f);
    EXPECT_TRUE(std::isfinite(Position(m_bolt)));
    EXPECT_EQ(Position(m_bolt), 0.0f);
}

TEST_F(MGLockTest, ASnapJustShortOfTheEndLandsOnItExactlyAndOpensTheLock)
{
    Put(m_bolt, 2.0f);
    Put(m_key, 3.6f);
    const Vector3 at = CentreOf(m_key);
    // One unit in a single move is enough to count as a drag, unlike the plain click above, yet
    // adds only about 0.02 of a step. From roughly 3.62 the nearest step is 4, the end of the
    // track, and the position must equal it exactly.
    Drag(at.x, at.y, at.x + 1.0f, at.y, 1);
    EXPECT_EQ(Position(m_key), MGLock::EndOf(m_key));
    Frame();
    EXPECT_TRUE(m_game->IsSolved());
}

TEST_F(MGLockTest, SlidingTheBoltAwayAndTheKeyHomeOpensTheLock)
{
    // The bolt has to go first, as it blocks the key after one step.
    DragBar(m_bolt, 0.0f, -125.0f);
    EXPECT_EQ(Position(m_bolt), 2.0f);
    // The longer way is split into 25 moves of 10 units, about the size of the bolt's 12 moves
    // over 125.
    DragBar(m_key, 250.0f, 0.0f, 25);
    EXPECT_EQ(Position(m_key), 4.0f);
    ASSERT_TRUE(RunUntil([this] { return m_game->IsSolved(); }, 5));
    // Further drags change nothing.
    DragBar(m_key, -100.0f, 0.0f);
    EXPECT_EQ(Position(m_key), 4.0f);
    ExpectCompleteEnd(m_game);
}

} // namespace
