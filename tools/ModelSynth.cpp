/*
 * Turns a model description into the bytes of a model file and builds small sample descriptions to
 * feed it. The builders fill a ModelDescription in memory; WriteModel puts a header before the
 * output of WriteModelBody and patches the total size in last. The flags decide which parts the
 * body holds, so a builder has to fill the parts its flags call for. ShapeModel and MorphModel
 * both start from the corners of QuadModel, whose order fits the index list 0 1 2, 2 1 3.
 */
#include "tools/ModelSynth.h"

#include "engine/core/cMemoryStream.h"
#include "engine/render/MeshFlags.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace modelgen {

namespace {

void PutVector(cStream& out, const Vector3& v)
{
    WriteValue(out, v.x);
    WriteValue(out, v.y);
    WriteValue(out, v.z);
}

// Written field by field, so neither padding nor a new member order in BoneKey can change the file
// layout.
void PutKey(cStream& out, const BoneKey& key)
{
    PutVector(out, key.position);
    WriteValue(out, key.rotation.x);
    WriteValue(out, key.rotation.y);
    WriteValue(out, key.rotation.z);
    WriteValue(out, key.rotation.w);
    for (float s : key.scale)
        WriteValue(out, s);
}

void PutVertex(cStream& out, const FileVertex& v)
{
    WriteValue(out, v.u);
    WriteValue(out, v.v);
    PutVector(out, v.normal);
    PutVector(out, v.position);
}

// A turn by angle a about z is the quaternion (0, 0, sin(a/2), cos(a/2)); a quarter turn gives z
// and w of about 0.707. The scale keeps BoneKey's own default.
BoneKey Key(const Vector3& position, float angleAboutZ)
{
    BoneKey key;
    key.position = position;
    key.rotation = { 0.0f, 0.0f, std::sin(angleAboutZ / 2.0f), std::cos(angleAboutZ / 2.0f) };
    return key;
}

} // namespace

// The vertex count comes from vertex_count, not from the size of a vector, so a builder must keep
// the two in step. Bone keys, transform keys and boxes go out without a count of their own.
void WriteModelBody(const ModelDescription& model, cStream& out)
{
    // Flags of 0 are laid out as MESH_DYNAMIC, but the stored word stays 0, so a reader needs the
    // same rule to find the parts.
    const std::uint32_t f = model.flags == 0 ? MESH_DYNAMIC : model.flags;
    WriteValue(out, model.flags);
    if ((f & MESH_ANIMATED) != 0) {
        WriteValue(out, model.frame_count);
        WriteValue(out, model.base_frame);
        WriteValue(out, 0.0f);
    }
    if ((f & MESH_SKINNED) != 0) {
        // The count field has 16 bits, which limits a model to 65535 bones.
        WriteValue(out, static_cast<std::uint16_t>(model.bones.size()));
        for (const FileBone& bone : model.bones) {
            WriteValue(out, bone.bounds_flag);
            WriteString(out, bone.name);
            PutVector(out, bone.box_min);
            PutVector(out, bone.box_max);
            WriteValue(out, bone.value0);
            WriteValue(out, bone.value1);
        }
        // Their number has to follow from the frame and bone counts: two bones over five frames
        // need ten keys, both bones of frame 0 first.
        for (const BoneKey& key : model.bone_keys)
            PutKey(out, key);
    }
    // Transform keys stand for motion without geometry, so such a file has no counts, no indices
    // and, further down, no boxes.
    if ((f & MESH_TRANSFORM_KEYS) == 0) {
        WriteValue(out, static_cast<std::uint32_t>(model.indices.size()));
        WriteValue(out, model.vertex_count);
        for (std::uint16_t index : model.indices)
            WriteValue(out, index);
    }
    // One branch at most is taken; if plain or morph is set together with skinned, the plain
    // layout wins.
    if ((f & (MESH_PLAIN | MESH_MORPH)) != 0) {
        for (const FileVertex& v : model.vertices)
            PutVertex(out, v);
    } else if ((f & MESH_SKINNED) != 0) {
        for (const FileSkinVertex& v : model.skin_vertices) {
            WriteValue(out, v.u);
            WriteValue(out, v.v);
            // Each vertex carries its own influence count, so skinned vertices differ in length
            // and must be read in sequence.
            WriteValue(out, static_cast<std::uint16_t>(v.influences.size()));
            for (const FileInfluence& influence : v.influences) {
                WriteValue(out, influence.bone);
                WriteValue(out, influence.weight);
                PutVector(out, influence.normal);
                PutVector(out, influence.position);
            }
        }
    } else if ((f & MESH_TRANSFORM_KEYS) != 0) {
        for (const BoneKey& key : model.transform_keys)
            PutKey(out, key);
    }
    if ((f & MESH_TRANSFORM_KEYS) == 0) {
        for (const FileBox& box : model.boxes) {
            PutVector(out, box.min);
            PutVector(out, box.max);
        }
    }
}

