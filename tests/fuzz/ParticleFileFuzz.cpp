// libFuzzer target for the particle-system reader and its simulation: any bytes must be read or
// refused without a fault, and a copy of what was read must run, looping and not, through
// steps of any length without hanging and without its sprites leaving their slots.
//
// Particle systems draw through render objects, whose shader instances register with the render
// manager: the target opens the offscreen display once, as the tests do.

#include "engine/core/cApplication.h"
#include "engine/core/cMemoryStream.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderManager.h"
#include "engine/render/SpriteBatch.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const std::string name = "ParticleFuzz " + std::to_string(getpid());
    if (!cApplication::Instance()->Create(WindowCreateInfo {}, name.c_str(), name.c_str()))
        std::abort();
    RenderManager::Instance();
    // Registered after the display's own statics exist, so this runs before they go: the
    // display is taken down while everything it reaches is still there.
    std::atexit([] {
        delete RenderManager::Instance();
        delete cApplication::Instance();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 0xFFFFFFFFu)
        return 0;
    cMemoryStream stream;
    stream.Write(data, static_cast<std::uint32_t>(size));
    stream.Seek(0, SEEK_FROM_START);

    const ParticleSystem templ("particles\\fuzz", stream);
    if (templ.m_max_particles > ParticleSystem::kMaxParticles)
        std::abort();
    if (!templ.IsLoaded() && !templ.GetParticles().empty())
        std::abort();

    const float steps[] = { 0.016f, 0.1f, 0.0f, 3.0f, 0.05f, 0.001f, 1000.0f, 0.1f };
    for (bool loop : { true, false }) {
        ParticleSystem effect(templ);
        effect.m_loop = loop;
        effect.m_emitting = true;
        effect.m_emission_points = { { 0, 0, 0 }, { 1, 2, 3 } };
        effect.m_along_segments = loop;
        for (float dt : steps)
            effect.Update(dt);
        if (effect.m_live_count > effect.m_max_particles
            || effect.GetSpriteBatch().GetDrawnCount() > effect.m_max_particles)
            std::abort();
    }
    return 0;
}
