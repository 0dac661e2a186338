// Window trees drawn on the headless display and read back: shader quads, registry models
// and fades, in the GUI's own camera.

#include "engine/gui/GUIWindowVisual.h"

#include "engine/gui/GUISystem.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowParticle.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderObject.h"
#include "engine/render/cModelResource.h"
#include "engine/render/cParticleResource.h"
#include "engine/render/cShaderResource.h"
#include "tests/engine/gui/GuiDisplayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

const Rgb kSkin { 51, 153, 255 };
const Rgb kBlack { 0, 0, 0 };

// A layout is loaded under "user", drawn, and judged by single pixels or by asking the visual
// itself. The model and its mesh are members because the GUI registry and the windows use the
// model by pointer until the base TearDown has run.
class GUIWindowVisualTest : public GuiDisplayFixture
{
protected:
    void SetUp() override
    {
        GuiDisplayFixture::SetUp();
        OpenSampleData();
    }

    void TearDown() override
    {
        // Windows first: the registry model belongs to the test and goes after them.
        GuiDisplayFixture::TearDown();
        m_model.reset();
        m_mesh.Reset();
    }

    // The sample morph model, which grows from half to full size over frames 0 to 3, published
    // as "test\morph" with the animation "grow" of 0.3 s.
    RenderObject& PublishMorph()
    {
        m_mesh.Load("models\\morph");
        EXPECT_TRUE(m_mesh && m_mesh->GetPayloadObject() != nullptr);
        m_model = std::make_unique<RenderObject>(cResourceObjectPtr<Mesh>(m_mesh), 0);
        m_model->SetShader(cResourceObjectPtr<Shader>(cResourcePtr<cShaderResource>("models\\skin")));
        // The 0.3 s length suits the fixture's 0.1 s step: three Update calls play the animation
        // through.
        m_model->m_animation.AddAnimation("grow", { 0.3f, false, 0, 3 });
        // The registry is handed a bare pointer while m_model stays the owner, so a window that
        // picks "test\morph" ends up with this very object.
        Gui()->AddModel("test\\morph", m_model.get());
        return *m_model;
    }

    // Works once LoadUnderUser has built a window named "screen", because the second lookup goes
    // through that one.
    GUIWindow* Find(const std::string& name) const { return User()->FindChild("screen")->FindChild(name); }

    cResourcePtr<cModelResource> m_mesh;
    std::unique_ptr<RenderObject> m_model;
};

TEST_F(GUIWindowVisualTest, LayoutDrawsAShaderQuadAnAnimatedRegistryModelAndAFade)
{
    // Published before the layout is loaded, because the layout's model attribute names it.
    PublishMorph();
    LoadUnderUser(R"(<layout><window name="screen">
        <window name="quad" shader="models\skin" size="256 192 1"/>
        <window name="model" model="test\morph" size="256 256 1" matrix="1 0 0 0 1 0 0 0 1 768 384 0"/>
        <window name="fade" shader="models\skin" size="256 192 1" matrix="1 0 0 0 1 0 0 0 1 0 576 0" alpha="0,50"/>
    </window></layout>)");
    ASSERT_NE(Find("quad"), nullptr);

    // The pointer over the middle of the 128 x 96 window.
    PushMotion(64, 47);
    Update();
    // Mouse rows count down from the top while GUI y counts up: 64 * 8 = 512 and (95 - 47) * 8 =
    // 384.
    EXPECT_FLOAT_EQ(Gui()->GetCursorPosition().x, 512.0f);
    EXPECT_FLOAT_EQ(Gui()->GetCursorPosition().y, 384.0f);
    Render();
    // Without a matrix a quad starts at the origin and runs right and up by its size, so this one
    // covers x 0 to 256 and y 0 to 192; x = 400 is clear of it.
    ExpectRgb(PixelAt(128, 96), kSkin, "quad");
    ExpectRgb(PixelAt(400, 96), kBlack, "beside the quad");
    // Half of (51, 153, 255) over the black clear colour is about (25, 76, 127); the tolerance of
    // 6 absorbs rounding.
    ExpectRgb(PixelAt(128, 672), { 25, 76, 127 }, "faded to half", 6);
    ExpectRgb(PixelAt(768, 384), kSkin, "model centre");
    // A model is centred on its matrix position. Fully grown it reaches 128 units from (768, 384),
    // at frame 0 just 64, so a point 96 units out tells the two sizes apart.
    ExpectRgb(PixelAt(768 + 96, 384), kBlack, "model edge before it grew");

    // Started on "screen", which has no model of its own, so the call has to reach the child that
    // has one.
    EXPECT_TRUE(User()->FindChild("screen")->PlayAnimation("grow"));
    for (int i = 0; i < 3; ++i)
        Update();
    Render();
    ExpectRgb(PixelAt(768 + 96, 384), kSkin, "model edge once grown");
    ExpectRgb(PixelAt(768, 384 - 96), kSkin, "model edge below once grown");
    ExpectRgb(PixelAt(768 + 160, 384), kBlack, "beyond the model");
    ExpectRgb(PixelAt(128, 96), kSkin, "quad again");
}

