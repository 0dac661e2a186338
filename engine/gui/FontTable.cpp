#include "engine/gui/FontTable.h"

#include "engine/core/cLog.h"
#include "engine/gui/GUIFont.h"

FontTable::FontTable() = default;
FontTable::~FontTable() = default;

void FontTable::SetFont(unsigned id, const cSharedPtr<GUIFont>& font)
{
    if (id > kMaxFontId) {
        LOG_ERROR("FontTable: font id %u refused, ids run from 0 to %u", id, kMaxFontId);
        return;
    }
    if (m_fonts.size() <= id) {
        m_fonts.resize(id + 1);
    }
    m_fonts[id] = font;
}

GUIFont* FontTable::GetFont(unsigned id) const
{
    return id < m_fonts.size() ? m_fonts[id].Get() : nullptr;
}
