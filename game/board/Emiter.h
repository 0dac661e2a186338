#pragma once

#include "engine/render/ParticleSystem.h"

#include <memory>

// One pooled particle effect: a private copy of its id's template, running until it burns out
// and then kept for the next start of the same id.
class Emiter
{
public:
    Emiter(const ParticleSystem& source, int id)
        : m_system(std::make_unique<ParticleSystem>(source))
        , m_id(id)
    {}

    ParticleSystem& GetSystem() { return *m_system; }
    int GetId() const { return m_id; }

    bool m_free { false };

private:
    std::unique_ptr<ParticleSystem> m_system;
    int m_id { 0 };
};
