#include "engine/render/ModelFileLoader.h"

#include "engine/core/cLog.h"
#include "engine/core/cStream.h"
#include "engine/render/ColorKeyController.h"
#include "engine/render/Mesh.h"
#include "engine/render/MorphMeshController.h"
#include "engine/render/SkinnedMeshController.h"
#include "engine/render/TransformKeyController.h"
#include "engine/render/Vertex.h"

#include <cstring>
#include <memory>
#include <vector>

// A model file is a 13-byte header, the flags word and then the parts the flags select:
// animation header, bones with their keys, indices, one vertex set (plain, one per frame, or
// skinned), transform keys, and boxes. Everything is read into a staging record first, and
// every count is checked against the bytes left before anything the size of that count is
// allocated, so a damaged file can neither crash the reader nor leave half a mesh behind.

namespace {

constexpr char kMagic[5] = { 'Q', 'V', 'M', 'L', 'F' };
constexpr std::uint32_t kPlainVertexBytes = 32;
constexpr std::uint32_t kKeyBytes = 40;
constexpr std::uint32_t kInfluenceBytes = 30;
constexpr std::uint32_t kBoxBytes = 24;
// The least a bone record can take: flag, empty name, two corners, two values.
constexpr std::uint32_t kMinBoneBytes = 1 + 4 + kBoxBytes + 4;
// The least a skinned vertex can take: u, v and an influence count of 0.
constexpr std::uint32_t kMinSkinVertexBytes = 10;
// Without vertex data in the file nothing bounds the vertex count but this: the buffer is
// allocated for it all the same.
constexpr std::uint32_t kMaxUnbackedVertices = 65536;

// Reads little-endian values and remembers the first short read.
class Reader
{
public:
    explicit Reader(cStream& stream)
        : m_stream(stream)
    {}

