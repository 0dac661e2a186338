#pragma once

#include "engine/core/Vector3.h"

#include <string>
#include <vector>

class GUIWindow;
class OrvalescaShop;
class XmlNode;
struct GoodsLevel;

// One row of the shop: the windows of one goods item in the shop's layout, its price by
// level, its main, buy and help buttons and the display of the level the player owns. A row
// offers the next level for its price while the granted level allows it.
class GoodsItem
{
public:
    GoodsItem(OrvalescaShop* shop, const std::string& name, int levelCount);

    // The price by level of the goods element of that name among the root's children: at most
    // levelCount levels, "id" 0 and "price" 100 when missing; ids past the goods levels are
    // logged and skipped.
    static std::vector<int> ReadPrices(const XmlNode* root, const std::string& name, int levelCount);

    // After every row of the shop exists, so the rows stay where their handlers point.
    void BindEvents();
    // Nothing for a level the row has no place for.
    void SetLevel(int level);
    // SetLevel with the bound entry's level.
    void Refresh();
    void SetEnabled(bool enabled);
    void Bind(GoodsLevel* entry) { m_entry = entry; }

    // The grant display: ApplyGrant starts it, FinishGrant is true once its animations ended.
    void ApplyGrant();
    bool FinishGrant();

    void OnMainClick(GUIWindow*);
    void OnHelpClick(GUIWindow*);
    void OnBuyClick(GUIWindow*);

    const std::string& GetName() const { return m_name; }
    int GetLevel() const { return m_level; }
    GoodsLevel* GetEntry() const { return m_entry; }
    const std::vector<int>& GetPrices() const { return m_prices; }
    const Vector3& GetSelectPosition() const { return m_select_position; }
    GUIWindow* GetBuyButton() const { return m_buy_button; }
    GUIWindow* GetHelpButton() const { return m_help_button; }
    GUIWindow* GetMainButton() const { return m_main_button; }
    void SetPendingLevel(int level) { m_pending_level = level; }
    int GetPendingLevel() const { return m_pending_level; }
    bool IsBusy() const { return m_busy; }
    bool IsFirstGrant() const { return m_first_grant; }

private:
    void ShowAndGive(const std::vector<GUIWindow*>& windows);

    std::vector<int> m_prices;
    std::vector<GUIWindow*> m_level_windows;
    std::vector<GUIWindow*> m_effect_windows;
    GUIWindow* m_main_button { nullptr };
    GUIWindow* m_buy_button { nullptr };
    GUIWindow* m_help_button { nullptr };
    GUIWindow* m_price_window { nullptr };
    GUIWindow* m_text_window { nullptr };
    std::vector<GUIWindow*> m_object_windows;
    std::vector<GUIWindow*> m_buy_object_windows;
    OrvalescaShop* m_shop { nullptr };
    int m_level { 0 };
    GoodsLevel* m_entry { nullptr };
    std::string m_name;
    Vector3 m_select_position;
    int m_pending_level { 0 };
    bool m_busy { false };
    bool m_first_grant { false };
};
