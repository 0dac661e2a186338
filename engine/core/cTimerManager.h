#pragma once

#include "engine/core/Singletone.h"
#include "engine/core/cTimer.h"

#include <cstdint>
#include <deque>
#include <vector>

// The frame clock. Tick, once per frame, measures the main timer and keeps the frame time
// clamped to [0.001, 0.1] s; animation and particles read `dt` from here rather than taking
// the main loop's own frame time.
class cTimerManager final : public Singletone<cTimerManager>
{
public:
    ~cTimerManager() override;

    void Tick();
    cTimer* CreateTimer(float startSeconds, bool highResolution);
    void RemoveTimer(cTimer* timer);

    cTimer* GetMainTimer() const { return m_main_timer; }
    float GetDt() const { return dt; }

    float dt { 0.0f };

private:
    friend class Singletone<cTimerManager>;
    cTimerManager();

    std::deque<std::uint32_t> m_free_indices;
    std::vector<std::uint32_t> m_active_indices;
    std::vector<cTimer*> m_timers;
    std::uint32_t m_timer_period { 0 };
    cTimer* m_main_timer { nullptr };
    float m_previous_time { 0.0f };
};
