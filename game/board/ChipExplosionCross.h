#pragma once

#include "game/board/ChipExplosion.h"
#include "game/board/CrossLightning.h"

// Lightning runs outward from the bomb's cell along every link through it; a chip on such a
// link is reached only as the lightning passes over it.
class ChipExplosionCross final : public ChipExplosion
{
public:
    // The lightning's speed along its path, half the front's.
    static constexpr float kLightningSpeed = 500.0f;

    ChipExplosionCross(const Chip& chip, float reach);
    // Takes the lightning off its window while the window tree still stands.
    ~ChipExplosionCross() override;

    bool Update() override;

    const std::vector<CrossLightning>& GetLightnings() const { return m_lightnings; }
    const std::vector<std::vector<Target>>& GetTargets() const { return m_targets; }

private:
    std::vector<std::vector<Target>> m_targets;
    std::vector<CrossLightning> m_lightnings;
};
