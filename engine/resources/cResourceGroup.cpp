// A group is either a pack or a folder tree, told apart by what the path names.
//
// A folder group is scanned depth first: each folder's sub-folders (in the listing's byte
// order, so the same on every run) before its own files, so the resources of a sub-tree come
// before those of the folder that holds it. Every file becomes one resource typed by its
// extension; a ".resource" file is a list whose elements define resources of the types that
// have no file of their own, and a list that defines nothing stays available as raw bytes.
//
// A pack group keeps its file open for as long as it lives: every resource of the pack reads
// its block through a window over that one stream, at its first reference. Windows read in
// place, so the mixer's thread may stream one entry while the main thread loads another.
#include "engine/resources/cResourceGroup.h"

#include "engine/core/DirectoryListing.h"
#include "engine/core/FileHelpers.h"
#include "engine/core/PathInfo.h"
#include "engine/core/StringUtils.h"
#include "engine/core/cFileStream.h"
#include "engine/core/cLog.h"
#include "engine/core/cMemoryStream.h"
#include "engine/resources/PackFormat.h"
#include "engine/resources/cResource.h"
#include "engine/resources/cResourceManager.h"

#include <algorithm>
#include <limits>
#include <map>

namespace {

// Position of the text in the list, appending it when new; first appearance decides.
class ListIndex
{
public:
    explicit ListIndex(std::vector<std::string>& list)
        : m_list(list)
    {
        for (std::uint32_t i = 0; i < m_list.size(); ++i) {
            m_positions.emplace(m_list[i], i);
        }
    }

    std::uint32_t operator()(const std::string& text)
    {
        const auto [found, added] = m_positions.emplace(text, static_cast<std::uint32_t>(m_list.size()));
        if (added) {
            m_list.push_back(text);
        }
        return found->second;
    }

private:
    std::vector<std::string>& m_list;
    std::map<std::string, std::uint32_t> m_positions;
};

} // namespace

cResourceGroup::cResourceGroup(const std::string& path)
{
    Open(path);
}

cResourceGroup::~cResourceGroup()
{
    // Every resource leaves the registries before any is deleted, so no lookup made from a
    // destructor can find a resource of this group that is already gone.
    for (cResource* resource : m_resources) {
        resource->Unregister();
    }
    for (cResource* resource : m_resources) {
        delete resource;
    }
    m_resources.clear();
    m_members.clear();
    m_pack_stream.reset();
}

void cResourceGroup::Open(const std::string& path)
{
    m_relative_directory.clear();
    const DirectoryListing listing(path);
    if (!listing.GetFiles().empty()) {
        ReadPack(path);
    } else if (!listing.GetFolders().empty()) {
        if (!PushDirectory(path)) {
            LOG_ERROR("Resource folder %s cannot be entered: the group is empty", path.c_str());
            return;
        }
        ScanDirectory("");
        PopDirectory();
    }
}

void cResourceGroup::ScanDirectory(const std::string& subFolder)
{
    const std::string saved = m_relative_directory;
    if (!subFolder.empty()) {
        // Listing the folder it stands in instead would find the same folder again, without end.
        if (!PushDirectory(subFolder)) {
            LOG_ERROR("Resource folder %s cannot be entered: its resources are skipped",
                (saved.empty() ? subFolder : saved + "\\" + subFolder).c_str());
            return;
        }
        m_relative_directory = saved.empty() ? subFolder : saved + "\\" + subFolder;
    }
    const DirectoryListing listing("*.*");
    for (const std::string& folder : listing.GetFolders()) {
        ScanDirectory(folder);
    }
    // Adding a file leaves the folder where it found it, so the folder is asked for once.
    const std::string here = GetCurrentDirectoryPath();
    for (const PathInfo& file : listing.GetFiles()) {
        AddFile(file, here);
    }
    if (!subFolder.empty()) {
        PopDirectory();
    }
    m_relative_directory = saved;
}

void cResourceGroup::AddFile(const PathInfo& file, const std::string& folder)
{
    cResourceManager* manager = cResourceManager::Instance();
    const std::string name = m_relative_directory + "\\" + ToLower(file.baseName);
    const cResourceDataSource source = cResourceDataSource::FromFile(folder + "\\" + file.fullPath);
    std::vector<cResource*> found;
    if (file.extension != "resource") {
        found.push_back(manager->CreateResourceByExtension(file.extension, name, source));
    } else {
        manager->LoadResourceList(file.fullPath, found);
        if (found.empty()) {
            found.push_back(manager->CreateResource("data", name, source));
        }
    }
    for (cResource* resource : found) {
        AddResource(resource);
    }
}

