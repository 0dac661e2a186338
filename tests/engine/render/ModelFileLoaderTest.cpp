/*
 * Checks the model file loader by writing model descriptions to bytes, reading them back as meshes
 * and comparing flags, counts, buffers, boxes and controllers. The other half damages those bytes
 * or descriptions and expects a refusal, which a mesh built from a stream shows by staying in its
 * reset state. The byte layout the tests patch is a size field in the first four bytes, a 13-byte
 * header in all, then the flags word and the index count. Since the size field must equal the
 * file's length, tests of later checks keep it matching; otherwise the size check would hide them.
 */
#include "engine/render/ModelFileLoader.h"

#include "engine/core/cMemoryStream.h"
#include "engine/render/ColorKeyController.h"
#include "engine/render/Mesh.h"
#include "engine/render/MorphMeshController.h"
#include "engine/render/SkinnedMeshController.h"
#include "engine/render/TransformKeyController.h"
#include "engine/render/Vertex.h"
#include "tools/ModelSynth.h"

#include "tests/support/StreamBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace modelgen;

namespace {

// A refused file still yields a mesh object, not a null pointer, so the tests judge success by the
// mesh's contents.
std::unique_ptr<Mesh> Read(const std::string& bytes)
{
    cMemoryStream stream = StreamOf(bytes);
    return std::make_unique<Mesh>("models\\test", stream);
}

// A mesh the loader has not touched: the reset state of a mesh read from a stream.
void ExpectEmpty(const Mesh& mesh, const std::string& what)
{
    EXPECT_EQ(mesh.GetVertexCount(), 0u) << what;
    EXPECT_EQ(mesh.GetIndexCount(), 0u) << what;
    EXPECT_EQ(mesh.GetFrameCount(), 0u) << what;
    EXPECT_EQ(mesh.GetFlags(), 0u) << what;
    EXPECT_TRUE(mesh.GetVertexBuffer().IsEmpty()) << what;
    EXPECT_TRUE(mesh.GetIndexBuffer().IsEmpty()) << what;
    EXPECT_TRUE(mesh.GetControllers().empty()) << what;
    EXPECT_TRUE(mesh.GetBoundingBox().IsEmpty()) << what;
}

// The file with its size field made to match whatever the bytes are now.
std::string FixSize(std::string bytes)
{
    // The size field counts the whole file, itself included.
    const auto size = static_cast<std::uint32_t>(bytes.size());
    std::memcpy(bytes.data(), &size, 4);
    return bytes;
}

const Vertex* Vertices(const Mesh& mesh)
{
    return static_cast<const Vertex*>(mesh.GetVertexBuffer()->Lock(0, mesh.GetVertexCount()));
}

// Indices are 16 bits wide. The value is copied out before the unlock, because the pointer belongs
// to the lock.
std::uint16_t Index(const Mesh& mesh, std::uint32_t i)
{
    std::uint32_t count = 0;
    const auto* data = static_cast<const std::uint16_t*>((*mesh.GetIndexBuffer())->Lock(0, count));
    const std::uint16_t value = data[i];
    (*mesh.GetIndexBuffer())->Unlock();
    return value;
}

// Every vertex is compared with its description rather than with fixed numbers, so a field read in
// the wrong order or from the wrong offset shows up as a mismatch. MESH_LIST goes with a strip
// value of 0.
TEST(ModelFileLoaderTest, PlainQuadReadsFieldByFieldIntoPositionFirstVertices)
{
    const ModelDescription quad = QuadModel();
    const auto mesh = Read(WriteModel(quad));
    EXPECT_EQ(mesh->GetFlags(), MESH_PLAIN | MESH_LIST);
    EXPECT_EQ(mesh->GetStrip(), 0u);
    EXPECT_EQ(mesh->GetFrameCount(), 1u);
    EXPECT_EQ(mesh->GetBaseFrame(), 0u);
    EXPECT_TRUE(mesh->GetControllers().empty());
    ASSERT_EQ(mesh->GetVertexCount(), 4u);
    ASSERT_EQ(mesh->GetIndexCount(), 6u);
    const Vertex* v = Vertices(*mesh);
    for (std::uint32_t i = 0; i < 4; ++i) {
        const FileVertex& f = quad.vertices[i];
        EXPECT_EQ(v[i].x, f.position.x);
        EXPECT_EQ(v[i].y, f.position.y);
        EXPECT_EQ(v[i].z, f.position.z);
        EXPECT_EQ(v[i].nz, f.normal.z);
        EXPECT_EQ(v[i].u, f.u);
        EXPECT_EQ(v[i].v, f.v);
        // The file has no colours: the buffer's default stays.
        EXPECT_EQ(v[i].diffuse, 0xFFFF00FFu);
    }
    for (std::uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(Index(*mesh, i), quad.indices[i]);
    EXPECT_EQ(mesh->GetBoundingBox().GetLocalMin().x, -0.5f);
    EXPECT_EQ(mesh->GetBoundingBox().GetLocalMax().y, 0.5f);
}

// Each row gives a model and what its mesh must report. Controllers are compared in order too:
// with skinning and colour keys together, the skinned one comes first, which code taking
// controller 0 depends on.
TEST(ModelFileLoaderTest, EachFlagCombinationBuildsItsControllersAndData)
{
    struct Case {
        const char* what;
        ModelDescription model;
        std::uint32_t flags;
        std::uint32_t strip;
        std::uint32_t frames;
        std::uint32_t vertices;
        std::uint32_t indices;
        std::vector<const char*> controllers;
    };
    // Only the vertex data is removed; the vertex count stays 4. The loader must therefore still
    // create a buffer for four vertices, and must turn flags of 0 into MESH_DYNAMIC with a strip
    // value of 1.
    ModelDescription zero = QuadModel();
    zero.flags = 0;
    zero.vertices.clear();
    ModelDescription colored = QuadModel();
    colored.flags = MESH_PLAIN | MESH_LIST | MESH_COLOR_KEYS;
    colored.frame_count = 3;
    ModelDescription skinnedColored = SkinnedModel(2);
    skinnedColored.flags |= MESH_COLOR_KEYS;
    const Case cases[] = {
        { "0 means dynamic plain strip without vertex data", zero, MESH_DYNAMIC, 1, 1, 4, 6, {} },
        { "plain list", QuadModel(), MESH_PLAIN | MESH_LIST, 0, 1, 4, 6, {} },
        { "morph", MorphModel(4), MESH_MORPH | MESH_LIST, 0, 4, 4, 6, { "morph" } },
        { "skinned", SkinnedModel(5), MESH_SKINNED, 1, 5, 4, 4, { "skinned" } },
        { "transform keys", TransformKeyModel(3), MESH_TRANSFORM_KEYS, 1, 3, 0, 0, { "keys" } },
        { "colour keys", colored, MESH_PLAIN | MESH_LIST | MESH_COLOR_KEYS, 0, 3, 4, 6, { "colour" } },
        { "skinned with colour keys", skinnedColored, MESH_SKINNED | MESH_COLOR_KEYS, 1, 2, 4, 4,
            { "skinned", "colour" } },
    };
    for (const Case& c : cases) {
        const auto mesh = Read(WriteModel(c.model));
        EXPECT_EQ(mesh->GetFlags(), c.flags) << c.what;
        EXPECT_EQ(mesh->GetStrip(), c.strip) << c.what;
        EXPECT_EQ(mesh->GetFrameCount(), c.frames) << c.what;
        EXPECT_EQ(mesh->GetVertexCount(), c.vertices) << c.what;
        EXPECT_EQ(mesh->GetIndexCount(), c.indices) << c.what;
        ASSERT_EQ(mesh->GetControllers().size(), c.controllers.size()) << c.what;
        // The vertex count above is per frame: the four-frame morph model has 4 mesh vertices,
        // while all 16 positions belong to its controller. Here the type of each controller is
        // checked against the name in the table, where anything but the first three names means
        // colour keys.
        for (std::size_t i = 0; i < c.controllers.size(); ++i) {
            const MeshController* controller = mesh->GetControllers()[i];
            const std::string kind = c.controllers[i];
            if (kind == "morph")
                EXPECT_NE(dynamic_cast<const MorphMeshController*>(controller), nullptr) << c.what;
            else if (kind == "skinned")
                EXPECT_NE(dynamic_cast<const SkinnedMeshController*>(controller), nullptr) << c.what;
            else if (kind == "keys")
                EXPECT_NE(dynamic_cast<const TransformKeyController*>(controller), nullptr) << c.what;
            else
                EXPECT_NE(dynamic_cast<const ColorKeyController*>(controller), nullptr) << c.what;
        }
        // A transform key file carries movement only, so it must leave both buffers and the box
        // empty. For the others the buffer is dynamic only when MESH_DYNAMIC is set.
        if ((c.flags & MESH_TRANSFORM_KEYS) != 0) {
            EXPECT_TRUE(mesh->GetVertexBuffer().IsEmpty()) << c.what;
            EXPECT_TRUE(mesh->GetIndexBuffer().IsEmpty()) << c.what;
            EXPECT_TRUE(mesh->GetBoundingBox().IsEmpty()) << c.what;
        } else {
            EXPECT_FALSE(mesh->GetBoundingBox().IsEmpty()) << c.what;
            EXPECT_EQ((*mesh->GetVertexBuffer())->IsDynamic(), (c.flags & MESH_DYNAMIC) != 0 ? 1u : 0u) << c.what;
        }
    }
}

TEST(ModelFileLoaderTest, AnimationDataRoundTrips)
{
    // Three frames of four vertices make 12 morph vertices. Entry 7 is 1 x 4 + 3, the last vertex
    // of frame 1, so the check would notice frames stored in another order.
    const ModelDescription morph = MorphModel(3);
    auto mesh = Read(WriteModel(morph));
    const auto* m = dynamic_cast<const MorphMeshController*>(mesh->GetControllers().at(0));
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->GetMorphVertexCount(), 12u);
    ASSERT_EQ(m->GetFrameBoxCount(), 3u);
    // The mesh hands out its controllers as const, while the accessors for single vertices and
    // boxes need a non-const controller.
    auto* editable = const_cast<MorphMeshController*>(m);
    EXPECT_EQ(editable->GetMorphVertex(7).position.x, morph.vertices[7].position.x);
    EXPECT_EQ(editable->GetMorphVertex(7).u, morph.vertices[7].u);
    // The mesh's box is frame 0's.
    EXPECT_EQ(mesh->GetBoundingBox().GetLocalMin().x, morph.boxes[0].min.x);
    EXPECT_EQ(editable->GetFrameBox(2).GetLocalMax().y, morph.boxes[2].max.y);

    // The values set here differ from one another, so two fields swapped by the loader cannot pass
    // unnoticed.
    ModelDescription skinned = SkinnedModel(3);
    skinned.base_frame = 7;
    skinned.bones[1].bounds_flag = 1;
    skinned.bones[1].value0 = 11;
    skinned.bones[1].value1 = 12;
    mesh = Read(WriteModel(skinned));
    EXPECT_EQ(mesh->GetBaseFrame(), 7u);
    const auto* s = dynamic_cast<const SkinnedMeshController*>(mesh->GetControllers().at(0));
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->GetBones().size(), 2u);
    EXPECT_EQ(s->GetBones()[1].name, "tip");
    EXPECT_EQ(s->GetBones()[1].bounds_flag, 1);
    EXPECT_EQ(s->GetBones()[1].value0, 11);
    EXPECT_EQ(s->GetBones()[1].value1, 12);
    // Two bones in three frames make six keys.
    ASSERT_EQ(s->GetKeys().size(), 6u);
    EXPECT_FLOAT_EQ(s->GetKeys()[3].rotation.z, skinned.bone_keys[3].rotation.z);
    ASSERT_EQ(s->GetSkinVertexCount(), 4u);
    auto* skin = const_cast<SkinnedMeshController*>(s);
    EXPECT_EQ(skin->GetSkinVertex(0).influence_count, 1);
    EXPECT_EQ(skin->GetSkinVertex(0).influences[0].bone, 1);
    EXPECT_EQ(skin->GetSkinVertex(0).influences[0].position.y, 0.5f);

