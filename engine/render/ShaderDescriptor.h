#pragma once

#include "engine/core/Color.h"
#include "engine/core/cSharedPtr.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <string>

class cStream;

// Animation types of a texture stage; the names are the shader markup's words.
enum ShaderAnimationType : std::uint32_t {
    SSAT_NONE = 0,
    SSAT_NET = 1,      // cells of a columns x rows grid, left to right then downwards
    SSAT_SEQUENCE = 2, // frames of columns x rows texels laid out on the texture
    SSAT_ROTATORY_DIFFUSE_MAP = 3,
    SSAT_ROTATORY_OPACITY_MAP = 4,
    SSAT_ROTATORY_DIFFUSE_AND_OPACITY_MAPS = 5,
};

// Descriptor flags.
constexpr std::uint32_t SHADER_ALPHA_BLEND = 1;
// Stage flags.
constexpr std::uint32_t STAGE_MIPMAPPED = 1;
constexpr std::uint32_t STAGE_RANDOM_START = 2;
constexpr std::uint32_t STAGE_NO_TEXTURE = 4;

struct ShaderStage {
    std::uint32_t flags { 0 };
    std::uint32_t animation_type { SSAT_NONE };
    // SSAT_NET: the grid; SSAT_SEQUENCE: one frame's size in texels.
    std::uint32_t columns { 1 };
    std::uint32_t rows { 1 };
    std::uint32_t frame_count { 0 };
    // SSAT_SEQUENCE: seconds per pass; the others: frames (or cells) per second.
    float speed { 0.0f };
    // Resource names of "texture" resources, lower case.
    std::string diffuse_name;
    std::string opacity_name;
    // Loaded by the shader for its own descriptor; empty in copies.
    cSharedPtr<Texture> texture;
    // Nonzero wraps, 0 clamps.
    std::uint32_t address_u { 1 };
    std::uint32_t address_v { 1 };
    float scale_u { 1.0f };
    float scale_v { 1.0f };
    float offset_u { 0.0f };
    float offset_v { 0.0f };
    // The frame or cell shown, written by the per-object animation.
    std::uint32_t current_frame { 0 };
};

// How a shader draws: blending and at most two texture stages. Plain data, read from and
// written to "QVSRF" files, built from the shader markup, and copied by every object that
// animates its own stages.
class ShaderDescriptor
{
public:
    static constexpr std::uint32_t kMaxStages = 2;
    static constexpr std::uint32_t kVersion = 211;

    explicit ShaderDescriptor(std::uint32_t flags = 0);
    // One plain stage when there is a diffuse name; an opacity name turns alpha blending on.
    ShaderDescriptor(const std::string& diffuseName, const std::string& opacityName, bool clamp, bool mipmapped);
    // Always one stage, animated as given.
    ShaderDescriptor(bool mipmapped, std::uint32_t animationType, std::uint32_t columns, std::uint32_t rows,
        std::uint32_t frameCount, float speed, const std::string& diffuseName, const std::string& opacityName,
        bool clamp);
    // Reads a "QVSRF" file; a refused file leaves the defaults and no stages, with an error
    // entry naming the resource.
    ShaderDescriptor(const std::string& resourceName, cStream& stream);
    // Copies everything but the stage textures.
    ShaderDescriptor(const ShaderDescriptor& other);
    ShaderDescriptor& operator=(const ShaderDescriptor& other);
    virtual ~ShaderDescriptor();

    void SetFlags(std::uint32_t bits) { m_flags |= bits; }
    // Index 0 sets the source blend, 1 the destination blend.
    void SetBlend(std::uint32_t index, std::uint32_t code);
    // The new stage's index. A third stage is a programming error and ends the program.
    int AddStage(std::uint32_t stageFlags, std::uint32_t animationType, std::uint32_t columns, std::uint32_t rows,
        std::uint32_t frameCount, float speed, const std::string& diffuseName, const std::string& opacityName,
        bool wrap);
    // Writes the "QVSRF" form from the stream's start; the two names are not used.
    bool Save(cStream& stream, const std::string& unused1, const std::string& unused2) const;

    std::uint32_t GetFlags() const { return m_flags; }
    const Color& GetColor(std::uint32_t index) const { return m_colors[index]; }
    std::uint32_t GetValueA() const { return m_value_a; }
    std::uint32_t GetValueB() const { return m_value_b; }
    std::uint32_t GetSourceBlend() const { return m_source_blend; }
    std::uint32_t GetDestinationBlend() const { return m_destination_blend; }
    std::uint32_t GetStageCount() const { return m_stage_count; }
    ShaderStage& GetStage(std::uint32_t index) { return m_stages[index]; }
    const ShaderStage& GetStage(std::uint32_t index) const { return m_stages[index]; }

private:
    bool Read(const std::string& resourceName, cStream& stream);

    std::uint32_t m_flags { 0 };
    Color m_colors[4] { { 1, 1, 1, 1 }, { 1, 1, 1, 1 }, { 1, 1, 1, 1 }, { 0, 0, 0, 1 } };
    std::uint32_t m_value_a { 0 };
    std::uint32_t m_value_b { 0 };
    std::uint32_t m_source_blend { 0 };
    std::uint32_t m_destination_blend { 0 };
    std::uint32_t m_stage_count { 0 };
    ShaderStage m_stages[kMaxStages];
};