TEST_F(GUIWindowVisualTest, UvHalfShowsTheLeftHalfOfTheTexture)
{
    LoadUnderUser(R"(<layout><window name="screen">
        <window name="cells" shader="samples\cells" size="1024 768 1"/>
    </window></layout>)");
    const Rgb red { 255, 0, 0 }, green { 0, 255, 0 }, yellow { 255, 255, 0 }, magenta { 255, 0, 255 },
        brown { 127, 63, 0 };
    Render();
    // The grid's top row is red, green, blue, yellow; its bottom row ends in white and brown.
    ExpectRgb(PixelAt(64, 672), red, "top left, whole texture");
    // Four columns over 1024 units are 256 wide and two rows over 768 are 384 high, so x = 64
    // falls in the first column, x = 960 in the last, and y = 672 in the top row.
    ExpectRgb(PixelAt(960, 672), yellow, "top right, whole texture");
    ExpectRgb(PixelAt(960, 96), brown, "bottom right, whole texture", 6);

    // With u cut to 0.5 two columns spread over the quad, each 512 wide, so x = 960 moves from the
    // fourth column to the second. v stays at 1, which keeps both rows.
    Find("cells")->SetProperty("uv", "0.5 1");
    Render();
    ExpectRgb(PixelAt(64, 672), red, "top left, left half");
    ExpectRgb(PixelAt(960, 672), green, "top right, left half");
    ExpectRgb(PixelAt(960, 96), magenta, "bottom right, left half");
}

TEST_F(GUIWindowVisualTest, HitBoxesFollowTheMatrixAndAPointOnTheEdgeIsOutside)
{
    LoadUnderUser(R"(<layout><window name="screen">
        <window name="button" shader="models\skin" matrix="64 0 0 0 32 0 0 0 1 100 200 0" size="5 5 1"/>
    </window></layout>)");
    GUIWindow* button = Find("button");
    // Hit boxes are placed in the render pass.
    Render();
    const GUIWindowVisual& visual = button->GetVisual();
    // The matrix scales by 64 x 32 and moves to (100, 200), so the box runs from 100 to 164 and
    // from 200 to 232. The next point is half a unit inside the far corner.
    EXPECT_TRUE(visual.ContainsPoint({ 101, 201 }));
    EXPECT_TRUE(visual.ContainsPoint({ 163.5f, 231.5f }));
    // One point on each side, with its other coordinate well inside, so that nothing but the side
    // under test can reject it.
    for (const Vector2& edge :
        { Vector2 { 100, 210 }, Vector2 { 164, 210 }, Vector2 { 130, 200 }, Vector2 { 130, 232 } })
        EXPECT_FALSE(visual.ContainsPoint(edge)) << edge.x << ", " << edge.y;
    // "size" scales the drawing only, never the box.
    EXPECT_FALSE(visual.ContainsPoint({ 170, 210 }));

    // The first three values put the ray's start at (130, 216), within the box's x and y range,
    // and the next ray's at x = 30, left of it.
    const float through[6] = { 130, 216, -100, 0, 0, 1100 };
    const float beside[6] = { 30, 216, -100, 0, 0, 1100 };
    EXPECT_TRUE(button->HitTest(through));
    EXPECT_FALSE(button->HitTest(beside));
    // The same ray hits "button" further down the tree, yet HitTest on an ancestor does not answer
    // for it.
    EXPECT_FALSE(User()->HitTest(through)); // no model
}

TEST_F(GUIWindowVisualTest, WindowsOnOneRegistryModelShareItsAnimationAndTheFadeFollowsItsFrames)
{
    RenderObject& model = PublishMorph();
    LoadUnderUser(R"(<layout><window name="screen">
        <window name="one" model="test\morph"/>
        <window name="two" model="test\morph"/>
        <window name="fading" model="test\morph" alpha="0,0"/>
    </window></layout>)");
    GUIWindow* one = Find("one");
    GUIWindow* two = Find("two");
    GUIWindow* fading = Find("fading");
    // The layout set 0 % at frame 0; this call adds 100 % at frame 3 beside it instead of
    // replacing it, which makes the fade a straight line of frame / 3.
    fading->SetProperty("alpha", "3,100");
    EXPECT_EQ(two->GetVisual().GetModel(), &model);
    EXPECT_EQ(two->GetVisual().GetModelName(), "test\\morph");
    EXPECT_FALSE(two->IsAnimationPlaying("grow"));

    EXPECT_TRUE(one->PlayAnimation("grow"));
    // "two" was never told to play; it reports the animation because the state sits in the shared
    // model.
    EXPECT_TRUE(two->IsAnimationPlaying("grow"));
    EXPECT_TRUE(two->IsAnyAnimationPlaying());
    EXPECT_FALSE(one->PlayAnimation("missing"));
    // Two steps use 0.2 s of the 0.3 s, so the animation has not run out when the checks after the
    // loop ask about it.
    for (int i = 0; i < 2; ++i) {
        Update();
        // The frame is read from the model, whole part plus fraction, rather than worked out from
        // time; at frame 1.5, for example, alpha must be 0.5.
        const float frame = static_cast<float>(model.m_animation.m_current_first) + model.m_animation.m_position;
        EXPECT_NEAR(fading->GetAlpha(), std::min(1.0f, frame / 3.0f), 1e-4f) << "frame " << frame;
    }
    // An invisible window plays nothing.
    two->SetVisible(false);
    EXPECT_FALSE(two->IsAnimationPlaying("grow"));
    one->StopAnimation("grow");
    EXPECT_FALSE(one->IsAnimationPlaying("grow"));
}

