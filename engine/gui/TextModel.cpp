#include "engine/gui/TextModel.h"

#include "engine/render/IndexBufferHandle.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFlags.h"
#include "engine/render/RenderObject.h"

#include <vector>

namespace {

static_assert(4 * kTextModelGlyphs <= 0x10000, "the pattern is 16-bit");

// Every text model draws from one index buffer holding the pattern: dozens of text models are
// made before the first frame, and no one writes indices into theirs.
const cSharedPtr<IndexBufferHandle>& QuadIndexPattern()
{
    static const cSharedPtr<IndexBufferHandle> pattern = [] {
        std::vector<std::uint16_t> indices;
        indices.reserve(6 * kTextModelGlyphs);
        for (std::uint32_t i = 0; i < kTextModelGlyphs; ++i) {
            const std::uint32_t first = 4 * i;
            for (const std::uint32_t corner : { 0u, 1u, 2u, 2u, 1u, 3u }) {
                indices.push_back(static_cast<std::uint16_t>(first + corner));
            }
        }
        cSharedPtr<IndexBufferHandle> buffer(
            new IndexBufferHandle(static_cast<std::uint32_t>(indices.size()), INDEX_FORMAT_AUTO, 1));
        buffer->Write(0, static_cast<std::uint32_t>(indices.size()), 2, indices.data());
        return buffer;
    }();
    return pattern;
}

} // namespace

std::unique_ptr<RenderObject> CreateTextModel()
{
    auto* mesh = new Mesh("font_model", 4 * kTextModelGlyphs, 0, MESH_PLAIN | MESH_LIST | MESH_DYNAMIC);
    mesh->SetIndexBuffer(QuadIndexPattern());
    mesh->SetIndexCount(0);
    auto model = std::make_unique<RenderObject>(cResourceObjectPtr<Mesh>(mesh));
    model->RefreshPrimitiveCount();
    return model;
}
