#pragma once

#include "game/framework/GameFadedWindow.h"

#include <string>

class GameLogic;

// The shop before a level. So far without goods: it keeps no grant and has nothing to offer,
// so the stage flow goes on to play at once.
class OrvalescaShop final : public GameFramework::GameFadedWindow
{
public:
    explicit OrvalescaShop(GameLogic* owner);
    ~OrvalescaShop() override;

    void GrantGoods(const std::string&) {}
    bool HasOffers() const { return false; }
    GameLogic* GetOwner() const { return m_owner; }

private:
    GameLogic* m_owner { nullptr };
};
