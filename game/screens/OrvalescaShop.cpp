#include "game/screens/OrvalescaShop.h"

OrvalescaShop::OrvalescaShop(GameLogic* owner)
    : GameFadedWindow("orvalesca_shop", nullptr)
    , m_owner(owner)
{
    // Without a layout nothing hides it yet.
    SetState(HIDDEN);
}

OrvalescaShop::~OrvalescaShop() = default;
