#include "game/screens/OrvalescaShop.h"

#include "engine/core/Matrix4.h"
#include "engine/core/StringUtils.h"
#include "engine/core/XmlNode.h"
#include "engine/core/cLog.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/TextTable.h"
#include "engine/render/RenderObject.h"
#include "engine/sound/cSoundManager.h"
#include "engine/sound/cSoundSystem.h"
#include "game/flow/GameLogic.h"
#include "game/flow/Profile.h"
#include "game/framework/MessageBoxes.h"
#include "game/framework/ProfileManager.h"
#include "game/screens/ShopHelp.h"

#include <algorithm>

using GameFramework::GameForm;

namespace {

// Which profile list and entry holds each goods index.
enum class GoodsList { Bonuses, Upgrades, Totems };
struct GoodsEntry {
    GoodsList list;
    int index;
};
constexpr std::array<GoodsEntry, OrvalescaShop::kGoodsCount> kEntries { { { GoodsList::Bonuses, 4 },
    { GoodsList::Bonuses, 3 }, { GoodsList::Bonuses, 0 }, { GoodsList::Bonuses, 2 }, { GoodsList::Bonuses, 1 },
    { GoodsList::Upgrades, 1 }, { GoodsList::Upgrades, 0 }, { GoodsList::Upgrades, 2 }, { GoodsList::Totems, 3 },
    { GoodsList::Totems, 4 }, { GoodsList::Totems, 0 }, { GoodsList::Totems, 1 }, { GoodsList::Totems, 2 } } };

// Totem goods in the order an owned one is looked for.
constexpr std::array<int, 5> kTotemSearchOrder { 12, 10, 11, 9, 8 };

constexpr float kPromptOffsetX = 20.0f;
constexpr float kPromptOffsetY = 100.0f;

GoodsLevel* ProfileEntry(int goods)
{
    if (CurrentProfile == nullptr)
        return nullptr;
    const GoodsEntry& entry = kEntries[static_cast<std::size_t>(goods)];
    std::vector<GoodsLevel>& list = entry.list == GoodsList::Bonuses ? CurrentProfile->m_bonuses
        : entry.list == GoodsList::Upgrades                          ? CurrentProfile->m_upgrades
                                                                     : CurrentProfile->m_totems;
    return entry.index < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(entry.index)] : nullptr;
}

bool Contains(const std::vector<std::int32_t>& list, int number)
{
    return std::find(list.begin(), list.end(), number) != list.end();
}

// Children deleted before the shop (the window tree going down) have left their parent.
void DeleteIfChildOf(const GUIWindow* parent, GUIWindow* window)
{
    if (parent == nullptr || window == nullptr)
        return;
    const std::vector<GUIWindow*>& children = parent->GetChildren();
    if (std::find(children.begin(), children.end(), window) != children.end())
        delete window;
}

} // namespace

