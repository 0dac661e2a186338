#pragma once

#include "platform/GlRecording.h"

namespace platform {

// Set while the display layer records rather than issues its GL calls (GlRecording.h).
extern bool g_gl_recording;
extern GlRecord g_gl_record;

// Marks a call that goes to GL whether or not the layer records.
inline void NoteIssuedCall()
{
    if (g_gl_recording)
        ++g_gl_record.issued;
}

} // namespace platform

// Gives `call` to GL, or while recording counts it in its place.
#define ORV_GL(call)                                                                                                   \
    (::platform::g_gl_recording ? static_cast<void>(++::platform::g_gl_record.calls) : static_cast<void>(call))