void cResourceGroup::ReadPack(const std::string& path)
{
    m_pack_stream = std::make_unique<cFileStream>(path, FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARED_READ);
    PackIndex index;
    std::string error;
    if (!ReadPackIndex(*m_pack_stream, index, error)) {
        LOG_ERROR("Pack %s refused (%s): none of its resources is available", path.c_str(), error.c_str());
        return;
    }
    cResourceManager* manager = cResourceManager::Instance();
    for (const PackEntry& entry : index.entries) {
        const cResourceDataSource source = cResourceDataSource::FromPackEntry(
            m_pack_stream.get(), entry.offset, entry.size, index.methods[entry.methodIndex]);
        AddResource(manager->CreateResource(index.types[entry.typeIndex], index.names[entry.nameIndex], source));
    }
}

void cResourceGroup::AddResource(cResource* resource)
{
    if (m_members.insert(resource).second) {
        m_resources.push_back(resource);
    }
    resource->Register();
}

bool cResourceGroup::WritePack(cStream& out, ArchiveMode mode)
{
    cArchiver* archiver = cArchiver::Instance();
    PackIndex index;
    archiver->GetMethodNames(index.methods);
    ListIndex methodIndex(index.methods);
    ListIndex typeIndex(index.types);
    ListIndex nameIndex(index.names);
    index.entries.resize(m_resources.size());
    for (std::size_t i = 0; i < m_resources.size(); ++i) {
        cResource* resource = m_resources[i];
        index.entries[i].nameIndex = nameIndex(resource->GetNameString());
        index.entries[i].typeIndex = typeIndex(resource->GetTypeName());
        cResourceDataSource& source = resource->GetDataSource();
        if (source.IsPackEntry()) {
            index.entries[i].methodIndex = methodIndex(source.GetMethod());
        }
    }

    cMemoryStream pack;
    WriteValue(pack, PACK_MAGIC);
    cMemoryStream lists;
    WriteStringVector(lists, index.methods);
    WriteStringVector(lists, index.types);
    WriteStringVector(lists, index.names);
    cMemoryStream header;
    std::string headerMethod;
    archiver->Compress(lists, header, ARCHIVE_DEFAULT_METHOD, headerMethod);
    WriteString(pack, headerMethod);
    WriteValue(pack, header.GetSize());
    pack.CopyFrom(header, COPY_WHOLE_SOURCE);

    // The directory is written twice: as room here, and for real once the blocks are placed.
    const std::uint32_t directoryPosition = pack.Seek(0, SEEK_FROM_CURRENT);
    WritePackEntries(pack, index.entries);
    for (std::size_t i = 0; i < m_resources.size(); ++i) {
        cResource* resource = m_resources[i];
        PackEntry& entry = index.entries[i];
        cResourceDataSource& source = resource->GetDataSource();
        cMemoryStream block;
        if (source.IsPackEntry()) {
            // Re-packing a pack keeps every block as it is stored: a list-defined resource
            // that was never loaded has no payload to rebuild its bytes from.
            block.CopyFrom(*source.GetStream(), COPY_WHOLE_SOURCE);
        } else {
            cMemoryStream raw;
            resource->Save(raw);
            std::string method;
            archiver->Compress(raw, block, resource->CanCompress() ? mode : ARCHIVE_STORED, method);
            // Always found: the list already holds every method the archiver can name.
            entry.methodIndex = methodIndex(method);
        }
        entry.offset = pack.Seek(0, SEEK_FROM_CURRENT);
        entry.size = block.GetSize();
        if (std::uint64_t { entry.offset } + entry.size > std::numeric_limits<std::uint32_t>::max()) {
            LOG_ERROR("Pack too large: %s does not fit below 4 GiB", resource->GetName());
            return false;
        }
        pack.CopyFrom(block, COPY_WHOLE_SOURCE);
    }
    pack.Seek(static_cast<std::int32_t>(directoryPosition), SEEK_FROM_START);
    WritePackEntries(pack, index.entries);

    if (!out.SetSize(0) || out.Seek(0, SEEK_FROM_START) != 0) {
        return false;
    }
    return out.Write(pack.GetData(), pack.GetSize()) == pack.GetSize();
}
