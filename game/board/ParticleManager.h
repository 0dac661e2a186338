#pragma once

#include "engine/core/Singletone.h"
#include "engine/core/Vector2.h"
#include "engine/render/cParticlesResource.h"
#include "engine/resources/cResourcePtr.h"

#include <memory>
#include <vector>

class Emiter;

// The board's particle effects: the game's 19 particle systems, loaded for the manager's life
// and indexed by effect id, and a pool of fire-and-forget effects. A burnt-out effect stays in
// the pool and is reused by the next start of its own id, so a steady game allocates nothing
// here.
class ParticleManager final : public Singletone<ParticleManager>
{
public:
    static constexpr int kEffectCount = 19;

    ParticleManager();
    ~ParticleManager() override;

    // Null, starting nothing, for an id outside 0 to 18 or one whose resource is missing.
    Emiter* Start(int id);
    // Start, then the effect stands at (x, y, 0).
    Emiter* StartAt(int id, const Vector2& position);
    void Update(float dt);
    void Render();

    // Empty for an id outside the table.
    const cResourcePtr<cParticlesResource>& GetResource(int id) const;
    const std::vector<std::unique_ptr<Emiter>>& GetPool() const { return m_pool; }

private:
    std::vector<std::unique_ptr<Emiter>> m_pool;
    std::vector<cResourcePtr<cParticlesResource>> m_resources;
};

// The resource name of an effect id, 0 to 18.
const char* ParticleEffectName(int id);
