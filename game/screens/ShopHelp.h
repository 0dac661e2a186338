#pragma once

#include "game/framework/GameMenuBase.h"

#include <vector>

// The card that explains one goods item of the shop: its picture, title and description.
// "goods_type" names the goods before Show; the layout holds one window per goods (property
// "goods" = "true") and optional "<goods>_icon" windows.
class ShopHelp final : public GameFramework::GameMenuBase
{
public:
    ShopHelp();
    ~ShopHelp() override;

    // Nothing without a "goods_type".
    void Show() override;

    const std::vector<GUIWindow*>& GetGoodsWindows() const { return m_goods_windows; }

private:
    std::vector<GUIWindow*> m_goods_windows;
};
