#include "engine/gui/TextModel.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshFlags.h"
#include "engine/render/RenderObject.h"

#include <vector>

namespace {

static_assert(4 * kTextModelGlyphs <= 0x10000, "the pattern is 16-bit");

// Every text model holds the same pattern; dozens are made before the first frame.
const std::vector<std::uint16_t>& QuadIndexPattern()
{
    static const std::vector<std::uint16_t> pattern = [] {
        std::vector<std::uint16_t> indices;
        indices.reserve(6 * kTextModelGlyphs);
        for (std::uint32_t i = 0; i < kTextModelGlyphs; ++i) {
            const std::uint32_t first = 4 * i;
            for (const std::uint32_t corner : { 0u, 1u, 2u, 2u, 1u, 3u }) {
                indices.push_back(static_cast<std::uint16_t>(first + corner));
            }
        }
        return indices;
    }();
    return pattern;
}

} // namespace

std::unique_ptr<RenderObject> CreateTextModel()
{
    auto* mesh
        = new Mesh("font_model", 4 * kTextModelGlyphs, 6 * kTextModelGlyphs, MESH_PLAIN | MESH_LIST | MESH_DYNAMIC);
    const std::vector<std::uint16_t>& indices = QuadIndexPattern();
    mesh->GetIndexBuffer()->Write(0, static_cast<std::uint32_t>(indices.size()), 2, indices.data());
    mesh->SetIndexCount(0);
    auto model = std::make_unique<RenderObject>(cResourceObjectPtr<Mesh>(mesh));
    model->RefreshPrimitiveCount();
    return model;
}