    mesh = Read(WriteModel(TransformKeyModel(3)));
    const auto* k = dynamic_cast<const TransformKeyController*>(mesh->GetControllers().at(0));
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(k->GetKeys().size(), 3u);
    EXPECT_EQ(k->GetKeys()[2].position.x, 2.0f);
}

TEST(ModelFileLoaderTest, SkinnedFileWithoutBonesOrFramesReadsNoKeys)
{
    // The influences have to go along with the bones, because an influence naming a bone that is
    // not there makes the loader refuse the file.
    ModelDescription noBones = SkinnedModel(2);
    noBones.bones.clear();
    noBones.bone_keys.clear();
    for (FileSkinVertex& v : noBones.skin_vertices)
        v.influences.clear();
    auto mesh = Read(WriteModel(noBones));
    ASSERT_EQ(mesh->GetControllers().size(), 1u);
    EXPECT_TRUE(static_cast<const SkinnedMeshController*>(mesh->GetControllers()[0])->GetKeys().empty());
    EXPECT_EQ(mesh->GetVertexCount(), 4u);

    // Two bones times no frames is again no keys. The file is still accepted, and the frame count
    // stays 0 instead of being raised to 1.
    ModelDescription noFrames = SkinnedModel(1);
    noFrames.frame_count = 0;
    noFrames.bone_keys.clear();
    mesh = Read(WriteModel(noFrames));
    ASSERT_EQ(mesh->GetControllers().size(), 1u);
    EXPECT_TRUE(static_cast<const SkinnedMeshController*>(mesh->GetControllers()[0])->GetKeys().empty());
    EXPECT_EQ(mesh->GetFrameCount(), 0u);
}

