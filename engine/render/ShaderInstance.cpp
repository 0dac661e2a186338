/*
 * Runs the texture animation of one drawable on its private copy of a shader's descriptor.
 * SetShader makes the copy and sets the start positions; Update passes the frame time to Advance,
 * which moves each stage's position and lets Show turn it into a texture offset or a frame number;
 * Apply hands the copy to the shader for drawing. Once nothing can move, m_still makes Advance
 * return early, so code that changes the shader, a position or an animation type must clear it.
 */
#include "engine/render/ShaderInstance.h"

#include "engine/core/Random.h"
#include "engine/core/cTimerManager.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace {

// Larger than a descriptor's stage limit, so drawing without a shader also clears textures that
// other code set on higher stages.
constexpr std::uint32_t kTextureStages = 8;
// For SSAT_SEQUENCE the speed is a divisor, so values this close to zero are treated as zero.
constexpr float kSpeedEpsilon = 0.00001f;

// Brings a frame position back into (0, period] the way repeated subtraction would, without
// looping on huge values; positions run backwards under a negative speed wrap from the top.
float Wrap(float position, float period)
{
    // Without this reset an infinite or NaN position would never recover, since adding to it keeps
    // it that way.
    if (!std::isfinite(position)) {
        return 0.0f;
    }
    if (position > period) {
        // With a period of 4, position 9 becomes 1, while 8 becomes 4 rather than 0, because the
        // range includes its top.
        position = std::fmod(position, period);
        return position == 0.0f ? period : position;
    }
    if (position < 0.0f) {
        // With a period of 4, position -1 becomes 3.
        return std::fmod(position, period) + period;
    }
    return position;
}

// The whole frame a position is in, never negative.
std::uint32_t FrameOf(float position)
{
    // Written as a negation so that NaN also gives frame 0.
    if (!(position > 0.0f)) {
        return 0;
    }
    // The limit is the largest float below 2^32; converting a larger value to the integer type
    // would be undefined.
    return static_cast<std::uint32_t>(std::min(position, 4294967040.0f));
}

} // namespace

// The descriptor is copied deeply so both instances animate apart. m_still keeps its default of
// false, so the copy's first Advance does a full pass.
ShaderInstance::ShaderInstance(const ShaderInstance& other)
    : Updatable(other)
    , m_shader(other.m_shader)
    , m_descriptor(other.m_descriptor ? std::make_unique<ShaderDescriptor>(*other.m_descriptor) : nullptr)
{
    std::copy(std::begin(other.m_position), std::end(other.m_position), std::begin(m_position));
}

ShaderInstance& ShaderInstance::operator=(const ShaderInstance& other)
{
    if (this != &other) {
        m_shader = other.m_shader;
        m_descriptor = other.m_descriptor ? std::make_unique<ShaderDescriptor>(*other.m_descriptor) : nullptr;
        std::copy(std::begin(other.m_position), std::end(other.m_position), std::begin(m_position));
        m_still = false;
    }
    return *this;
}

ShaderInstance::~ShaderInstance() = default;

// The old descriptor goes first, so an empty pointer leaves none behind, and the other methods
// test for that.
void ShaderInstance::SetShader(const cResourceObjectPtr<Shader>& shader)
{
    m_descriptor.reset();
    m_still = false;
    m_shader = shader;
    if (m_shader) {
        m_descriptor = m_shader->Clone();
        RandomizeStart();
    }
}

void ShaderInstance::Update()
{
    if (m_shader && m_descriptor) {
        Advance(cTimerManager::Instance()->GetDt());
    }
}

void ShaderInstance::Apply()
{
    if (m_shader && m_descriptor) {
        m_shader->Apply(*m_descriptor);
        return;
    }
    if (RenderSystem* system = RenderManager::Instance()->GetRenderSystem()) {
        for (std::uint32_t i = 0; i < kTextureStages; ++i) {
            system->UnsetTexture(i);
        }
    }
}

// Sets positions only; offsets and frame numbers follow at the next Advance.
void ShaderInstance::RandomizeStart()
{
    if (!m_descriptor) {
        return;
    }
    m_still = false;
    for (std::uint32_t i = 0; i < m_descriptor->GetStageCount(); ++i) {
        const ShaderStage& stage = m_descriptor->GetStage(i);
        m_position[i]
            = (stage.flags & STAGE_RANDOM_START) ? RandomRange(0.0f, static_cast<float>(stage.frame_count)) : 0.0f;
    }
}

