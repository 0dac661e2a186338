#pragma once

// Shared by the GUI tests: layouts parsed from text, a window kind that records what the
// recursions do to it, and the teardown of the GUI's singletons.

#include "engine/gui/GUIWindow.h"

#include <functional>
#include <string>
#include <vector>

namespace guitest {

// Loads the layout's root element into the window: its children become the window's.
void LoadInto(GUIWindow& window, const std::string& xml);

// Deletes the GUI system, the window tree and the factory, in the order the program's exit
// does, when they exist.
void TearDownGui();

// A window type "probe": counts its updates and input calls, runs an optional action in
// each, writes "<name>:<note>" to Notes() whenever its "note" property is set, and has the
// event "on_click", which Click() fires.
class ProbeWindow final : public GUIWindow
{
public:
    ProbeWindow(const std::string& name, GUIWindow* parent);

    bool Update() override;
    bool HandleInput() override;
    void Click();

    int m_updates { 0 };
    int m_inputs { 0 };
    bool m_consumes { false };
    std::function<void()> m_on_update;
    std::function<void()> m_on_input;

private:
    void OnNote(const std::string& note);
};

// Registers "probe" with the factory.
void RegisterProbe();
std::vector<std::string>& Notes();

} // namespace guitest
