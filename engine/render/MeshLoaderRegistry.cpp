/*
 * Owns the loaders in a vector and maps extensions to them; loading ignores the extension and
 * stops at the first loader that accepts the stream.
 */
#include "engine/render/MeshLoaderRegistry.h"

#include "engine/core/VectorUtils.h"
#include "engine/render/MeshLoader.h"
#include "engine/render/ModelFileLoader.h"

#include <algorithm>

MeshLoaderRegistry::MeshLoaderRegistry()
{
    Register("mlf", new ModelFileLoader());
}

MeshLoaderRegistry::~MeshLoaderRegistry()
{
    // Deletes through the vector, since registering a new loader for a known extension replaces
    // the map entry but leaves the earlier loader in the vector.
    DeleteAll(m_loaders);
    m_by_extension.clear();
}

void MeshLoaderRegistry::Register(const std::string& extension, MeshLoader* loader)
{
    if (std::find(m_loaders.begin(), m_loaders.end(), loader) != m_loaders.end())
        return;
    m_loaders.push_back(loader);
    m_by_extension[extension] = loader;
}

bool MeshLoaderRegistry::Load(Mesh& mesh, cStream& stream)
{
    for (MeshLoader* loader : m_loaders) {
        if (loader->Load(mesh, stream))
            return true;
    }
    return false;
}

MeshLoader* MeshLoaderRegistry::FindLoader(const std::string& extension) const
{
    const auto found = m_by_extension.find(extension);
    return found == m_by_extension.end() ? nullptr : found->second;
}
