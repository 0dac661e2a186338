/*
 * Follows a scene from its markup description to published models, and through its binary form and
 * back. The fixture writes a scene description and three mesh files, then opens the resources and
 * the GUI. Described() reaches the scene the markup made, while FromBytes() builds a separate one
 * over saved bytes. The tests compare the two, check what GUISystem can find while the scene is
 * loaded and after it is released, and damage the saved bytes to see that a refused load leaves
 * nothing behind.
 */
#include "engine/gui/SceneResource.h"

#include "engine/gui/GUISystem.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowManager.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderObject.h"
#include "engine/render/ShaderDescriptor.h"
#include "tests/engine/gui/FontFixture.h"
#include "tests/engine/gui/GuiTestSupport.h"
#include "tools/ModelSynth.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The shaders come before the models; "chip_red_big" is described twice.
const char* const kScene = R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <resource name="scn" type="scene">
    <shaders>
      <shader name="chip_red_big" diffuse="models\skin" sanim="SSAT_NET" swidth="4" sheight="2" sfcount="8" sspeed="8"/>
      <shader name="frame" diffuse="models\skin" clamp="1" mipmap="true"/>
      <shader name="chip_red_big" diffuse="ignored"/>
    </shaders>
    <models>
      <model name="chip_red_big" order="5" speed="2">
        <state name="appear" frames="3 12" loop="true"/>
        <state name="main" frames="4" speed="0.25"/>
      </model>
      <model name="frame" order="1"/>
      <model name="chip_red_big" order="0"><state name="other" frames="0 1"/></model>
      <model name="middle" order="3"/>
    </models>
    <objects>
      <object model="chip_red_big" alpha="0,100" kind="glint" alpha="1.5,0"/>
      <object name="plain"/>
    </objects>
  </resource>
</resources>
)";

// Lists the prototypes' mesh names in their stored order, with an empty string for a prototype
// that has no mesh, so one comparison checks both the order and the binding.
std::vector<std::string> MeshNames(const SceneResource& scene)
{
    std::vector<std::string> names;
    for (const RenderObject* object : scene.GetPrototypes()) {
        names.push_back(object->GetMesh() ? object->GetMesh()->GetName() : "");
    }
    return names;
}

class SceneResourceTest : public FontFixture
{
protected:
    void SetUp() override
    {
        FontFixture::SetUp();
        // The description and the meshes it needs are in place before OpenResources(); each mesh
        // file is named after a model of the scene and lies in a folder with the scene's name.
        AddFile("scenes/scenes.resource", kScene);
        const std::string quad = modelgen::WriteModel(modelgen::QuadModel());
        AddFile("scn/frame.mlf", quad);
        AddFile("scn/middle.mlf", quad);
        AddFile("scn/chip_red_big.mlf", modelgen::WriteModel(modelgen::MorphModel(13)));
        OpenResources();
        InitGui();
    }

    void TearDown() override
    {
        // The GUI goes first, while the resources the base fixture set up are still there.
        guitest::TearDownGui();
        FontFixture::TearDown();
    }

    // Takes the plain pointer out of the type map, with no cResourcePtr involved, so a test can
    // look at the description without holding a reference to the scene.
    static SceneResource* Described() { return cResourceManager::GetTypeMap<SceneResource>().at("scn"); }

    // A scene of that name over the bytes, as a pack entry gives them.
    static std::unique_ptr<SceneResource> FromBytes(const std::string& name, cMemoryStream& bytes)
    {
        // The data source works on the caller's stream and a later Load() reads it again, so the
        // stream must outlive the scene. The tests declare the stream first for that reason.
        return std::make_unique<SceneResource>(
            name, cResourceDataSource::FromPackEntry(&bytes, 0, bytes.GetSize(), ""));
    }
};

