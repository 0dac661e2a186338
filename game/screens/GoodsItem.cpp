/*
 * Finds the windows of one shop row by names built from the goods name, reads the row's prices and
 * shows what fits the current level. Nearly all visibility is decided in SetLevel, which
 * construction, Refresh, re-enabling and a grant all go through. Until an entry is bound, owned
 * and granted levels count as 0, so nothing is offered. A purchase is handed to the shop, and the
 * change of the entry's level tells whether it took place. A grant runs from SetPendingLevel
 * through ApplyGrant to FinishGrant, and m_busy keeps help and buy clicks out meanwhile.
 */
#include "game/screens/GoodsItem.h"

#include "engine/core/StringUtils.h"
#include "engine/core/XmlNode.h"
#include "engine/core/cLog.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/RenderObject.h"
#include "game/flow/Profile.h"
#include "game/screens/OrvalescaShop.h"

#include <string>

namespace {

bool HasAnimation(const GUIWindow* window, const char* name)
{
    const RenderObject* model = window->GetVisual().GetModel();
    return model != nullptr && model->m_animation.m_ranges.count(name) != 0;
}

int IntAttribute(const XmlNode& element, const char* name, int defaultValue)
{
    const XmlNode* attribute = element.FindAttribute(name);
    return attribute != nullptr ? StringToInt(attribute->value) : defaultValue;
}

} // namespace

GoodsItem::GoodsItem(OrvalescaShop* shop, const std::string& name, int levelCount)
    : m_shop(shop)
    , m_name(name)
{
    // SetLevel uses a window's position in this list as its level, so the order of the list
    // matters.
    shop->CollectNumberedChildren(name, m_level_windows, 0);
    shop->CollectNumberedChildren(name + "_sfx", m_effect_windows, 1);
    if (static_cast<int>(m_level_windows.size()) < levelCount)
        LOG_WARNING("GoodsItem: %s has %d of %d level windows", name.c_str(), static_cast<int>(m_level_windows.size()),
            levelCount);
    for (GUIWindow* window : m_level_windows)
        window->SetProperty("button_hit", name);
    m_help_button = shop->FindChild(name + "_help");
    m_main_button = shop->FindChild(name);
    if (m_main_button) {
        m_main_button->SetProperty("click_sound", "");
        m_main_button->SetProperty("button_hit", name);
        m_main_button->SetProperty("selector", name + "_select");
    }
    m_select_position = OrvalescaShop::ModelPosition(shop->FindChild(name + "_select"));
    shop->CollectChildrenByObject(m_object_windows, name);
    shop->CollectChildrenByObject(m_buy_object_windows, name + "_buy");
    // All level windows start disabled; SetEnabled later touches just the one at the current
    // level. The window at index 0 gets no tooltip.
    for (std::size_t i = 0; i < m_level_windows.size(); ++i) {
        m_level_windows[i]->SetEnable(false);
        if (i >= 1)
            shop->RegisterTooltip(m_level_windows[i], name + "_popup");
    }
    m_prices = ReadPrices(shop->GetConfigRoot(), name, levelCount);
    m_buy_button = shop->FindChild(name + "_buy");
    if (m_buy_button)
        m_buy_button->SetProperty("click_sound", "audio\\game\\shop_buy");
    m_price_window = shop->FindChild(name + "_price");
    m_text_window = shop->FindChild(name + "_text");
    // No entry is bound yet, so this hides the help and buy buttons and shows the level window at
    // index 0.
    SetLevel(0);
}

// The result is indexed by level id, not by the order of the elements: id 2 at 300 followed by id
// 0 at 50 gives {50, 0, 300}, with the gap filled by 0. A repeated id keeps the last price.
// Without a matching element the list is empty and no level counts as priced.
std::vector<int> GoodsItem::ReadPrices(const XmlNode* root, const std::string& name, int levelCount)
{
    std::vector<int> prices;
    const XmlNode* goods = root != nullptr ? root->FirstChild() : nullptr;
    for (; goods != nullptr; goods = goods->NextSibling()) {
        const XmlNode* attribute = goods->FindAttribute("name");
        if (attribute != nullptr && attribute->value == name)
            break;
    }
    if (goods == nullptr)
        return prices;
    int read = 0;
    // The limit counts the elements visited, so one skipped for its id still uses up a place.
    for (const XmlNode* level = goods->FirstChild(); level != nullptr && read < levelCount;
         level = level->NextSibling(), ++read) {
        const int id = IntAttribute(*level, "id", 0);
        const int price = IntAttribute(*level, "price", 100);
        // Level ids index the list: one outside the goods levels has no place in it.
        if (id < 0 || id > Profile::MaxGoodsLevel) {
            LOG_WARNING("GoodsItem: %s has a price for the level %d", name.c_str(), id);
            continue;
        }
        if (static_cast<int>(prices.size()) <= id)
            prices.resize(static_cast<std::size_t>(id) + 1, 0);
        prices[static_cast<std::size_t>(id)] = price;
    }
    return prices;
}

void GoodsItem::BindEvents()
{
    if (m_main_button)
        m_main_button->SetEvent("on_click", MakeDelegate(this, &GoodsItem::OnMainClick));
    if (m_help_button)
        m_help_button->SetEvent("on_click", MakeDelegate(this, &GoodsItem::OnHelpClick));
    if (m_buy_button)
        m_buy_button->SetEvent("on_click", MakeDelegate(this, &GoodsItem::OnBuyClick));
}

