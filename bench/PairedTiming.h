#pragma once

// A benchmark that times the project's path and its floor side by side in one process,
// alternating which goes first, and reports both minima and their ratio. Times on these
// machines drift between runs, so only the ratio of one run means much.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>

namespace bench {

class PairedTiming
{
public:
    explicit PairedTiming(benchmark::State& state)
        : m_state(state)
    {}

    // Runs both once per iteration; the iteration's time is the project's.
    template <typename Project, typename Floor>
    void Run(Project project, Floor floor)
    {
        Run(
            project, floor, [] {}, [] {});
    }

    // The same, with untimed steps before each side (a switch of GL context, say).
    template <typename Project, typename Floor, typename ToProject, typename ToFloor>
    void Run(Project project, Floor floor, ToProject toProject, ToFloor toFloor)
    {
        bool projectFirst = true;
        for (auto _ : m_state) {
            double projectSeconds = 0;
            double floorSeconds = 0;
            if (projectFirst) {
                toProject();
                projectSeconds = Time(project);
                toFloor();
                floorSeconds = Time(floor);
            } else {
                toFloor();
                floorSeconds = Time(floor);
                toProject();
                projectSeconds = Time(project);
            }
            projectFirst = !projectFirst;
            m_project = std::min(m_project, projectSeconds);
            m_floor = std::min(m_floor, floorSeconds);
            m_state.SetIterationTime(projectSeconds);
        }
        m_state.counters["project_ms"] = m_project * 1e3;
        m_state.counters["floor_ms"] = m_floor * 1e3;
        m_state.counters["ratio"] = m_project / m_floor;
    }

private:
    template <typename F>
    static double Time(F& f)
    {
        const auto start = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    benchmark::State& m_state;
    double m_project { std::numeric_limits<double>::infinity() };
    double m_floor { std::numeric_limits<double>::infinity() };
};

// Repeats a benchmark five times and adds the minimum to the aggregates, so each run prints
// the min and median of its ratio.
inline void Repeated(benchmark::internal::Benchmark* b)
{
    b->UseManualTime()
        ->Repetitions(5)
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->Unit(benchmark::kMillisecond);
}

} // namespace bench
