#pragma once

// A signal that input devices raise when their state changes and a reader takes without
// waiting: taking it tells whether it was raised since it was last taken and lowers it.
// Devices raise it from the message pump, so everything happens on the main thread.

namespace platform {

class AutoResetEvent final
{
public:
    void Set() { m_signalled = true; }

    // True when the event was raised since the last call; lowers it either way.
    bool TryWait()
    {
        const bool was = m_signalled;
        m_signalled = false;
        return was;
    }

private:
    bool m_signalled { false };
};

} // namespace platform
