#pragma once

#include "engine/core/Singletone.h"
#include "engine/resources/cArchiver.h"
#include "engine/resources/cResource.h"
#include "engine/resources/cResourceDataSource.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class XmlDispatcher;
class XmlNode;
class cResourceGroup;
class cStream;

// Returns a new resource of its type: count 0, not registered, not loaded.
using cResourceFactory = cResource* (*)(const std::string& name, const cResourceDataSource& source);

// Registers resource types, file extensions and resource groups, creates resources through
// the types' factories and hands them out by type and name. Types, extensions and groups are
// registered on the main thread during start-up; the lookup lock is taken only around the
// reference a typed lookup adds.
class cResourceManager final : public Singletone<cResourceManager>
{
public:
    // Registers "xml" with its extension.
    cResourceManager();
    // Deletes every group with its resources; from its start every release is ignored.
    ~cResourceManager() override;

    // Both set or replace; callers pass lower-case extensions without the dot.
    bool RegisterType(const std::string& typeName, cResourceFactory factory);
    bool RegisterExtension(const std::string& extension, const std::string& typeName);

    // Opens the pack file or folder tree at `path` unless a group is registered under exactly
    // that path. A path that is neither still registers an (empty) group.
    void AddGroup(const std::string& path);
    // Writes the group opened under `groupPath` as a pack into `out`. False, logged, when no
    // group has that path or `out` did not take every byte.
    bool WritePack(const std::string& groupPath, cStream& out, ArchiveMode mode);
    // The same into a file, replaced as one step so that a failed write leaves the old file.
    bool WritePackFile(const std::string& groupPath, const std::string& fileName, ArchiveMode mode);
    // Null when no group was opened under `path`.
    cResourceGroup* FindGroup(const std::string& path) const;

    // An unregistered type name (or extension) gives a "data" resource.
    cResource* CreateResource(const std::string& typeName, const std::string& name, const cResourceDataSource& source);
    cResource* CreateResourceByExtension(
        const std::string& extension, const std::string& name, const cResourceDataSource& source);

    // Appends the resources the "resource" elements of the list file define, each created
    // with an empty data source and given its element through ReadXml.
    void LoadResourceList(const std::string& path, std::vector<cResource*>& out);

    // Reached through cResource::Release; -1 when nothing is to be reached.
    std::int32_t ReleaseResource(cResource* resource);
    // What handles call to let go: the pointer is not touched unless the release is to reach
    // it, since during the teardown it may point at a resource already deleted. -1 when no
    // manager exists (a release after it is gone must not bring a new one to life).
    static std::int32_t Release(cResource* resource);

    // "Resource:<name> <message>" as a plain log entry.
    void Log(const std::string& resourceName, const std::string& message);

    // Name -> resource over every type. Holds no references.
    static std::map<std::string, cResource*>& GetAllResourcesMap();

    // Name -> resource of one class; filled by the type's Register, emptied by its Unregister.
    // Like the registry of all resources it lives until the process ends: the singleton
    // registry deletes the manager, and so unregisters every resource, only after exit-time
    // destruction of function statics has begun.
    template <class T>
    static std::map<std::string, T*>& GetTypeMap()
    {
        static auto* map = new std::map<std::string, T*>();
        return *map;
    }

    template <class T>
    static void AddResource(cResource* resource)
    {
        GetTypeMap<T>()[resource->GetNameString()] = static_cast<T*>(resource);
    }

    template <class T>
    static void RemoveResource(cResource* resource)
    {
        auto& map = GetTypeMap<T>();
        if (!map.empty()) {
            map.erase(resource->GetNameString());
        }
    }

    // The resource of class T with that exact name, carrying one reference the caller owns
    // (the first one loads it, under the lock). Null for an empty name (silently) or an
    // unknown one (logged "not found"); every class searches only its own registry.
    template <class T>
    T* GetResource(const std::string& name)
    {
        if (name.empty()) {
            return nullptr;
        }
        auto& map = GetTypeMap<T>();
        const auto found = map.find(name);
        if (found == map.end()) {
            Log(name, "not found");
            return nullptr;
        }
        // Recursive: a Load that runs here may look up the resources it is built from.
        std::lock_guard<std::recursive_mutex> lock(m_lookup_lock);
        found->second->AddRef();
        return found->second;
    }

private:
    void OnResourceElement(XmlNode* element);

    std::recursive_mutex m_lookup_lock;
    std::map<std::string, std::unique_ptr<cResourceGroup>> m_groups;
    std::map<std::string, cResourceFactory> m_factories;
    std::map<std::string, std::string> m_extensions;
    std::unique_ptr<XmlDispatcher> m_list_dispatcher;
    // The list being read by LoadResourceList, for its element handler.
    std::vector<cResource*>* m_list_output { nullptr };
    std::string m_list_path;
    bool m_tearing_down { false };
};
