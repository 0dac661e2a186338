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
    // The instance's own copy, changed only through the instance; null without a shader.
    const ShaderDescriptor* GetDescriptor() const { return m_descriptor.get(); }
    float GetPosition(std::uint32_t stage) const { return m_position[stage]; }
    void SetPosition(std::uint32_t stage, float position)
    {
        m_position[stage] = position;
        m_still = false;
    }

private:
    void Show(std::uint32_t index, ShaderStage& stage);

    cResourceObjectPtr<Shader> m_shader;
    std::unique_ptr<ShaderDescriptor> m_descriptor;
    float m_position[ShaderDescriptor::kMaxStages] { 0.0f, 0.0f };
    // Every stage stands still and shows its position: most shaders never move, and until
    // the instance is changed again an advance by a finite time has nothing to do.
    bool m_still { false };
};
