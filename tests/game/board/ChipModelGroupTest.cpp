/*
 * Tests the group of models that draws one part of a chip: loading it from a scene, fading it by
 * alpha curves, copying it and passing from one animation to the next. The fixture loads one
 * sample scene that the groups are built from. Time moves only when the fake clock is advanced and
 * the timer ticks, after which Update applies the curves and then steps the models. What an update
 * shows therefore lags one step behind the animation's position.
 */
#include "game/board/ChipModelGroup.h"
#include "engine/core/cTimerManager.h"
#include "engine/gui/SceneResource.h"
#include "engine/render/RenderObject.h"
#include "engine/resources/cResourceManager.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/ResourceTestTypes.h"
#include "tests/support/TestEnvironment.h"
#include "tools/ModelSynth.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The sample scene's "chip_red" fades by the keys "0,100" and "1.5,0"; "chip_blue" has no curve.
class ChipModelGroupTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        m_scene.Load("gui\\samples\\models");
        ASSERT_TRUE(m_scene);
    }

    // Plays one frame a second, so that the curve's frames read as seconds.
    static void PlaySlowly(RenderObject& model)
    {
        // Seven seconds for frames 0 to 7 makes one frame last one second, and without looping the
        // position cannot wrap back to the start of the curve.
        model.m_animation.AddAnimation("slow", AnimationRange { 7.0f, false, 0, 7 });
        model.m_animation.SetAnimation("slow");
        model.m_animation.Play();
    }

    void StepGroup(ChipModelGroup& group, int frames)
    {
        for (int frame = 0; frame < frames; ++frame) {
            // The order matters: the tick picks up the advanced clock, and the group's update then
            // moves by that tick's time.
            m_clock.AdvanceMs(75);
            cTimerManager::Instance()->Tick();
            group.Update();
        }
    }

    void TearDown() override
    {
        // The scene handle is released while the fixture it was loaded under still stands.
        m_scene.Reset();
        BoardFixture::TearDown();
    }

    cResourcePtr<SceneResource> m_scene;
};

TEST_F(ChipModelGroupTest, AlphaCurveFadesItsModelByItsKeys)
{
    ChipModelGroup group;
    group.LoadFromScene(*m_scene, "chip_red");
    ASSERT_EQ(group.GetModels().size(), 1u);
    ASSERT_EQ(group.GetCurves().size(), 1u);
    RenderObject& model = *group.GetModels()[0];
    // Loaded at "appear", with "working" looping.
    EXPECT_EQ(model.m_animation.m_current_name, "appear");
    EXPECT_TRUE(model.m_animation.m_ranges.at("working").loop);

    PlaySlowly(model);
    group.Update();
    EXPECT_FLOAT_EQ(model.m_color.a, 1.0f);
    // The curves apply before the models step, so an update shows the frame the last one reached.
    StepGroup(group, 11);
    // Eleven steps show the position after ten, 10 x 75 ms = 0.75 s, halfway between the keys at 0
    // and 1.5 s. Ten more steps show 20 x 75 ms = 1.5 s, the last key.
    EXPECT_NEAR(model.m_color.a, 0.5f, 1e-3f);
    StepGroup(group, 10);
    EXPECT_NEAR(model.m_color.a, 0.0f, 1e-3f);
}

TEST_F(ChipModelGroupTest, EntryNamingAModelOutsideTheGroupAddsNoCurve)
{
    ChipModelGroup group;
    group.LoadFromScene(*m_scene, "chip_blue");
    ASSERT_EQ(group.GetModels().size(), 1u);
    EXPECT_TRUE(group.GetCurves().empty());
    // FindModel wants the full resource path, whereas LoadFromScene takes the bare name within the
    // scene.
    EXPECT_EQ(group.FindModel("gui\\samples\\models\\chip_blue"), group.GetModels()[0]);
    EXPECT_EQ(group.FindModel("gui\\samples\\models\\chip_red"), nullptr);

    // Every model of a bomb scene, each with its curve.
    ChipModelGroup bomb;
    bomb.LoadBombModels(*m_scene);
    EXPECT_EQ(bomb.GetModels().size(), 3u);
    // Three models but two curves, since no entry names chip_blue.
    EXPECT_EQ(bomb.GetCurves().size(), 2u);
}

