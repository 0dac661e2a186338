/*
 * Keeps fonts in a vector indexed by font id and lets text controls look them up through the GUI
 * system.
 */
#include "engine/gui/FontTable.h"

#include "engine/core/cLog.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUISystem.h"

FontTable::FontTable() = default;
FontTable::~FontTable() = default;

void FontTable::SetFont(unsigned id, const cSharedPtr<GUIFont>& font)
{
    if (id > kMaxFontId) {
        LOG_ERROR("FontTable: font id %u refused, ids run from 0 to %u", id, kMaxFontId);
        return;
    }
    if (m_fonts.size() <= id) {
        // Ids skipped by the growth get empty pointers: setting id 5 in a table of 2 makes 6
        // entries, with 2 to 4 empty.
        m_fonts.resize(id + 1);
    }
    m_fonts[id] = font;
}

GUIFont* FontTable::GetFont(unsigned id) const
{
    return id < m_fonts.size() ? m_fonts[id].Get() : nullptr;
}

GUIFont* FindFont(std::int32_t id)
{
    // Exists() first: asking for the instance would make a GUI system.
    if (id < 0 || !GUISystem::Exists()) {
        return nullptr;
    }
    const FontTable* fonts = GUISystem::Instance()->GetFontTable();
    return fonts != nullptr ? fonts->GetFont(static_cast<unsigned>(id)) : nullptr;
}
