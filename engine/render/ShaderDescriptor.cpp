/*
 * Holds how a surface is drawn, blend state plus a small array of texture stages, and moves it
 * between memory and a binary stream. The constructors that take names or a stream add their
 * stages through AddStage, which checks the limit and lower-cases names. Read and Save walk the
 * same field order, with HasFrames and HasGrid deciding which optional fields a stage record has,
 * so a change to one needs the same change in the other. Read fills the object as it goes, and its
 * constructor discards the partial result on failure.
 */
#include "engine/render/ShaderDescriptor.h"

#include "engine/core/PathInfo.h"
#include "engine/core/StringUtils.h"
#include "engine/core/cLog.h"
#include "engine/core/cStream.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr char kMagic[5] = { 'Q', 'V', 'S', 'R', 'F' };
constexpr std::uint32_t kHeaderSize = 13;
// Blend factors of the render system: source alpha and its inverse.
constexpr std::uint32_t kBlendSourceAlpha = 4;
constexpr std::uint32_t kBlendInverseSourceAlpha = 5;

// Unknown nonzero types count as having frames too; the reader relies on this to stay aligned with
// the fields that follow.
bool HasFrames(std::uint32_t type)
{
    return type != SSAT_NONE;
}
// Only these two types store columns and rows; for the others the reader keeps its 1 x 1 defaults.
bool HasGrid(std::uint32_t type)
{
    return type == SSAT_NET || type == SSAT_SEQUENCE;
}

// Save calls this twice, first with size 0 to reserve the room and again with the real size, so
// its length must not depend on the value.
void WriteHeader(cStream& stream, std::uint32_t totalSize)
{
    WriteValue(stream, totalSize);
    stream.Write(kMagic, sizeof(kMagic));
    WriteValue(stream, ShaderDescriptor::kVersion);
}

// Stops at the first channel that cannot be read, leaving the later ones as they were.
bool ReadColor(cStream& stream, Color& color)
{
    return ReadValue(stream, color.r) && ReadValue(stream, color.g) && ReadValue(stream, color.b)
        && ReadValue(stream, color.a);
}

// The channel order must match ReadColor.
void WriteColor(cStream& stream, const Color& color)
{
    WriteValue(stream, color.r);
    WriteValue(stream, color.g);
    WriteValue(stream, color.b);
    WriteValue(stream, color.a);
}

// A stored texture path as a resource name: folder, backslash, file name without extension.
// No name stays no name, rather than a lone backslash that would be looked up in vain.
std::string ResourceNameOf(const std::string& path)
{
    return path.empty() ? path : PathInfo(path).directoryAndBaseName;
}

} // namespace

ShaderDescriptor::ShaderDescriptor(std::uint32_t flags)
    : m_flags(flags)
{}

// An opacity name without a diffuse name still turns blending on, but makes no stage.
ShaderDescriptor::ShaderDescriptor(
    const std::string& diffuseName, const std::string& opacityName, bool clamp, bool mipmapped)
{
    if (!opacityName.empty()) {
        m_flags = SHADER_ALPHA_BLEND;
        m_source_blend = kBlendSourceAlpha;
        m_destination_blend = kBlendInverseSourceAlpha;
    }
    if (!diffuseName.empty()) {
        AddStage(mipmapped ? STAGE_MIPMAPPED : 0, SSAT_NONE, 1, 1, 1, 0.0f, diffuseName, opacityName, !clamp);
    }
}

// The stage is added even when both names are empty. Clamping is inverted here because AddStage
// takes the opposite sense, wrap.
ShaderDescriptor::ShaderDescriptor(bool mipmapped, std::uint32_t animationType, std::uint32_t columns,
    std::uint32_t rows, std::uint32_t frameCount, float speed, const std::string& diffuseName,
    const std::string& opacityName, bool clamp)
{
    if (!opacityName.empty()) {
        m_flags = SHADER_ALPHA_BLEND;
        m_source_blend = kBlendSourceAlpha;
        m_destination_blend = kBlendInverseSourceAlpha;
    }
    AddStage(mipmapped ? STAGE_MIPMAPPED : 0, animationType, columns, rows, frameCount, speed, diffuseName, opacityName,
        !clamp);
}

ShaderDescriptor::ShaderDescriptor(const std::string& resourceName, cStream& stream)
{
    // A failure in the second stage would leave the first one and the header fields already set;
    // assigning a default descriptor wipes them.
    if (!Read(resourceName, stream)) {
        *this = ShaderDescriptor();
    }
}

