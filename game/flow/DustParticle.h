#pragma once

#include <memory>

class ParticleSystem;
class Path;

// The effect of one grain of sand falling from a destroyed chip to the sand meter, at the speed
// law of the sand's landing time.
class DustParticle
{
public:
    DustParticle(float start_x, float start_y, float end_x, float end_y);
    DustParticle(const DustParticle&) = delete;
    DustParticle& operator=(const DustParticle&) = delete;
    virtual ~DustParticle();

    // By the frame clock's time.
    void Update();
    void Render();

    bool IsFinished() const { return m_finished; }
    const Path& GetPath() const { return *m_path; }

private:
    std::unique_ptr<Path> m_path;
    std::unique_ptr<ParticleSystem> m_system;
    bool m_finished { false };
    float m_elapsed { 0.0f };
};
