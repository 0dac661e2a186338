#include "engine/gui/TextModel.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshFlags.h"
#include "engine/render/RenderObject.h"

#include <vector>

std::unique_ptr<RenderObject> CreateTextModel()
{
    auto* mesh
        = new Mesh("font_model", 4 * kTextModelGlyphs, 6 * kTextModelGlyphs, MESH_PLAIN | MESH_LIST | MESH_DYNAMIC);
    std::vector<std::uint32_t> indices;
    indices.reserve(6 * kTextModelGlyphs);
    for (std::uint32_t i = 0; i < kTextModelGlyphs; ++i) {
        const std::uint32_t first = 4 * i;
        for (const std::uint32_t corner : { 0u, 1u, 2u, 2u, 1u, 3u }) {
            indices.push_back(first + corner);
        }
    }
    mesh->GetIndexBuffer()->Write(0, static_cast<std::uint32_t>(indices.size()), 4, indices.data());
    mesh->SetIndexCount(0);
    auto model = std::make_unique<RenderObject>(cResourceObjectPtr<Mesh>(mesh));
    model->RefreshPrimitiveCount();
    return model;
}
