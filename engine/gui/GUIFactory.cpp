#include "engine/gui/GUIFactory.h"

#include "engine/gui/GUIStatic.h"
#include "engine/gui/GUIText.h"
#include "engine/gui/GUIWindow.h"

namespace {

GUIWindow* CreatePlainWindow(const std::string& name, GUIWindow* parent)
{
    return new GUIWindow(name, parent);
}

GUIWindow* CreateStatic(const std::string& name, GUIWindow* parent)
{
    return new GUIStatic(name, parent);
}

GUIWindow* CreateText(const std::string& name, GUIWindow* parent)
{
    return new GUIText(name, parent);
}

} // namespace

GUIFactory::GUIFactory()
{
    RegisterType("window", &CreatePlainWindow);
    RegisterType("static", &CreateStatic);
    RegisterType("text", &CreateText);
}

void GUIFactory::RegisterType(const std::string& type, Creator creator)
{
    m_creators[type] = creator;
}

GUIWindow* GUIFactory::Create(const std::string& type, const std::string& name, GUIWindow* parent) const
{
    const auto found = m_creators.find(type);
    return found != m_creators.end() && found->second != nullptr ? found->second(name, parent) : nullptr;
}
