#pragma once

#include "engine/core/BoundingBox.h"
#include "engine/core/Singletone.h"
#include "engine/render/cShaderResource.h"
#include "engine/resources/cResourcePtr.h"
#include "engine/sound/cSoundResource.h"

#include <cstdint>
#include <memory>
#include <vector>

class DustParticle;
class GUIWindow;
class RenderObject;

// A grain on its way down to the meter.
struct SandDrop {
    float m_time { 0.0f };
    // 0 to n - 1, fractional.
    float m_column { 0.0f };
    float m_amount { 0.0f };
};

// The sand meter under the panel: destroyed chips drop sand that piles up in columns, spreads,
// slides to the left and leaks away. A full meter pays a bonus and a row of coins, then drains.
class Sand final : public Singletone<Sand>
{
public:
    enum State : int { FILLING = 0, FULL = 1 };

    Sand();
    ~Sand() override;

    // Sand falling from the board position (x, y).
    void DropSand(float x, float y, float amount);
    void Update(float dt);
    void RenderGrains();
    void Reset();

    void AddSand(float amount, float column);
    void SetFull(bool full);
    // Fewer than two columns would leave the meter no width to spread over.
    void SetColumnCount(std::uint32_t count);
    void BuildMesh();
    void LimitSlopes();
    float AverageLevel() const;

    int GetState() const { return m_state; }
    std::uint32_t GetColumnCount() const { return m_column_count; }
    const std::vector<SandDrop>& GetDrops() const { return m_drops; }
    const std::vector<std::unique_ptr<DustParticle>>& GetGrains() const { return m_grains; }
    RenderObject* GetModel() const { return m_sand_model.get(); }

    float m_max_diff { 0.0f };
    float m_leak_speed { 0.0f };
    float m_mass_speed { 0.0f };
    float m_column_speed { 0.0f };
    float m_drain_speed { 0.1f };
    std::vector<float> m_heights;
    std::vector<float> m_shown_heights;
    float m_level { 0.0f };
    float m_centre_x { 0.0f };
    float m_centre_y { 0.0f };
    float m_width { 0.0f };
    float m_height { 0.0f };
    // Its size x is the width of one coin of the bonus row.
    BoundingBox m_coin_box;

private:
    void Spread(float rest, std::size_t left, std::size_t right);
    void WriteMesh();
    void RemoveModel();

    int m_state { FILLING };
    std::uint32_t m_column_count { 2 };
    std::vector<SandDrop> m_drops;
    std::vector<std::unique_ptr<DustParticle>> m_grains;
    cResourcePtr<cSoundResource> m_bonus_sound;
    cResourcePtr<cShaderResource> m_shader;
    std::unique_ptr<RenderObject> m_sand_model;
    GUIWindow* m_sand_window { nullptr };
};
