#include "engine/gui/TextTable.h"

TextTable::TextTable() = default;

TextTable::~TextTable() = default;
