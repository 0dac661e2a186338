#pragma once

#include "engine/core/Vector3.h"
#include "engine/resources/cResourcePtr.h"

#include <memory>

class GUIWindow;
class ParticleSystem;
class cParticleResource;

// A particle effect drawn, animated and coloured with a window: its own copy of a "particle"
// template, whose sprites join the window visual's extra models for the effect's lifetime.
// The owner creates, updates and deletes it.
class GUIWindowParticle
{
public:
    // Without a loaded template nothing is made and every operation does nothing. A duration
    // above 0 replaces the length of the emission cycle.
    GUIWindowParticle(GUIWindow* window, const cResourcePtr<cParticleResource>& particle, float duration);
    GUIWindowParticle(const GUIWindowParticle&) = delete;
    GUIWindowParticle& operator=(const GUIWindowParticle&) = delete;
    virtual ~GUIWindowParticle();

    // Follows the centre of the window's main model; without one the effect stays where it is.
    void Update();
    // Places the effect and starts its emission.
    void SetPosition(const Vector3& position);
    // For owners that outlive the window tree: the effect no longer leaves its window.
    void DetachWindow() { m_window = nullptr; }

    ParticleSystem* GetSystem() const { return m_system.get(); }

private:
    GUIWindow* m_window { nullptr };
    std::unique_ptr<ParticleSystem> m_system;
};
