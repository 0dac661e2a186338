#pragma once

// The shop with the build's layouts, prices and English texts over a stand-in of its stage flow,
// with the places of the layout's rows, slots and buttons in GUI units.

#include "engine/gui/GUIStatic.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/GUITextResource.h"
#include "engine/gui/TextTable.h"
#include "engine/resources/cResourceManager.h"
#include "game/flow/GameLogic.h"
#include "game/flow/Profile.h"
#include "game/screens/OrvalescaShop.h"
#include "game/screens/ShopHelp.h"
#include "tests/game/forms/FormFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace shoptest {

using GameFramework::GameForm;

// The stage flow as the shop sees it: states, the tutorial overlay and its close.
class ShopStageFlow final : public GameLogic
{
public:
    void SetState(int state) override
    {
        if (state == OrvalescaShop::kShopPromptState)
            m_return = m_state;
        GameLogic::SetState(state);
    }
    void ShowTutorialHint(int kind, bool, const Vector3&) override
    {
        m_prompts.push_back(kind);
        m_overlay = true;
    }
    bool IsHintShown() const override { return m_overlay; }
    void CloseOverlays() override
    {
        if (m_state == OrvalescaShop::kShopPromptState)
            m_state = m_return;
        m_overlay = false;
    }

    std::vector<int> m_prompts;
    bool m_overlay { false };
    int m_return { 0 };
};

// Layout places, in GUI units.
constexpr float kMainX = 150.0f;
constexpr float kHelpX = 400.0f;
constexpr float kBuyX = 470.0f;
constexpr float kSlotX0 = 700.0f;
constexpr float kSlotStep = 120.0f;
constexpr float kSlotIconY = 480.0f;
constexpr float kSlotButtonY = 410.0f;
constexpr float kPlayX = 920.0f;
constexpr float kBackX = 760.0f;
constexpr float kBottomY = 80.0f;
constexpr float kAwayX = 900.0f;
constexpr float kAwayY = 250.0f;

inline float RowY(int goods)
{
    return 720.0f - 46.0f * static_cast<float>(goods);
}

enum Goods : int {
    CRYSTALS = 0,
    SCROLL = 1,
    MANA = 3,
    CLOCK = 4,
    LINEAR = 5,
    POINT = 6,
    TOTEM_TIME = 8,
    TOTEM_SHUFFLE = 9,
    TOTEM_DISCARD = 10,
    TOTEM_EXPLOSION = 11,
    TOTEM_BOMB = 12
};

class ShopTest : public FormFixture
{
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        StartGui();
        // The shop's captions, prompts and help texts in English.
        cResourceManager::Instance()->AddGroup(std::string(ORV_BIN_DIR) + "/localization");
        cResourcePtr<GUITextResource> texts("en");
        ASSERT_FALSE(texts.IsEmpty());
        GUISystem::Instance()->GetTextTable()->SetResource(texts);
        CurrentProfile = &m_profile;
        m_profile.m_coins = 500;
        m_profile.m_dialogs_shown["dialog_shop"] = true;
        m_flow.SetState(4);
        m_shop = new OrvalescaShop(&m_flow);
    }

    void TearDown() override
    {
        CurrentProfile = nullptr;
        FormFixture::TearDown();
    }

    // The prompts would take the screen over; most tests look at other things.
    void PromptsSeen() { std::fill(m_profile.m_hints_shown.begin(), m_profile.m_hints_shown.end(), true); }

    // Shown, working and drawn, so the hit boxes are placed.
    void Open()
    {
        m_shop->Show();
        for (int frame = 0; frame < 120 && m_shop->GetState() != GameForm::WORKING; ++frame)
            Frame();
        Frames(2);
    }

    // Frames until the grants waiting have been shown, closing help cards on the way.
    void RunGrants()
    {
        for (int frame = 0; frame < 600 && !m_shop->GetGranted().empty(); ++frame) {
            if (m_shop->GetHelp()->IsVisible())
                m_shop->GetHelp()->Hide();
            Frame();
        }
        ASSERT_TRUE(m_shop->GetGranted().empty());
        Frames(2);
    }

    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kDt + 0.5f)); }

    GoodsItem& Row(int goods) { return m_shop->GetGoods(goods); }
    GUIWindow* Child(const std::string& name) const { return m_shop->FindChild(name); }
    bool Shown(const std::string& name) const { return Child(name) != nullptr && Child(name)->IsVisible(); }
    std::string Text(const std::string& name) const { return Child(name)->GetProperty("text"); }
    // The text id a static shows, found back from its text.
    std::string Caption(const std::string& name) const
    {
        TextTable* texts = GUISystem::Instance()->GetTextTable();
        const WString shown = dynamic_cast<GUIStatic*>(Child(name))->GetText();
        for (const char* id : { "buy_button", "upgrade_button" }) {
            if (!shown.empty() && texts->GetText(id) == shown)
                return id;
        }
        return {};
    }
    int Icon(int slot) { return std::stoi(m_shop->GetSlot(slot).GetIcon()->GetProperty("icon")); }
    // Slot buttons are placed by the slots; the icon cells are decimal text.
    void ClickSlot(int slot) { Click(kSlotX0 + kSlotStep * static_cast<float>(slot), kSlotButtonY); }

    // The pixels of the box that differ from the same box of an earlier frame.
    int ChangedWithin(const std::vector<std::uint32_t>& before, float x0, float y0, float x1, float y1) const
    {
        int changed = 0;
        for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y) {
            for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
                const std::size_t at = static_cast<std::size_t>(kHeight - 1 - y) * kWidth + static_cast<std::size_t>(x);
                changed += m_screen[at] != before[at] ? 1 : 0;
            }
        }
        return changed;
    }

    Profile m_profile;
    ShopStageFlow m_flow;
    OrvalescaShop* m_shop { nullptr };
};

} // namespace shoptest
