#pragma once

#include "game/board/ChipExplosion.h"

// Reaches every chip within a radius as the blast front passes it; the walk starts again at
// the nearest cell every frame, so a chip falling into a passed cell is reached too.
class ChipExplosionSimple : public ChipExplosion
{
public:
    ChipExplosionSimple(const float centre[2], float reach);

    bool Update() override;

    const std::vector<Target>& GetTargets() const { return m_targets; }

protected:
    virtual bool Takes(const Chip&) const { return true; }
    virtual int Reason() const;

private:
    std::vector<Target> m_targets;
};
