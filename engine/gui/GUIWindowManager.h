#pragma once

#include "engine/core/Singletone.h"

#include <map>
#include <string>

class GUIWindow;

// Owns "root", and with it the whole window tree, and finds windows by a global name. The
// entries besides "root" are windows of root's tree (the GUI's and the game's layers), which
// live as long as the manager; there is no removal of single entries.
class GUIWindowManager final : public Singletone<GUIWindowManager>
{
public:
    // Creates "root".
    GUIWindowManager();
    // Deletes "root" with the whole tree.
    ~GUIWindowManager() override;

    // Null, with an error entry in the log, for a name never entered.
    GUIWindow* GetWindow(const std::string& name) const;
    // Replaces an entry of the same name.
    void AddWindow(const std::string& name, GUIWindow* window);

private:
    std::map<std::string, GUIWindow*> m_windows;
};
