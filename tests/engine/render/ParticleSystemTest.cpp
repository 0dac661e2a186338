/*
 * Checks the particle system's file reading, emission, movement and key blending by stepping it
 * with fixed time steps. A description is written to bytes and loaded as a template, the template
 * is copied, and the copy is switched on and updated; the tests then read its counters, its
 * particles and the sprites those point to. Emission runs along a cycle of the file's duration,
 * which either wraps or ends, while each particle blends its own keys over its own lifetime.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/cMemoryStream.h"
#include "engine/render/RenderObject.h"
#include "engine/render/SpriteBatch.h"
#include "tests/engine/render/TexturedQuadFixture.h"
#include "tools/ParticleSynth.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using modelgen::ParticleFile;

namespace {

// Particle systems draw through a sprite batch's render object, which needs the render manager.
using ParticleSystemTest = TexturedQuadFixture;

// A refused file still gives an object; IsLoaded tells the two outcomes apart.
std::unique_ptr<ParticleSystem> Load(const std::string& bytes)
{
    cMemoryStream stream;
    stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    stream.Seek(0, SEEK_FROM_START);
    return std::make_unique<ParticleSystem>("particles\\test", stream);
}

// Long-lived, still particles, so that the live count counts what was emitted.
ParticleFile Still(float duration)
{
    // A lifetime of 100 seconds outlasts every test that keeps it, so no particle dies and lowers
    // the count. Tests that need movement or ageing override single fields.
    ParticleFile file;
    file.max_particles = 64;
    file.desc.duration = duration;
    for (int k = 0; k < PARTICLE_KEYS; ++k) {
        file.desc.lifetime[k] = 100.0f;
        file.desc.color[k] = Color { 1, 1, 1, 1 };
        file.desc.size[k] = 1.0f;
    }
    return file;
}

// A working copy, as every effect shown is.
std::unique_ptr<ParticleSystem> Started(const ParticleFile& file, bool loop)
{
    // The template is destroyed on return, so the copy has to live on without it. A copy starts
    // switched off, which is why emission is turned on by hand.
    const auto templ = Load(modelgen::WriteParticleFile(file));
    auto system = std::make_unique<ParticleSystem>(*templ);
    system->m_loop = loop;
    system->m_emitting = true;
    return system;
}

// A particle is live when its free field is 0, and its sprite field is the index into the batch.
// The fallback is static so that the returned reference stays valid after the failure is reported.
const Sprite& OnlySprite(ParticleSystem& system)
{
    for (const Particle& p : system.GetParticles()) {
        if (p.free == 0)
            return system.GetSpriteBatch().GetSprite(p.sprite);
    }
    static const Sprite none;
    ADD_FAILURE() << "no live particle";
    return none;
}

TEST_F(ParticleSystemTest, BurstEmissionCountsOncePerSegmentAndAgainAtEachRestart)
{
    ParticleFile file = Still(2.0f);
    file.desc.emission[0] = 3;
    auto looping = Started(file, true);
    looping->Update(0.1f);
    EXPECT_EQ(looping->m_live_count, 3u);
    // Nineteen steps reach 1.9 seconds. The burst belongs to segment 0, so staying in that segment
    // for several steps must not repeat it, and the later segments add nothing.
    for (int i = 0; i < 18; ++i)
        looping->Update(0.1f);
    EXPECT_EQ(looping->m_live_count, 3u);
    looping->Update(0.15f); // elapsed passes 2 and wraps into segment 0 again
    EXPECT_EQ(looping->m_live_count, 6u);

    auto once = Started(file, false);
    once->Update(0.1f);
    // 26 steps of 0.1 run past the 2 second cycle. Without looping the system switches itself off
    // and resets its time and last segment, so that it can be started again.
    for (int i = 0; i < 25; ++i)
        once->Update(0.1f);
    EXPECT_EQ(once->m_live_count, 3u);
    EXPECT_FALSE(once->m_emitting);
    EXPECT_EQ(once->m_elapsed, 0.0f);
    EXPECT_EQ(once->m_last_segment, -1);
}

TEST_F(ParticleSystemTest, SmoothEmissionAccumulatesTheRate)
{
    ParticleFile file = Still(1.0f);
    file.desc.smooth_emission = 1;
    for (float& e : file.desc.emission)
        e = 10.0f;
    auto looping = Started(file, true);
    // Ten per second over 0.25 seconds is 2.5 particles. The fraction is carried over: 2.5 gives
    // 2, 5.0 gives 5, 7.5 gives 7 and 10.0 gives 10. Dropping it would give only 8.
    const std::uint32_t expected[4] = { 2, 5, 7, 10 };
    for (std::uint32_t total : expected) {
        looping->Update(0.25f);
        EXPECT_EQ(looping->m_live_count, total);
    }
    EXPECT_NEAR(looping->m_elapsed, 0.0f, 1e-6f);

    auto once = Started(file, false);
    // The fourth step reaches the end of the cycle, which stops a system that does not loop before
    // that step's share is emitted: 7, not 10.
    for (int i = 0; i < 4; ++i)
        once->Update(0.25f);
    EXPECT_EQ(once->m_live_count, 7u);
    EXPECT_FALSE(once->m_emitting);

    auto wide = Started(file, true);
    // One step may span several cycles: 2.5 seconds less two whole cycles of 1 leaves 0.5.
    wide->Update(2.5f);
    EXPECT_NEAR(wide->m_elapsed, 0.5f, 1e-6f);
}

TEST_F(ParticleSystemTest, ParticlesBeyondTheFreeSlotsAreDropped)
{
    ParticleFile file = Still(1.0f);
    file.max_particles = 4;
    // Ten are asked for with four slots. The surplus is lost, and no live particle is replaced to
    // make room.
    file.desc.emission[0] = 10;
    auto system = Started(file, false);
    system->Update(0.1f);
    EXPECT_EQ(system->m_live_count, 4u);
    EXPECT_EQ(system->m_peak_count, 4u);
    EXPECT_EQ(system->GetSpriteBatch().GetFreeCount(), 0u);
}

// The fall speed grows before the particle moves, so the very first step already shows -2; moving
// first would leave it at 0. The speed accumulates, 0.2 and then 0.4, which is why the second step
// covers twice the distance.
TEST_F(ParticleSystemTest, GravityPullsAStillParticleDown)
{
    ParticleFile file = Still(1.0f);
    file.desc.emission[0] = 1;
    file.desc.gravity_on = 1;
    file.desc.gravity = 2.0f;
    auto system = Started(file, false);
    system->Update(0.1f); // born and moved: fall speed 0.2, d.z = -0.1 x 0.2 x 100
    EXPECT_NEAR(OnlySprite(*system).position.z, -2.0f, 1e-4f);
    system->Update(0.1f); // fall speed 0.4: another -4
    EXPECT_NEAR(OnlySprite(*system).position.z, -6.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, FloorBounceHalvesTheSpeedUntilTheParticleStopsAndDies)
{
    ParticleFile file = Still(10.0f);
    file.desc.emission[0] = 1;
    file.desc.floor_on = 1;
    file.desc.floor_height = 0.0f;
    file.desc.bounce = 0.5f;
    // Compared with the speed factor and not with the speed: 0.1 x 0.5 = 0.05 is already below
    // 0.2, yet the first bounce does not stop the particle.
    file.desc.stop_speed = 0.2f;
    file.desc.die_when_stopped = 1;
    for (int k = 0; k < PARTICLE_KEYS; ++k) {
        file.desc.direction[k] = { 0.0f, 0.0f, -1.0f };
        file.desc.speed[k] = 0.1f;
    }
    auto system = Started(file, false);
    // Each contact multiplies the factor by the bounce of 0.5. The third would give 0.125, which
    // is below 0.2 and therefore becomes 0.
    const float factors[3] = { 0.5f, 0.25f, 0.0f };
    for (float factor : factors) {
        system->Update(0.1f);
        const Particle& p = system->GetParticles()[0];
        ASSERT_EQ(p.free, 0);
        EXPECT_FLOAT_EQ(p.speed_factor, factor);
        // A particle that hits the floor is placed slightly above it, not exactly on it.
        EXPECT_FLOAT_EQ(system->GetSpriteBatch().GetSprite(p.sprite).position.z, 0.0001f);
        // Bounced: every direction key points up now.
        EXPECT_GT(p.direction_keys[5].z, 0.0f);
        // Send it down again for the next contact.
        for (Vector3& key : const_cast<Particle&>(p).direction_keys)
            key = { 0.0f, 0.0f, -1.0f };
    }
    // The particle is still live in the update that stops it; the next update frees its slot.
    system->Update(0.1f);
    EXPECT_EQ(system->GetParticles()[0].free, 1);
    EXPECT_EQ(system->m_live_count, 0u);
}

TEST_F(ParticleSystemTest, ColourAtHalfLifeBlendsTheMiddleKeys)
{
    ParticleFile file = Still(10.0f);
    file.desc.emission[0] = 1;
    for (int k = 0; k < PARTICLE_KEYS; ++k) {
        file.desc.lifetime[k] = 1.0f;
        file.desc.color[k] = Color { 0.1f * static_cast<float>(k), 0.0f, 1.0f, 1.0f };
        file.desc.size[k] = static_cast<float>(k);
    }
    auto system = Started(file, false);
    // A particle also ages in the update that emits it, so two steps of 0.25 bring it to half of
    // its one second.
    system->Update(0.25f);
    system->Update(0.25f); // age 0.5: segment 2, fraction 0.5
    const Sprite& sprite = OnlySprite(*system);
    // Red lies halfway between key 2 and key 3, 0.2 and 0.3, and size halfway between 2 and 3.
    EXPECT_NEAR(sprite.color.r, 0.5f * 0.2f + 0.5f * 0.3f, 1e-5f);
    EXPECT_NEAR(sprite.size, 2.5f, 1e-5f);
}

TEST_F(ParticleSystemTest, OlderVersionsReadWithoutTheirMissingTables)
{
    ParticleFile file = Still(1.0f);
    for (int k = 0; k < PARTICLE_KEYS; ++k) {
        file.desc.speed_spread[k] = 0.5f;
        file.desc.rotation[k] = 0.25f;
        file.desc.rotation_spread[k] = 0.125f;
    }
    file.shape = PARTICLE_SHAPE_BOX;
    file.bounds_min = { -1, -2, -3 };
    file.bounds_max = { 1, 2, 3 };
    struct Case {
        std::uint32_t version;
        float spread;
        float rotation;
    };
    // Version 205 has both tables, 204 lacks rotation and 203 lacks the speed spread as well.
    // Number 206 is expected to read like 204, so the rotation check cannot be a plain "205 or
    // later". A missing table must leave zeros.
    const Case cases[] = { { 205, 0.5f, 0.25f }, { 204, 0.5f, 0.0f }, { 203, 0.0f, 0.0f }, { 206, 0.5f, 0.0f } };
    for (const Case& c : cases) {
        file.version = c.version;
        const auto system = Load(modelgen::WriteParticleFile(file));
        ASSERT_TRUE(system->IsLoaded()) << c.version;
        EXPECT_EQ(system->m_desc.speed_spread[3], c.spread) << c.version;
        EXPECT_EQ(system->m_desc.rotation[3], c.rotation) << c.version;
        // A table read or skipped by mistake would shift whatever is read after it, so the other
        // fields are checked for every version.
        EXPECT_EQ(system->m_shape, PARTICLE_SHAPE_BOX) << c.version;
        EXPECT_EQ(system->m_bounds.GetLocalMax().z, 3.0f) << c.version;
        EXPECT_EQ(system->m_max_particles, 64u) << c.version;
    }
    // 203 is the oldest version accepted.
    file.version = 202;
    EXPECT_FALSE(Load(modelgen::WriteParticleFile(file))->IsLoaded());
}

TEST_F(ParticleSystemTest, DamagedFilesAreRefusedAndNeverEmit)
{
    const std::string good = modelgen::WriteParticleFile(Still(1.0f));
    std::string magic = good;
    magic[5] = 'X';
    std::string size = good;
    size[0] = static_cast<char>(size[0] + 1);
    std::string cut = good.substr(0, good.size() - 10);
    // The size field is corrected for the cut, so this case tests running out of data and not the
    // size check.
    const auto length = static_cast<std::uint32_t>(cut.size());
    std::memcpy(cut.data(), &length, 4);
    for (const std::string& bytes : { magic, size, cut, std::string() }) {
        const auto templ = Load(bytes);
        EXPECT_FALSE(templ->IsLoaded());
        // Copying a refused template must give a system without particle slots, so that even
        // forced emission and looping produce nothing.
        ParticleSystem copy(*templ);
        copy.m_emitting = true;
        copy.m_loop = true;
        copy.Update(0.1f);
        EXPECT_EQ(copy.m_live_count, 0u);
        EXPECT_TRUE(copy.GetParticles().empty());
    }
}

TEST_F(ParticleSystemTest, CycleOfNoLengthIsRefused)
{
    for (float duration : { 0.0f, -1.0f }) {
        ParticleFile file = Still(duration);
        // A burst is set so that a count of 0 below means refusal and not merely a file with
        // nothing to emit.
        file.desc.emission[0] = 5;
        const auto templ = Load(modelgen::WriteParticleFile(file));
        EXPECT_FALSE(templ->IsLoaded()) << duration;
        // Looping such a cycle would never finish wrapping its time.
        ParticleSystem copy(*templ);
        copy.m_loop = true;
        copy.m_emitting = true;
        copy.Update(0.1f);
        EXPECT_EQ(copy.m_live_count, 0u);
    }
}

TEST_F(ParticleSystemTest, MaximumParticlesAreCutToWhatSixteenBitIndicesAddress)
{
    ParticleFile file = Still(1.0f);
    // Too large a number is lowered to the limit instead of making the file invalid, and the
    // particle list is sized from the lowered number.
    file.max_particles = 100000;
    const auto system = Load(modelgen::WriteParticleFile(file));
    ASSERT_TRUE(system->IsLoaded());
    EXPECT_EQ(system->m_max_particles, ParticleSystem::kMaxParticles);
    EXPECT_EQ(system->GetParticles().size(), ParticleSystem::kMaxParticles);
    EXPECT_EQ((*system->GetRenderObject().GetIndexBuffer())->GetElementSize(), 2u);
}

TEST_F(ParticleSystemTest, CopyStartsEmptyAtTheOriginAndKeepsTheTemplateStill)
{
    ParticleFile file = modelgen::SparksParticles();
    const auto templ = Load(modelgen::WriteParticleFile(file));
    ParticleSystem effect(*templ);
    EXPECT_EQ(effect.m_max_particles, file.max_particles);
    EXPECT_FALSE(effect.m_emitting);
    EXPECT_EQ(effect.m_last_segment, -1);
    EXPECT_EQ(effect.GetSpriteBatch().GetFreeCount(), file.max_particles);
    effect.m_position = { 1, 2, 3 };
    effect.m_emitting = true;
    effect.m_loop = true;
    // Half a second of emission must take slots from the copy's own batch; the template's live
    // count and free slots stay as they were, ready for further copies.
    for (int i = 0; i < 10; ++i)
        effect.Update(0.05f);
    EXPECT_GT(effect.m_live_count, 0u);
    EXPECT_EQ(templ->m_live_count, 0u);
    EXPECT_EQ(templ->GetSpriteBatch().GetFreeCount(), file.max_particles);
    // Slot 0 is taken first.
    EXPECT_EQ(effect.GetParticles()[0].free, 0);
}

} // namespace