TEST_F(GUIWindowVisualTest, QuadThenRegistryModelThenQuadAgain)
{
    RenderObject& model = PublishMorph();
    LoadUnderUser(R"(<layout><window name="screen">
        <window name="switching" size="256 256 1" matrix="1 0 0 0 1 0 0 0 1 384 256 0"/>
    </window></layout>)");
    GUIWindow* window = Find("switching");
    GUIWindowVisual& visual = window->GetVisual();

    // Naming a shader makes the visual build a quad model of its own, with a shader instance.
    window->SetProperty("shader", "models\\skin");
    ASSERT_NE(visual.GetModel(), nullptr);
    ASSERT_NE(visual.GetShaderInstance(), nullptr);
    Render();
    ExpectRgb(PixelAt(384 + 100, 256 + 100), kSkin, "own quad from its corner");

    // The property set last wins: the registry model takes the quad's place, and at frame 0 it
    // reaches 64 units from (384, 256), short of the 100 tested.
    window->SetProperty("model", "test\\morph");
    EXPECT_EQ(visual.GetModel(), &model);
    Render();
    ExpectRgb(PixelAt(384 + 100, 256 + 100), kBlack, "the centred model, at half size, leaves that point");
    ExpectRgb(PixelAt(384, 256), kSkin, "model centre");

    window->SetProperty("shader", "samples\\cells");
    ASSERT_NE(visual.GetModel(), &model);
    Render();
    // Cells of the 256-unit quad are 64 wide and 128 high, so 16 across and 240 up lies in the
    // top-left one.
    ExpectRgb(PixelAt(384 + 16, 256 + 240), { 255, 0, 0 }, "new quad's top-left cell");

    // A shader that is not there leaves the visual without its quad.
    window->SetProperty("shader", "nothing\\here");
    EXPECT_EQ(visual.GetModel(), nullptr);
    Render();
    ExpectRgb(PixelAt(384 + 16, 256 + 240), kBlack, "nothing drawn");
    EXPECT_FALSE(visual.ContainsPoint({ 400, 300 }));

    // The registry model was never the visual's to delete.
    window->SetProperty("model", "test\\morph");
    EXPECT_EQ(visual.GetModel(), &model);
}

TEST_F(GUIWindowVisualTest, ParticlesFollowTheWindowsModelAndStayWithoutOne)
{
    LoadUnderUser(R"(<layout><window name="screen">
        <window name="plain"/>
        <window name="button" shader="models\skin" matrix="64 0 0 0 32 0 0 0 1 100 200 0"/>
    </window></layout>)");
    cResourcePtr<cParticleResource> sparks("particles\\sparks");
    ASSERT_TRUE(sparks);
    GUIWindow* plain = Find("plain");
    GUIWindow* button = Find("button");
    {
        // The third argument ends up as the system's duration, and the system joins the window's
        // visual as an extra model.
        GUIWindowParticle effect(plain, sparks, 2.5f);
        ASSERT_NE(effect.GetSystem(), nullptr);
        EXPECT_FLOAT_EQ(effect.GetSystem()->m_desc.duration, 2.5f);
        EXPECT_EQ(plain->GetVisual().GetExtraModels().size(), 1u);
        // "plain" has no model to follow, so Update leaves the effect at the position given here.
        effect.SetPosition({ 10, 20, 0 });
        EXPECT_TRUE(effect.GetSystem()->m_emitting);
        effect.Update();
        EXPECT_FLOAT_EQ(effect.GetSystem()->m_position.x, 10.0f);
        EXPECT_FLOAT_EQ(effect.GetSystem()->m_position.y, 20.0f);
    }
    // Leaving the block destroyed the effect, which must also take its system out of the window's
    // list.
    EXPECT_TRUE(plain->GetVisual().GetExtraModels().empty());

    GUIWindowParticle effect(button, sparks, 0.0f);
    Render(); // places the button's box
    // With a model the effect takes the middle of the box, with no SetPosition call: 100 + 64 / 2
    // = 132 and 200 + 32 / 2 = 216.
    effect.Update();
    EXPECT_FLOAT_EQ(effect.GetSystem()->m_position.x, 132.0f);
    EXPECT_FLOAT_EQ(effect.GetSystem()->m_position.y, 216.0f);

    // Without a loaded template nothing is made.
    GUIWindowParticle nothing(plain, cResourcePtr<cParticleResource>(), 1.0f);
    EXPECT_EQ(nothing.GetSystem(), nullptr);
    // Update has to cope with the missing system and still attach nothing to the window.
    nothing.Update();
    EXPECT_TRUE(plain->GetVisual().GetExtraModels().empty());
}

} // namespace
