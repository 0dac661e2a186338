#include "engine/render/ParticleSystem.h"

#include "engine/core/Random.h"
#include "engine/core/cLog.h"
#include "engine/core/cStream.h"
#include "engine/core/cTimerManager.h"
#include "engine/render/RenderObject.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/cShaderResource.h"
#include "engine/resources/cResourceManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// An emitter runs a cycle of `duration` seconds. Each update first rebuilds the sprites from
// what the previous update left (so a frame shows the state the game logic saw), then emits
// what the emission table owes for the time that passed, then moves every live particle by its
// own six-key tables of direction, speed and rotation, with gravity and a bouncing floor, and
// colours and sizes it from the emitter's tables at the particle's age. Particle slots and
// sprite slots are fixed at the file's maximum and recycled through free lists.

namespace {

constexpr char kMagic[5] = { 'Q', 'V', 'P', 'S', 'F' };
// The fields every version has, without the header: the maximum, eleven scalars and flags,
// and the tables up to the speed, then the shape and the bounds.
constexpr std::uint32_t kCommonBytes = 4 + 4 + 1 + 4 + 1 + 4 + 4 + 1 + 4 + 1 + 3 * 24 + 2 * 72 + 96 + 2 * 24 + 4 + 24;
constexpr std::uint32_t kTableBytes = 24;

// Segment and fraction of `time` over a span of five equal segments; the segment stays within
// 0 to 4, so that a table's key segment + 1 always exists.
void Segment(float time, float span, int& segment, float& fraction)
{
    const float x = span > 0.0f ? time / span * 5.0f : 0.0f;
    if (!(x > 0.0f)) {
        segment = 0;
        fraction = std::isnan(x) ? 0.0f : x;
        return;
    }
    segment = static_cast<int>(std::min(x, 4.0f));
    fraction = x - static_cast<float>(segment);
}

float Blend(const float (&table)[PARTICLE_KEYS], int m, float f)
{
    return (1.0f - f) * table[m] + f * table[m + 1];
}

Vector3 Blend(const Vector3 (&table)[PARTICLE_KEYS], int m, float f)
{
    return table[m] * (1.0f - f) + table[m + 1] * f;
}

Color Blend(const Color (&table)[PARTICLE_KEYS], int m, float f)
{
    const Color& a = table[m];
    const Color& b = table[m + 1];
    return { (1.0f - f) * a.r + f * b.r, (1.0f - f) * a.g + f * b.g, (1.0f - f) * a.b + f * b.b,
        (1.0f - f) * a.a + f * b.a };
}

class FieldReader
{
public:
    explicit FieldReader(cStream& stream)
        : m_stream(stream)
    {}
    template <class T>
    void Get(T& value)
    {
        m_ok = ReadValue(m_stream, value) && m_ok;
    }
    void Get(Vector3& v)
    {
        Get(v.x);
        Get(v.y);
        Get(v.z);
    }
    void Get(Color& c)
    {
        Get(c.r);
        Get(c.g);
        Get(c.b);
        Get(c.a);
    }
    template <class T>
    void Get(T (&table)[PARTICLE_KEYS])
    {
        for (T& value : table)
            Get(value);
    }
    bool Ok() const { return m_ok; }

private:
    cStream& m_stream;
    bool m_ok { true };
};

} // namespace

ParticleSystem::ParticleSystem(const std::string& name, cStream& stream)
{
    m_loaded = Read(name, stream);
    if (!m_loaded) {
        m_desc = ParticleEmitterDesc {};
        m_max_particles = 0;
    }
    // The template is drawn with the shader of its own name. It is looked up only when there
    // is one: most systems get theirs from a "particles" binding, and a lookup by a name that
    // is not there would log it as missing.
    cResourceObjectPtr<Shader> shader;
    if (m_loaded && cResourceManager::GetTypeMap<cShaderResource>().count(name) != 0)
        shader.SetResource(cResourcePtr<cShaderResource>(name));
    m_batch = std::make_unique<SpriteBatch>(m_max_particles, shader);
    ResetParticles();
}

