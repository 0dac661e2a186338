#pragma once

#include "engine/render/ShaderDescriptor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Texture;

// The runtime form of a shader descriptor: it owns the descriptor and, for each stage, the
// texture of every frame, and applies a descriptor (normally a drawable's own animated copy)
// to the render system. Shared by every object drawn with it.
class Shader
{
public:
    explicit Shader(std::unique_ptr<ShaderDescriptor> descriptor);
    // A font page: one stage, animated as a grid of frameCount cells when there are several.
    Shader(std::uint32_t frameCount, const std::string& diffuseName, const std::string& opacityName, bool clamp);
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;
    virtual ~Shader();

    // A copy of the descriptor without its textures, for a drawable to animate.
    std::unique_ptr<ShaderDescriptor> Clone() const;
    // Blending, then each of the descriptor's stages with the texture of its current frame,
    // filtering, addressing and texture transform; the stages beyond are unset.
    void Apply(const ShaderDescriptor& descriptor) const;

    const ShaderDescriptor& GetDescriptor() const { return *m_descriptor; }
    // Null for a stage without a texture or a frame beyond the list.
    Texture* GetFrameTexture(std::uint32_t stage, std::uint32_t frame) const;

private:
    void LoadStages();
    void LoadStage(ShaderStage& stage);

    std::vector<std::vector<Texture*>> m_frames;
    std::unique_ptr<ShaderDescriptor> m_descriptor;
    std::uint32_t m_stages_loaded { 0 };
};