void GoodsItem::SetLevel(int level)
{
    if (level < 0 || level > Profile::MaxGoodsLevel)
        return;
    if (m_main_button)
        m_main_button->SetEnable(level > 1);
    if (m_help_button)
        m_help_button->SetVisible(level > 0);
    // A window still playing its animation stays visible, so a refresh in the middle of a grant
    // does not cut it off; FinishGrant hides it afterwards.
    for (GUIWindow* window : m_object_windows) {
        if (!window->IsAnyAnimationPlaying())
            window->SetVisible(false);
    }
    for (const auto* run : { &m_buy_object_windows, &m_level_windows, &m_effect_windows }) {
        for (GUIWindow* window : *run)
            window->SetVisible(false);
    }
    const int owned = m_entry != nullptr ? m_entry->level : 0;
    const int granted = m_entry != nullptr ? m_entry->granted : 0;
    if (m_text_window)
        m_text_window->SetProperty("text_id", owned > 1 ? "upgrade_button" : "buy_button");
    // The price at index L buys the step from L to L + 1, offered while L is below the granted
    // level. With prices {0, 50, 120}, level 1, granted 3 and 60 coins, the text is "50" and the
    // button is enabled; at level 2 the price 120 exceeds the coins, so the button shows but is
    // disabled.
    const bool priced = level < static_cast<int>(m_prices.size());
    const int coins = CurrentProfile != nullptr ? CurrentProfile->m_coins : 0;
    const bool affordable = priced && m_prices[static_cast<std::size_t>(level)] <= coins;
    bool offered = false;
    if (m_price_window && level > 0 && priced && level < granted) {
        m_price_window->SetProperty("text", std::to_string(m_prices[static_cast<std::size_t>(level)]));
        offered = true;
    } else if (m_price_window) {
        m_price_window->SetProperty("text", "");
    }
    if (m_buy_button) {
        if (offered)
            m_buy_button->SetEnable(affordable);
        m_buy_button->SetVisible(offered);
    }
    // Price and caption follow the button's actual visibility; in a layout without a buy button
    // both stay hidden.
    const bool buyShown = m_buy_button != nullptr && m_buy_button->IsVisible();
    if (m_price_window)
        m_price_window->SetVisible(buyShown);
    if (m_text_window)
        m_text_window->SetVisible(buyShown);
    m_level = level;
    if (level < static_cast<int>(m_level_windows.size()))
        m_level_windows[static_cast<std::size_t>(level)]->SetVisible(true);
    // Effects add up, unlike the single level window: level 2 shows the effect windows of levels 1
    // and 2 together.
    for (GUIWindow* window : m_effect_windows) {
        if (StringToInt(window->GetProperty("level")) <= level)
            window->SetVisible(true);
    }
}

void GoodsItem::Refresh()
{
    if (m_entry)
        SetLevel(m_entry->level);
}

void GoodsItem::SetEnabled(bool enabled)
{
    if (m_help_button)
        m_help_button->SetEnable(enabled);
    if (m_buy_button)
        m_buy_button->SetEnable(enabled);
    if (m_level >= 0 && m_level < static_cast<int>(m_level_windows.size()))
        m_level_windows[static_cast<std::size_t>(m_level)]->SetEnable(enabled);
    // Has to come last: the buy button was just enabled regardless of coins, and SetLevel disables
    // it again if the offered price is too high.
    if (enabled)
        Refresh();
}

void GoodsItem::OnMainClick(GUIWindow*)
{
    m_shop->SetProperty("enable_all", "true");
    m_shop->PlaceGoods(m_shop->IndexOf(this), false);
}

void GoodsItem::OnHelpClick(GUIWindow*)
{
    if (m_busy)
        return;
    m_shop->SetProperty("enable_all", "true");
    m_shop->ShowGoodsHelp(m_name);
}

void GoodsItem::OnBuyClick(GUIWindow*)
{
    // m_level indexes the prices below, so a level without a price ends here, before anything is
    // paid.
    if (m_busy || m_entry == nullptr || m_level < 0 || m_level >= static_cast<int>(m_prices.size()))
        return;
    m_shop->SetProperty("enable_all", "true");
    const int before = m_entry->level;
    m_shop->Pay(m_prices[static_cast<std::size_t>(m_level)]);
    m_shop->OnBuy(this);
    // The "give" animation belongs to a completed purchase; if OnBuy left the level as it was,
    // nothing is played.
    if (m_entry->level != before)
        ShowAndGive(m_buy_object_windows);
}

void GoodsItem::ShowAndGive(const std::vector<GUIWindow*>& windows)
{
    for (GUIWindow* window : windows) {
        window->SetVisible(true);
        if (HasAnimation(window, "give"))
            window->PlayAnimation("give");
    }
}

void GoodsItem::ApplyGrant()
{
    // Busy even without an entry, so the shop's list of grants moves on.
    m_busy = true;
    m_first_grant = false;
    if (m_entry != nullptr) {
        // Judged before the next line overwrites the granted level, after which a first grant
        // could no longer be told from a later one.
        m_first_grant = m_entry->granted == 0 && m_pending_level > 0;
        m_entry->granted = m_pending_level;
        // The first level comes with the grant, without payment. A pending level 2 on an untouched
        // entry gives granted 2 and level 1, so the refresh can offer the second level at once.
        if (m_entry->level <= 0 && m_pending_level > 0)
            m_entry->level = 1;
        Refresh();
    }
    // After Refresh, because SetLevel hides these windows unless they are already playing.
    ShowAndGive(m_object_windows);
}

// Meant to be called repeatedly. Windows ahead of one still playing are already hidden when it
// returns false, and m_busy drops only after a pass that finds none playing. Windows without an
// animation hold nothing up.
bool GoodsItem::FinishGrant()
{
    for (const auto* run : { &m_object_windows, &m_buy_object_windows }) {
        for (GUIWindow* window : *run) {
            if (window->IsAnyAnimationPlaying())
                return false;
            window->SetVisible(false);
        }
    }
    m_busy = false;
    return true;
}
