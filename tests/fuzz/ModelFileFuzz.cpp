// libFuzzer target for the model-file reader: any bytes must be read or refused without a
// fault; a refused file leaves the mesh empty, and a read one holds only indexes inside its
// vertices and bone indexes inside its bones, so that running its controllers at every stored
// frame stays within their arrays.

#include "engine/core/cMemoryStream.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshController.h"
#include "engine/render/ModelFileLoader.h"
#include "engine/render/SkinnedMeshController.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 0xFFFFFFFFu)
        return 0;
    cMemoryStream stream;
    stream.Write(data, static_cast<std::uint32_t>(size));
    stream.Seek(0, SEEK_FROM_START);

    Mesh mesh("models\\fuzz", 0, 0, MESH_PLAIN);
    mesh.SetIndexBuffer(nullptr);
    mesh.SetVertexBuffer(nullptr);
    if (!ModelFileLoader().Load(mesh, stream)) {
        if (!mesh.GetControllers().empty() || mesh.GetVertexBuffer() || mesh.GetIndexBuffer()
            || mesh.GetVertexCount() != 0)
            std::abort(); // a refused file must leave nothing behind
        return 0;
    }

    if (mesh.GetIndexBuffer()) {
        IndexBuffer& indices = *mesh.GetIndexBuffer()->Get();
        if (indices.GetIndexCount() != mesh.GetIndexCount())
            std::abort();
        std::uint32_t count = 0;
        const auto* bytes = static_cast<const std::uint8_t*>(indices.Lock(0, count));
        for (std::uint32_t i = 0; bytes != nullptr && i < count; ++i) {
            std::uint32_t index = 0;
            std::copy_n(bytes + static_cast<std::size_t>(i) * indices.GetElementSize(), indices.GetElementSize(),
                reinterpret_cast<std::uint8_t*>(&index));
            if (index >= mesh.GetVertexCount())
                std::abort();
        }
        indices.Unlock();
    }
    for (MeshController* controller : mesh.GetControllers()) {
        if (const auto* skin = dynamic_cast<SkinnedMeshController*>(controller)) {
            auto* editable = const_cast<SkinnedMeshController*>(skin);
            for (std::size_t v = 0; v < skin->GetSkinVertexCount(); ++v) {
                const SkinVertex& vertex = editable->GetSkinVertex(v);
                if (vertex.influence_count > MAX_BONE_INFLUENCES)
                    std::abort();
                for (std::uint16_t k = 0; k < vertex.influence_count; ++k) {
                    if (vertex.influences[k].bone >= skin->GetBones().size())
                        std::abort();
                }
            }
        }
        // Prototypes have no target: they compute, and write nowhere.
        const std::uint32_t frames = std::min<std::uint32_t>(mesh.GetFrameCount(), 64);
        for (std::uint32_t f = 0; f < frames; ++f) {
            controller->SetFrames(f, (f + 1) % frames, 0.5f);
            controller->Update();
        }
    }
    return 0;
}
