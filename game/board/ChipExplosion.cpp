#include "game/board/ChipExplosion.h"

ChipExplosion::ChipExplosion(const float centre[2], float reach)
    : m_reach(reach)
    , m_centre { centre[0], centre[1] }
{}