OrvalescaShop::OrvalescaShop(GameLogic* logic)
    : GameFadedWindow("orvalesca_shop", nullptr)
    , m_logic(logic)
    , m_config("game_config\\shop")
    , m_totem_sound("audio\\game\\shop_totem_select")
{
    SetLayout("gui\\shop_screen\\shop_screen");
    m_tooltips.SetShowDelay(0.0f);
    m_tooltips.SetEnabledOnly(false);
    m_help = new ShopHelp();
    m_hint_popup = new GameForm("hint", nullptr);
    m_hint_popup->SetState(HIDDEN);
    if (GUIWindow* text = RequireChild("shop_popup_text"))
        text->SetParent(m_hint_popup);
    m_coins_window = RequireChild("coins_number");
    m_scroll_buy = RequireChild("scroll_buy");

    m_goods.reserve(kGoodsCount);
    for (const char* name : kGoodsNames)
        m_goods.emplace_back(this, name, kLevelCount);
    for (GoodsItem& row : m_goods)
        row.BindEvents();

    for (int i = 0; i < kSlotCount; ++i) {
        const std::string name = "totem_" + std::to_string(i);
        RequireChild(name);
        RequireChild(name + "_b");
        m_slots.push_back(std::make_unique<OrvalescaShopSlot>(this, name));
        if (GUIWindow* button = m_slots.back()->GetButton()) {
            RegisterTooltip(button, "totem_delete_popup");
            button->SetEvent("on_click", MakeDelegate(m_slots.back().get(), &OrvalescaShopSlot::OnClick));
        }
    }

    // Tolerated: without them the shop is left only by the stage flow.
    m_back_button = FindChild("back_button");
    m_play_button = FindChild("play_button");
    if (m_back_button)
        m_back_button->SetEvent("on_click", MakeDelegate(this, &OrvalescaShop::OnBack));
    if (m_play_button)
        m_play_button->SetEvent("on_click", MakeDelegate(this, &OrvalescaShop::OnPlay));

    SetAnimationLoop("working", true);
    GetProperties().BindFunctions<bool>(
        "enable_all", cSharedPtr<cDelegate<bool&>>(), MakeDelegate(this, &OrvalescaShop::SetAllEnabled));
    m_tooltips_on = true;
}

OrvalescaShop::~OrvalescaShop()
{
    // Both are windows of "user", like the shop: while the tree is deleted they may be gone.
    DeleteIfChildOf(GetParent(), m_help);
    DeleteIfChildOf(GetParent(), m_hint_popup);
}

int OrvalescaShop::GoodsToTotem(int goods)
{
    static constexpr std::array<int, 5> kTotems { 3, 4, 0, 1, 2 };
    return goods >= kFirstTotem && goods < kGoodsCount ? kTotems[static_cast<std::size_t>(goods - kFirstTotem)] : 5;
}

int OrvalescaShop::GoodsToUpgrade(int goods)
{
    return goods >= kFirstPlaceable && goods < kFirstTotem ? goods - kFirstPlaceable : 3;
}

int OrvalescaShop::GoodsIcon(int goods)
{
    // Upgrades have cells of their own after the totems, the locked and the empty slot.
    static constexpr std::array<int, 8> kIcons { 8, 9, 10, 3, 4, 0, 1, 2 };
    return goods >= kFirstPlaceable && goods < kGoodsCount ? kIcons[static_cast<std::size_t>(goods - kFirstPlaceable)]
                                                           : 0;
}

