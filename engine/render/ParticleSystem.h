#pragma once

#include "engine/core/BoundingBox.h"
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/resources/cResourceObjectPtr.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class RenderObject;
class Shader;
class SpriteBatch;
class cStream;

// Every table has six keys over a span of time (the emitter's cycle, or a particle's life):
// key k stands at k/5 of the span.
constexpr int PARTICLE_KEYS = 6;

struct ParticleEmitterDesc {
    float duration { 1.0f }; // seconds of one emission cycle
    std::uint8_t gravity_on { 0 };
    float gravity { 0.0f }; // fall acceleration along -z
    std::uint8_t floor_on { 0 };
    float floor_height { 0.0f };
    float bounce { 0.0f }; // speed factor kept at each floor contact
    std::uint8_t die_when_stopped { 0 };
    float stop_speed { 0.0f };
    // On: the emission table is a rate in particles per second; off: a count emitted once on
    // entering each segment.
    std::uint8_t smooth_emission { 0 };
    float emission[PARTICLE_KEYS] {};
    float lifetime[PARTICLE_KEYS] {};
    float lifetime_spread[PARTICLE_KEYS] {};
    Vector3 direction[PARTICLE_KEYS] {};
    Vector3 direction_spread[PARTICLE_KEYS] {};
    Color color[PARTICLE_KEYS] {};
    float size[PARTICLE_KEYS] {}; // sprite half sizes
    float speed[PARTICLE_KEYS] {};
    float speed_spread[PARTICLE_KEYS] {};
    float rotation[PARTICLE_KEYS] {}; // radians added to the angle at each update
    float rotation_spread[PARTICLE_KEYS] {};
};

struct Particle {
    std::uint8_t free { 1 };
    std::uint32_t sprite { 0 };
    float lifetime { 0.0f };
    float age { 0.0f };
    Vector3 direction;
    Vector3 direction_keys[PARTICLE_KEYS] {};
    float speed_keys[PARTICLE_KEYS] {};
    float rotation_keys[PARTICLE_KEYS] {};
    float speed_factor { 1.0f };
    float fall_speed { 0.0f };
};

enum ParticleShape : std::uint32_t {
    PARTICLE_SHAPE_POINT = 0,    // at the position
    PARTICLE_SHAPE_BOX = 1,      // at the position plus a random offset within the bounds
    PARTICLE_SHAPE_POLYLINE = 2, // at the emission points
};

// An emitter of short-lived camera-facing sprites. A template is read from a "QVPSF" file once
// and never run; every effect shown is a copy, which its owner places, starts (m_emitting),
// updates every frame and draws. A copy counts as finished when it no longer emits and no
// particle lives.
class ParticleSystem
{
public:
    static constexpr std::uint32_t kCurrentVersion = 205;
    // What 16-bit indices can address at four vertices a sprite.
    static constexpr std::uint32_t kMaxParticles = 16384;

    // A refused file gives a system without particles that never emits; `name` is quoted in
    // the messages and names the shader resource the sprites are drawn with.
    ParticleSystem(const std::string& name, cStream& stream);
    // A working copy of a template: its description, shape, bounds and shader, every particle
    // free, nothing emitted yet, at the origin.
    ParticleSystem(const ParticleSystem& source);
    ParticleSystem& operator=(const ParticleSystem&) = delete;
    virtual ~ParticleSystem();

    void SetShader(const cResourceObjectPtr<Shader>& shader);
    RenderObject& GetRenderObject();
    SpriteBatch& GetSpriteBatch() { return *m_batch; }
    // One step by the frame clock's time.
    void Update();
    // One step of dt seconds.
    void Update(float dt);
    void Render();

    const std::vector<Particle>& GetParticles() const { return m_particles; }
    // False when the file was refused.
    bool IsLoaded() const { return m_loaded; }

    ParticleEmitterDesc m_desc;
    bool m_paused { false }; // only the sprites are rebuilt while set
    float m_elapsed { 0.0f };
    bool m_loop { false };
    bool m_emitting { false };
    float m_accumulator { 0.0f };
    std::uint32_t m_max_particles { 0 };
    std::uint32_t m_live_count { 0 };
    std::uint32_t m_peak_count { 0 };
    std::int32_t m_last_segment { -1 };
    Vector3 m_position;
    std::uint32_t m_shape { PARTICLE_SHAPE_POINT };
    BoundingBox m_bounds;
    std::vector<Vector3> m_emission_points;
    bool m_along_segments { false };

private:
    bool Read(const std::string& name, cStream& stream);
    void ResetParticles();
    void Emit(float dt);
    void EmitOne(float lifetime, float spread);
    Vector3 EmissionPosition() const;
    void MoveParticles(float dt);

    std::unique_ptr<SpriteBatch> m_batch;
    std::deque<std::uint32_t> m_free;
    std::vector<Particle> m_particles;
    bool m_loaded { false };
};
