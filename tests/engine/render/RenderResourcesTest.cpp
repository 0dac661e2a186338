/*
 * Loads generated sample models, shaders and particle systems by name through cResourceManager,
 * draws them and checks pixels and reference counts. The fixture copies the samples into a new
 * folder for each test. OpenGroup registers the resource types and adds a folder or a pack,
 * DrawAnimatedFrame draws from whichever group is open, and CloseGroups deletes the shared manager
 * so that the next OpenGroup starts with a new one. The first test runs the same drawing on the
 * folder and on a pack written from it; the second follows the references between a particle
 * binding and its template.
 */
#include "engine/core/cTimerManager.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderObject.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/TextureCache.h"
#include "engine/render/cModelResource.h"
#include "engine/render/cParticleResource.h"
#include "engine/render/cParticlesResource.h"
#include "engine/render/cShaderResource.h"
#include "engine/render/cTextureResource.h"
#include "engine/resources/cResourceManager.h"
#include "tests/engine/render/TexturedQuadFixture.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The generated sample models and particle systems, opened as a folder and as a pack written
// from it, drawn in clip space.
class RenderResourcesTest : public TexturedQuadFixture
{
protected:
    void SetUp() override
    {
        TexturedQuadFixture::SetUp();
        // The counter outlives the fixture, so two tests run in one process ask for render_data1
        // and render_data2 and not for the same folder.
        static int s_copies = 0;
        m_root = testsupport::MakeTempDir("render_data" + std::to_string(++s_copies));
        m_data = m_root + "/data";
        std::filesystem::create_directories(m_data);
        for (const char* folder : { "models", "particles" })
            std::filesystem::copy(std::string(ORV_DATA_DIR) + "/" + folder, m_data + "/" + folder,
                std::filesystem::copy_options::recursive);
    }

    static void OpenGroup(const std::string& path)
    {
        // The types are registered on each call and before the group is added, because CloseGroups
        // deletes the manager that held the earlier registrations.
        cResourceManager* manager = cResourceManager::Instance();
        RegisterTextureResourceType(manager);
        RegisterShaderResourceType(manager);
        RegisterModelResourceType(manager);
        RegisterParticleResourceType(manager);
        RegisterParticlesResourceType(manager);
        manager->AddGroup(path);
    }

    static void CloseGroups()
    {
        if (TextureCache::Exists())
            delete TextureCache::Instance();
        delete cResourceManager::Instance();
    }

    // The morph model grows from half to full size: a point between the two edges is covered
    // only once the animation has run. Sparks of the particle system are then drawn on top.
    void DrawAnimatedFrame(const std::string& what)
    {
        cResourcePtr<cModelResource> model("models\\morph");
        cResourcePtr<cShaderResource> shader("models\\skin");
        cResourcePtr<cParticlesResource> particles("particles\\puff");
        // A failed ASSERT leaves only this helper, not the test that called it. The checks come
        // first because the payloads are dereferenced from here on.
        ASSERT_TRUE(model && model->GetPayloadObject() != nullptr) << what;
        ASSERT_TRUE(shader && shader->GetPayloadObject() != nullptr) << what;
        ASSERT_TRUE(particles && particles->GetPayloadObject() != nullptr) << what;
        EXPECT_EQ(model->GetPayloadObject()->GetFrameCount(), 4u) << what;

        RenderObject object(cResourceObjectPtr<Mesh>(model), 0);
        object.SetShader(cResourceObjectPtr<Shader>(shader));
        object.m_animation.AddAnimation("grow", { 0.3f, false, 0, 3 });
        object.m_animation.SetAnimation("grow");
        object.m_animation.Play();
        ParticleSystem effect(*particles->GetPayloadObject());
        effect.m_emitting = true;

        Matrix4 world;
        world.MakeTranslation({ 0.0f, 0.0f, 0.5f });
        const int edge = kSize / 2 - 12; // inside the full quad, outside the half-size one
        const Rgb skin { 51, 153, 255 };

        NewFrame();
        System()->SetWorldTransform(world);
        // This update must leave the model at frame 0, which the next two reads rely on: centre
        // covered, edge still black.
        object.Update(AnimationStep::None);
        object.Render();
        ExpectRgb(rendertest::ReadPixel(kSize / 2, kSize / 2), skin, what + ": centre at frame 0");
        ExpectRgb(rendertest::ReadPixel(edge, kSize / 2), { 0, 0, 0 }, what + ": edge at frame 0");

        // With dt at 0.1, four steps come to 0.4, more than the 0.3 given to AddAnimation.
        for (int i = 0; i < 4; ++i) {
            object.Update(AnimationStep::FrameTime);
            effect.Update(0.1f);
        }
        effect.Update(0.0f); // the sprites show the particles as the last step left them
        EXPECT_GT(effect.m_live_count, 0u) << what;

        NewFrame();
        System()->SetWorldTransform(world);
        object.Render();
        ExpectRgb(rendertest::ReadPixel(edge, kSize / 2), skin, what + ": edge once grown");

        NewFrame();
        System()->SetWorldTransform(world);
        effect.Render();
        const SpriteBatch& batch = effect.GetSpriteBatch();
        // The last sprite is found at count - 1, so an empty batch has to stop here.
        ASSERT_GT(batch.GetDrawnCount(), 0u) << what;
        // The nearest sprite is drawn last; its centre shows its own grey over black.
        const Sprite& top = *batch.GetDrawn(batch.GetDrawnCount() - 1);
        // Maps clip space to pixels. Clip y grows upwards and pixel rows grow downwards, hence the
        // flip: a sprite at (0.5, 0.5) lands at 0.75 of the width and 0.25 of the height.
        const int x = static_cast<int>((top.position.x + 1.0f) * 0.5f * kSize);
        const int y = static_cast<int>((1.0f - top.position.y) * 0.5f * kSize);
        const Rgb grey = Unpack(rendertest::ReadPixel(x, y));
        EXPECT_GT(grey.r, 40) << what;
        EXPECT_NEAR(grey.r, grey.g, 3) << what;
        EXPECT_NEAR(grey.g, grey.b, 3) << what;
    }

