#pragma once

#include "engine/render/MeshLoader.h"

#include <cstdint>

// Model files ("mlf", magic "QVMLF", version 202). The whole file is read and checked before
// the mesh is touched: a count that the bytes left cannot hold, an index past the vertices, a
// bone index past the bones, more than four influences, more than one vertex kind or a file
// that ends early refuses the file with a log entry and leaves the mesh as it was.
class ModelFileLoader final : public MeshLoader
{
public:
    static constexpr std::uint32_t kVersion = 202;

    bool Load(Mesh& mesh, cStream& stream) override;
    // Model files are only ever read.
    bool Save(const Mesh&, cStream&) override { return true; }
};
