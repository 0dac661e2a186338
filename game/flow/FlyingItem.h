#pragma once

#include <memory>

class ParticleSystem;
class Path;
class RenderObject;

// One flight of the flying-items window: a model, a particle effect or both moving along a
// Path, told to the panel when it lands.
struct FlyingItem {
    FlyingItem();
    ~FlyingItem();
    FlyingItem(const FlyingItem&) = delete;
    FlyingItem& operator=(const FlyingItem&) = delete;

    float m_delay { 0.0f };
    bool m_finished { false };
    float m_speed { 0.0f };
    // 0 none, 1 key, 3 coin.
    int m_kind { 0 };
    bool m_arrived { false };
    std::unique_ptr<Path> m_path;
    std::unique_ptr<RenderObject> m_model;
    std::unique_ptr<ParticleSystem> m_effect;
};