ParticleSystem::ParticleSystem(const ParticleSystem& source)
    : m_desc(source.m_desc)
    , m_max_particles(source.m_max_particles)
    , m_shape(source.m_shape)
    , m_bounds(source.m_bounds)
    , m_batch(std::make_unique<SpriteBatch>(*source.m_batch, SpriteCopy::Empty))
    , m_loaded(source.m_loaded)
{
    ResetParticles();
}

ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::Read(const std::string& name, cStream& stream)
{
    std::uint32_t size = 0;
    char magic[5] = {};
    std::uint32_t version = 0;
    const bool header = ReadValue(stream, size) && stream.Read(magic, 5) == 5 && ReadValue(stream, version);
    if (!header || std::memcmp(magic, kMagic, 5) != 0 || size != stream.GetSize()) {
        LOG_ERROR("Incorrect \"%s\" file format", name.c_str());
        return false;
    }
    if (version <= 202) {
        LOG_ERROR("Incorrect \"%s\" format version, current is %i\n", name.c_str(), static_cast<int>(kCurrentVersion));
        return false;
    }
    // Versions after the current one are read with the current layout but without rotation.
    const bool speedSpread = version >= 204;
    const bool rotation = version == 205;
    const std::uint32_t needed = kCommonBytes + (speedSpread ? kTableBytes : 0) + (rotation ? 2 * kTableBytes : 0);
    if (stream.GetBytesLeft() < needed) {
        LOG_ERROR("Incorrect \"%s\" file format", name.c_str());
        return false;
    }

    FieldReader in(stream);
    ParticleEmitterDesc& d = m_desc;
    in.Get(m_max_particles);
    in.Get(d.duration);
    in.Get(d.gravity_on);
    in.Get(d.gravity);
    in.Get(d.floor_on);
    in.Get(d.floor_height);
    in.Get(d.bounce);
    in.Get(d.die_when_stopped);
    in.Get(d.stop_speed);
    in.Get(d.smooth_emission);
    in.Get(d.emission);
    in.Get(d.lifetime);
    in.Get(d.lifetime_spread);
    in.Get(d.direction);
    in.Get(d.direction_spread);
    in.Get(d.color);
    in.Get(d.size);
    in.Get(d.speed);
    if (speedSpread)
        in.Get(d.speed_spread);
    in.Get(m_shape);
    Vector3 low;
    Vector3 high;
    in.Get(low);
    in.Get(high);
    if (rotation) {
        in.Get(d.rotation);
        in.Get(d.rotation_spread);
    }
    if (!in.Ok()) {
        LOG_ERROR("Incorrect \"%s\" file format", name.c_str());
        return false;
    }
    m_bounds.Set(low, high);

    // A cycle without length would never end: the looping wrap could not bring the time back.
    if (!(d.duration > 0.0f) || !std::isfinite(d.duration)) {
        LOG_ERROR("Particle system \"%s\": emission cycle of %f seconds refused", name.c_str(),
            static_cast<double>(d.duration));
        return false;
    }
    if (m_max_particles > kMaxParticles) {
        LOG_WARNING("Particle system \"%s\": %u particles cut to %u", name.c_str(), m_max_particles, kMaxParticles);
        m_max_particles = kMaxParticles;
    }
    return true;
}

void ParticleSystem::ResetParticles()
{
    m_particles.assign(m_max_particles, Particle {});
    m_free.clear();
    // Filled from the top, so that slot 0 is taken first.
    for (std::uint32_t i = m_max_particles; i > 0; --i)
        m_free.push_back(i - 1);
    m_elapsed = 0.0f;
    m_accumulator = 0.0f;
    m_live_count = 0;
    m_peak_count = 0;
    m_last_segment = -1;
    m_position = Vector3 {};
    m_paused = false;
    m_loop = false;
    m_emitting = false;
    m_along_segments = false;
    m_emission_points.clear();
}

void ParticleSystem::SetShader(const cResourceObjectPtr<Shader>& shader)
{
    m_batch->SetShader(shader);
}

RenderObject& ParticleSystem::GetRenderObject()
{
    return m_batch->GetRenderObject();
}

void ParticleSystem::Render()
{
    m_batch->GetRenderObject().Render();
}

void ParticleSystem::Update()
{
    Update(cTimerManager::Instance()->GetDt());
}

void ParticleSystem::Update(float dt)
{
    m_batch->Build();
    if (m_paused)
        return;
    if (m_emitting && m_loaded)
        Emit(dt);
    MoveParticles(dt);
    m_peak_count = std::max(m_peak_count, m_live_count);
}

void ParticleSystem::Emit(float dt)
{
    const float duration = m_desc.duration;
    if (!(duration > 0.0f))
        return;
    m_elapsed += dt;
    if (m_loop) {
        // The remainder of repeated subtraction, without its loop.
        if (m_elapsed >= duration)
            m_elapsed = std::fmod(m_elapsed, duration);
    } else if (m_elapsed >= duration) {
        m_last_segment = -1;
        m_elapsed = 0.0f;
        m_emitting = false;
        return;
    }

    int segment = 0;
    float fraction = 0.0f;
    Segment(m_elapsed, duration, segment, fraction);
    float lifetime = 0.0f;
    float spread = 0.0f;
    if (m_desc.smooth_emission != 0) {
        m_accumulator += dt * Blend(m_desc.emission, segment, fraction);
        lifetime = Blend(m_desc.lifetime, segment, fraction);
        spread = Blend(m_desc.lifetime_spread, segment, fraction);
    } else {
        if (segment != m_last_segment)
            m_accumulator += m_desc.emission[segment];
        lifetime = m_desc.lifetime[segment];
        spread = m_desc.lifetime_spread[segment];
    }

    const float owed = std::trunc(m_accumulator);
    if (owed > 0.0f) {
        m_accumulator -= owed;
        // Particles beyond the free slots are dropped.
        const float available = static_cast<float>(m_free.size());
        const auto count = static_cast<std::uint32_t>(std::min(owed, available));
        for (std::uint32_t i = 0; i < count; ++i)
            EmitOne(lifetime, spread);
    }
    m_last_segment = segment;
}

