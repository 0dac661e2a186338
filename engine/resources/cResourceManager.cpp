/*
 * Keeps the tables that turn a type name or file extension into a new resource, owns the resource
 * groups by path, and gates the release of references. An extension leads to a type name and that
 * to a factory, with a data resource when no factory is found. Resource lists take the same route:
 * the dispatcher calls back for each "resource" element, and the output vector and path set for
 * the duration of the load tell that callback where to append.
 */
#include "engine/resources/cResourceManager.h"

#include "engine/core/FileHelpers.h"
#include "engine/core/XmlDispatcher.h"
#include "engine/core/XmlDocument.h"
#include "engine/core/cDelegate.h"
#include "engine/core/cFileStream.h"
#include "engine/core/cLog.h"
#include "engine/core/cMemoryStream.h"
#include "engine/resources/cDataResource.h"
#include "engine/resources/cResourceGroup.h"
#include "engine/resources/cXmlResource.h"

cResourceManager::cResourceManager()
{
    RegisterType("xml", &cXmlResource::Create);
    RegisterExtension("xml", "xml");
    m_list_dispatcher = std::make_unique<XmlDispatcher>();
    m_list_dispatcher->SetHandler("resource", MakeDelegate(this, &cResourceManager::OnResourceElement));
}

cResourceManager::~cResourceManager()
{
    // Destructors of resources may release other resources, of this group or of one already
    // deleted; none of those releases may reach anything from here on.
    m_tearing_down = true;
    // Groups are destroyed while their map entries remain, so a lookup made from a resource's
    // destructor meets an intact map, with null for a group already reset.
    for (auto& entry : m_groups) {
        entry.second.reset();
    }
    m_groups.clear();
    m_list_dispatcher.reset();
}

bool cResourceManager::RegisterType(const std::string& typeName, cResourceFactory factory)
{
    // Affects later creations only; resources made before a replacement keep the class they were
    // built with.
    m_factories[typeName] = factory;
    return true;
}

bool cResourceManager::RegisterExtension(const std::string& extension, const std::string& typeName)
{
    m_extensions[extension] = typeName;
    return true;
}

void cResourceManager::AddGroup(const std::string& path)
{
    // Paths are compared as plain strings: "data" and "data/" would open two groups.
    if (m_groups.find(path) != m_groups.end()) {
        return;
    }
    // The group enters the map only once fully constructed, so until then FindGroup returns null
    // for its path.
    auto group = std::make_unique<cResourceGroup>(path);
    m_groups.emplace(path, std::move(group));
}

cResourceGroup* cResourceManager::FindGroup(const std::string& path) const
{
    const auto found = m_groups.find(path);
    return found != m_groups.end() ? found->second.get() : nullptr;
}

bool cResourceManager::WritePack(const std::string& groupPath, cStream& out, ArchiveMode mode)
{
    cResourceGroup* group = FindGroup(groupPath);
    if (group == nullptr) {
        LOG_ERROR("No pack written: the resource group %s was never opened", groupPath.c_str());
        return false;
    }
    if (!group->WritePack(out, mode)) {
        LOG_ERROR("Could not write the pack of the resource group %s", groupPath.c_str());
        return false;
    }
    return true;
}

bool cResourceManager::WritePackFile(const std::string& groupPath, const std::string& fileName, ArchiveMode mode)
{
    // The whole pack is built in memory first; if that fails, the target file has not been
    // touched.
    cMemoryStream pack;
    if (!WritePack(groupPath, pack, mode)) {
        return false;
    }
    return SaveFileAtomically(fileName, pack.GetData(), pack.GetSize());
}

cResource* cResourceManager::CreateResource(
    const std::string& typeName, const std::string& name, const cResourceDataSource& source)
{
    const auto found = m_factories.find(typeName);
    if (found == m_factories.end()) {
        return cDataResource::Create(name, source);
    }
    return found->second(name, source);
}

cResource* cResourceManager::CreateResourceByExtension(
    const std::string& extension, const std::string& name, const cResourceDataSource& source)
{
    const auto found = m_extensions.find(extension);
    return CreateResource(found != m_extensions.end() ? found->second : std::string(), name, source);
}

void cResourceManager::LoadResourceList(const std::string& path, std::vector<cResource*>& out)
{
    XmlDocument document;
    {
        // Read-only and never created: a list that cannot be opened is logged by the file
        // layer and reads as an empty document.
        cFileStream file(path, FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARED_READ);
        document.Load(file);
    }
    // Saved because ReadXml of an element may itself load a list. Without the restore, the outer
    // list's remaining elements would be dropped, since the handler ignores elements while the
    // output is null.
    std::vector<cResource*>* savedOutput = m_list_output;
    const std::string savedPath = m_list_path;
    m_list_output = &out;
    m_list_path = path;
    m_list_dispatcher->Dispatch(document);
    m_list_output = savedOutput;
    m_list_path = savedPath;
}

void cResourceManager::OnResourceElement(XmlNode* element)
{
    if (m_list_output == nullptr) {
        return;
    }
    const XmlNode* name = element->FindAttribute("name");
    const XmlNode* type = element->FindAttribute("type");
    if (name == nullptr || type == nullptr) {
        LOG_WARNING(
            "Resource list %s: a \"resource\" element without \"name\" or \"type\" is skipped", m_list_path.c_str());
        return;
    }
    // ReadXml runs before the append, so the output receives only resources that have seen their
    // element. They are not registered here.
    cResource* resource = CreateResource(type->value, name->value, cResourceDataSource());
    resource->ReadXml(element);
    m_list_output->push_back(resource);
}

std::int32_t cResourceManager::Release(cResource* resource)
{
    if (!Exists()) {
        return -1;
    }
    return Instance()->ReleaseResource(resource);
}

std::int32_t cResourceManager::ReleaseResource(cResource* resource)
{
    // These tests never dereference the pointer. An empty registry also refuses the release,
    // leaving the count unchanged.
    if (resource == nullptr || m_tearing_down || GetAllResourcesMap().empty()) {
        return -1;
    }
    return resource->DecRef();
}

void cResourceManager::Log(const std::string& resourceName, const std::string& message)
{
    LOG_INFO("Resource:%s %s", resourceName.c_str(), message.c_str());
}

std::map<std::string, cResource*>& cResourceManager::GetAllResourcesMap()
{
    // Initialization runs once even when threads race to the first call, but use of the returned
    // map is not locked here.
    static auto* map = new std::map<std::string, cResource*>();
    return *map;
}