TEST(ModelFileLoaderTest, HeaderMismatchIsRefusedAndLeavesTheMeshAlone)
{
    // Each copy breaks one header field and leaves the rest right, so each check is tested by
    // itself. Byte 8 is the last of the magic and byte 9 the first of the version.
    const std::string good = WriteModel(QuadModel());
    std::string longer = good;
    std::uint32_t size = static_cast<std::uint32_t>(good.size()) + 1;
    std::memcpy(longer.data(), &size, 4);
    std::string shorter = good;
    size = static_cast<std::uint32_t>(good.size()) - 1;
    std::memcpy(shorter.data(), &size, 4);
    std::string magic = good;
    magic[8] = 'X';
    std::string version = good;
    version[9] = static_cast<char>(203);
    const std::pair<const char*, std::string> cases[] = {
        { "size one more", longer },
        { "size one less", shorter },
        { "magic", magic },
        { "version", version },
        { "empty", std::string() },
        { "header cut", good.substr(0, 10) },
    };
    for (const auto& [what, bytes] : cases)
        ExpectEmpty(*Read(bytes), what);

    // A loader refusing a stream leaves even a filled mesh as it was.
    Mesh filled("filled", 3, 3, MESH_PLAIN | MESH_LIST);
    // Load is called directly here because the mesh already holds data. It must return false
    // before changing the counts or the flags.
    cMemoryStream stream = StreamOf(magic);
    EXPECT_FALSE(ModelFileLoader().Load(filled, stream));
    EXPECT_EQ(filled.GetVertexCount(), 3u);
    EXPECT_EQ(filled.GetFlags(), MESH_PLAIN | MESH_LIST);
}

