#pragma once

#include "engine/core/Singletone.h"

#include <map>
#include <string>

class GUIWindow;

// Turns a window type name (a layout's element tag) into a new window under a parent. The
// engine registers its built-in types here; the game adds its own at start-up and may replace
// a built-in one. Type names are case-sensitive.
class GUIFactory final : public Singletone<GUIFactory>
{
public:
    // Constructs a window of its class with that name under that parent, which owns it.
    using Creator = GUIWindow* (*)(const std::string& name, GUIWindow* parent);

    GUIFactory();

    // Replaces an existing entry of that name.
    void RegisterType(const std::string& type, Creator creator);
    // Null, silently, for an unregistered type.
    GUIWindow* Create(const std::string& type, const std::string& name, GUIWindow* parent) const;

private:
    std::map<std::string, Creator> m_creators;
};