TEST_F(ChipModelGroupTest, CopyStartsInItsSourcesStateAndFadesAlone)
{
    ChipModelGroup source;
    source.LoadFromScene(*m_scene, "chip_red");
    PlaySlowly(*source.GetModels()[0]);
    StepGroup(source, 10);
    const float sourceAlpha = source.GetModels()[0]->m_color.a;

    ChipModelGroup copy;
    // The copy first holds another model without a curve, so the counts below show that CopyFrom
    // replaces the old contents.
    copy.LoadFromScene(*m_scene, "chip_blue");
    copy.CopyFrom(source);
    ASSERT_EQ(copy.GetModels().size(), 1u);
    ASSERT_EQ(copy.GetCurves().size(), 1u);
    RenderObject& model = *copy.GetModels()[0];
    EXPECT_NE(&model, source.GetModels()[0]);
    EXPECT_EQ(model.m_animation.m_current_name, "slow");
    EXPECT_FLOAT_EQ(model.m_animation.m_position, source.GetModels()[0]->m_animation.m_position);
    EXPECT_TRUE(copy.IsPlaying());

    StepGroup(copy, 11);
    // The copy takes over the position 10 x 75 ms = 0.75 s. Its eleventh step shows ten steps
    // more, 1.5 s, where the curve reaches 0. The source is not stepped meanwhile and must keep
    // its alpha.
    EXPECT_NEAR(model.m_color.a, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(source.GetModels()[0]->m_color.a, sourceAlpha);
}

TEST_F(ChipModelGroupTest, AppearHandsOverToWorkingModelByModel)
{
    ChipModelGroup empty;
    EXPECT_FALSE(empty.ContinueWith("working"));
    EXPECT_TRUE(empty.HasFinished("disappear", ""));

    ChipModelGroup group;
    group.LoadBombModels(*m_scene);
    group.PlayAnimation("appear");
    EXPECT_TRUE(group.IsPlaying());
    // Only chip_red has "appear", and it is still playing; the others have no "working" to start.
    EXPECT_TRUE(group.ContinueWith("working"));
    EXPECT_FALSE(group.HasFinished("appear", "working"));
    RenderObject* red = group.FindModel("gui\\samples\\models\\chip_red");
    // No update runs between these calls, so the change to "working" comes from the calls
    // themselves and not from time passing.
    EXPECT_EQ(red->m_animation.m_current_name, "working");
    EXPECT_TRUE(group.HasFinished("appear", ""));

    // Red is already in "working", which was loaded as looping, so the change has to reach the
    // running animation too.
    group.SetAnimationLoop("working", false);
    EXPECT_FALSE(red->m_animation.m_loop);
}

TEST_F(ChipModelGroupTest, AlphaKeyWithoutACommaIsLoggedAndLeftOut)
{
    const std::string folder = testsupport::MakeTempDir("commaless");
    // The path has to match the resource name followed by the model name, and both files are
    // written before the folder is added as a group.
    testsupport::WriteFile(folder + "/tests/commaless/chip.mlf",
        modelgen::WriteModel(modelgen::ShapeModel(modelgen::Shape::Quad, Vector3 {}, 40.0f, 40.0f)));
    testsupport::WriteFile(folder + "/tests/commaless.resource",
        "<resources><resource name=\"tests\\commaless\" type=\"scene\"><models><model name=\"chip\"/></models>"
        "<objects><object model=\"chip\" alpha=\"0 100\" alpha=\"2,50\"/></objects></resource></resources>");
    cResourceManager::Instance()->AddGroup(folder);
    const cResourcePtr<SceneResource> scene("tests\\commaless");
    ASSERT_TRUE(scene);
    ChipModelGroup group;
    // Only the loading is captured, so the warning must come from there and not from a later
    // update.
    std::string log = CaptureLog([&] { group.LoadFromScene(*scene, "chip"); });
    EXPECT_EQ(CountOf(log, "Warning: ChipModelGroup"), 1u) << log;
    ASSERT_EQ(group.GetCurves().size(), 1u);
    // The one key left holds its value everywhere.
    group.Update();
    // The remaining key lies at 2 and the animation is still at its start. The value 50 holds
    // before the key as well, giving an alpha of 0.5.
    EXPECT_FLOAT_EQ(group.GetModels()[0]->m_color.a, 0.5f);
}

} // namespace