// The members get their defaults first, then the assignment does the copying, so the rule about
// textures lives in one place.
ShaderDescriptor::ShaderDescriptor(const ShaderDescriptor& other)
{
    *this = other;
}

ShaderDescriptor& ShaderDescriptor::operator=(const ShaderDescriptor& other)
{
    // Without this check a self-assignment would release the descriptor's own stage textures in
    // the loop below.
    if (this == &other) {
        return *this;
    }
    m_flags = other.m_flags;
    std::copy(std::begin(other.m_colors), std::end(other.m_colors), std::begin(m_colors));
    m_value_a = other.m_value_a;
    m_value_b = other.m_value_b;
    m_source_blend = other.m_source_blend;
    m_destination_blend = other.m_destination_blend;
    m_stage_count = other.m_stage_count;
    // Slots past the copied count are reset, so a descriptor that held two stages keeps nothing of
    // the second after taking over a one-stage one.
    for (std::uint32_t i = 0; i < kMaxStages; ++i) {
        m_stages[i] = i < m_stage_count ? other.m_stages[i] : ShaderStage();
        // A copy animates on its own and must not keep another descriptor's texture alive.
        m_stages[i].texture.Release();
    }
    return *this;
}

ShaderDescriptor::~ShaderDescriptor() = default;

// An index other than 0 or 1 is ignored.
void ShaderDescriptor::SetBlend(std::uint32_t index, std::uint32_t code)
{
    if (index == 0) {
        m_source_blend = code;
    } else if (index == 1) {
        m_destination_blend = code;
    }
}

// Fills the next unused slot and raises the count last.
int ShaderDescriptor::AddStage(std::uint32_t stageFlags, std::uint32_t animationType, std::uint32_t columns,
    std::uint32_t rows, std::uint32_t frameCount, float speed, const std::string& diffuseName,
    const std::string& opacityName, bool wrap)
{
    if (m_stage_count >= kMaxStages) {
        LOG_FATAL("Shader Stages: buffer is overflowed");
        return -1;
    }
    ShaderStage& stage = m_stages[m_stage_count];
    // Starting from a fresh stage gives scale, offset, texture and current frame their defaults,
    // as no parameter covers them.
    stage = ShaderStage();
    stage.flags = stageFlags;
    stage.animation_type = animationType;
    stage.columns = columns;
    stage.rows = rows;
    // A stage without animation stores 0 frames whatever was passed: the plain constructor passes
    // 1 and the stage still holds 0.
    stage.frame_count = animationType != SSAT_NONE ? frameCount : 0;
    stage.speed = speed;
    stage.diffuse_name = ToLower(diffuseName);
    stage.opacity_name = ToLower(opacityName);
    stage.address_u = wrap ? 1 : 0;
    stage.address_v = wrap ? 1 : 0;
    // The index is the count before the increment: the first stage returns 0 and leaves the count
    // at 1.
    return static_cast<int>(m_stage_count++);
}

