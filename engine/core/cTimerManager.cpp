/*
 * Owns every timer it hands out and derives the frame time from one of them. Timers live in slots:
 * active indices name the slots in use, free indices those to reuse, so a live timer's slot never
 * moves. Callers give a timer back through RemoveTimer; those left over are deleted with the
 * manager.
 */
#include "engine/core/cTimerManager.h"

#include "platform/Clock.h"

#include <algorithm>

cTimerManager::cTimerManager()
{
    // A period of 0 stays as the mark that no period was set, which the destructor checks before
    // ending it.
    std::uint32_t minPeriod = 0;
    if (platform::TimeGetDevCaps(minPeriod)) {
        m_timer_period = minPeriod;
        platform::TimeBeginPeriod(m_timer_period);
    }
    // The multimedia timer at its finest period whenever there is one; the counter otherwise.
    m_main_timer = CreateTimer(0.0f, m_timer_period == 0);
}

cTimerManager::~cTimerManager()
{
    RemoveTimer(m_main_timer);
    m_main_timer = nullptr;
    for (std::uint32_t index : m_active_indices)
        delete m_timers[index];
    if (m_timer_period != 0)
        platform::TimeEndPeriod(m_timer_period);
}

void cTimerManager::Tick()
{
    dt = m_main_timer->GetTime() - m_previous_time;
    // The short interval between the two readings belongs to no frame.
    m_previous_time = m_main_timer->GetTime();
    // Time beyond the limits is not carried over: a 0.25 s frame gives 0.1, and the other 0.15 s
    // is dropped.
    if (dt < 0.001f)
        dt = 0.001f;
    if (dt > 0.1f)
        dt = 0.1f;
}

cTimer* cTimerManager::CreateTimer(float startSeconds, bool highResolution)
{
    std::uint32_t index;
    if (!m_free_indices.empty()) {
        index = m_free_indices.back();
        m_free_indices.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_timers.size());
    }
    m_active_indices.push_back(index);
    auto* timer = new cTimer(startSeconds, highResolution);
    // An index equal to the slot count means no free slot was found, so the vector grows by one.
    if (index == m_timers.size())
        m_timers.push_back(timer);
    else
        m_timers[index] = timer;
    return timer;
}

void cTimerManager::RemoveTimer(cTimer* timer)
{
    if (!timer)
        return;
    auto active = std::find_if(m_active_indices.begin(), m_active_indices.end(),
        [&](std::uint32_t index) { return m_timers[index] == timer; });
    // A pointer that matches no active slot is ignored and not deleted.
    if (active == m_active_indices.end())
        return;
    const std::uint32_t index = *active;
    delete m_timers[index];
    m_timers[index] = nullptr;
    m_free_indices.push_back(index);
    m_active_indices.erase(active);
}
