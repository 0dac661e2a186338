#include "engine/gui/cGUIFontDataResource.h"

#include "engine/core/cLog.h"
#include "engine/core/cMemoryStream.h"

#include <cstring>

namespace {

constexpr char kMagic[5] = { 'Q', 'V', 'F', 'N', 'T' };
constexpr std::uint32_t kVersion = 201;
// A u16 character and five f32.
constexpr std::uint32_t kRecordBytes = 22;

} // namespace

cGUIFontDataResource::cGUIFontDataResource(const std::string& name, const cResourceDataSource& source)
    : cTypedResource(name, source)
{}

bool cGUIFontDataResource::Load()
{
    // Each font over this file loads it for its own copy of the table and releases it again:
    // the file is read once, and later loads keep the table read then.
    if (m_read) {
        return true;
    }
    cMemoryStream bytes;
    if (!m_source.Load(bytes)) {
        return false;
    }
    m_glyphs.clear();
    std::uint32_t totalSize = 0;
    char magic[sizeof(kMagic)] {};
    std::uint32_t version = 0;
    if (!ReadValue(bytes, totalSize) || bytes.Read(magic, sizeof(magic)) != sizeof(magic) || !ReadValue(bytes, version)
        || std::memcmp(magic, kMagic, sizeof(kMagic)) != 0 || totalSize != bytes.GetSize()) {
        LOG_ERROR("Incorrect \"%s\" file format", GetName());
        return false;
    }
    if (version != kVersion) {
        LOG_ERROR("Incorrect \"%s\" version, current is %u", GetName(), kVersion);
        return false;
    }
    // The stored size only vouches for the file as a whole; the count is checked against
    // what follows it, so that a damaged count is refused before any record is read.
    std::uint32_t count = 0;
    if (!ReadCount(bytes, count, kRecordBytes)) {
        LOG_ERROR("Incorrect \"%s\" file format", GetName());
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint16_t character = 0;
        Glyph glyph;
        ReadValue(bytes, character);
        ReadValue(bytes, glyph.u);
        ReadValue(bytes, glyph.v);
        ReadValue(bytes, glyph.width);
        ReadValue(bytes, glyph.height);
        ReadValue(bytes, glyph.advance);
        // A character that occurs twice keeps its first record.
        m_glyphs.emplace(static_cast<char16_t>(character), glyph);
    }
    m_read = true;
    return true;
}
