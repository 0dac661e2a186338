#pragma once

// The fonts by font id, owned by the GUI system. Created empty; the game fills it at start-up
// from its own font list.
class FontTable
{
public:
    FontTable();
    FontTable(const FontTable&) = delete;
    FontTable& operator=(const FontTable&) = delete;
    ~FontTable();
};