std::string WriteModel(const ModelDescription& model)
{
    cMemoryStream out;
    // Holds the place of the size, which is known only once the body is written.
    WriteValue(out, std::uint32_t { 0 });
    out.Write("QVMLF", 5);
    WriteValue(out, std::uint32_t { 202 });
    WriteModelBody(model, out);
    // The size covers the whole file, its own four bytes included. The buffer is asked for after
    // the last write, since a growing stream may move it.
    const std::uint32_t size = out.GetSize();
    std::memcpy(out.GetData(), &size, 4);
    return std::string(reinterpret_cast<const char*>(out.GetData()), size);
}

ModelDescription QuadModel()
{
    ModelDescription model;
    model.flags = MESH_PLAIN | MESH_LIST;
    model.vertex_count = 4;
    model.vertices = {
        { 0.0f, 1.0f, { 0, 0, 1 }, { -0.5f, 0.5f, 0 } },
        { 1.0f, 1.0f, { 0, 0, 1 }, { 0.5f, 0.5f, 0 } },
        { 0.0f, 0.0f, { 0, 0, 1 }, { -0.5f, -0.5f, 0 } },
        { 1.0f, 0.0f, { 0, 0, 1 }, { 0.5f, -0.5f, 0 } },
    };
    // Both triangles share the diagonal from corner 1 to corner 2 and run clockwise seen from +z.
    // Reordering the corners without the indices would break that.
    model.indices = { 0, 1, 2, 2, 1, 3 };
    model.boxes = { { { -0.5f, -0.5f, 0 }, { 0.5f, 0.5f, 0 } } };
    return model;
}

ModelDescription MorphModel(std::uint32_t frames)
{
    const ModelDescription quad = QuadModel();
    ModelDescription model;
    model.flags = MESH_MORPH | MESH_LIST;
    model.frame_count = frames;
    model.vertex_count = 4;
    model.indices = quad.indices;
    for (std::uint32_t f = 0; f < frames; ++f) {
        // Four frames give scales of 0.5, 0.667, 0.833 and 1. A single frame divides by 1 instead
        // of 0 and stays at half size.
        const float scale = 0.5f + 0.5f * static_cast<float>(f) / static_cast<float>(frames > 1 ? frames - 1 : 1);
        for (FileVertex v : quad.vertices) {
            v.position = v.position * scale;
            model.vertices.push_back(v);
        }
        model.boxes.push_back({ { -0.5f * scale, -0.5f * scale, 0 }, { 0.5f * scale, 0.5f * scale, 0 } });
    }
    return model;
}

