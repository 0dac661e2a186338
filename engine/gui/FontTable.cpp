#include "engine/gui/FontTable.h"

FontTable::FontTable() = default;

FontTable::~FontTable() = default;
