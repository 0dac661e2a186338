#pragma once

#include "engine/core/Vector3.h"
#include "engine/resources/cResourcePtr.h"
#include "engine/resources/cXmlResource.h"
#include "engine/sound/cSoundResource.h"
#include "game/framework/GameFadedWindow.h"
#include "game/framework/HintManager.h"
#include "game/screens/GoodsItem.h"
#include "game/screens/OrvalescaShopSlot.h"

#include <array>
#include <list>
#include <string>
#include <vector>

class GameLogic;
class ShopHelp;
class XmlNode;

// The shop the stage flow shows before a level: thirteen goods rows bought for coins up to
// the level the grants allow, three totem slots the scroll opens, the tutorial prompts, the
// tooltips and a help card per goods. Goods indexes: 0 "crystals", 1 "scroll", 2 "coins",
// 3 "mana", 4 "clock" (bonuses), 5 "linear_explosion", 6 "point_explosion", 7 "color_discard"
// (upgrades), 8 "totem_time", 9 "totem_shuffle", 10 "totem_discard", 11 "totem_explosion",
// 12 "totem_bomb" (totems); 13 stands for none. Purchases, grants and placements change the
// current profile at once; leaving the shop saves it.
class OrvalescaShop final : public GameFramework::GameFadedWindow
{
public:
    static constexpr int kGoodsCount = 13;
    static constexpr int kSlotCount = 3;
    static constexpr int kScroll = 1;
    static constexpr int kFirstPlaceable = 5;
    static constexpr int kFirstTotem = 8;
    static constexpr int kLevelCount = 5;
    static constexpr std::array<const char*, kGoodsCount> kGoodsNames { "crystals", "scroll", "coins", "mana", "clock",
        "linear_explosion", "point_explosion", "color_discard", "totem_time", "totem_shuffle", "totem_discard",
        "totem_explosion", "totem_bomb" };
    // Stage-flow states the shop asks for.
    static constexpr int kStageMapState = 3;
    static constexpr int kFadeToPlayState = 27;
    static constexpr int kShopPromptState = 29;

    explicit OrvalescaShop(GameLogic* logic);
    ~OrvalescaShop() override;

    void Show() override;
    bool WorkingStep(float dt) override;

    // The rows whose name the grant names and whose granted level is below the grant's last
    // digit (1 to 4) get that level shown one after another.
    void GrantGoods(const std::string& grant);
    bool HasOffers() const;

    void Pay(int price);
    void OnBuy(GoodsItem* row);
    // With test, only whether the goods could go into a slot.
    bool PlaceGoods(int goods, bool test);
    void ShowGoodsHelp(const std::string& name);
    // True re-enables the screen only while a stage-flow overlay is up, closing it.
    void SetAllEnabled(const bool& enabled);
    // With any, whether an owned totem is out of the slots and has room; otherwise whether a
    // slot is open and empty.
    bool CanPlaceTotem(bool any);
    void UpdateSlots(int goods);

    void OnBack(GUIWindow*);
    void OnPlay(GUIWindow* window);

    // Totem number of a goods index, 5 for other goods.
    static int GoodsToTotem(int goods);
    // Slot-upgrade number of a goods index, 3 for other goods.
    static int GoodsToUpgrade(int goods);
    // The icon cell a slot shows for the goods.
    static int GoodsIcon(int goods);
    // The centre of the window's model where its model is drawn without a transform.
    static Vector3 ModelPosition(GUIWindow* window);

    // Used by the rows.
    void RegisterTooltip(GUIWindow* window, const std::string& id);
    const XmlNode* GetConfigRoot();
    int IndexOf(const GoodsItem* row) const;

    GoodsItem& GetGoods(int index) { return m_goods[static_cast<std::size_t>(index)]; }
    OrvalescaShopSlot& GetSlot(int index) { return *m_slots[static_cast<std::size_t>(index)]; }
    ShopHelp* GetHelp() const { return m_help; }
    GameFramework::GameForm* GetHintPopup() const { return m_hint_popup; }
    const std::list<GoodsItem*>& GetGranted() const { return m_granted; }
    GUIWindow* GetCoinsWindow() const { return m_coins_window; }
    GUIWindow* GetBackButton() const { return m_back_button; }
    GUIWindow* GetPlayButton() const { return m_play_button; }

private:
    void OnHint(GameFramework::sHintCallback& hint);
    bool ShowShopPrompts();
    bool FindPromptTarget(GUIWindow*& out, bool help, bool buyable);
    // Shows the prompt while its flag is clear and marks it.
    void Prompt(int kind, const Vector3& position);
    bool HintFlag(int kind) const;
    void EnableOnly(GUIWindow* target);
    void HideHintPopup();
    void SetCoinsText(int coins);
    void BindRows();
    void RestoreSlots();
    void PlaceUpgradeIntoLastSlot(int goods);

    GameLogic* m_logic { nullptr };
    GUIWindow* m_coins_window { nullptr };
    ShopHelp* m_help { nullptr };
    GameFramework::GameForm* m_hint_popup { nullptr };
    GUIWindow* m_back_button { nullptr };
    GUIWindow* m_play_button { nullptr };
    GUIWindow* m_scroll_buy { nullptr };
    cResourcePtr<cXmlResource> m_config;
    std::vector<GoodsItem> m_goods;
    std::list<GoodsItem*> m_granted;
    GameFramework::HintManager m_tooltips;
    bool m_silent { false };
    bool m_restoring { false };
    float m_prompt_timer { 0.0f };
    bool m_tooltips_on { true };
    int m_start_coins { 0 };
    int m_amount_paid { 0 };
    float m_countdown_time { 0.0f };
    float m_countdown_length { 0.0f };
    cResourcePtr<cSoundResource> m_totem_sound;
    std::vector<std::unique_ptr<OrvalescaShopSlot>> m_slots;
};
