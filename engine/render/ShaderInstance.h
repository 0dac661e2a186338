#pragma once

#include "engine/render/Shader.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/Updatable.h"
#include "engine/resources/cResourceObjectPtr.h"

#include <cstdint>
#include <memory>

struct NetSize {
    std::uint32_t columns { 1 };
    std::uint32_t rows { 1 };
};

// A drawable's use of a shader: its own copy of the descriptor, whose stage animations it
// advances by the frame clock, so that objects sharing one shader animate independently.
//
// Positions: SSAT_SEQUENCE counts seconds within one pass of `speed` seconds; the other types
// count frames (or grid cells) at `speed` per second. A grid or frame count of 0, which the
// markup gives when an attribute is left out, counts as 1.
class ShaderInstance : public Updatable
{
public:
    ShaderInstance() = default;
    ShaderInstance(const ShaderInstance& other);
    ShaderInstance& operator=(const ShaderInstance& other);
    ~ShaderInstance() override;

    // Takes the shader (and a reference of its resource), copies its descriptor and sets the
    // start positions; an empty pointer leaves the instance without a shader.
    void SetShader(const cResourceObjectPtr<Shader>& shader);
    void Update() override;
    // Without a shader every texture stage is unset.
    void Apply();
    void Advance(float dt);
    // Stages flagged STAGE_RANDOM_START start anywhere in [0, frame count); others at 0.
    void RandomizeStart();
    void SetNetAnimation(std::uint32_t columns, std::uint32_t rows);
    NetSize GetNetSize() const;

    Shader* GetShader() const { return m_shader.Get(); }
    // The instance's own copy; null without a shader.
    ShaderDescriptor* GetDescriptor() const { return m_descriptor.get(); }
    float GetPosition(std::uint32_t stage) const { return m_position[stage]; }
    void SetPosition(std::uint32_t stage, float position) { m_position[stage] = position; }

private:
    // What Show last wrote into a stage and everything it read there. Most stages stand still,
    // so a stage found exactly as it was left is not shown again; a sequence also reads its
    // texture's size and is always shown.
    struct ShownStage {
        bool valid { false };
        float position { 0.0f };
        std::uint32_t animation_type { 0 };
        std::uint32_t columns { 0 };
        std::uint32_t rows { 0 };
        std::uint32_t frame_count { 0 };
        float offset_u { 0.0f };
        float offset_v { 0.0f };
        std::uint32_t current_frame { 0 };
    };

    void Show(std::uint32_t index, ShaderStage& stage);
    bool IsShown(std::uint32_t index, const ShaderStage& stage) const;
    void ForgetShown();

    cResourceObjectPtr<Shader> m_shader;
    std::unique_ptr<ShaderDescriptor> m_descriptor;
    float m_position[ShaderDescriptor::kMaxStages] { 0.0f, 0.0f };
    ShownStage m_shown[ShaderDescriptor::kMaxStages];
};