TEST_F(SceneResourceTest, TheMarkupGivesModelsStatesShadersAndEntries)
{
    const SceneResource* scene = Described();
    const std::vector<SceneModel>& models = scene->GetModels();
    ASSERT_EQ(models.size(), 3u);
    // Sorted by order; the second "chip_red_big" is ignored with its states.
    EXPECT_EQ(models[0].m_name, "frame");
    EXPECT_EQ(models[1].m_name, "middle");
    EXPECT_EQ(models[2].m_name, "chip_red_big");
    EXPECT_EQ(models[0].m_group_name, "");
    EXPECT_EQ(models[0].m_item_name, "frame");
    // The name is split at its first underscore: "chip_red_big" gives the group "chip" and the
    // item "red_big". A name without one, such as "frame", has an empty group and is its own item.
    EXPECT_EQ(models[2].m_group_name, "chip");
    EXPECT_EQ(models[2].m_item_name, "red_big");
    EXPECT_EQ(models[2].m_order, 5);
    // "appear" has no speed of its own and takes the model's 2; "main" keeps its 0.25. The single
    // number in "main" is the first frame, and the last stays 0.
    const std::vector<SceneModelState> states = { { "appear", 3, 12, true, 2.0f }, { "main", 4, 0, false, 0.25f } };
    EXPECT_EQ(models[2].m_states, states);

    // Shaders written before the models still bind, and the first of a name counts.
    ASSERT_EQ(scene->GetShaders().size(), 2u);
    // The model shares the descriptor held in the scene's shader map, so the pointers are equal.
    // The animation type below comes from the first "chip_red_big" shader, as the second one sets
    // none.
    EXPECT_EQ(models[2].m_shader.Get(), scene->GetShaders().at("chip_red_big").m_descriptor.Get());
    EXPECT_EQ(models[2].m_shader->GetStage(0).animation_type, SSAT_NET);
    EXPECT_EQ(models[0].m_shader->GetStage(0).flags & STAGE_MIPMAPPED, STAGE_MIPMAPPED);
    // No shader is called "middle", so that model is left without one.
    EXPECT_TRUE(models[1].m_shader.IsEmpty());

    // Object entries keep repeated names in document order; "model" names the scene's own.
    ASSERT_EQ(scene->GetObjectEntries().size(), 2u);
    const SceneResource::ObjectEntry& glint = scene->GetObjectEntries()[0];
    std::vector<std::string> alphas;
    // Entries with equal keys keep their insertion order, so the two alpha keys come out as
    // written although "kind" stands between them in the markup.
    for (auto [at, end] = glint.equal_range("alpha"); at != end; ++at) {
        alphas.push_back(at->second);
    }
    EXPECT_EQ(alphas, (std::vector<std::string> { "0,100", "1.5,0" }));
    EXPECT_EQ(glint.find("model")->second, "scn\\chip_red_big");
    EXPECT_EQ(glint.find("kind")->second, "glint");
}

TEST_F(SceneResourceTest, LoadPublishesInOrderAndUnloadWithdraws)
{
    cResourcePtr<SceneResource> scene("scn");
    ASSERT_FALSE(scene.IsEmpty());
    // Prototypes follow the models' order values 1, 3 and 5, not their places in the markup.
    EXPECT_EQ(MeshNames(*scene), (std::vector<std::string> { "scn\\frame", "scn\\middle", "scn\\chip_red_big" }));
    GUISystem* gui = GUISystem::Instance();
    for (const RenderObject* object : scene->GetPrototypes()) {
        EXPECT_EQ(gui->FindModel(object->GetMesh()->GetName()), object);
    }
    // Each entry's "model" is a prototype's mesh name.
    const std::string& named = scene->GetObjectEntries()[0].find("model")->second;
    EXPECT_NE(gui->FindModel(named), nullptr);

    const RenderObject* chip = gui->FindModel("scn\\chip_red_big");
    const AnimationRange& appear = chip->m_animation.m_ranges.at("appear");
    // The state's speed, 2 inherited from the model, arrives as the range's duration.
    EXPECT_EQ(appear.duration, 2.0f);
    EXPECT_TRUE(appear.loop);
    EXPECT_EQ(appear.first, 3u);
    EXPECT_EQ(appear.last, 12u);
    // A still model starts with its mesh's box.
    const RenderObject* frame = gui->FindModel("scn\\frame");
    EXPECT_FLOAT_EQ(frame->m_box.GetWorldMax().x - frame->m_box.GetWorldMin().x, 1.0f);

    // Gives up the test's one handle, after which the scene's models can no longer be found. The
    // pointers taken from FindModel() above are not read past this point.
    scene.Reset();
    for (const char* name : { "scn\\frame", "scn\\middle", "scn\\chip_red_big" }) {
        EXPECT_EQ(gui->FindModel(name), nullptr) << name;
    }
    GUIWindow window("w", GUIWindowManager::Instance()->GetWindow("user"));
    window.SetProperty("model", "scn\\frame");
    // A window that asks for a withdrawn model ends up with none.
    EXPECT_EQ(window.GetVisual().GetModel(), nullptr);
    // Described in markup, the scene keeps its description and builds again.
    EXPECT_EQ(Described()->GetModels().size(), 3u);
    EXPECT_EQ(Described()->GetShaders().size(), 2u);
    scene.Load("scn");
    EXPECT_EQ(scene->GetPrototypes().size(), 3u);
}

