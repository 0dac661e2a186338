#pragma once

#include "engine/core/Color.h"

#include <cstdint>
#include <deque>
#include <vector>

// A light held by the light manager. The game makes none, but the frame keeps the two moments
// a light would act in.
class Light
{
public:
    virtual ~Light() = default;
    // Every frame before the scene.
    virtual void Apply() = 0;
    // When lighting is turned on after the lights changed.
    virtual void Enable() = 0;
};

class LightManager
{
public:
    LightManager() = default;
    LightManager(const LightManager&) = delete;
    LightManager& operator=(const LightManager&) = delete;
    virtual ~LightManager();

    // Takes ownership; returns the light's id (freed ids are reused, last freed first).
    std::uint32_t AddLight(Light* light);
    void RemoveLight(std::uint32_t id);

    // The ambient colour, then each light's per-frame step.
    void Apply();
    // Lighting on or off for the next draws; turning it on after the lights changed enables
    // them again and clears the render manager's flag.
    void EnableLighting(bool on);

    const Color& GetAmbientColor() const { return m_ambient; }
    void SetAmbientColor(const Color& color) { m_ambient = color; }

private:
    std::deque<std::uint32_t> m_free_ids;
    std::vector<std::uint32_t> m_active_ids;
    std::vector<Light*> m_lights;
    Color m_ambient { 0.0f, 0.0f, 0.0f, 1.0f };
};
