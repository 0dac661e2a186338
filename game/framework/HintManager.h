#pragma once

#include "engine/core/cDelegate.h"
#include "engine/core/cSharedPtr.h"

#include <list>
#include <map>
#include <string>
#include <vector>

class GUIWindow;

namespace GameFramework {

// What a hint handler is asked with: the id the window was registered with; the handler
// stores the popup to show (never null) and may fill its texts.
struct sHintCallback {
    GUIWindow* popup { nullptr };
    std::string id;
};

struct HintEntry {
    cSharedPtr<cDelegate<sHintCallback&>> handler;
    std::string id;
};

// Hover hints for the windows of one screen: once the cursor has rested on a registered
// window for the delay, its handler names the popup, which is placed under the cursor and
// shown; the handler runs again every frame while the hint stays up. Leaving every registered
// window hides the popup at once. Windows and popups belong to the screen's tree.
class HintManager
{
public:
    // The width of the GUI view, which popups are kept inside.
    static constexpr float kViewWidth = 1024.0f;

    HintManager();
    virtual ~HintManager();

    // Replaces an earlier entry of the window.
    void Register(GUIWindow* window, const HintEntry& entry);
    void Update(float dt);
    void SetShowDelay(float seconds) { m_show_delay = seconds; }
    // With false, disabled windows show their hints too.
    void SetEnabledOnly(bool enabledOnly) { m_enabled_only = enabledOnly; }

private:
    // Centred on the cursor, its top at the cursor's height, inside the view's right edge.
    static void PlacePopup(GUIWindow* popup);
    void HideNewest();

    std::map<GUIWindow*, HintEntry> m_entries;
    std::vector<GUIWindow*> m_order;
    GUIWindow* m_current { nullptr };
    std::list<sHintCallback> m_shown;
    unsigned m_max_shown { 1 };
    float m_show_countdown { 0.0f };
    float m_show_delay { 0.5f };
    bool m_enabled_only { true };
};

} // namespace GameFramework
