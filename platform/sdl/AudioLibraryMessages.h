#pragma once

namespace platform {

// Sends the complaints of the system's sound library (a machine without a sound card makes
// several on every start) to the debugger output instead of the terminal. Called before the
// audio subsystem starts; where that library is not present, nothing changes.
void RouteAudioLibraryMessages();

} // namespace platform
