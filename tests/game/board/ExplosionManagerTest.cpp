/*
 * Checks the effects played over the board: explosion models started by kind, and chip layers
 * handed over to finish their disappearance. Entries are added through the manager, time is moved
 * on with the fixture's Step, and the entry list shows when an effect has ended. A stand-alone
 * layer class records what the manager does to it, including its deletion.
 */
#include "game/board/ExplosionManager.h"
#include "engine/gui/GUISystem.h"
#include "engine/render/RenderObject.h"
#include "game/board/Chip.h"
#include "game/board/ChipItem.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/ResourceTestTypes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ExplosionManagerTest = BoardFixture;

// Passed to AddExplosion and AddItem as x and y.
const float kAt[2] { 300.0f, 200.0f };

// A detached layer that plays its disappearance for a number of updates and then turns itself
// off, as a bomb's copy does.
class DisappearingLayer final : public ChipItem
{
public:
    // The flag behind deleted belongs to the caller and must outlive the layer, because the
    // destructor writes to it.
    DisappearingLayer(int updates, bool* deleted)
        : ChipItem(nullptr)
        , m_updates(updates)
        , m_deleted(deleted)
    {}
    // Once the manager has deleted the layer, nothing in it may be read; this outside flag is the
    // only way left to see that it happened.
    ~DisappearingLayer() override { *m_deleted = true; }

    void Update() override
    {
        // Built with 3, the counter goes 2, 1, 0 and the layer turns off during its third update.
        if (--m_updates <= 0)
            SetEnabled(false);
    }
    // Keeps the pass of every draw in order, so a test sees both how often and in which pass the
    // layer was drawn.
    void Render(int pass) override { m_passes.push_back(pass); }
    void SetColour(const float*) override {}
    void StartDisappear() override { m_disappearing = true; }
    ChipItem* Clone(const int*) override { return nullptr; }

    int m_updates;
    bool* m_deleted;
    bool m_disappearing { false };
    std::vector<int> m_passes;
};

TEST_F(ExplosionManagerTest, ExplosionPlaysItsMainAnimationOnceAndEnds)
{
    ExplosionManager* explosions = ExplosionManager::Instance();
    // Kinds run from 0 to 3, so 4 and -1 lie just outside on either side and must add nothing.
    explosions->AddExplosion(kAt, 4, 0);
    explosions->AddExplosion(kAt, -1, 0);
    EXPECT_TRUE(explosions->IsEmpty());

    explosions->AddExplosion(kAt, 0, kChipStone);
    ASSERT_EQ(explosions->GetEntries().size(), 1u);
    const ExplosionManager::Entry& entry = explosions->GetEntries()[0];
    EXPECT_EQ(entry.model->m_animation.m_current_name, "main");
    EXPECT_FLOAT_EQ(entry.model->GetShaderInstance().GetPosition(0), 7.0f);
    // Turned first, then moved.
    EXPECT_FLOAT_EQ(entry.matrix(3, 0), kAt[0]);
    // Row 3 holds the translation. Had the move come before the turn, it would have been rotated
    // too and would no longer equal the given point.
    EXPECT_FLOAT_EQ(entry.matrix(3, 1), kAt[1]);
    // The z axis ends up along y, a quarter turn about x. Sine and cosine round, hence the
    // tolerance.
    EXPECT_NEAR(entry.matrix(2, 1), 1.0f, 1e-6f);

    int frames = 0;
    // The cap of 100 frames ends the loop even if the explosion never does.
    while (!explosions->IsEmpty() && frames < 100) {
        Step(50);
        ++frames;
    }
    EXPECT_TRUE(explosions->IsEmpty());
    // "main" lasts 0.4 s.
    EXPECT_GE(frames, 8);
    // 0.4 s in steps of 50 ms is 8 frames; up to two more are allowed for noticing the end and
    // dropping the entry.
    EXPECT_LE(frames, 10);
}

TEST_F(ExplosionManagerTest, ClearDropsRunningEffects)
{
    ExplosionManager* explosions = ExplosionManager::Instance();
    for (int kind = 0; kind < ExplosionManager::kKindCount; ++kind)
        explosions->AddExplosion(kAt, kind, kind);
    EXPECT_EQ(explosions->GetEntries().size(), 4u);
    // One step puts the effects in mid-animation, so Clear is tried on running ones.
    Step(50);
    explosions->Clear();
    EXPECT_TRUE(explosions->IsEmpty());
}

TEST_F(ExplosionManagerTest, KindWithoutARegisteredModelAddsNothing)
{
    RenderObject* model = GUISystem::Instance()->FindModel(ExplosionModelName(1));
    ASSERT_NE(model, nullptr);
    GUISystem::RemoveModel(model);
    const std::string log = CaptureLog([] { ExplosionManager::Instance()->AddExplosion(kAt, 1, 0); });
    EXPECT_EQ(CountOf(log, "Warning: ExplosionManager"), 1u) << log;
    EXPECT_TRUE(ExplosionManager::Instance()->IsEmpty());
    // Puts the model back in the registry. The checks above are EXPECTs, so a failure there does
    // not return before this line.
    GUISystem::Instance()->AddModel(ExplosionModelName(1), model);
}

TEST_F(ExplosionManagerTest, DetachedLayerIsDrawnUntilItTurnsItselfOff)
{
    bool deleted = false;
    auto* layer = new DisappearingLayer(3, &deleted);
    ExplosionManager* explosions = ExplosionManager::Instance();
    // Ownership passes to the manager here, which is why the test never deletes the layer itself.
    explosions->AddItem(kAt, layer);
    EXPECT_TRUE(layer->IsEnabled());
    EXPECT_TRUE(layer->m_disappearing);
    RenderBoard();
    // One board render draws the layer once, in pass 1.
    EXPECT_EQ(layer->m_passes, std::vector<int> { 1 });
    for (int frame = 0; frame < 3; ++frame)
        Step(50);
    // The third update has turned the layer off, but it is still there: removal waits for the next
    // step.
    EXPECT_FALSE(deleted);
    Step(50);
    EXPECT_TRUE(explosions->IsEmpty());
    EXPECT_TRUE(deleted);
}

} // namespace
