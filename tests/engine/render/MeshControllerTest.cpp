#include "engine/render/AnimationMath.h"
#include "engine/render/ColorKeyController.h"
#include "engine/render/Mesh.h"
#include "engine/render/MorphMeshController.h"
#include "engine/render/RenderObject.h"
#include "engine/render/SkinnedMeshController.h"
#include "engine/render/Vertex.h"

#include "engine/core/cMemoryStream.h"
#include "engine/core/cTimerManager.h"
#include "tests/engine/render/TexturedQuadFixture.h"
#include "tools/ModelSynth.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace modelgen;

namespace {

// Render objects need the render manager (their shader instances register with it).
using MeshControllerTest = TexturedQuadFixture;

cResourceObjectPtr<Mesh> MeshOf(const ModelDescription& model)
{
    const std::string bytes = WriteModel(model);
    cMemoryStream stream;
    stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    stream.Seek(0, SEEK_FROM_START);
    return cResourceObjectPtr<Mesh>(new Mesh("models\\test", stream));
}

Quaternion AboutZ(float angle)
{
    return { 0.0f, 0.0f, std::sin(angle / 2), std::cos(angle / 2) };
}

Vertex VertexOf(const RenderObject& object, std::uint32_t i)
{
    VertexBufferHandle& buffer = *object.GetVertexBuffer();
    const Vertex v = static_cast<const Vertex*>(buffer.Lock(0, buffer->GetVertexCount()))[i];
    buffer.Unlock();
    return v;
}

SkinnedMeshController& SkinOf(RenderObject& object)
{
    return *dynamic_cast<SkinnedMeshController*>(object.GetControllers().at(0));
}

TEST(AnimationMathTest, SlerpTakesTheShortWayAndFallsBackToLinearWhenClose)
{
    const Quaternion q = AboutZ(1.0f);
    const Quaternion negated { -q.x, -q.y, -q.z, -q.w };
    const Quaternion half = Slerp(q, negated, 0.5f);
    // Without the negation the blend of q and -q would be the zero quaternion.
    EXPECT_NEAR(half.z, q.z, 1e-5f);
    EXPECT_NEAR(half.w, q.w, 1e-5f);

    const Quaternion a { 0.0f, 0.0f, 0.0f, 1.0f };
    const Quaternion b { 0.0f, 0.0f, 0.0003f, 1.0f }; // 1 - d is below 0.000001
    const Quaternion mid = Slerp(a, b, 0.25f);
    EXPECT_FLOAT_EQ(mid.z, 0.25f * 0.0003f);
    EXPECT_FLOAT_EQ(mid.w, 1.0f);

    const Quaternion eighth = Slerp(AboutZ(0.0f), AboutZ(1.5707964f), 0.5f);
    EXPECT_NEAR(eighth.z, std::sin(0.3926991f), 1e-5f);
    EXPECT_NEAR(eighth.w, std::cos(0.3926991f), 1e-5f);
}

TEST_F(MeshControllerTest, SkinnedPoseAtBlendZeroIsTheFramePoseExactly)
{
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
    const Vertex tip = VertexOf(object, 0);
    EXPECT_NEAR(tip.x, 0.5f, 1e-5f);
    EXPECT_NEAR(tip.y, 0.5f, 1e-5f);
    EXPECT_NEAR(tip.nz, 1.0f, 1e-5f);
    EXPECT_EQ(VertexOf(object, 2).x, -0.5f); // on the root bone
    EXPECT_EQ(VertexOf(object, 2).y, -0.5f);
}

TEST_F(MeshControllerTest, FirstKeyScaleValueScalesTheThirdMatrixRow)
{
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
    ModelDescription model = SkinnedModel(1);
    model.bones[1].bounds_flag = 1;
    RenderObject object(MeshOf(model), 0);
    EXPECT_EQ(object.m_box.GetLocalMax().y, 0.0f); // the root's box only
    EXPECT_EQ(object.m_box.GetLocalMin().y, -0.5f);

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
    cTimerManager::Instance()->dt = 0.0f;
}

TEST_F(MeshControllerTest, ClonesOwnTheirDataSoObjectsAnimateIndependently)
{
    const cResourceObjectPtr<Mesh> mesh = MeshOf(SkinnedModel(3));
    RenderObject a(mesh, 0);
    RenderObject b(mesh, 0);
    SkinOf(a).GetBones()[1].name = "changed";
    SkinOf(a).SetFrames(1, 1, 0.0f);
    SkinOf(a).Update();
    EXPECT_EQ(SkinOf(b).GetBones()[1].name, "tip");
    EXPECT_EQ(static_cast<const SkinnedMeshController*>(mesh->GetControllers()[0])->GetBones()[1].name, "tip");
    EXPECT_NEAR(SkinOf(a).GetBones()[1].matrix(0, 1), -1.0f, 1e-5f);
    EXPECT_NEAR(SkinOf(b).GetBones()[1].matrix(0, 1), 0.0f, 1e-5f);

    const cResourceObjectPtr<Mesh> morphMesh = MeshOf(MorphModel(2));
    RenderObject m1(morphMesh, 0);
    RenderObject m2(m1);
    m1.GetControllers()[0]->SetFrames(1, 1, 0.0f);
    m1.GetControllers()[0]->Apply();
    EXPECT_EQ(VertexOf(m1, 1).x, 0.5f);
    EXPECT_EQ(VertexOf(m2, 1).x, 0.25f);
    EXPECT_NE(m1.GetVertexBuffer().Get(), m2.GetVertexBuffer().Get());
}

TEST_F(MeshControllerTest, ColourKeysWithoutColoursLeaveTheObjectColour)
{
    ModelDescription model = QuadModel();
    model.flags |= MESH_COLOR_KEYS;
    model.frame_count = 2;
    RenderObject object(MeshOf(model), 0);
    object.m_color = Color { 0.2f, 0.3f, 0.4f, 0.5f };
    object.Update(AnimationStep::None);
    EXPECT_EQ(object.m_color.g, 0.3f);

    auto* keys = dynamic_cast<ColorKeyController*>(object.GetControllers().at(0));
    ASSERT_NE(keys, nullptr);
    keys->GetColors() = { Color { 0, 0, 0, 1 }, Color { 1, 1, 1, 1 } };
    keys->SetFrames(0, 1, 0.25f);
    keys->Update();
    keys->Apply();
    EXPECT_FLOAT_EQ(object.m_color.r, 0.25f);
}

} // namespace
