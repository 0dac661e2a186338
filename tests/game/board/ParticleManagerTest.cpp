/*
 * Checks the pool of particle effects: starting one takes a burnt-out effect of the same id or
 * adds a new one, stepping the board runs them, and only running ones are drawn. The pool keeps
 * its entries after they burn out and flags them with m_free, so its size tells whether an effect
 * was reused or created. The last fixture reads pixels from the rendered board, and one test runs
 * the manager with no resources loaded.
 */
#include "game/board/ParticleManager.h"
#include "engine/resources/cResourceManager.h"
#include "game/board/Emiter.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/ResourceTestTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class PooledEffects : public BoardFixture
{
protected:
    // Steps until every effect of the pool has burnt out; false when that takes more than ten
    // seconds.
    bool BurnOutAll()
    {
        // The limit is 200 steps of 50 ms. An empty pool counts as burnt out after the first step,
        // since all_of is true for no elements.
        for (int frame = 0; frame < 200; ++frame) {
            Step(50);
            const auto& pool = ParticleManager::Instance()->GetPool();
            if (std::all_of(pool.begin(), pool.end(), [](const auto& effect) { return effect->m_free; }))
                return true;
        }
        return false;
    }
};

TEST_F(PooledEffects, BurntOutEffectsAreReusedByTheirOwnIdOnly)
{
    ParticleManager* manager = ParticleManager::Instance();
    std::vector<Emiter*> first;
    // All three are started before any step, so none is free for reuse and the pool grows to
    // three. The third is placed at x = 200.
    for (int i = 0; i < 3; ++i)
        first.push_back(manager->StartAt(0, Vector2 { 100.0f * static_cast<float>(i), 50.0f }));
    ASSERT_EQ(manager->GetPool().size(), 3u);
    EXPECT_NE(first[0], first[1]);
    EXPECT_FLOAT_EQ(first[2]->GetSystem().m_position.x, 200.0f);
    Step(50);
    EXPECT_GT(first[0]->GetSystem().m_live_count, 0u);
    ASSERT_TRUE(BurnOutAll());
    // An effect that has burnt out is also rewound, so it can be started again from its beginning.
    EXPECT_FLOAT_EQ(first[0]->GetSystem().m_elapsed, 0.0f);

    std::vector<Emiter*> again;
    for (int i = 0; i < 3; ++i)
        again.push_back(manager->Start(0));
    // The same three objects come back in the same order, which shows that the pool is searched
    // from its front and that nothing was allocated.
    EXPECT_EQ(again, first);
    EXPECT_EQ(manager->GetPool().size(), 3u);
    EXPECT_TRUE(again[0]->GetSystem().m_emitting);
    ASSERT_TRUE(BurnOutAll());

    // A burnt-out totem explosion is no totem destruction.
    Emiter* explosion = manager->Start(5);
    ASSERT_TRUE(BurnOutAll());
    Emiter* destruction = manager->Start(6);
    EXPECT_NE(destruction, explosion);
    EXPECT_EQ(destruction->GetId(), 6);
    EXPECT_TRUE(explosion->m_free);
    EXPECT_EQ(manager->GetPool().size(), 5u);
}

TEST_F(PooledEffects, LoopingEffectNeverBurnsOut)
{
    Emiter* effect = ParticleManager::Instance()->Start(1);
    ASSERT_NE(effect, nullptr);
    // Loops just this started effect. Over the following 10 seconds it must stay in use and keep
    // emitting, so the pool cannot hand it out again.
    effect->GetSystem().m_loop = true;
    for (int frame = 0; frame < 100; ++frame)
        Step(100);
    EXPECT_FALSE(effect->m_free);
    EXPECT_TRUE(effect->GetSystem().m_emitting);
}

TEST_F(PooledEffects, EveryEffectHasItsParticleSystem)
{
    for (int id = 0; id < ParticleManager::kEffectCount; ++id) {
        const cResourcePtr<cParticlesResource>& resource = ParticleManager::Instance()->GetResource(id);
        ASSERT_TRUE(resource) << ParticleEffectName(id);
        EXPECT_NE(resource->GetPayloadObject(), nullptr) << ParticleEffectName(id);
    }
    // The id one past the last gives an empty resource, not a read beyond the table.
    EXPECT_FALSE(ParticleManager::Instance()->GetResource(ParticleManager::kEffectCount));
}

// There is no template to copy for an effect whose resource is missing: nothing may start.
TEST(ParticleManagerWithoutData, MissingEffectStartsNothing)
{
    // No fixture is used here, so the test creates both managers itself and deletes them at the
    // end in reverse order.
    cResourceManager::Instance();
    auto* manager = ParticleManager::CreateInstance();
    // A refused start gives null for a missing resource as well as for an id below or above the
    // range, and it writes nothing to the log. Update and Render must also cope with the empty
    // pool.
    const std::string log = CaptureLog([&] {
        EXPECT_EQ(manager->Start(0), nullptr);
        EXPECT_EQ(manager->StartAt(2, Vector2 { 10.0f, 10.0f }), nullptr);
        EXPECT_EQ(manager->Start(-1), nullptr);
        EXPECT_EQ(manager->Start(ParticleManager::kEffectCount), nullptr);
        manager->Update(0.1f);
        manager->Render();
    });
    EXPECT_TRUE(manager->GetPool().empty());
    EXPECT_EQ(log, "");
    delete manager;
    delete cResourceManager::Instance();
}

} // namespace

namespace {

class DrawnEffects : public BoardFixture
{
protected:
    // Lit pixels within 48 units of the point.
    int LitAround(float x, float y) const
    {
        int lit = 0;
        // Samples a square of 13 x 13 points, 8 units apart. A point is lit when its strongest
        // channel reaches 48, so a dark background does not count.
        for (float dx = -48.0f; dx <= 48.0f; dx += 8.0f) {
            for (float dy = -48.0f; dy <= 48.0f; dy += 8.0f) {
                const Rgb c = Unpack(PixelAt(x + dx, y + dy));
                lit += std::max({ c.r, c.g, c.b }) >= 48 ? 1 : 0;
            }
        }
        return lit;
    }
};

TEST_F(DrawnEffects, OnlyRunningEffectsAreDrawn)
{
    ParticleManager* manager = ParticleManager::Instance();
    manager->StartAt(0, Vector2 { 300.0f, 400.0f });
    // A system builds its sprites at the start of its step, from the particles of the last one.
    Step(20);
    Step(20);
    RenderBoard();
    EXPECT_GT(LitAround(300.0f, 400.0f), 0);
    // Two more seconds let the effect burn out. It stays in the pool, so the dark second picture
    // comes from drawing skipping free entries.
    for (int frame = 0; frame < 40; ++frame)
        Step(50);
    ASSERT_TRUE(manager->GetPool().front()->m_free);
    RenderBoard();
    EXPECT_EQ(LitAround(300.0f, 400.0f), 0);
}

} // namespace
