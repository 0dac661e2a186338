#pragma once

// The project's own particle-system files, for the sample-data tool, the render tests and the
// fuzz target. The writer lays out any version from 203 to 205 (and others, for tests of
// refusals), leaving out what the older versions lack.

#include "engine/render/ParticleSystem.h"

#include <cstdint>
#include <string>

namespace modelgen {

struct ParticleFile {
    std::uint32_t version { ParticleSystem::kCurrentVersion };
    std::uint32_t max_particles { 64 };
    ParticleEmitterDesc desc;
    std::uint32_t shape { PARTICLE_SHAPE_POINT };
    Vector3 bounds_min;
    Vector3 bounds_max;
};

// The whole file, its size field filled in.
std::string WriteParticleFile(const ParticleFile& file);

// Sparks: a looping fountain that rises, falls under gravity onto a floor at z = 0 and bounces,
// yellow fading to red.
ParticleFile SparksParticles();
// A puff: one burst of slow, turning, growing grey sprites.
ParticleFile PuffParticles();

} // namespace modelgen