Vector3 OrvalescaShop::ModelPosition(GUIWindow* window)
{
    RenderObject* model = window != nullptr ? window->GetVisual().GetModel() : nullptr;
    if (model == nullptr)
        return {};
    // A window never drawn has no box yet; GUI models are in absolute units.
    if (model->m_box.IsEmpty())
        model->UpdateBounds(Matrix4::Identity);
    const Vector3& min = model->m_box.GetLocalMin();
    const Vector3& max = model->m_box.GetLocalMax();
    return Vector3 { (min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f };
}

void OrvalescaShop::RegisterTooltip(GUIWindow* window, const std::string& id)
{
    GameFramework::HintEntry entry;
    entry.handler = MakeDelegate(this, &OrvalescaShop::OnHint);
    entry.id = id;
    m_tooltips.Register(window, entry);
}

const XmlNode* OrvalescaShop::GetConfigRoot()
{
    return m_config ? &m_config->GetRoot() : nullptr;
}

int OrvalescaShop::IndexOf(const GoodsItem* row) const
{
    return static_cast<int>(row - m_goods.data());
}

void OrvalescaShop::SetCoinsText(int coins)
{
    if (m_coins_window)
        m_coins_window->SetProperty("text", std::to_string(coins));
}

void OrvalescaShop::HideHintPopup()
{
    if (m_hint_popup->GetState() == APPEARING || m_hint_popup->GetState() == WORKING)
        m_hint_popup->Hide();
}

void OrvalescaShop::Show()
{
    const int coins = CurrentProfile != nullptr ? CurrentProfile->m_coins : 0;
    m_countdown_time = 0.0f;
    m_countdown_length = 0.0f;
    m_start_coins = coins;
    m_amount_paid = 0;
    m_silent = true;
    m_tooltips_on = true;
    GameFadedWindow::Show();
    SetCoinsText(coins);
    if (cSoundSystem::Exists())
        cSoundSystem::Instance()->PlayMusic(cResourcePtr<cSoundResource>("audio\\music\\shop"));
    BindRows();
    for (const auto& slot : m_slots)
        slot->SetGoods(OrvalescaShopSlot::kNoGoods, Vector3 {});
    RestoreSlots();
    m_restoring = false;
    m_prompt_timer = 0.0f;
    m_silent = false;
}

void OrvalescaShop::BindRows()
{
    for (int i = 0; i < kGoodsCount; ++i)
        m_goods[static_cast<std::size_t>(i)].Bind(ProfileEntry(i));
    for (int i = 0; i < kFirstPlaceable; ++i)
        m_goods[static_cast<std::size_t>(i)].Refresh();
    UpdateSlots(kScroll);
    for (int i = kFirstPlaceable; i < kGoodsCount; ++i)
        m_goods[static_cast<std::size_t>(i)].Refresh();
}

void OrvalescaShop::RestoreSlots()
{
    if (CurrentProfile == nullptr)
        return;
    m_restoring = true;
    for (const int goods : { 8, 9, 10, 11, 12 }) {
        if (Contains(CurrentProfile->m_slot_totems, GoodsToTotem(goods)))
            PlaceGoods(goods, false);
    }
    m_restoring = false;
    if (Contains(CurrentProfile->m_slot_upgrades, 0))
        PlaceGoods(5, false);
    for (const int goods : { 6, 7 }) {
        if (Contains(CurrentProfile->m_slot_upgrades, GoodsToUpgrade(goods)))
            PlaceUpgradeIntoLastSlot(goods);
    }
}

void OrvalescaShop::PlaceUpgradeIntoLastSlot(int goods)
{
    OrvalescaShopSlot* last = nullptr;
    for (const auto& slot : m_slots) {
        if (slot->GetGoods() == goods)
            return;
        if (slot->IsOpen() && slot->GetGoods() == OrvalescaShopSlot::kNoGoods)
            last = slot.get();
    }
    if (last == nullptr)
        return;
    if (!Contains(CurrentProfile->m_slot_upgrades, GoodsToUpgrade(goods)))
        CurrentProfile->m_slot_upgrades.push_back(GoodsToUpgrade(goods));
    last->SetGoods(goods, m_goods[static_cast<std::size_t>(goods)].GetSelectPosition());
}

void OrvalescaShop::UpdateSlots(int goods)
{
    if (goods != kScroll)
        return;
    const int level = m_goods[kScroll].GetLevel();
    if (level < 0 || level > Profile::MaxGoodsLevel)
        return;
    const int open = std::max(level - 1, 0);
    for (int i = 0; i < kSlotCount; ++i) {
        OrvalescaShopSlot& slot = *m_slots[static_cast<std::size_t>(i)];
        if (slot.IsOpen() != (i < open))
            slot.SetOpen(i < open);
    }
}

void OrvalescaShop::GrantGoods(const std::string& grant)
{
    const char last = grant.empty() ? '\0' : grant.back();
    const int level = last - '0';
    // Upgrade tables end at the highest goods level: any other ending would index past them.
    if (level < 1 || level > Profile::MaxGoodsLevel) {
        LOG_WARNING("OrvalescaShop: the grant \"%s\" gives no goods level", grant.c_str());
        return;
    }
    for (GoodsItem& row : m_goods) {
        if (grant.find(row.GetName()) == std::string::npos || row.GetEntry() == nullptr
            || row.GetEntry()->granted >= level)
            continue;
        row.SetPendingLevel(level);
        if (std::find(m_granted.begin(), m_granted.end(), &row) == m_granted.end())
            m_granted.push_back(&row);
    }
}

bool OrvalescaShop::HasOffers() const
{
    return !m_granted.empty()
        || std::any_of(m_goods.begin(), m_goods.end(), [](const GoodsItem& row) { return row.GetLevel() > 0; });
}

void OrvalescaShop::Pay(int price)
{
    if (CurrentProfile != nullptr)
        CurrentProfile->m_coins -= price;
    m_amount_paid += price;
    m_countdown_time += 1.0f;
    m_countdown_length += 1.0f;
}

void OrvalescaShop::OnBuy(GoodsItem* row)
{
    const int index = IndexOf(row);
    if (CurrentProfile != nullptr && CurrentProfile->m_hints_shown.size() > 14) {
        if (index == kScroll)
            CurrentProfile->m_hints_shown[14] = true;
        if (index >= kFirstTotem)
            CurrentProfile->m_hints_shown[13] = true;
    }
    if (GoodsLevel* entry = row->GetEntry()) {
        const int next = row->GetLevel() + 1;
        if (next <= entry->granted)
            entry->level = next;
    }
    row->Refresh();
    UpdateSlots(index);
    for (GoodsItem& other : m_goods)
        other.Refresh();
}

bool OrvalescaShop::PlaceGoods(int goods, bool test)
{
    if (goods < kFirstPlaceable || goods >= kGoodsCount)
        return false;
    OrvalescaShopSlot* target = nullptr;
    for (const auto& slot : m_slots) {
        if (slot->GetGoods() == goods)
            return false;
        if (slot->IsOpen() && slot->GetGoods() == OrvalescaShopSlot::kNoGoods)
            target = slot.get();
    }
    if (target == nullptr)
        return false;
    if (test)
        return true;
    if (CurrentProfile != nullptr) {
        const bool totem = goods >= kFirstTotem;
        std::vector<std::int32_t>& list = totem ? CurrentProfile->m_slot_totems : CurrentProfile->m_slot_upgrades;
        const int number = totem ? GoodsToTotem(goods) : GoodsToUpgrade(goods);
        if (!Contains(list, number))
            list.push_back(number);
    }
    if (!m_silent && m_totem_sound && cSoundManager::Exists())
        cSoundManager::Instance()->Play(m_totem_sound, SoundLoop::Once);
    target->SetGoods(goods, m_restoring ? Vector3 {} : m_goods[static_cast<std::size_t>(goods)].GetSelectPosition());
    return true;
}

bool OrvalescaShop::CanPlaceTotem(bool any)
{
    if (any) {
        return std::any_of(kTotemSearchOrder.begin(), kTotemSearchOrder.end(), [this](int goods) {
            const GoodsLevel* entry = m_goods[static_cast<std::size_t>(goods)].GetEntry();
            return entry != nullptr && entry->level > 1 && PlaceGoods(goods, true);
        });
    }
    return std::any_of(m_slots.begin(), m_slots.end(),
        [](const auto& slot) { return slot->IsOpen() && slot->GetGoods() == OrvalescaShopSlot::kNoGoods; });
}

void OrvalescaShop::ShowGoodsHelp(const std::string& name)
{
    HideHintPopup();
    m_help->SetProperty("goods_type", name);
    m_help->Show();
    m_help->SetMoveToFront(false);
}

void OrvalescaShop::SetAllEnabled(const bool& enabled)
{
    if (enabled) {
        if (m_logic == nullptr || !m_logic->IsHintShown())
            return;
        m_logic->CloseOverlays();
    }
    if (m_back_button)
        m_back_button->SetEnable(enabled);
    if (m_play_button)
        m_play_button->SetEnable(enabled);
    for (GoodsItem& row : m_goods)
        row.SetEnabled(enabled);
}

void OrvalescaShop::OnBack(GUIWindow*)
{
    m_tooltips_on = false;
    HideHintPopup();
    if (GameFramework::ProfileManager::Exists())
        GameFramework::ProfileManager::Instance()->Save();
    if (m_logic)
        m_logic->SetState(kStageMapState);
}

void OrvalescaShop::OnPlay(GUIWindow* window)
{
    if (m_logic != nullptr && m_logic->GetState() == kFadeToPlayState)
        return;
    if (window != nullptr && window == m_play_button && CanPlaceTotem(true)) {
        TextTable* texts = GUISystem::Instance()->GetTextTable();
        GameFramework::ShowYesNoBox(texts->GetText("hint_18_title"), texts->GetText("hint_18"),
            MakeDelegate(this, &OrvalescaShop::OnPlay), GUIWindow::Handler());
        return;
    }
    m_tooltips_on = false;
    HideHintPopup();
    SetMoveToFront(false);
    if (GameFramework::ProfileManager::Exists())
        GameFramework::ProfileManager::Instance()->Save();
    if (m_logic)
        m_logic->SetState(kFadeToPlayState);
}

void OrvalescaShop::OnHint(GameFramework::sHintCallback& hint)
{
    hint.popup = m_hint_popup;
    if (GUIWindow* text = m_hint_popup->FindChild("shop_popup_text")) {
        Matrix4 matrix;
        matrix.MakeTranslation(Vector3 { 0.0f, hint.id == "totem_delete_popup" ? 40.0f : -30.0f, 0.0f });
        text->SetLocalMatrix(matrix);
        text->SetProperty("text_id", hint.id);
    }
    m_hint_popup->SetMoveToFront(false);
}

bool OrvalescaShop::HintFlag(int kind) const
{
    const std::vector<bool>& flags = CurrentProfile->m_hints_shown;
    return kind >= 0 && kind < static_cast<int>(flags.size()) && flags[static_cast<std::size_t>(kind)];
}

void OrvalescaShop::Prompt(int kind, const Vector3& position)
{
    if (m_logic)
        m_logic->ShowTutorialHint(kind, false, position);
    std::vector<bool>& flags = CurrentProfile->m_hints_shown;
    if (kind < static_cast<int>(flags.size()))
        flags[static_cast<std::size_t>(kind)] = true;
}

void OrvalescaShop::EnableOnly(GUIWindow* target)
{
    SetAllEnabled(false);
    target->SetEnable(true);
    if (m_logic)
        m_logic->SetState(kShopPromptState);
}

bool OrvalescaShop::FindPromptTarget(GUIWindow*& out, bool help, bool buyable)
{
    if (help) {
        for (const GoodsItem& row : m_goods) {
            if (row.GetLevel() > 0 && row.GetHelpButton() != nullptr) {
                out = row.GetHelpButton();
                return true;
            }
        }
        return false;
    }
    if (!std::any_of(m_slots.begin(), m_slots.end(), [](const auto& slot) { return slot->IsOpen(); }))
        return false;
    for (int goods = kFirstTotem; goods < kGoodsCount; ++goods) {
        const GoodsItem& row = m_goods[static_cast<std::size_t>(goods)];
        GUIWindow* buy = row.GetBuyButton();
        if (row.GetLevel() <= 0 || buy == nullptr)
            continue;
        if ((!buyable && row.GetLevel() > 1) || (buy->IsVisible() && buy->IsEnabled())) {
            out = buy;
            return true;
        }
    }
    return false;
}

bool OrvalescaShop::ShowShopPrompts()
{
    if (CurrentProfile == nullptr || (m_logic != nullptr && m_logic->IsFadeShown()))
        return false;
    m_prompt_timer = 0.0f;
    const Vector3 offset { kPromptOffsetX, kPromptOffsetY, 0.0f };
    GUIWindow* target = nullptr;
    if (m_goods[kScroll].GetLevel() > 0 && !HintFlag(14)) {
        // A hidden buy button (the scroll at its granted level) could not take the click that
        // ends the prompt, and every other control would stay off.
        if (m_scroll_buy != nullptr && m_scroll_buy->IsVisible() && m_scroll_buy->IsEnabled()) {
            SetAllEnabled(false);
            m_scroll_buy->SetEnable(true);
            Prompt(14, ModelPosition(m_scroll_buy));
            if (m_logic)
                m_logic->SetState(kShopPromptState);
        } else if (m_back_button && m_play_button && !(m_back_button->IsEnabled() && m_play_button->IsEnabled())) {
            m_back_button->SetEnable(true);
            m_play_button->SetEnable(true);
        }
        return true;
    }
    if (!HintFlag(12) && FindPromptTarget(target, false, true)) {
        Prompt(12, ModelPosition(target) + offset);
        return true;
    }
    if (!HintFlag(17) && FindPromptTarget(target, true, true)) {
        Prompt(17, ModelPosition(target));
        return true;
    }
    if (!HintFlag(13) && FindPromptTarget(target, false, true)) {
        EnableOnly(target);
        Prompt(13, ModelPosition(target));
        return true;
    }
    if (!HintFlag(16) && FindPromptTarget(target, false, false) && CanPlaceTotem(false)) {
        EnableOnly(target);
        Prompt(16, ModelPosition(target) + offset);
        return true;
    }
    if (!HintFlag(26)) {
        int open = 0;
        OrvalescaShopSlot* last = nullptr;
        for (const auto& slot : m_slots) {
            if (!slot->IsOpen())
                continue;
            if (slot->GetGoods() == OrvalescaShopSlot::kNoGoods)
                return false;
            ++open;
            last = slot.get();
        }
        const int owned = static_cast<int>(std::count_if(
            m_goods.begin() + kFirstTotem, m_goods.end(), [](const GoodsItem& row) { return row.GetLevel() > 1; }));
        if (last != nullptr && owned > open) {
            Prompt(26, ModelPosition(last->GetIcon()));
            return true;
        }
    }
    return false;
}

bool OrvalescaShop::WorkingStep(float dt)
{
    if (m_countdown_time > 0.0f && m_amount_paid != 0) {
        m_countdown_time -= dt;
        const int shown = static_cast<int>(
            static_cast<float>(m_amount_paid) * (m_countdown_length - m_countdown_time) / m_countdown_length);
        if (shown > 0)
            SetCoinsText(m_start_coins - shown);
        if (m_countdown_time <= 0.0f) {
            m_countdown_time = 0.0f;
            m_countdown_length = 0.0f;
            m_start_coins = CurrentProfile != nullptr ? CurrentProfile->m_coins : 0;
            m_amount_paid = 0;
        }
    }
    const bool dialogueSeen = CurrentProfile != nullptr && CurrentProfile->m_dialogs_shown.count("dialog_shop") != 0
        && CurrentProfile->m_dialogs_shown.at("dialog_shop");
    const bool overlay = m_logic != nullptr && (m_logic->IsHintShown() || m_logic->IsDialogShown());
    if (overlay || !dialogueSeen)
        return GameFadedWindow::WorkingStep(dt);

    if (!m_help->IsVisible() && !GameFramework::IsMessageBoxVisible()) {
        const bool free = m_granted.empty();
        for (GUIWindow* button : { m_back_button, m_play_button }) {
            if (button != nullptr && button->IsEnabled() != free)
                button->SetEnable(free);
        }
        if (free) {
            m_prompt_timer -= dt;
            if (m_prompt_timer < 0.0f && ShowShopPrompts())
                return GameFadedWindow::WorkingStep(dt);
        } else {
            GoodsItem* row = m_granted.front();
            if (row->IsBusy()) {
                if (row->FinishGrant()) {
                    if (row->IsFirstGrant())
                        ShowGoodsHelp(row->GetName());
                    m_granted.pop_front();
                }
            } else {
                row->ApplyGrant();
            }
        }
        if (m_tooltips_on)
            m_tooltips.Update(dt);
    }
    for (const auto& slot : m_slots)
        slot->Update();
    return GameFadedWindow::WorkingStep(dt);
}