    template <class T>
    T Get()
    {
        T value {};
        if (m_ok && !ReadValue(m_stream, value))
            m_ok = false;
        return value;
    }
    Vector3 GetVector()
    {
        const float x = Get<float>();
        const float y = Get<float>();
        const float z = Get<float>();
        return { x, y, z };
    }
    void GetBytes(void* out, std::size_t bytes)
    {
        if (m_ok && m_stream.Read(out, static_cast<std::uint32_t>(bytes)) != bytes)
            m_ok = false;
    }
    std::string GetString()
    {
        std::string text;
        if (m_ok && !ReadString(m_stream, text))
            m_ok = false;
        return text;
    }
    // True when `count` records of `bytes` each can still be in the stream after the first
    // `reserved` bytes left (which the caller has checked are there). Divides rather than
    // multiplies, so that no count from the file can overflow the test.
    bool Holds(std::uint64_t count, std::uint64_t bytes, std::uint64_t reserved = 0)
    {
        const std::uint64_t left = m_stream.GetBytesLeft();
        return m_ok && reserved <= left && count <= (left - reserved) / bytes;
    }
    bool Ok() const { return m_ok; }

private:
    cStream& m_stream;
    bool m_ok { true };
};

struct Staged {
    std::uint32_t flags { 0 };
    std::uint32_t frame_count { 1 };
    std::uint32_t base_frame { 0 };
    std::unique_ptr<SkinnedMeshController> skinned;
    std::unique_ptr<MorphMeshController> morph;
    std::unique_ptr<TransformKeyController> keys;
    std::unique_ptr<ColorKeyController> colors;
    std::uint32_t index_count { 0 };
    std::uint32_t vertex_count { 0 };
    std::unique_ptr<IndexBufferHandle> index_buffer;
    std::unique_ptr<VertexBufferHandle> vertex_buffer;
    BoundingBox box;
};

BoundingBox ReadBox(Reader& in)
{
    const Vector3 low = in.GetVector();
    const Vector3 high = in.GetVector();
    BoundingBox box;
    box.Set(low, high);
    return box;
}

// Returns null on success, else what is wrong.
const char* ReadBones(Reader& in, Staged& model)
{
    const auto boneCount = in.Get<std::uint16_t>();
    if (!in.Holds(boneCount, kMinBoneBytes))
        return "bone count exceeds the file";
    std::vector<Bone> bones(boneCount);
    for (Bone& bone : bones) {
        bone.bounds_flag = in.Get<std::uint8_t>();
        bone.name = in.GetString();
        bone.box = ReadBox(in);
        bone.value0 = in.Get<std::uint16_t>();
        bone.value1 = in.Get<std::uint16_t>();
    }
    if (!in.Ok())
        return "bones cut short";
    const std::uint64_t keyCount = static_cast<std::uint64_t>(boneCount) * model.frame_count;
    if (!in.Holds(keyCount, kKeyBytes))
        return "bone key count exceeds the file";
    model.skinned->ResizeKeys(keyCount);
    in.GetBytes(model.skinned->GetKeyData(), keyCount * kKeyBytes);
    model.skinned->SetBones(std::move(bones));
    return nullptr;
}

const char* ReadGeometry(Reader& in, Staged& model)
{
    model.index_count = in.Get<std::uint32_t>();
    model.vertex_count = in.Get<std::uint32_t>();
    const std::uint32_t dynamic = (model.flags & MESH_DYNAMIC) != 0 ? 1u : 0u;
    // The width the index buffer will choose for this count; the buffer reserves room for the
    // whole count, so it is made only once the file is known to hold that many.
    const std::uint32_t width = (model.index_count >= 1 && model.index_count <= 65535) ? 2u : 4u;
    if (!in.Holds(model.index_count, width))
        return "index count exceeds the file";

    const std::uint32_t v = model.vertex_count;
    const std::uint64_t frames = model.frame_count;
    const std::uint64_t indexBytes = static_cast<std::uint64_t>(model.index_count) * width;
    bool backed = true;
    if ((model.flags & MESH_PLAIN) != 0) {
        backed = in.Holds(v, kPlainVertexBytes, indexBytes);
    } else if ((model.flags & MESH_MORPH) != 0) {
        if (frames == 0)
            return "morph model without frames";
        backed = in.Holds(static_cast<std::uint64_t>(v) * frames, kPlainVertexBytes, indexBytes);
    } else if ((model.flags & MESH_SKINNED) != 0) {
        backed = in.Holds(v, kMinSkinVertexBytes, indexBytes);
    } else if (v > kMaxUnbackedVertices) {
        return "vertex count without vertex data";
    }
    if (!backed)
        return "vertex count exceeds the file";

    std::vector<std::uint8_t> indices(static_cast<std::size_t>(model.index_count) * width);
    in.GetBytes(indices.data(), indices.size());
    if (!in.Ok())
        return "indices cut short";
    for (std::uint32_t i = 0; i < model.index_count; ++i) {
        std::uint32_t index = 0;
        if (width == 2) {
            std::uint16_t narrow = 0;
            std::memcpy(&narrow, &indices[2 * static_cast<std::size_t>(i)], 2);
            index = narrow;
        } else {
            std::memcpy(&index, &indices[4 * static_cast<std::size_t>(i)], 4);
        }
        if (index >= v)
            return "index past the vertices";
    }
    model.index_buffer = std::make_unique<IndexBufferHandle>(model.index_count, INDEX_FORMAT_AUTO, dynamic);
    (*model.index_buffer)->Resize(model.index_count);
    if (model.index_count > 0)
        model.index_buffer->Write(0, model.index_count, width, indices.data());

    model.vertex_buffer = std::make_unique<VertexBufferHandle>(v, dynamic);
    (*model.vertex_buffer)->Resize(v);
    if (model.morph)
        model.morph->ResizeMorphVertices(static_cast<std::size_t>(v) * frames);
    if (model.skinned)
        model.skinned->ResizeSkinVertices(v);
    return nullptr;
}

const char* ReadSkinVertices(Reader& in, Staged& model, Vertex* out)
{
    const std::size_t boneCount = model.skinned->GetBones().size();
    for (std::uint32_t i = 0; i < model.vertex_count; ++i) {
        out[i].u = in.Get<float>();
        out[i].v = in.Get<float>();
        SkinVertex& skin = model.skinned->GetSkinVertex(i);
        const auto count = in.Get<std::uint16_t>();
        if (count > MAX_BONE_INFLUENCES)
            return "more than four influences on a vertex";
        if (!in.Holds(count, kInfluenceBytes))
            return "influences cut short";
        skin.influence_count = count;
        for (std::uint16_t k = 0; k < count; ++k) {
            BoneInfluence& influence = skin.influences[k];
            influence.bone = in.Get<std::uint16_t>();
            influence.weight = in.Get<float>();
            influence.normal = in.GetVector();
            influence.position = in.GetVector();
            if (influence.bone >= boneCount)
                return "influence of a bone past the bones";
        }
        if (!in.Ok())
            return "skinned vertices cut short";
    }
    return nullptr;
}

const char* ReadPlainVertices(Reader& in, Staged& model, Vertex* out)
{
    for (std::uint32_t i = 0; i < model.vertex_count; ++i) {
        // Stored u, v, normal, position; held position first.
        out[i].u = in.Get<float>();
        out[i].v = in.Get<float>();
        const Vector3 normal = in.GetVector();
        const Vector3 position = in.GetVector();
        out[i].nx = normal.x;
        out[i].ny = normal.y;
        out[i].nz = normal.z;
        out[i].x = position.x;
        out[i].y = position.y;
        out[i].z = position.z;
    }
    return nullptr;
}

void ReadMorphVertices(Reader& in, MorphMeshController& morph)
{
    for (std::size_t i = 0; i < morph.GetMorphVertexCount(); ++i) {
        MorphVertex& vertex = morph.GetMorphVertex(i);
        vertex.u = in.Get<float>();
        vertex.v = in.Get<float>();
        vertex.normal = in.GetVector();
        vertex.position = in.GetVector();
    }
}

// The first vertex kind the flags select; the transform keys of a file without geometry are
// read by the caller.
const char* ReadVertexData(Reader& in, Staged& model)
{
    if ((model.flags & MESH_MORPH) != 0 && (model.flags & MESH_PLAIN) == 0) {
        if (model.morph)
            ReadMorphVertices(in, *model.morph);
        return nullptr;
    }
    const bool plain = (model.flags & MESH_PLAIN) != 0;
    if (!(plain || model.skinned) || !model.vertex_buffer || model.vertex_count == 0)
        return nullptr;
    auto* out = static_cast<Vertex*>(model.vertex_buffer->Lock(0, model.vertex_count));
    const char* error = plain ? ReadPlainVertices(in, model, out) : ReadSkinVertices(in, model, out);
    model.vertex_buffer->Unlock();
    return error;
}

const char* ReadBody(Reader& in, Staged& model)
{
    std::uint32_t flags = in.Get<std::uint32_t>();
    if (flags == 0)
        flags = MESH_DYNAMIC;
    model.flags = flags;
    const std::uint32_t kinds = flags & (MESH_PLAIN | MESH_MORPH | MESH_SKINNED);
    if ((kinds & (kinds - 1)) != 0)
        return "more than one vertex kind";
    const bool keyed = (flags & MESH_TRANSFORM_KEYS) != 0;

    if ((flags & (MESH_MORPH | MESH_SKINNED | MESH_TRANSFORM_KEYS | MESH_COLOR_KEYS)) != 0) {
        model.frame_count = in.Get<std::uint32_t>();
        model.base_frame = in.Get<std::uint32_t>();
        in.Get<float>();
    }
    if (!in.Ok())
        return "cut short";

    if ((flags & MESH_SKINNED) != 0)
        model.skinned = std::make_unique<SkinnedMeshController>();
    else if ((flags & MESH_MORPH) != 0)
        model.morph = std::make_unique<MorphMeshController>();
    else if (keyed)
        model.keys = std::make_unique<TransformKeyController>();
    if ((flags & MESH_COLOR_KEYS) != 0)
        model.colors = std::make_unique<ColorKeyController>();

    if (model.skinned) {
        if (const char* error = ReadBones(in, model))
            return error;
    }
    if (!keyed) {
        if (const char* error = ReadGeometry(in, model))
            return error;
    }
    if (const char* error = ReadVertexData(in, model))
        return error;
    if (keyed && kinds == 0) {
        if (!in.Holds(model.frame_count, kKeyBytes))
            return "transform key count exceeds the file";
        model.keys->ResizeKeys(model.frame_count);
        in.GetBytes(model.keys->GetKeyData(), static_cast<std::size_t>(model.frame_count) * kKeyBytes);
    }

    if (!keyed) {
        if (model.morph) {
            if (!in.Holds(model.frame_count, kBoxBytes))
                return "box count exceeds the file";
            model.morph->ResizeBoxes(model.frame_count);
            for (std::uint32_t f = 0; f < model.frame_count; ++f)
                model.morph->GetFrameBox(f) = ReadBox(in);
            model.box = model.morph->GetFrameBox(0);
        } else {
            model.box = ReadBox(in);
        }
    }
    return in.Ok() ? nullptr : "cut short";
}

} // namespace

