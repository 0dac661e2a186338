#include "engine/core/cThread.h"

#include "platform/CrashReport.h"

cThread::~cThread()
{
    Stop();
}

std::uint32_t cThread::Resume()
{
    std::lock_guard lock(m_mutex);
    const std::uint32_t previous = m_suspend_count;
    if (m_suspend_count > 0) {
        --m_suspend_count;
    }
    if (m_suspend_count == 0) {
        if (!m_started && !m_stop_requested) {
            m_started = true;
            m_thread = std::thread(&cThread::Body, this);
        }
        m_wake.notify_all();
    }
    return previous;
}

std::uint32_t cThread::Suspend()
{
    std::unique_lock lock(m_mutex);
    const std::uint32_t previous = m_suspend_count++;
    // The body suspending itself parks at its next suspension point; waiting here would wait
    // for itself.
    if (m_started && std::this_thread::get_id() != m_thread.get_id()) {
        m_parked_changed.wait(lock, [this] { return m_parked || m_finished || m_suspend_count == 0; });
    }
    return previous;
}

void cThread::RequestStop()
{
    std::lock_guard lock(m_mutex);
    m_stop_requested = true;
    m_wake.notify_all();
}

bool cThread::IsStopRequested() const
{
    std::lock_guard lock(m_mutex);
    return m_stop_requested;
}

void cThread::Stop()
{
    RequestStop();
    if (m_thread.joinable() && std::this_thread::get_id() != m_thread.get_id()) {
        m_thread.join();
    }
}

bool cThread::SuspensionPoint()
{
    std::unique_lock lock(m_mutex);
    return ParkWhileSuspended(lock);
}

bool cThread::SleepFor(std::chrono::milliseconds duration)
{
    std::unique_lock lock(m_mutex);
    // A sleeping body is as good as parked: it does nothing until it wakes, and it passes the
    // suspension point below before doing anything else.
    m_parked = true;
    m_parked_changed.notify_all();
    m_wake.wait_for(lock, duration, [this] { return m_stop_requested; });
    return ParkWhileSuspended(lock);
}

bool cThread::ParkWhileSuspended(std::unique_lock<std::mutex>& lock)
{
    m_parked = true;
    m_parked_changed.notify_all();
    m_wake.wait(lock, [this] { return m_suspend_count == 0 || m_stop_requested; });
    m_parked = false;
    return !m_stop_requested;
}

void cThread::Body()
{
    // Signal stacks are per thread: without its own, a stack overflow here writes no report.
    platform::InstallCrashStack();
    Run();
    std::lock_guard lock(m_mutex);
    m_finished = true;
    m_parked_changed.notify_all();
}