    std::string m_root;
    std::string m_data;
};

TEST_F(RenderResourcesTest, ModelShaderAndParticlesLoadByNameFromFolderAndPack)
{
    cTimerManager::Instance()->dt = 0.1f;
    OpenGroup(m_data);
    DrawAnimatedFrame("folder");
    // The pack is written beside the data folder, not inside it, so it cannot become part of its
    // own input.
    ASSERT_TRUE(cResourceManager::Instance()->WritePackFile(m_data, m_root + "/pack", ARCHIVE_DEFAULT_METHOD));
    CloseGroups();

    OpenGroup(m_root + "/pack");
    DrawAnimatedFrame("pack");
    // DrawAnimatedFrame asks for this same name as a particle system; here the type of the pointer
    // selects the shader.
    cResourcePtr<cShaderResource> packed("particles\\puff");
    ASSERT_TRUE(packed);
    EXPECT_FALSE(packed->IsDescribedInXml());
    cTimerManager::Instance()->dt = 0.0f;
}

TEST_F(RenderResourcesTest, ParticlesBindingHoldsItsParticleResourceAndTheShader)
{
    OpenGroup(m_data);
    auto& particles = cResourceManager::GetTypeMap<cParticleResource>();
    // Checked before the lookup below, since operator[] would insert a null entry for a missing
    // name.
    ASSERT_EQ(particles.count("particles\\sparks"), 1u);
    // A plain pointer from the type map takes no reference, so the counts read below are those
    // held by the binding alone.
    cParticleResource* particle = particles["particles\\sparks"];
    {
        cResourcePtr<cParticlesResource> binding("particles\\sparks");
        ASSERT_TRUE(binding);
        EXPECT_EQ(particle->GetRefCount(), 1);
        ASSERT_NE(binding->GetPayloadObject(), nullptr);
        EXPECT_NE(binding->GetPayloadObject()->GetSpriteBatch().GetShader().Get(), nullptr);
        EXPECT_EQ(binding->GetPayloadObject()->m_max_particles, 48u);
    }
    // The last release of the binding lets the template go.
    EXPECT_EQ(particle->GetRefCount(), 0);
    EXPECT_EQ(particle->GetPayloadObject(), nullptr);

    // A model resource without a loadable file still gives an empty mesh.
    cResourcePtr<cModelResource> keyed("models\\keyed");
    ASSERT_TRUE(keyed && keyed->GetPayloadObject() != nullptr);
    // No vertices were loaded, yet the frame count is 3, so that number does not depend on the
    // vertex data.
    EXPECT_TRUE(keyed->GetPayloadObject()->GetVertexBuffer().IsEmpty());
    EXPECT_EQ(keyed->GetPayloadObject()->GetFrameCount(), 3u);
}

} // namespace