bool ShaderDescriptor::Read(const std::string& resourceName, cStream& stream)
{
    std::uint32_t totalSize = 0;
    char magic[sizeof(kMagic)] {};
    std::uint32_t version = 0;
    // The stored size covers the whole stream, header included, so a truncated file or one with
    // extra bytes at the end is refused along with a wrong magic.
    if (!ReadValue(stream, totalSize) || stream.Read(magic, sizeof(magic)) != sizeof(magic)
        || !ReadValue(stream, version) || std::memcmp(magic, kMagic, sizeof(kMagic)) != 0
        || totalSize != stream.GetSize()) {
        LOG_ERROR("Incorrect \"%s\" file format", resourceName.c_str());
        return false;
    }
    // Checked apart from the format so that the log tells an intact file of another version from a
    // damaged one.
    if (version != kVersion) {
        LOG_ERROR("Incorrect \"%s\" version, current is %u", resourceName.c_str(), kVersion);
        return false;
    }
    std::uint32_t stageCount = 0;
    // Once one read fails, the chained conditions skip the remaining ones, and a single test below
    // covers them all.
    bool complete = ReadValue(stream, m_flags);
    for (Color& color : m_colors) {
        complete = complete && ReadColor(stream, color);
    }
    complete = complete && ReadValue(stream, m_value_a) && ReadValue(stream, m_value_b)
        && ReadValue(stream, m_source_blend) && ReadValue(stream, m_destination_blend) && ReadValue(stream, stageCount);
    // More stages than a descriptor holds is a damaged file, not a reason to end the program.
    if (!complete || stageCount > kMaxStages) {
        LOG_ERROR("Incorrect \"%s\" file format", resourceName.c_str());
        return false;
    }
    // Limits the warning to one per file, even when both stages have an unknown type.
    bool unknownTypeLogged = false;
    for (std::uint32_t i = 0; i < stageCount; ++i) {
        std::uint32_t flags = 0;
        std::uint32_t type = 0;
        // These initial values stand in for fields the stage's type leaves out of the record.
        std::uint32_t frameCount = 1;
        float speed = 0.0f;
        std::uint32_t columns = 1;
        std::uint32_t rows = 1;
        std::string diffuse;
        std::string opacity;
        bool ok = ReadValue(stream, flags) && ReadValue(stream, type);
        if (ok && HasFrames(type)) {
            ok = ReadValue(stream, frameCount) && ReadValue(stream, speed);
        }
        if (ok && HasGrid(type)) {
            ok = ReadValue(stream, columns) && ReadValue(stream, rows);
        }
        ok = ok && ReadString(stream, diffuse) && ReadString(stream, opacity);
        if (!ok) {
            LOG_ERROR("Incorrect \"%s\" file format", resourceName.c_str());
            return false;
        }
        // A type this engine does not know still carries its frame count and speed (read
        // above), but animating it would step through frames nobody loads: it stays still.
        if (type > SSAT_ROTATORY_DIFFUSE_AND_OPACITY_MAPS) {
            if (!unknownTypeLogged) {
                LOG_WARNING(
                    "Unknown stage animation type %u in \"%s\": the stage is not animated", type, resourceName.c_str());
                unknownTypeLogged = true;
            }
            type = SSAT_NONE;
        }
        // The wrap argument is only a placeholder, since the stored addressing is read over it
        // just below. The index cannot be -1: the stage count was checked above and the descriptor
        // had no stages before Read.
        const int index = AddStage(
            flags, type, columns, rows, frameCount, speed, ResourceNameOf(diffuse), ResourceNameOf(opacity), false);
        ShaderStage& stage = m_stages[index];
        if (!ReadValue(stream, stage.address_u) || !ReadValue(stream, stage.address_v)
            || !ReadValue(stream, stage.scale_u) || !ReadValue(stream, stage.scale_v)
            || !ReadValue(stream, stage.offset_u) || !ReadValue(stream, stage.offset_v)) {
            LOG_ERROR("Incorrect \"%s\" file format", resourceName.c_str());
            return false;
        }
    }
    return true;
}

// Writes the header, the fixed fields and then one variable-length record per stage in use.
bool ShaderDescriptor::Save(cStream& stream, const std::string&, const std::string&) const
{
    stream.Seek(0, SEEK_FROM_START);
    WriteHeader(stream, 0);
    WriteValue(stream, m_flags);
    for (const Color& color : m_colors) {
        WriteColor(stream, color);
    }
    WriteValue(stream, m_value_a);
    WriteValue(stream, m_value_b);
    WriteValue(stream, m_source_blend);
    WriteValue(stream, m_destination_blend);
    WriteValue(stream, m_stage_count);
    for (std::uint32_t i = 0; i < m_stage_count; ++i) {
        const ShaderStage& stage = m_stages[i];
        WriteValue(stream, stage.flags);
        WriteValue(stream, stage.animation_type);
        // A stage read with an unknown type was turned into SSAT_NONE, so its frame count and
        // speed are not written back.
        if (HasFrames(stage.animation_type)) {
            WriteValue(stream, stage.frame_count);
            WriteValue(stream, stage.speed);
        }
        if (HasGrid(stage.animation_type)) {
            WriteValue(stream, stage.columns);
            WriteValue(stream, stage.rows);
        }
        WriteString(stream, stage.diffuse_name);
        WriteString(stream, stage.opacity_name);
        WriteValue(stream, stage.address_u);
        WriteValue(stream, stage.address_v);
        WriteValue(stream, stage.scale_u);
        WriteValue(stream, stage.scale_v);
        WriteValue(stream, stage.offset_u);
        WriteValue(stream, stage.offset_v);
    }
    // The position after the last stage is the total size, so it must be taken before seeking
    // back. Rewriting the header leaves the stream just past it, not at the end of the data.
    const std::uint32_t totalSize = stream.Seek(0, SEEK_FROM_CURRENT);
    stream.Seek(0, SEEK_FROM_START);
    WriteHeader(stream, totalSize);
    return true;
}
