#pragma once

// The engine's display for the benchmarks that draw: the application window and the render
// manager at a windowed size, on the headless GL driver unless another is chosen.

#include <memory>

class RenderManager;

namespace bench {

class BenchDisplay
{
public:
    BenchDisplay(int width, int height);
    ~BenchDisplay();

private:
    std::unique_ptr<RenderManager> m_manager;
};

// Sets up what every benchmark binary shares: the allocator settings of the game and the
// headless drivers when none is chosen.
void PrepareProcess();

} // namespace bench
