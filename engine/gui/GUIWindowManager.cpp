#include "engine/gui/GUIWindowManager.h"

#include "engine/core/cLog.h"
#include "engine/gui/GUIWindow.h"

GUIWindowManager::GUIWindowManager()
{
    m_windows["root"] = new GUIWindow("root", nullptr);
}

GUIWindowManager::~GUIWindowManager()
{
    const auto root = m_windows.find("root");
    if (root != m_windows.end()) {
        delete root->second;
        m_windows.erase(root);
    }
    // The other entries were in root's tree.
    m_windows.clear();
}

GUIWindow* GUIWindowManager::GetWindow(const std::string& name) const
{
    const auto found = m_windows.find(name);
    if (found != m_windows.end())
        return found->second;
    // The name is an argument, never part of the format: names come from layouts and game code.
    LOG_ERROR("GUIWindowManager: window %s not found ", name.c_str());
    return nullptr;
}

void GUIWindowManager::AddWindow(const std::string& name, GUIWindow* window)
{
    m_windows[name] = window;
}
