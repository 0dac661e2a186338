#pragma once

#include "engine/core/Vector2.h"
#include "engine/gui/GUIWindow.h"

#include <cstdint>
#include <map>
#include <string>

namespace platform {
struct Cursor;
}

// The window "cursor": chooses which pointer the application window shows and turns the mouse
// position into GUI coordinates every frame. Invisible, so that its parent never updates,
// feeds or draws it; the GUI system updates it directly.
class GUICursor final : public GUIWindow
{
public:
    GUICursor(const std::string& name, GUIWindow* parent);
    // Frees every cursor it made.
    ~GUICursor() override;

    // Makes the pointer picture of that number under the name; a name already added keeps its
    // cursor. A number without a picture stores no cursor.
    void AddCursor(std::uint16_t id, const std::string& name);
    // Shows the cursor of that name from now on; a name never added, or one without a cursor,
    // hides the pointer.
    void SetCursor(const std::string& name);
    // Null for a name never added or one stored without a cursor.
    platform::Cursor* FindCursor(const std::string& name) const;

    // The position of the last update, in GUI coordinates.
    Vector2 GetPosition() const { return m_position; }

    // Follows the mouse: x across the 4:3 area between the bars of a wide window, y up from
    // the bottom row. A window without client area keeps the last position.
    bool Update() override;
    bool Render() override;

private:
    Vector2 m_position;
    std::map<std::string, platform::Cursor*> m_cursors;
    platform::Cursor* m_current { nullptr };
};
