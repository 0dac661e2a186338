#pragma once

#include "engine/core/NoCopy.h"
#include "engine/resources/cArchiver.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class cResource;
class cStream;
struct PathInfo;

// One opened root of resources: a pack file, or a folder tree whose files become resources
// named by their place in it. The group owns its resources and registers them as they are
// added; they are unregistered and deleted with the group, at the manager's teardown.
//
// Names: a scanned file is named <folders below the root, joined by "\", as the listing spells
// them> + "\" + <its name without extension, lower-cased>, so a file in the root gets a name
// that begins with "\". Names from resource lists and packs are used as written.
class cResourceGroup : public NoCopy
{
public:
    explicit cResourceGroup(const std::string& path);
    virtual ~cResourceGroup();

    // A file at `path` is read as a pack, a folder is scanned; anything else leaves the group
    // empty. Changes the current directory while scanning and restores it.
    void Open(const std::string& path);
    // Appends the resource unless this very one is already here; registers it either way.
    void AddResource(cResource* resource);
    // The group as a pack (magic, header, directory, blocks), replacing what `out` held. False
    // when `out` did not take every byte.
    bool WritePack(cStream& out, ArchiveMode mode);

    const std::vector<cResource*>& GetResources() const { return m_resources; }
    bool IsPack() const { return m_pack_stream != nullptr; }

private:
    void ScanDirectory(const std::string& subFolder);
    // `folder`: the current folder, which holds the file.
    void AddFile(const PathInfo& file, const std::string& folder);
    void ReadPack(const std::string& path);

    std::vector<cResource*> m_resources;
    // The same resources, for the membership test of a group of a thousand and more.
    std::unordered_set<cResource*> m_members;
    std::string m_relative_directory;
    std::unique_ptr<cStream> m_pack_stream;
};