// Cuts four kinds of model at every possible length, so no single read in the loader can lack its
// check for the end of the file.
TEST(ModelFileLoaderTest, FileEndingEarlyIsRefusedAtEveryLength)
{
    const ModelDescription models[] = { QuadModel(), MorphModel(2), SkinnedModel(2), TransformKeyModel(2) };
    for (const ModelDescription& model : models) {
        const std::string whole = WriteModel(model);
        // A refused mesh has flags of 0, so this shows that the uncut file loads and that the
        // refusals below come from the cut alone.
        ASSERT_NE(Read(whole)->GetFlags(), 0u);
        // Below 13 bytes the header itself is incomplete, which the header test covers. FixSize
        // makes the size field agree with the cut, so the loader gets past the size check and runs
        // out of data further on.
        for (std::size_t length = 13; length < whole.size(); ++length)
            ExpectEmpty(*Read(FixSize(whole.substr(0, length))),
                "flags " + std::to_string(model.flags) + " cut at " + std::to_string(length));
    }
}

// Counts and indexes from the file must be checked before they are used to allocate or to address
// anything. Each case starts from a valid model and alters it in one respect.
TEST(ModelFileLoaderTest, CountsAndIndexesBeyondTheirListsAreRefused)
{
    struct Case {
        const char* what;
        ModelDescription model;
    };
    std::vector<Case> cases;
    ModelDescription m = QuadModel();
    // With four vertices the highest valid index is 3.
    m.indices[4] = 4;
    cases.push_back({ "index past the vertices", m });
    m = QuadModel();
    m.vertex_count = 5;
    cases.push_back({ "vertex count above the vertices stored", m });
    m = QuadModel();
    // This count times any element size divisible by four is zero in 32-bit arithmetic, so a size
    // computed that way would look small enough to fit.
    m.vertex_count = 0x40000000;
    cases.push_back({ "huge vertex count", m });
    // Without vertex data there are no stored bytes to compare the count with, so the remaining
    // file length cannot be what limits it.
    m = QuadModel();
    m.flags = 0;
    m.vertices.clear();
    m.vertex_count = 0xFFFFFFFF;
    cases.push_back({ "huge vertex count without vertex data", m });
    m = MorphModel(2);
    m.frame_count = 0x10000;
    cases.push_back({ "frame count above the morph data", m });
    // A morph takes its first pose and the mesh's box from frame 0, so unlike a skinned file it
    // cannot do without frames.
    m = MorphModel(1);
    m.frame_count = 0;
    m.vertices.clear();
    m.boxes.clear();
    cases.push_back({ "morph without frames", m });
    m = SkinnedModel(2);
    // Two bones are numbered 0 and 1, so 2 is the first number out of range.
    m.skin_vertices[2].influences[0].bone = 2;
    cases.push_back({ "bone index past the bones", m });
    m = SkinnedModel(2);
    // Bone 0 exists, so the number of influences is the only thing wrong with this vertex.
    m.skin_vertices[1].influences.assign(5, FileInfluence { 0, 0.2f, {}, {} });
    cases.push_back({ "five influences", m });
    m = SkinnedModel(2);
    m.frame_count = 0x01000000;
    cases.push_back({ "bone keys beyond the file", m });
    m = SkinnedModel(2);
    m.bones.resize(60000);
    cases.push_back({ "bone count beyond the file", m });
    m = TransformKeyModel(2);
    m.frame_count = 0x7FFFFFFF;
    cases.push_back({ "transform keys beyond the file", m });
    // A file has one kind of vertex data at most; flags naming two would leave the layout of what
    // follows undecided.
    m = QuadModel();
    m.flags = MESH_PLAIN | MESH_MORPH;
    cases.push_back({ "two vertex kinds", m });
    m = QuadModel();
    m.flags = MESH_PLAIN | MESH_SKINNED;
    cases.push_back({ "plain and skinned", m });
    for (const Case& c : cases)
        ExpectEmpty(*Read(WriteModel(c.model)), c.what);

    // An index count larger than the file: the count is patched after the flags word.
    std::string bytes = WriteModel(QuadModel());
    const std::uint32_t huge = 0x7FFFFFFF;
    // 13 header bytes and 4 flag bytes put the index count at offset 17. Overwriting it in place
    // keeps the length, so the size field still matches and the count alone is at fault.
    std::memcpy(bytes.data() + 13 + 4, &huge, 4);
    ExpectEmpty(*Read(bytes), "index count beyond the file");
}

TEST(ModelFileLoaderTest, TrailingBytesAfterTheBoxesAreKept)
{
    // Stored files may carry padding; the size field still covers it.
    const auto mesh = Read(FixSize(WriteModel(QuadModel()) + std::string(8, '\0')));
    EXPECT_EQ(mesh->GetVertexCount(), 4u);
}

} // namespace