Vector3 ParticleSystem::EmissionPosition() const
{
    if (m_shape == PARTICLE_SHAPE_BOX) {
        const Vector3& low = m_bounds.GetWorldMin();
        const Vector3& high = m_bounds.GetWorldMax();
        const float x = RandomRange(low.x, high.x);
        const float y = RandomRange(low.y, high.y);
        const float z = RandomRange(low.z, high.z);
        return m_position + Vector3 { x, y, z };
    }
    if (m_shape == PARTICLE_SHAPE_POLYLINE) {
        const auto count = static_cast<std::uint32_t>(m_emission_points.size());
        if (count == 0)
            return {};
        if (m_along_segments && count >= 2) {
            const std::uint32_t j = RandomRangeInt(0, count - 2);
            const float u = RandomFloat();
            return m_emission_points[j] + (m_emission_points[j + 1] - m_emission_points[j]) * u;
        }
        return m_emission_points[RandomRangeInt(0, count - 1)];
    }
    return m_position;
}

void ParticleSystem::EmitOne(float lifetime, float spread)
{
    const std::uint32_t slot = m_free.back();
    m_free.pop_back();
    Particle& p = m_particles[slot];
    p.free = 0;
    const Vector3 position = EmissionPosition();
    p.sprite = m_batch->AddSprite(position, m_desc.size[0], m_desc.color[0]);
    p.lifetime = RandomSpread(lifetime, spread);
    p.age = 0.0f;
    p.direction = Vector3 {};
    for (int k = 0; k < PARTICLE_KEYS; ++k) {
        const Vector3& base = m_desc.direction[k];
        const Vector3& wide = m_desc.direction_spread[k];
        if (k > 0 && base.Length() < 0.05f && wide.Length() < 0.05f) {
            p.direction_keys[k] = p.direction_keys[k - 1];
            continue;
        }
        const float x = RandomSpread(base.x, wide.x);
        const float y = RandomSpread(base.y, wide.y);
        const float z = RandomSpread(base.z, wide.z);
        p.direction_keys[k] = { x, y, z };
        p.direction_keys[k].Normalize();
    }
    for (int k = 0; k < PARTICLE_KEYS; ++k)
        p.speed_keys[k] = RandomSpread(m_desc.speed[k], m_desc.speed_spread[k]);
    for (int k = 0; k < PARTICLE_KEYS; ++k)
        p.rotation_keys[k] = RandomSpread(m_desc.rotation[k], m_desc.rotation_spread[k]);
    p.speed_factor = 1.0f;
    p.fall_speed = 0.0f;
}

void ParticleSystem::MoveParticles(float dt)
{
    m_live_count = 0;
    for (std::uint32_t slot = 0; slot < m_particles.size(); ++slot) {
        Particle& p = m_particles[slot];
        if (p.free != 0)
            continue;
        p.age += dt;
        // Written so that a lifetime that is not a number ends the particle too.
        if (!(p.age < p.lifetime)) {
            m_batch->FreeSprite(p.sprite);
            p.free = 1;
            m_free.push_back(slot);
            continue;
        }
        int m = 0;
        float f = 0.0f;
        Segment(p.age, p.lifetime, m, f);
        Sprite& sprite = m_batch->GetSprite(p.sprite);

        const float speed = Blend(p.speed_keys, m, f) * p.speed_factor;
        p.direction = Blend(p.direction_keys, m, f);
        p.direction.Normalize();
        Vector3 d = p.direction * (speed * 100.0f * dt);
        if (m_desc.gravity_on != 0) {
            p.fall_speed += dt * m_desc.gravity;
            d.z -= dt * p.fall_speed * 100.0f;
        }
        sprite.position = sprite.position + d;
        sprite.angle += Blend(p.rotation_keys, m, f);

        if (m_desc.floor_on != 0 && sprite.position.z < m_desc.floor_height) {
            sprite.position.z = m_desc.floor_height + 0.0001f;
            p.fall_speed = 0.0f;
            p.speed_factor *= m_desc.bounce;
            if (p.speed_factor < m_desc.stop_speed) {
                p.speed_factor = 0.0f;
                if (m_desc.die_when_stopped != 0)
                    p.age = p.lifetime + 0.00001f;
            }
            Vector3 rebound { d.x, d.y, std::fabs(d.z) };
            rebound.Normalize();
            for (Vector3& key : p.direction_keys)
                key = rebound;
        }

        sprite.color = Blend(m_desc.color, m, f);
        sprite.size = Blend(m_desc.size, m, f);
        ++m_live_count;
    }
}
