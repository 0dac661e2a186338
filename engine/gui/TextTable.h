#pragma once

// The localized texts of the active language, owned by the GUI system. Created empty; the
// game hands it its text resource once that exists.
class TextTable
{
public:
    TextTable();
    TextTable(const TextTable&) = delete;
    TextTable& operator=(const TextTable&) = delete;
    ~TextTable();
};
