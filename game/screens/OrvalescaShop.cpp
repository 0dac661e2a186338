#include "game/screens/OrvalescaShop.h"

OrvalescaShop::OrvalescaShop(GameLogic* owner)
    : GameFadedWindow("orvalesca_shop", nullptr)
    , m_owner(owner)
{}

OrvalescaShop::~OrvalescaShop() = default;
