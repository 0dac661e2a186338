/*
 * Checks how controllers animate a render object: quaternion blending on its own, then the
 * skinned, morph and colour key controllers, driven through the object's animation or called
 * directly. The tests write a small model to bytes, read it back as a mesh, build a render object
 * on it and look at vertices, bone matrices, the bounding box or the screen. In the direct calls
 * SetFrames picks two frames and a blend, Update refreshes bone matrices or the box, and Apply
 * writes vertices or the object's colour. The timer manager's dt is shared state, so tests that
 * depend on it set it first.
 */
#include "engine/render/AnimationMath.h"
#include "engine/render/ColorKeyController.h"
#include "engine/render/Mesh.h"
#include "engine/render/MorphMeshController.h"
#include "engine/render/RenderObject.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshController.h"
#include "engine/render/Vertex.h"

#include "engine/core/cMemoryStream.h"
#include "engine/core/cTimerManager.h"
#include "tests/engine/render/TexturedQuadFixture.h"
#include "tools/ImageSynth.h"
#include "tools/ModelSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace modelgen;

namespace {

// Render objects need the render manager (their shader instances register with it).
using MeshControllerTest = TexturedQuadFixture;

// The model passes through its file form, so the loader runs here as well. Writing leaves the
// stream at its end; without the seek back to the start the mesh would find nothing to read.
cResourceObjectPtr<Mesh> MeshOf(const ModelDescription& model)
{
    const std::string bytes = WriteModel(model);
    cMemoryStream stream;
    stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    stream.Seek(0, SEEK_FROM_START);
    return cResourceObjectPtr<Mesh>(new Mesh("models\\test", stream));
}

// A unit quaternion holds the sine and cosine of half the angle: a quarter turn, 1.5707964, gives
// z and w of about 0.707.
Quaternion AboutZ(float angle)
{
    return { 0.0f, 0.0f, std::sin(angle / 2), std::cos(angle / 2) };
}

// Returns a copy, so a value taken before an update can be compared with one taken after it. Read
// does not count as a write to the buffer, which the test of skipped morph writes relies on.
Vertex VertexOf(const RenderObject& object, std::uint32_t i)
{
    return static_cast<const Vertex*>(object.GetVertexBuffer()->Read(0))[i];
}

// The object's first controller has to be a morph controller, as it is for objects built from
// MorphModel; the cast result is dereferenced at once.
MorphMeshController& MorphOf(RenderObject& object)
{
    return *dynamic_cast<MorphMeshController*>(object.GetControllers().at(0));
}

SkinnedMeshController& SkinOf(RenderObject& object)
{
    return *dynamic_cast<SkinnedMeshController*>(object.GetControllers().at(0));
}

TEST(AnimationMathTest, SlerpTakesTheShortWayAndFallsBackToLinearWhenClose)
{
    // A quaternion and its negation stand for the same rotation, so the halfway point between them
    // must be that rotation again.
    const Quaternion q = AboutZ(1.0f);
    const Quaternion negated { -q.x, -q.y, -q.z, -q.w };
    const Quaternion half = Slerp(q, negated, 0.5f);
    // Without the negation the blend of q and -q would be the zero quaternion.
    EXPECT_NEAR(half.z, q.z, 1e-5f);
    EXPECT_NEAR(half.w, q.w, 1e-5f);

    // The two are so close that the sine of the angle between them is nearly zero and useless as a
    // divisor. The linear blend gives z = 0.25 x 0.0003 = 0.000075 and leaves w at 1.
    const Quaternion a { 0.0f, 0.0f, 0.0f, 1.0f };
    const Quaternion b { 0.0f, 0.0f, 0.0003f, 1.0f }; // 1 - d is below 0.000001
    const Quaternion mid = Slerp(a, b, 0.25f);
    EXPECT_FLOAT_EQ(mid.z, 0.25f * 0.0003f);
    EXPECT_FLOAT_EQ(mid.w, 1.0f);

    // Half of a quarter turn is an eighth, 0.7853982, and the quaternion stores half of that
    // again: 0.3926991.
    const Quaternion eighth = Slerp(AboutZ(0.0f), AboutZ(1.5707964f), 0.5f);
    EXPECT_NEAR(eighth.z, std::sin(0.3926991f), 1e-5f);
    EXPECT_NEAR(eighth.w, std::cos(0.3926991f), 1e-5f);
}

TEST_F(MeshControllerTest, SkinnedPoseAtBlendZeroIsTheFramePoseExactly)
{
    // With no time passing, the animation stays exactly on its first frame and the blend stays 0.
    cTimerManager::Instance()->dt = 0.0f;
    RenderObject object(MeshOf(SkinnedModel(3)), 0);
    // Frame 0: both bones at rest, the quad as stored.
    EXPECT_EQ(VertexOf(object, 0).x, -0.5f);
    EXPECT_EQ(VertexOf(object, 0).y, 0.5f);
    // Frame 1 is the quarter turn of the tip bone. The key's matrix rows are applied to row
    // vectors, so its positive angle turns clockwise: (-0.5, 0.5) goes to (0.5, 0.5).
    object.m_animation.AddAnimation("bend", { 1.0f, false, 1, 2 });
    object.m_animation.SetAnimation("bend");
    object.Update(AnimationStep::None);
    // Vertex 0 hangs on the tip bone and vertex 2 on the root, so only the first may move. The
    // normal lies along the turning axis and keeps its z of 1.
    const Vertex tip = VertexOf(object, 0);
    EXPECT_NEAR(tip.x, 0.5f, 1e-5f);
    EXPECT_NEAR(tip.y, 0.5f, 1e-5f);
    EXPECT_NEAR(tip.nz, 1.0f, 1e-5f);
    EXPECT_EQ(VertexOf(object, 2).x, -0.5f); // on the root bone
    EXPECT_EQ(VertexOf(object, 2).y, -0.5f);
}

TEST_F(MeshControllerTest, FirstKeyScaleValueScalesTheThirdMatrixRow)
{
    // With a single frame, key 1 is the tip bone's only key. Its first scale value lands in m(2,
    // 2), not in m(0, 0), while the other two diagonal entries stay 1.
    ModelDescription model = SkinnedModel(1);
    model.bone_keys[1].scale[0] = 2.0f;
    RenderObject object(MeshOf(model), 0);
    const Matrix4& m = SkinOf(object).GetBones()[1].matrix;
    EXPECT_FLOAT_EQ(m(2, 2), 2.0f);
    EXPECT_FLOAT_EQ(m(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(m(1, 1), 1.0f);
}

TEST_F(MeshControllerTest, BonesOutOfTheBoundsLeaveTheAnimatedBoxAlone)
{
    // A bounds flag of 1 takes a bone out of the box. With the tip out, only the root's lower half
    // remains, y from -0.5 to 0.
    ModelDescription model = SkinnedModel(1);
    model.bones[1].bounds_flag = 1;
    RenderObject object(MeshOf(model), 0);
    EXPECT_EQ(object.m_box.GetLocalMax().y, 0.0f); // the root's box only
    EXPECT_EQ(object.m_box.GetLocalMin().y, -0.5f);

    // With both bones out nothing widens the box, so it keeps its inverted starting extents,
    // minimum above maximum.
    model.bones[0].bounds_flag = 1;
    RenderObject none(MeshOf(model), 0);
    EXPECT_EQ(none.m_box.GetLocalMin().x, 100000.0f);
    EXPECT_EQ(none.m_box.GetLocalMax().x, -100000.0f);
}

TEST_F(MeshControllerTest, MorphBlendEndsAreTheFramesAndColoursStay)
{
    cTimerManager::Instance()->dt = 0.0f;
    const ModelDescription model = MorphModel(2); // frame 0 at half size, frame 1 full
    RenderObject object(MeshOf(model), 0);
    EXPECT_EQ(VertexOf(object, 1).x, 0.25f);
    EXPECT_EQ(VertexOf(object, 1).diffuse, 0xFFFF00FFu);
    EXPECT_EQ(object.m_box.GetLocalMax().x, 0.25f);

    // Blend 1 must give frame 1 itself, x = 0.5, and blend 0.5 the mean of the frames, (0.25 +
    // 0.5) / 2 = 0.375. The box follows the same sums. The diffuse colour is not part of the morph
    // data, so Apply must leave it as it was.
    auto& morph = *object.GetControllers().at(0);
    morph.SetFrames(0, 1, 1.0f);
    morph.Update();
    morph.Apply();
    EXPECT_EQ(VertexOf(object, 1).x, 0.5f);
    EXPECT_EQ(VertexOf(object, 1).diffuse, 0xFFFF00FFu);
    EXPECT_FLOAT_EQ(object.m_box.GetLocalMax().x, 0.5f);
    morph.SetFrames(0, 1, 0.5f);
    morph.Update();
    morph.Apply();
    EXPECT_FLOAT_EQ(VertexOf(object, 1).x, 0.375f);
    EXPECT_FLOAT_EQ(object.m_box.GetLocalMin().y, -0.375f);
}

TEST_F(MeshControllerTest, MorphingObjectReadbackChangesBetweenTwoFrames)
{
    RenderObject object(MeshOf(MorphModel(4)), 0);
    object.m_animation.AddAnimation("grow", { 1.0f, false, 0, 3 });
    object.m_animation.SetAnimation("grow");
    object.m_animation.Play();
    cTimerManager::Instance()->dt = 0.1f;
    object.Update();
    const float first = VertexOf(object, 3).x;
    object.Update();
    const float second = VertexOf(object, 3).x;
    EXPECT_GT(second, first);
    EXPECT_GT(first, 0.25f);
    // The mesh's own vertices are untouched: the object morphs a private copy.
    EXPECT_NE(object.GetVertexBuffer().Get(), object.GetMesh()->GetVertexBuffer().Get());
    // The timer manager outlives this test, so the step is put back to zero.
    cTimerManager::Instance()->dt = 0.0f;
}

TEST_F(MeshControllerTest, ClonesOwnTheirDataSoObjectsAnimateIndependently)
{
    const cResourceObjectPtr<Mesh> mesh = MeshOf(SkinnedModel(3));
    RenderObject a(mesh, 0);
    RenderObject b(mesh, 0);
    // Changing a's bone name and pose must reach neither b nor the mesh both were built from.
    // Frames 1 and 1 with blend 0 pose a in the quarter turn, which shows as -1 in matrix(0, 1); b
    // still has 0 there from frame 0.
    SkinOf(a).GetBones()[1].name = "changed";
    SkinOf(a).SetFrames(1, 1, 0.0f);
    SkinOf(a).Update();
    EXPECT_EQ(SkinOf(b).GetBones()[1].name, "tip");
    EXPECT_EQ(static_cast<const SkinnedMeshController*>(mesh->GetControllers()[0])->GetBones()[1].name, "tip");
    EXPECT_NEAR(SkinOf(a).GetBones()[1].matrix(0, 1), -1.0f, 1e-5f);
    EXPECT_NEAR(SkinOf(b).GetBones()[1].matrix(0, 1), 0.0f, 1e-5f);

    const cResourceObjectPtr<Mesh> morphMesh = MeshOf(MorphModel(2));
    RenderObject m1(morphMesh, 0);
    // Copying an object must clone its controllers and its vertex buffer too, or m1's move to
    // frame 1 would show in m2.
    RenderObject m2(m1);
    m1.GetControllers()[0]->SetFrames(1, 1, 0.0f);
    m1.GetControllers()[0]->Apply();
    EXPECT_EQ(VertexOf(m1, 1).x, 0.5f);
    EXPECT_EQ(VertexOf(m2, 1).x, 0.25f);
    EXPECT_NE(m1.GetVertexBuffer().Get(), m2.GetVertexBuffer().Get());
}

TEST_F(MeshControllerTest, ColourKeysWithoutColoursLeaveTheObjectColour)
{
    // The file announces colour keys but the controller's colour list starts empty, so an update
    // must not touch the object's colour.
    ModelDescription model = QuadModel();
    model.flags |= MESH_COLOR_KEYS;
    model.frame_count = 2;
    RenderObject object(MeshOf(model), 0);
    object.m_color = Color { 0.2f, 0.3f, 0.4f, 0.5f };
    object.Update(AnimationStep::None);
    EXPECT_EQ(object.m_color.g, 0.3f);

    auto* keys = dynamic_cast<ColorKeyController*>(object.GetControllers().at(0));
    ASSERT_NE(keys, nullptr);
    // Once colours exist, a blend of 0.25 from black to white gives 0.25.
    keys->GetColors() = { Color { 0, 0, 0, 1 }, Color { 1, 1, 1, 1 } };
    keys->SetFrames(0, 1, 0.25f);
    keys->Update();
    keys->Apply();
    EXPECT_FLOAT_EQ(object.m_color.r, 0.25f);
}

} // namespace

// The morph keeps its blend in the object's own buffer and writes it again only when its
// frames, its blend or its frame data changed, or when someone else wrote the buffer since.
TEST_F(MeshControllerTest, MorphBlendIsWrittenAgainOnlyWhenWhatItReadsChanged)
{
    cTimerManager::Instance()->dt = 0.0f;
    RenderObject object(MeshOf(MorphModel(2)), 0); // vertex 1 at x 0.25 in frame 0, 0.5 in frame 1
    MorphMeshController& morph = MorphOf(object);
    // The buffer's generation tells whether it was written, even when the values written are the
    // same as before.
    const VertexBuffer& buffer = *object.GetVertexBuffer()->Get();
    morph.SetFrames(0, 1, 0.5f);
    morph.Apply();
    ASSERT_FLOAT_EQ(VertexOf(object, 1).x, 0.375f);

    // Steps run in order on one object, so each starts from the state the previous one left. The
    // flag says whether the next Apply must write, and x is vertex 1 afterwards.
    const struct {
        const char* what;
        std::function<void()> change;
        bool written;
        float x;
    } steps[] = {
        { "nothing", [] {}, false, 0.375f },
        { "a read of the buffer", [&] { (void)object.GetVertexBuffer()->Read(0); }, false, 0.375f },
        { "the same frames set again", [&] { morph.SetFrames(0, 1, 0.5f); }, false, 0.375f },
        { "another writer's vertices", [&] { static_cast<Vertex*>(object.GetVertexBuffer()->Lock(0, 4))[1].x = 9.0f; },
            true, 0.375f },
        { "another blend", [&] { morph.SetFrames(0, 1, 1.0f); }, true, 0.5f },
        { "other frames", [&] { morph.SetFrames(0, 0, 1.0f); }, true, 0.25f },
        { "frame data reached for writing",
            [&] {
                // Morph vertices are stored frame after frame, so entry 1 is vertex 1 of frame 0,
                // the one shown at blend 0.
                morph.GetMorphVertex(1).position.x = 2.0f;
                morph.SetFrames(0, 1, 0.0f);
            },
            true, 2.0f },
        { "the frame data left alone", [] {}, false, 2.0f },
    };
    for (const auto& step : steps) {
        step.change();
        // The generation is read after the change, so that a write made by the step itself is not
        // taken for one made by Apply.
        const std::uint64_t before = buffer.GetGeneration();
        morph.Apply();
        EXPECT_EQ(buffer.GetGeneration() != before, step.written) << step.what;
        EXPECT_FLOAT_EQ(VertexOf(object, 1).x, step.x) << step.what;
    }
}

TEST_F(MeshControllerTest, MorphBoxIsGivenBackEachUpdateAndFollowsItsFrameBoxes)
{
    RenderObject object(MeshOf(MorphModel(2)), 0);
    MorphMeshController& morph = MorphOf(object);
    morph.SetFrames(0, 1, 1.0f);
    morph.Update();
    EXPECT_FLOAT_EQ(object.m_box.GetLocalMax().x, 0.5f);

    object.m_box = BoundingBox({ -3, -3, 0 }, { 3, 3, 0 });
    // Cleared by hand, so that finding it set below proves Update raised it.
    object.m_bounds_changed = false;
    morph.Update();
    EXPECT_FLOAT_EQ(object.m_box.GetLocalMax().x, 0.5f) << "the box another hand set is replaced";
    EXPECT_TRUE(object.m_bounds_changed);

    morph.GetFrameBox(1).Set({ -1, -1, 0 }, { 1, 1, 0 });
    morph.Update();
    EXPECT_FLOAT_EQ(object.m_box.GetLocalMax().x, 1.0f) << "a frame box reached for writing is read again";
    // Halfway between frame 0's minimum of -0.25 and the new -1 is -0.625.
    morph.SetFrames(0, 1, 0.5f);
    morph.Update();
    EXPECT_FLOAT_EQ(object.m_box.GetLocalMin().y, -0.625f);
}

// What the screen shows must not depend on whether the blend was skipped.
TEST_F(MeshControllerTest, MorphUpdatedAgainOrOverwrittenDrawsTheSamePicture)
{
    AddPicture("green.tga", imagegen::EncodeTga(imagegen::SolidPicture(4, 4, 24, Color(0, 1, 0, 1))));
    OpenPictures();
    RenderObject object(MeshOf(MorphModel(2)), 0);
    object.SetShader(
        cResourceObjectPtr<Shader>(new Shader(std::make_unique<ShaderDescriptor>("\\green", "", true, false))));
    // Updates without advancing the animation, so every call must produce the same picture.
    const auto draw = [&] {
        object.Update(AnimationStep::None);
        NewFrame();
        object.Render();
        return ReadScreen();
    };
    const std::vector<std::uint32_t> first = draw();
    const std::uint32_t middle = first.at(static_cast<std::size_t>(kSize / 2 * kSize + kSize / 2));
    ExpectRgb(middle, { 0, 255, 0 }, "the quad's middle");
    EXPECT_NE(first[0] & 0xFFFFFFu, middle & 0xFFFFFFu) << "the corner shows the background";
    EXPECT_EQ(draw(), first) << "updated again";
    // Ten units is far outside the view. The picture can only come back if the next Apply notices
    // the foreign write and blends again.
    auto* vertices = static_cast<Vertex*>(object.GetVertexBuffer()->Lock(0, 4));
    for (int i = 0; i < 4; ++i)
        vertices[i].x += 10.0f;
    EXPECT_EQ(draw(), first) << "after another writer moved the vertices away";
}