void ShaderInstance::Advance(float dt)
{
    if (!m_descriptor) {
        return;
    }
    const bool finite = std::isfinite(dt);
    // A time that is not finite is let through even when still: speed times it is not finite
    // either, even for speed 0, and Wrap then puts the position back to 0.
    if (m_still && finite) {
        return;
    }
    // A stage stands still when nothing moves its position; once wrapped and shown, it stays.
    bool still = finite;
    for (std::uint32_t i = 0; i < m_descriptor->GetStageCount(); ++i) {
        ShaderStage& stage = m_descriptor->GetStage(i);
        float& p = m_position[i];
        // A sequence never counts as still, even at speed 0, because its offsets depend on the
        // texture's size, which may become known only later.
        still = still
            && (stage.animation_type == SSAT_NONE || (stage.animation_type != SSAT_SEQUENCE && stage.speed == 0.0f));
        // Multiplied as floats, so large grid values cannot overflow an integer.
        const float cells
            = static_cast<float>(std::max(stage.columns, 1u)) * static_cast<float>(std::max(stage.rows, 1u));
        const float frames = static_cast<float>(std::max(stage.frame_count, 1u));
        switch (stage.animation_type) {
        case SSAT_NONE:
            break;
        case SSAT_SEQUENCE:
            // Speed is the length of a pass in seconds: with speed 2, position 1.75 and a step of
            // 0.5, 2.25 wraps to 0.25.
            if (std::fabs(stage.speed) > kSpeedEpsilon) {
                float t = p + dt;
                if (t > stage.speed) {
                    t = std::fmod(t, stage.speed);
                }
                p = std::isfinite(t) ? t : 0.0f;
            }
            break;
        case SSAT_NET:
            p = Wrap(p + stage.speed * dt, cells);
            break;
        default:
            p = Wrap(p + stage.speed * dt, frames);
            break;
        }
        // Called for unmoving stages too, so a position set from outside shows even at speed 0.
        Show(i, stage);
    }
    m_still = still;
}

void ShaderInstance::Show(std::uint32_t index, ShaderStage& stage)
{
    const float p = m_position[index];
    const std::uint32_t columns = std::max(stage.columns, 1u);
    const std::uint32_t rows = std::max(stage.rows, 1u);
    switch (stage.animation_type) {
    case SSAT_NONE:
        stage.current_frame = 0;
        break;
    case SSAT_NET: {
        const std::uint32_t n = FrameOf(p);
        // On a 4 x 2 grid, position 5.3 is cell 5: column 1 and row 1, giving offsets 0.25 and
        // -0.5.
        stage.offset_u = static_cast<float>(n % columns) * (1.0f / columns);
        stage.offset_v = -(static_cast<float>(n / columns) * (1.0f / rows));
        stage.current_frame = 0;
        break;
    }
    case SSAT_SEQUENCE: {
        // Scales the elapsed part of the pass to a frame number: 8 frames, speed 2 and position
        // 0.5 give frame 2. Near zero speed the position itself is the frame.
        const float f = std::fabs(stage.speed) >= kSpeedEpsilon ? stage.frame_count * p / stage.speed : p;
        const std::uint32_t n = FrameOf(f);
        // Here columns and rows are one frame's size in texels, laid out on the texture row
        // by row; a texture not yet made shows the first frame.
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        // The texture comes from the shared shader because this instance's descriptor copy holds
        // none.
        if (Texture* texture = m_shader ? m_shader->GetFrameTexture(index, 0) : nullptr) {
            if (Texture2D* device = texture->GetDeviceTexture()) {
                width = device->GetWidth();
                height = device->GetHeight();
            }
        }
        if (width == 0 || height == 0) {
            stage.offset_u = 0.0f;
            stage.offset_v = 0.0f;
        } else {
            // A 256 texel wide texture with 64 texel frames has 4 per row, so frame 5 starts at 64
            // / 256 = 0.25 in the second row. The minimum of 1 avoids dividing by zero when a
            // frame is wider than the texture.
            const std::uint32_t perRow = std::max(width / columns, 1u);
            stage.offset_u = static_cast<float>(columns * (n % perRow)) / static_cast<float>(width);
            stage.offset_v = -(static_cast<float>(rows * (n / perRow)) / static_cast<float>(height));
        }
        stage.current_frame = 0;
        break;
    }
    default: {
        const std::uint32_t frames = std::max(stage.frame_count, 1u);
        std::uint32_t n = FrameOf(p);
        // Wrap can return the period itself, so with 4 frames position 4 gives 4 here and must
        // become 0.
        if (n >= frames) {
            n %= frames;
        }
        stage.current_frame = n;
        break;
    }
    }
}

// Speed and positions are kept, so a stage with speed 0 shows the cell chosen through SetPosition.
void ShaderInstance::SetNetAnimation(std::uint32_t columns, std::uint32_t rows)
{
    if (!m_descriptor) {
        return;
    }
    m_still = false;
    for (std::uint32_t i = 0; i < m_descriptor->GetStageCount(); ++i) {
        ShaderStage& stage = m_descriptor->GetStage(i);
        stage.animation_type = SSAT_NET;
        stage.columns = columns;
        stage.rows = rows;
    }
}

// Gives 1 x 1 without a descriptor, otherwise the first stage's values as stored, even if they are
// 0.
NetSize ShaderInstance::GetNetSize() const
{
    if (!m_descriptor) {
        return {};
    }
    return { m_descriptor->GetStage(0).columns, m_descriptor->GetStage(0).rows };
}
