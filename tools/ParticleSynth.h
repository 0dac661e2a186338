#pragma once

// The project's own particle-system files, for the sample-data tool, the render tests and the
// fuzz target. The writer lays out any version from 203 to 205 (and others, for tests of
// refusals), leaving out what the older versions lack.

#include "engine/render/ParticleSystem.h"

#include <cstdint>
#include <string>
#include <vector>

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

struct NamedParticles {
    std::string name;
    ParticleFile file;
};

// The board's nineteen effects in effect-id order, in board units (a chip is 38 wide). The
// ones the board starts and forgets (chip_collect, powerup_explosion, powerup_cross,
// totem_explosion, totem_destroy) are single bursts; the others emit steadily for their cycle,
// which their owners may loop.
std::vector<NamedParticles> BoardEffectParticles();
// The play screen's intro trail that runs along each move line: a steady stream of small
// sparks left behind the moving emitter; its owner sets how long it emits.
ParticleFile RunChipParticles();

} // namespace modelgen
