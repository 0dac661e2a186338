#pragma once

namespace platform {

struct Cursor; // opaque; made by the cursor loader

// Makes the cursor the one shown over the application's windows; null hides it.
void ShowCursorImage(Cursor* cursor);

} // namespace platform
