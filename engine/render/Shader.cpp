/*
 * Turns a shader descriptor into loaded textures and, on each draw, into render system state. Both
 * constructors settle the descriptor first and load its stages last, because loading sizes the
 * frame table from the stage count and reads names and flags from each stage. Apply takes its
 * settings from the descriptor the caller passes but its textures from this object's own table, so
 * stage i has to mean the same stage in both.
 */
#include "engine/render/Shader.h"

#include "engine/core/Matrix4.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace {

constexpr std::uint32_t kTextureStages = 8;
constexpr std::uint32_t kFilterLinear = 1;
constexpr std::uint32_t kFilterLinearMip = 2;

bool IsRotatory(std::uint32_t type)
{
    return type == SSAT_ROTATORY_DIFFUSE_MAP || type == SSAT_ROTATORY_OPACITY_MAP
        || type == SSAT_ROTATORY_DIFFUSE_AND_OPACITY_MAPS;
}

} // namespace

Shader::Shader(std::unique_ptr<ShaderDescriptor> descriptor)
    : m_descriptor(std::move(descriptor))
{
    LoadStages();
}

Shader::Shader(std::uint32_t frameCount, const std::string& diffuseName, const std::string& opacityName, bool clamp)
    : m_descriptor(std::make_unique<ShaderDescriptor>(0))
{
    // An opacity name without a diffuse name turns blending on but adds no stage, so the shader
    // then has no texture to load.
    if (!opacityName.empty()) {
        m_descriptor->SetFlags(SHADER_ALPHA_BLEND);
        m_descriptor->SetBlend(0, 4);
        m_descriptor->SetBlend(1, 5);
    }
    if (!diffuseName.empty()) {
        // The grid grows with the frame count: 2 frames take 2x1, 3 take 2x2 with one cell spare,
        // and 5 to 8 fit in 4x2.
        std::uint32_t columns = 1;
        std::uint32_t rows = 1;
        if (frameCount == 2) {
            columns = 2;
        } else if (frameCount == 3 || frameCount == 4) {
            columns = 2;
            rows = 2;
        } else if (frameCount > 4) {
            columns = 4;
            rows = 2;
        }
        m_descriptor->AddStage(0, frameCount > 1 ? SSAT_NET : SSAT_NONE, columns, rows, frameCount, 0.0f, diffuseName,
            opacityName, !clamp);
    }
    LoadStages();
}

Shader::~Shader() = default;

void Shader::LoadStages()
{
    m_frames.resize(m_descriptor->GetStageCount());
    for (std::uint32_t i = 0; i < m_descriptor->GetStageCount(); ++i) {
        LoadStage(m_descriptor->GetStage(i));
    }
}

// The running counter picks the slot, so calls must follow stage order and come after the resize,
// one for each slot.
void Shader::LoadStage(ShaderStage& stage)
{
    // Every frame of a stage shows its one texture, so one entry stands for all of them: a
    // frame count read from a file is not trusted with an allocation.
    std::vector<Texture*>& frames = m_frames[m_stages_loaded++];
    frames.assign(1, nullptr);
    // The null entry stays in the table, which keeps later stages at their own index.
    if (stage.flags & STAGE_NO_TEXTURE) {
        return;
    }
    stage.texture = TextureCache::Get(stage.diffuse_name, stage.opacity_name, (stage.flags & STAGE_MIPMAPPED) != 0);
    // The table holds a bare pointer taken from the handle in stage.texture, so the two must
    // change together.
    frames[0] = stage.texture.Get();
}

// Copies the descriptor without the frame table. A caller can alter the copy's offsets or current
// frame and pass it to Apply on this shader.
std::unique_ptr<ShaderDescriptor> Shader::Clone() const
{
    return std::make_unique<ShaderDescriptor>(*m_descriptor);
}

// A rotatory stage of 4 frames answers frames 0 to 3 with the same texture and gives null from 4
// on; other stages answer frame 0 only.
Texture* Shader::GetFrameTexture(std::uint32_t stage, std::uint32_t frame) const
{
    if (stage >= m_frames.size() || m_frames[stage].empty()) {
        return nullptr;
    }
    // A rotatory stage of no frames still shows its one texture.
    const ShaderStage& described = m_descriptor->GetStage(stage);
    const std::uint32_t count = IsRotatory(described.animation_type) ? std::max(described.frame_count, 1u) : 1u;
    return frame < count ? m_frames[stage][0] : nullptr;
}

void Shader::Apply(const ShaderDescriptor& descriptor) const
{
    RenderSystem* system = RenderManager::Instance()->GetRenderSystem();
    if (system == nullptr) {
        return;
    }
    if (descriptor.GetFlags() & SHADER_ALPHA_BLEND) {
        system->SetAlphaBlend(true);
        system->SetBlendFunc(descriptor.GetSourceBlend(), descriptor.GetDestinationBlend());
    } else {
        system->SetAlphaBlend(false);
    }
    // Stages past the eighth are ignored.
    const std::uint32_t count = std::min(descriptor.GetStageCount(), kTextureStages);
    for (std::uint32_t i = 0; i < count; ++i) {
        const ShaderStage& stage = descriptor.GetStage(i);
        // Without a texture the stage keeps whatever the previous draw bound there.
        Texture* texture = GetFrameTexture(i, stage.current_frame);
        if (texture != nullptr && texture->GetDeviceTexture() != nullptr) {
            texture->GetDeviceTexture()->Bind(i);
        }
        system->SetTextureFilter(i, (stage.flags & STAGE_MIPMAPPED) ? kFilterLinearMip : kFilterLinear);
        system->SetTextureAddressU(i, stage.address_u != 0);
        system->SetTextureAddressV(i, stage.address_v != 0);
        // Scale lies on the diagonal and offset in the third row, which suits coordinates taken as
        // a row (u, v, 1): scale 0.5 with offset 0.5 maps u from 0..1 to 0.5..1.
        Matrix4 transform = Matrix4::Identity;
        transform(0, 0) = stage.scale_u;
        transform(1, 1) = stage.scale_v;
        transform(2, 0) = stage.offset_u;
        transform(2, 1) = stage.offset_v;
        system->SetTextureTransform(i, transform);
    }
    // Clears what an earlier shader with more stages left bound; with 2 stages here, 2 to 7 are
    // unset.
    for (std::uint32_t i = count; i < kTextureStages; ++i) {
        system->UnsetTexture(i);
    }
}
