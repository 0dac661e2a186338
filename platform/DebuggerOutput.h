#pragma once

// The debugger output: text meant for a developer watching the process, not for a player.
// On a terminal nobody asked for it, so it reaches standard error only while a debugger is
// attached to the process, or once the program has asked for it (the tests read it there).
// Whether a debugger is attached is looked up again a quarter of a second after the last look
// at the latest, so a debugger that attaches sees the output from then on.

namespace platform {

void WriteDebuggerOutput(const char* text);

// From now on the output goes to standard error whether a debugger is attached or not.
void SetDebuggerOutputToStandardError(bool always);

} // namespace platform
