/*
 * Switches the layer between issuing GL calls and counting them; stopping brings GL up to date by
 * resending the live devices' states.
 */
#include "platform/GlRecording.h"

#include "platform/gl/Direct3DDeviceState.h"
#include "platform/gl/GlIssue.h"

namespace platform {

bool g_gl_recording = false;
GlRecord g_gl_record;

void StartGlRecording()
{
    g_gl_record = GlRecord {};
    g_gl_recording = true;
}

GlRecord StopGlRecording()
{
    if (g_gl_recording) {
        // Must be cleared before the resend, or those calls would be counted instead of reaching
        // GL.
        g_gl_recording = false;
        ResendDeviceStates();
    }
    return g_gl_record;
}

bool IsGlRecording()
{
    return g_gl_recording;
}

} // namespace platform
