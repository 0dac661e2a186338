#pragma once

// The project's own model files: the sample-data tool writes the sample models with these,
// and the render tests and the fuzz target make their inputs with them. A description holds
// what a model file stores, in the file's own terms; the writer lays it out byte for byte.

#include "engine/core/Vector3.h"
#include "engine/render/BoneKey.h"

#include <cstdint>
#include <string>
#include <vector>

class cStream;

namespace modelgen {

// A plain or morph vertex as the file stores it (u, v, normal, position).
struct FileVertex {
    float u { 0.0f };
    float v { 0.0f };
    Vector3 normal { 0.0f, 0.0f, 1.0f };
    Vector3 position;
};

struct FileInfluence {
    std::uint16_t bone { 0 };
    float weight { 1.0f };
    Vector3 normal { 0.0f, 0.0f, 1.0f };
    Vector3 position;
};

struct FileSkinVertex {
    float u { 0.0f };
    float v { 0.0f };
    std::vector<FileInfluence> influences;
};

struct FileBone {
    std::uint8_t bounds_flag { 0 };
    std::string name;
    Vector3 box_min;
    Vector3 box_max;
    std::uint16_t value0 { 0 };
    std::uint16_t value1 { 0 };
};

struct FileBox {
    Vector3 min;
    Vector3 max;
};

struct ModelDescription {
    std::uint32_t flags { 0 };
    // Written only when the flags ask for the animation header.
    std::uint32_t frame_count { 1 };
    std::uint32_t base_frame { 0 };
    std::vector<FileBone> bones;
    std::vector<BoneKey> bone_keys; // bone b of frame f at f x B + b
    std::uint32_t vertex_count { 0 };
    std::vector<std::uint16_t> indices;
    std::vector<FileVertex> vertices; // plain: V of them; morph: V per frame, frame by frame
    std::vector<FileSkinVertex> skin_vertices;
    std::vector<BoneKey> transform_keys;
    std::vector<FileBox> boxes; // one, or one per frame for morph models
};

// The whole file, its size field filled in.
std::string WriteModel(const ModelDescription& model);

// Lays the flags' parts out exactly as described, for the writer and for tests that build
// damaged files: counts are written as the description gives them.
void WriteModelBody(const ModelDescription& model, cStream& out);

// The samples. Their texture coordinates grow with x and y: row 0 of a picture is its bottom,
// so v = 0 lies on the bottom edge and pictures show upright.
// A unit quad in the xy plane, centred on the origin, as a list of two triangles.
ModelDescription QuadModel();
// A quad that grows from half to full size over `frames` frames.
ModelDescription MorphModel(std::uint32_t frames = 4);
// A strip of two bones, each carrying half of a quad: the second bone turns a quarter turn
// about z and back over the frames.
ModelDescription SkinnedModel(std::uint32_t frames = 5);
// Transform keys only: a slide along x.
ModelDescription TransformKeyModel(std::uint32_t frames = 3);

// The flat shapes GUI data is drawn with, in the xy plane at z = 0.
enum class Shape {
    Quad,
    Diamond,
};

// A shape of `width` x `height` centred on `centre`; with several frames a morph model that
// scales it from `from` to `to` times that size and moves its centre by `travel`, linearly
// over the frames. Texture coordinates span the shape's box from 0 to 1, v from its bottom to
// its top.
ModelDescription ShapeModel(Shape shape, const Vector3& centre, float width, float height, std::uint32_t frames = 1,
    float from = 1.0f, float to = 1.0f, const Vector3& travel = Vector3());

} // namespace modelgen
