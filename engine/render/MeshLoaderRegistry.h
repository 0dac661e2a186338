#pragma once

#include "engine/core/Singletone.h"

#include <map>
#include <string>
#include <vector>

class Mesh;
class MeshLoader;
class cStream;

// The mesh readers by file extension. Owns its loaders.
class MeshLoaderRegistry final : public Singletone<MeshLoaderRegistry>
{
public:
    MeshLoaderRegistry();
    ~MeshLoaderRegistry() override;

    // A loader object already registered (under any extension) is not added again.
    void Register(const std::string& extension, MeshLoader* loader);
    // Tries each loader in registration order on the same stream, without rewinding it.
    bool Load(Mesh& mesh, cStream& stream);

    // Null for an unknown extension.
    MeshLoader* FindLoader(const std::string& extension) const;
    const std::vector<MeshLoader*>& GetLoaders() const { return m_loaders; }

private:
    std::map<std::string, MeshLoader*> m_by_extension;
    std::vector<MeshLoader*> m_loaders;
};
