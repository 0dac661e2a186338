#pragma once

#include <cstdint>

namespace platform {

struct Cursor; // opaque; made by the cursor loader

// Makes the cursor the one shown over the application's windows; null hides it.
void ShowCursorImage(Cursor* cursor);

// The program's own pointer pictures by number, drawn in code: 1000 is the arrow. Null for a
// number without a picture, and on a display that cannot make cursors (the headless one).
Cursor* CreateBuiltInCursor(std::uint16_t id);
// Null is ignored. The cursor must no longer be shown.
void DestroyCursorImage(Cursor* cursor);

} // namespace platform
