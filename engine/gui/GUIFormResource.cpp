/*
 * Adds a window tree to a scene resource: the tree is read from XML or from the bytes after the
 * scene, and windows are built from it on request. m_root is only a container, whose children are
 * the top windows; its own name, type and properties are not used when building.
 */
#include "engine/gui/GUIFormResource.h"

#include "engine/core/XmlNode.h"
#include "engine/gui/GUIFactory.h"
#include "engine/gui/GUIWindow.h"

#include <utility>
#include <vector>

GUIFormResource::GUIFormResource(const std::string& name, const cResourceDataSource& source)
    : SceneResource(name, source)
{}

void GUIFormResource::Register()
{
    // Registered under both types, so Unregister has to remove both entries.
    SceneResource::Register();
    cResourceManager::AddResource<GUIFormResource>(this);
}

void GUIFormResource::Unregister()
{
    SceneResource::Unregister();
    cResourceManager::RemoveResource<GUIFormResource>(this);
}

void GUIFormResource::ReadXml(XmlNode* element)
{
    SceneResource::ReadXml(element);
    for (const XmlNode* form = element->FirstChild(); form != nullptr; form = form->NextSibling()) {
        if (form->name != "form") {
            continue;
        }
        for (const XmlNode* window = form->FirstChild(); window != nullptr; window = window->NextSibling()) {
            // Depth 1, because m_root itself is depth 0. Windows of several "form" children end up
            // in the same list.
            m_root.m_children.push_back(GUIFormElement::FromXml(*window, GetNameString(), 1));
        }
    }
}

bool GUIFormResource::ReadBehindScene(cStream& in)
{
    // Nothing behind the scene: a form without windows.
    return in.GetBytesLeft() == 0 || m_root.Read(in);
}

void GUIFormResource::Save(cStream& out)
{
    // The scene has to come first, since ReadBehindScene takes whatever follows it.
    SceneResource::Save(out);
    m_root.Save(out);
}

void GUIFormResource::CreateWindows(GUIWindow* parent) const
{
    CreateChildren(parent, m_root);
}

void GUIFormResource::CreateChildren(GUIWindow* parent, const GUIFormElement& element)
{
    const GUIFactory* factory = GUIFactory::Instance();
    std::vector<std::pair<GUIWindow*, const GUIFormElement*>> made;
    made.reserve(element.m_children.size());
    for (const GUIFormElement& child : element.m_children) {
        GUIWindow* window = factory->Create(child.m_type, child.m_name, parent);
        if (window != nullptr) {
            // The subtree is finished, properties included, before this window gets its own
            // properties.
            CreateChildren(window, child);
            made.emplace_back(window, &child);
        }
    }
    // A second pass, because a property may act on siblings: setting "radio" on one radio button
    // clears it on the others, which therefore have to exist already.
    for (const auto& [window, description] : made) {
        for (const auto& [name, value] : description->m_properties) {
            window->SetProperty(name, value);
        }
    }
}

void RegisterFormResourceType(cResourceManager* manager)
{
    manager->RegisterType("form", &GUIFormResource::Create);
}
