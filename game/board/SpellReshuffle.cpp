/*
 * Starts its own cast on activation, as there is no target to pick, and turns the level into a
 * reshuffle mode when applied.
 */
#include "game/board/SpellReshuffle.h"

#include "game/board/ChipManager.h"

namespace {

constexpr int kTotem = 4;

} // namespace

SpellReshuffle::SpellReshuffle(Selector* selector)
    : Spell("god_4", "audio\\game\\totem_reshuffle", kTotem, selector)
{}

void SpellReshuffle::Activate()
{
    Spell::Activate();
    Start();
}

void SpellReshuffle::Apply()
{
    // Levels 2, 3 and 4 give the modes 1, 2 and 3.
    const int level = GetLevel();
    if (level >= 2 && level <= 4)
        ChipManager::Instance()->Reshuffle(level - 1);
}
