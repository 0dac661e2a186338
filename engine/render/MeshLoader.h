#pragma once

class Mesh;
class cStream;

// A reader of one mesh file format.
class MeshLoader
{
public:
    virtual ~MeshLoader() = default;
    // True when the stream held a mesh of this format that could be read; a refused stream
    // leaves the mesh as it was.
    virtual bool Load(Mesh& mesh, cStream& stream) = 0;
    virtual bool Save(const Mesh& mesh, cStream& stream) = 0;
};