TEST_F(SceneResourceTest, SavedAndReadBackTheSceneIsTheSame)
{
    cMemoryStream bytes;
    Described()->Save(bytes);
    // It bears the original's name, so the mesh names compared below carry the same "scn\" prefix.
    std::unique_ptr<SceneResource> again = FromBytes("scn", bytes);
    ASSERT_TRUE(again->Load());
    const std::vector<SceneModel>& models = again->GetModels();
    const std::vector<SceneModel>& original = Described()->GetModels();
    ASSERT_EQ(models.size(), original.size());
    for (std::size_t i = 0; i < models.size(); ++i) {
        EXPECT_EQ(models[i].m_name, original[i].m_name);
        EXPECT_EQ(models[i].m_item_name, original[i].m_item_name);
        EXPECT_EQ(models[i].m_group_name, original[i].m_group_name);
        EXPECT_EQ(models[i].m_states, original[i].m_states);
        EXPECT_EQ(models[i].m_speed, original[i].m_speed);
        EXPECT_EQ(models[i].m_order, original[i].m_order);
        // Both must have a shader or both lack one before either is dereferenced; "middle" takes
        // the path without.
        ASSERT_EQ(models[i].m_shader.IsEmpty(), original[i].m_shader.IsEmpty());
        if (!models[i].m_shader.IsEmpty()) {
            const ShaderStage& stage = models[i].m_shader->GetStage(0);
            const ShaderStage& was = original[i].m_shader->GetStage(0);
            EXPECT_EQ(stage.diffuse_name, was.diffuse_name);
            EXPECT_EQ(stage.animation_type, was.animation_type);
            EXPECT_EQ(stage.columns, was.columns);
            EXPECT_EQ(stage.address_u, was.address_u);
        }
    }
    EXPECT_EQ(again->GetShaders().size(), Described()->GetShaders().size());
    EXPECT_EQ(again->GetObjectEntries(), Described()->GetObjectEntries());
    EXPECT_EQ(MeshNames(*again), (std::vector<std::string> { "scn\\frame", "scn\\middle", "scn\\chip_red_big" }));

    // Read from bytes, the scene is read again on every load.
    again->Unload();
    // Unlike the scene described in markup, this one loses its models on Unload() and gets them
    // back from the stream.
    EXPECT_TRUE(again->GetModels().empty());
    EXPECT_TRUE(again->Load());
    EXPECT_EQ(again->GetModels().size(), 3u);
    again->Unload();
}

TEST_F(SceneResourceTest, DamagedBytesBuildNothingAndAreLoggedOnce)
{
    cMemoryStream whole;
    Described()->Save(whole);
    const std::string saved(reinterpret_cast<const char*>(whole.GetData()), whole.GetSize());
    // Tries each proper prefix of the saved bytes from one byte up, so the cut falls once at every
    // place inside the format.
    for (std::size_t length = 1; length < saved.size(); ++length) {
        cMemoryStream cut;
        cut.Write(saved.data(), static_cast<std::uint32_t>(length));
        std::unique_ptr<SceneResource> scene = FromBytes("cut", cut);
        bool loaded = true;
        const std::string log = CaptureLog([&] { loaded = scene->Load(); });
        EXPECT_FALSE(loaded) << length;
        // Even when the cut comes late and earlier models were complete, none of them may remain.
        EXPECT_TRUE(scene->GetPrototypes().empty()) << length;
        EXPECT_TRUE(scene->GetModels().empty()) << length;
        EXPECT_EQ(CountOf(log, "Incorrect \"cut\" file format"), 1u) << length << log;
    }

    // Counts and an image size that promise more than follows.
    const struct {
        const char* what;
        std::size_t at;
    } patches[] = {
        { "model count", 0 },
        { "first model's name length", 4 },
        { "first model's shader image size", 4 + (4 + 5) + 4 + 4 + 4 + (4 + 5) + 4 },
    };
    for (const auto& patch : patches) {
        std::string damaged = saved;
        // Still positive as a signed 32-bit number, so a test for negative sizes alone would let
        // it through.
        const std::uint32_t huge = 0x7FFFFFF0;
        damaged.replace(patch.at, 4, reinterpret_cast<const char*>(&huge), 4);
        cMemoryStream bytes;
        bytes.Write(damaged.data(), static_cast<std::uint32_t>(damaged.size()));
        std::unique_ptr<SceneResource> scene = FromBytes("patched", bytes);
        const std::string log = CaptureLog([&] { EXPECT_FALSE(scene->Load()) << patch.what; });
        EXPECT_TRUE(scene->GetPrototypes().empty()) << patch.what;
        EXPECT_EQ(CountOf(log, "Incorrect \"patched\" file format"), 1u) << patch.what;
    }
}

} // namespace