bool ModelFileLoader::Load(Mesh& mesh, cStream& stream)
{
    char magic[5] = {};
    std::uint32_t size = 0;
    std::uint32_t version = 0;
    const bool header = ReadValue(stream, size) && stream.Read(magic, 5) == 5 && ReadValue(stream, version);
    if (!header || std::memcmp(magic, kMagic, 5) != 0 || size != stream.GetSize()) {
        LOG_ERROR("Incorrect \"%s\" file format", mesh.GetName().c_str());
        return false;
    }
    if (version != kVersion) {
        LOG_ERROR("Incorrect \"%s\" format version, current is %u", mesh.GetName().c_str(), kVersion);
        return false;
    }

    Reader in(stream);
    Staged model;
    if (const char* error = ReadBody(in, model)) {
        LOG_ERROR("Model \"%s\" refused: %s", mesh.GetName().c_str(), error);
        return false;
    }

    mesh.SetFrames(model.frame_count, model.base_frame);
    if (model.skinned)
        mesh.AddController(model.skinned.release());
    if (model.morph)
        mesh.AddController(model.morph.release());
    if (model.keys)
        mesh.AddController(model.keys.release());
    if (model.colors)
        mesh.AddController(model.colors.release());
    if (model.vertex_buffer) {
        mesh.GetBoundingBox() = model.box;
        mesh.SetIndexBuffer(model.index_buffer.release());
        mesh.SetVertexBuffer(model.vertex_buffer.release());
        mesh.SetVertexCount(model.vertex_count);
        mesh.SetIndexCount(model.index_count);
    }
    mesh.SetFlags(model.flags);
    mesh.SetStrip((model.flags & MESH_LIST) != 0 ? 0u : 1u);
    return true;
}
