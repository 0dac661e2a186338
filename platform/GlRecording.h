#pragma once

// A recording mode of the display layer, for timing what a frame costs the program itself.
// While it is on, the 3D device and the presents count each GL call a frame makes and keep it
// from GL: state, clears, draws, blits and swaps. Calls that make, fill or delete GL objects,
// and those whose answer the caller needs, still go to GL so that nothing is lost for later
// frames; they are counted apart. Stopping sends every device's state to GL again, so the
// next frame draws as if every recorded call had been made.

#include <cstdint>

namespace platform {

struct GlRecord {
    // Calls counted and kept from GL, draws and presents among them.
    std::uint64_t calls { 0 };
    std::uint64_t draws { 0 };
    std::uint64_t presents { 0 };
    // Object and query calls that went to GL while recording.
    std::uint64_t issued { 0 };
};

// Starts with an empty record.
void StartGlRecording();
GlRecord StopGlRecording();
bool IsGlRecording();

} // namespace platform
