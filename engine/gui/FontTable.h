#pragma once

#include "engine/core/NoCopy.h"
#include "engine/core/cSharedPtr.h"

#include <cstdint>
#include <vector>

class GUIFont;

// The fonts by font id, the number text controls choose their font by. Ids are small and
// dense from 0.
class FontTable : public NoCopy
{
public:
    // The largest id SetFont takes: ids come from data, and a stray one ("-1" reads as
    // 4294967295) must not make the table allocate for it.
    static constexpr unsigned kMaxFontId = 255;

    FontTable();
    ~FontTable();

    // Stores the font at id, replacing what was there; an id above kMaxFontId is refused and
    // logged.
    void SetFont(unsigned id, const cSharedPtr<GUIFont>& font);
    // Null for an id never set or beyond the table.
    GUIFont* GetFont(unsigned id) const;

private:
    std::vector<cSharedPtr<GUIFont>> m_fonts;
};

// The font of that id in the GUI system's table; null without a GUI system, for a negative id
// or for an id without a font.
GUIFont* FindFont(std::int32_t id);
