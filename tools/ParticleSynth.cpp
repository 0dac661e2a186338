/*
 * Writes particle-system files and builds the descriptions of the effects that go into them. Two
 * samples are set by hand, while the board effects come from a table whose rows BoardEffect
 * expands into full key tables. WriteParticleFile takes any of these descriptions and lays the
 * fields out in a fixed order that depends on the version. Values that change over time are stored
 * as PARTICLE_KEYS keys, so each builder fills them in a loop over k.
 */
#include "tools/ParticleSynth.h"

#include "engine/core/cMemoryStream.h"

#include <cstring>

namespace modelgen {

namespace {

// Taking the array by reference fixes its length at compile time, so a table of another size
// cannot be passed.
void PutTable(cStream& out, const float (&table)[PARTICLE_KEYS])
{
    for (float value : table)
        WriteValue(out, value);
}

void PutVector(cStream& out, const Vector3& v)
{
    WriteValue(out, v.x);
    WriteValue(out, v.y);
    WriteValue(out, v.z);
}

} // namespace

// Nothing in the file names its fields, so the order of the writes is the format. The size is
// patched in at the end and counts its own four bytes.
std::string WriteParticleFile(const ParticleFile& file)
{
    const ParticleEmitterDesc& d = file.desc;
    cMemoryStream out;
    WriteValue(out, std::uint32_t { 0 });
    out.Write("QVPSF", 5);
    WriteValue(out, file.version);
    WriteValue(out, file.max_particles);
    WriteValue(out, d.duration);
    WriteValue(out, d.gravity_on);
    WriteValue(out, d.gravity);
    WriteValue(out, d.floor_on);
    WriteValue(out, d.floor_height);
    WriteValue(out, d.bounce);
    WriteValue(out, d.die_when_stopped);
    WriteValue(out, d.stop_speed);
    WriteValue(out, d.smooth_emission);
    PutTable(out, d.emission);
    PutTable(out, d.lifetime);
    PutTable(out, d.lifetime_spread);
    for (const Vector3& v : d.direction)
        PutVector(out, v);
    for (const Vector3& v : d.direction_spread)
        PutVector(out, v);
    for (const Color& c : d.color) {
        WriteValue(out, c.r);
        WriteValue(out, c.g);
        WriteValue(out, c.b);
        WriteValue(out, c.a);
    }
    PutTable(out, d.size);
    PutTable(out, d.speed);
    // The speed spread sits between the speed and the shape from version 204 on; a 203 file goes
    // straight to the shape.
    if (file.version >= 204)
        PutTable(out, d.speed_spread);
    WriteValue(out, file.shape);
    PutVector(out, file.bounds_min);
    PutVector(out, file.bounds_max);
    // Rotation tables come last and belong to version 205 alone; any other number gets a file that
    // ends with the bounds.
    if (file.version == 205) {
        PutTable(out, d.rotation);
        PutTable(out, d.rotation_spread);
    }
    const std::uint32_t size = out.GetSize();
    std::memcpy(out.GetData(), &size, 4);
    return std::string(reinterpret_cast<const char*>(out.GetData()), size);
}

ParticleFile SparksParticles()
{
    ParticleFile file;
    // Forty particles a second living 1.2 seconds make 48 alive at once.
    file.max_particles = 48;
    ParticleEmitterDesc& d = file.desc;
    d.duration = 1.0f;
    d.gravity_on = 1;
    d.gravity = 4.0f;
    d.floor_on = 1;
    d.floor_height = 0.0f;
    d.bounce = 0.5f;
    d.die_when_stopped = 1;
    d.stop_speed = 0.2f;
    d.smooth_emission = 1;
    for (int k = 0; k < PARTICLE_KEYS; ++k) {
        d.emission[k] = 40.0f;
        d.lifetime[k] = 1.2f;
        d.lifetime_spread[k] = 0.3f;
        d.direction[k] = { 0.0f, 0.0f, 1.0f };
        d.direction_spread[k] = { 0.4f, 0.4f, 0.0f };
        d.size[k] = 0.08f - 0.01f * static_cast<float>(k);
        d.speed[k] = 0.04f;
        d.speed_spread[k] = 0.01f;
    }
    const Color yellow { 1.0f, 0.9f, 0.2f, 1.0f };
    // Alpha ends at 0, so the sparks fade out while they turn red and do not vanish at full
    // brightness.
    const Color red { 1.0f, 0.1f, 0.0f, 0.0f };
    for (int k = 0; k < PARTICLE_KEYS; ++k) {
        const float t = static_cast<float>(k) / (PARTICLE_KEYS - 1);
        d.color[k] = { yellow.r + (red.r - yellow.r) * t, yellow.g + (red.g - yellow.g) * t,
            yellow.b + (red.b - yellow.b) * t, yellow.a + (red.a - yellow.a) * t };
    }
    return file;
}

ParticleFile PuffParticles()
{
    ParticleFile file;
    file.max_particles = 16;
    // The bounds describe a flat box of 0.4 by 0.4 in which particles are born.
    file.shape = PARTICLE_SHAPE_BOX;
    file.bounds_min = { -0.2f, -0.2f, 0.0f };
    file.bounds_max = { 0.2f, 0.2f, 0.0f };
    ParticleEmitterDesc& d = file.desc;
    d.duration = 2.0f;
    // Only the first key is set; the others keep the descriptor's defaults.
    d.emission[0] = 12.0f;
    for (int k = 0; k < PARTICLE_KEYS; ++k) {
        d.lifetime[k] = 1.5f;
        d.lifetime_spread[k] = 0.25f;
        d.direction[k] = { 0.0f, 1.0f, 0.0f };
        d.direction_spread[k] = { 0.3f, 0.1f, 0.0f };
        // Alpha falls by 0.16 a key while the size grows by 0.05, so the puff thins out as it
        // spreads.
        d.color[k] = { 0.7f, 0.7f, 0.7f, 0.8f - 0.16f * static_cast<float>(k) };
        d.size[k] = 0.1f + 0.05f * static_cast<float>(k);
        d.speed[k] = 0.005f;
        d.rotation[k] = 0.02f;
        d.rotation_spread[k] = 0.01f;
    }
    return file;
}

namespace {

// One row of the effect table: the few values in which the board effects differ. BoardEffect
// derives the rest from them.
struct EffectLine {
    const char* name;
    // Decides how emission is read: as a total on the first key, or as a rate repeated on all
    // keys.
    bool burst;
    // Particles of the burst, or particles per second.
    float emission;
    float duration;
    float lifetime;
    // Board units per second.
    float speed;
    // Size at birth; it shrinks to half by the last key.
    float size;
    // The alpha given here is not used, because BoardEffect replaces it with its own fade.
    Color color;
};

// The row order is the effect-id order and reaches the caller unchanged, so a row inserted in the
// middle shifts the ids of those after it.
const EffectLine kBoardEffects[] {
    { "chip_collect", true, 24.0f, 0.3f, 0.6f, 160.0f, 6.0f, { 1.0f, 0.95f, 0.6f, 1.0f } },
    { "chip_select", false, 30.0f, 1.0f, 0.5f, 40.0f, 4.0f, { 0.7f, 0.9f, 1.0f, 1.0f } },
    { "powerup_explosion", true, 48.0f, 0.3f, 0.7f, 260.0f, 9.0f, { 1.0f, 0.6f, 0.2f, 1.0f } },
    { "powerup_cross", true, 32.0f, 0.3f, 0.5f, 320.0f, 7.0f, { 0.6f, 0.8f, 1.0f, 1.0f } },
    { "powerup_discard", false, 40.0f, 0.8f, 0.6f, 120.0f, 6.0f, { 0.8f, 0.5f, 1.0f, 1.0f } },
    { "totem_explosion", true, 64.0f, 0.3f, 0.9f, 300.0f, 10.0f, { 1.0f, 0.45f, 0.1f, 1.0f } },
    { "totem_destroy", true, 40.0f, 0.3f, 0.8f, 220.0f, 8.0f, { 0.9f, 0.2f, 0.2f, 1.0f } },
    { "totem_discard", false, 36.0f, 1.0f, 0.7f, 100.0f, 6.0f, { 0.6f, 0.3f, 1.0f, 1.0f } },
    { "totem_swap", false, 36.0f, 1.0f, 0.6f, 90.0f, 6.0f, { 0.3f, 1.0f, 0.6f, 1.0f } },
    { "chip_key", false, 20.0f, 1.0f, 0.8f, 30.0f, 5.0f, { 1.0f, 0.85f, 0.3f, 1.0f } },
    { "totem_reshuffle", false, 40.0f, 1.2f, 0.8f, 120.0f, 7.0f, { 0.4f, 0.8f, 1.0f, 1.0f } },
    { "game_panel_key", false, 30.0f, 1.0f, 0.4f, 20.0f, 5.0f, { 1.0f, 0.9f, 0.4f, 1.0f } },
    { "game_panel_coin", false, 30.0f, 1.0f, 0.4f, 20.0f, 4.0f, { 1.0f, 0.8f, 0.1f, 1.0f } },
    { "game_panel_mana", false, 30.0f, 1.0f, 0.5f, 25.0f, 5.0f, { 0.3f, 0.5f, 1.0f, 1.0f } },
    { "game_panel_mana_bubbles_0", false, 12.0f, 2.0f, 1.2f, 30.0f, 4.0f, { 0.5f, 0.7f, 1.0f, 1.0f } },
    { "game_panel_mana_bubbles_1", false, 12.0f, 2.0f, 1.2f, 30.0f, 3.0f, { 0.6f, 0.8f, 1.0f, 1.0f } },
    { "sand_dust", false, 40.0f, 1.0f, 0.6f, 30.0f, 3.0f, { 0.9f, 0.8f, 0.5f, 1.0f } },
    { "sand_blow_out", false, 60.0f, 0.6f, 0.8f, 150.0f, 5.0f, { 0.9f, 0.75f, 0.45f, 1.0f } },
    { "totem_active", false, 24.0f, 1.5f, 0.8f, 40.0f, 6.0f, { 1.0f, 1.0f, 0.7f, 1.0f } },
};

// Expands one row into a full description. The name stays behind, so a caller that needs it must
// keep it beside the result.
ParticleFile BoardEffect(const EffectLine& line)
{
    ParticleFile file;
    ParticleEmitterDesc& d = file.desc;
    d.duration = line.duration;
    d.smooth_emission = line.burst ? 0 : 1;
    const float perSecond = line.emission;
    // A burst needs room for exactly its own particles. A steady effect has about rate times
    // lifetime alive, so half as much again and four more leave room for the lifetime spread:
    // chip_select has 30 * 0.5 = 15 alive and gets 26.5, cut to 26.
    file.max_particles
        = static_cast<std::uint32_t>(line.burst ? line.emission : perSecond * line.lifetime * 1.5f + 4.0f);
    if (line.burst)
        d.emission[0] = line.emission;
    for (int k = 0; k < PARTICLE_KEYS; ++k) {
        const float t = static_cast<float>(k) / (PARTICLE_KEYS - 1);
        if (!line.burst)
            d.emission[k] = perSecond;
        d.lifetime[k] = line.lifetime;
        d.lifetime_spread[k] = line.lifetime * 0.25f;
        d.direction[k] = { 0.0f, 1.0f, 0.0f };
        // Spread all round in the board's plane.
        d.direction_spread[k] = { 1.0f, 1.0f, 0.0f };
        // The colour holds still while alpha runs from 1 at the first key to 0 at the last.
        d.color[k] = { line.color.r, line.color.g, line.color.b, 1.0f - t };
        d.size[k] = line.size * (1.0f - 0.5f * t);
        // The particle system moves by a hundredth of a unit per speed unit and second.
        d.speed[k] = line.speed / 100.0f * (1.0f - 0.6f * t);
        // A quarter of the starting speed, the same at each key: 0.4 for a row speed of 160.
        d.speed_spread[k] = line.speed / 400.0f;
    }
    return file;
}

} // namespace

// Kept out of the table so that it takes no effect id. It gets room for 60 * 0.5 * 1.5 + 4 = 49
// particles.
ParticleFile RunChipParticles()
{
    return BoardEffect({ "run_chip", false, 60.0f, 1.0f, 0.5f, 20.0f, 5.0f, { 1.0f, 0.9f, 0.55f, 1.0f } });
}

// Position i of the result belongs to row i of the table, which is how a caller matches effects to
// ids.
std::vector<NamedParticles> BoardEffectParticles()
{
    std::vector<NamedParticles> effects;
    for (const EffectLine& line : kBoardEffects)
        effects.push_back({ line.name, BoardEffect(line) });
    return effects;
}

} // namespace modelgen