ModelDescription ShapeModel(Shape shape, const Vector3& centre, float width, float height, std::uint32_t frames,
    float from, float to, const Vector3& travel)
{
    // Unit corners in the order of the list pattern 0 1 2, 2 1 3.
    std::vector<FileVertex> unit = QuadModel().vertices;
    // The corners become top, right, left and bottom, which keeps the index list and its winding
    // valid. Texture coordinates follow the position, so the top corner gets (0.5, 1).
    if (shape == Shape::Diamond) {
        unit[0].position = { 0.0f, 0.5f, 0 };
        unit[1].position = { 0.5f, 0.0f, 0 };
        unit[2].position = { -0.5f, 0.0f, 0 };
        unit[3].position = { 0.0f, -0.5f, 0 };
        for (FileVertex& v : unit) {
            v.u = v.position.x + 0.5f;
            v.v = v.position.y + 0.5f;
        }
    }
    // Zero frames would leave the model without vertices or a box, so one is the least.
    frames = std::max(frames, 1u);
    ModelDescription model;
    model.flags = (frames > 1 ? MESH_MORPH : MESH_PLAIN) | MESH_LIST;
    model.frame_count = frames;
    model.vertex_count = 4;
    model.indices = { 0, 1, 2, 2, 1, 3 };
    for (std::uint32_t f = 0; f < frames; ++f) {
        const float t = frames > 1 ? static_cast<float>(f) / static_cast<float>(frames - 1) : 0.0f;
        // A single frame ignores from and to, and with t at 0 also travel. Over three frames, from
        // 1 to 2 gives scales of 1, 1.5 and 2.
        const float scale = frames > 1 ? from + (to - from) * t : 1.0f;
        const Vector3 half(0.5f * width * scale, 0.5f * height * scale, 0.0f);
        const Vector3 at(centre.x + travel.x * t, centre.y + travel.y * t, 0.0f);
        for (FileVertex v : unit) {
            // Unit corners lie at 0.5 from the centre, so doubling them makes half the exact
            // reach: a width of 10 puts them 5 to either side.
            v.position = Vector3(at.x + 2.0f * v.position.x * half.x, at.y + 2.0f * v.position.y * half.y, 0.0f);
            model.vertices.push_back(v);
        }
        model.boxes.push_back(
            { Vector3(at.x - half.x, at.y - half.y, 0.0f), Vector3(at.x + half.x, at.y + half.y, 0.0f) });
    }
    return model;
}

ModelDescription SkinnedModel(std::uint32_t frames)
{
    constexpr float kQuarterTurn = 1.5707964f;
    ModelDescription model;
    model.flags = MESH_SKINNED;
    model.frame_count = frames;
    model.bones = {
        { 0, "root", { -0.5f, -0.5f, 0 }, { 0.5f, 0, 0 }, 0, 0 },
        { 0, "tip", { -0.5f, 0, 0 }, { 0.5f, 0.5f, 0 }, 1, 0 },
    };
    for (std::uint32_t f = 0; f < frames; ++f) {
        // There and back: 0 at the first and last frame, a quarter turn half-way.
        const float phase = frames > 1 ? static_cast<float>(f) / static_cast<float>(frames - 1) : 0.0f;
        // Five frames give 0, 45, 90, 45 and 0 degrees. An even number of frames misses the peak:
        // four give 0, 60, 60 and 0.
        const float angle = kQuarterTurn * (1.0f - std::fabs(2.0f * phase - 1.0f));
        model.bone_keys.push_back(Key({ 0, 0, 0 }, 0.0f));
        model.bone_keys.push_back(Key({ 0, 0, 0 }, angle));
    }
    // A strip of four vertices: the lower two on the root, the upper two on the tip.
    model.vertex_count = 4;
    // Without MESH_LIST the four indices form a strip, so the vertices run high left, high right,
    // low left, low right.
    model.indices = { 0, 1, 2, 3 };
    const FileSkinVertex lowLeft { 0, 0, { { 0, 1.0f, { 0, 0, 1 }, { -0.5f, -0.5f, 0 } } } };
    const FileSkinVertex lowRight { 1, 0, { { 0, 1.0f, { 0, 0, 1 }, { 0.5f, -0.5f, 0 } } } };
    const FileSkinVertex highLeft { 0, 1, { { 1, 1.0f, { 0, 0, 1 }, { -0.5f, 0.5f, 0 } } } };
    const FileSkinVertex highRight { 1, 1, { { 1, 1.0f, { 0, 0, 1 }, { 0.5f, 0.5f, 0 } } } };
    model.skin_vertices = { highLeft, highRight, lowLeft, lowRight };
    model.boxes = { { { -0.5f, -0.5f, 0 }, { 0.5f, 0.5f, 0 } } };
    return model;
}

ModelDescription TransformKeyModel(std::uint32_t frames)
{
    ModelDescription model;
    model.flags = MESH_TRANSFORM_KEYS;
    model.frame_count = frames;
    // Frame f sits at x = f without rotation, which makes a wrong or skipped key easy to spot.
    for (std::uint32_t f = 0; f < frames; ++f)
        model.transform_keys.push_back(Key({ static_cast<float>(f), 0, 0 }, 0.0f));
    return model;
}

} // namespace modelgen
