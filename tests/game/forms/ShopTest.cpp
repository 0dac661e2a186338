// The shop with the build's layouts and prices: goods rows, grants, purchases and the coin
// count-down, the totem slots, the prompts, the shop buttons and the help card, driven by
// pushed SDL mouse events after a first drawn frame.

#include "engine/core/XmlDocument.h"
#include "engine/core/cMemoryStream.h"
#include "engine/gui/GUIStatic.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/GUITextResource.h"
#include "engine/gui/TextTable.h"
#include "engine/resources/cResourceManager.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GameLogicConfig.h"
#include "game/flow/GameProfileCreator.h"
#include "game/flow/Profile.h"
#include "game/framework/GameYesNoBox.h"
#include "game/framework/MessageBoxes.h"
#include "game/framework/ProfileList.h"
#include "game/framework/ProfileManager.h"
#include "game/screens/GoodsItem.h"
#include "game/screens/OrvalescaShop.h"
#include "game/screens/ShopButton.h"
#include "game/screens/ShopHelp.h"
#include "tests/game/forms/FormFixture.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using GameFramework::GameForm;

namespace {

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

float RowY(int goods)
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

TEST(GoodsPrices, ReadFromTheGoodsElementByLevelId)
{
    XmlDocument document;
    const std::string xml(R"(<shop>
  <goods name="mana"><level id="1" price="50"/><level id="2" price="80"/></goods>
  <goods name="clock"><level id="2"/><level price="7"/></goods>
  <goods name="coins"><level id="-1" price="5"/><level id="9" price="6"/><level id="1" price="9"/></goods>
  <goods name="scroll"><level id="1" price="1"/><level id="2" price="2"/><level id="3" price="3"/></goods>
  <goods name="mana"><level id="1" price="999"/></goods>
</shop>)");
    cMemoryStream text;
    text.Write(xml.data(), static_cast<std::uint32_t>(xml.size()));
    text.Seek(0, SEEK_FROM_START);
    ASSERT_TRUE(document.Parse(text));
    const XmlNode* root = &document.GetRoot();
    struct Case {
        const char* name;
        int levels;
        std::vector<int> prices;
    };
    const Case cases[] = {
        // The first element of the name counts.
        { "mana", 5, { 0, 50, 80 } },
        // No "price" costs 100, no "id" is level 0.
        { "clock", 5, { 7, 0, 100 } },
        // Ids outside the goods levels are skipped.
        { "coins", 5, { 0, 9 } },
        // At most the level count's first elements.
        { "scroll", 2, { 0, 1, 2 } },
        { "totem_bomb", 5, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(GoodsItem::ReadPrices(root, c.name, c.levels), c.prices) << c.name;
    EXPECT_TRUE(GoodsItem::ReadPrices(nullptr, "mana", 5).empty());
}

TEST_F(ShopTest, ARowOffersTheNextLevelUpToItsGrant)
{
    PromptsSeen();
    // Prices of the build's configuration: mana 8, 20 and 40 for its levels 1 to 3.
    m_profile.m_bonuses[2] = { 3, 1 };
    Open();
    GoodsItem& mana = Row(MANA);
    EXPECT_EQ(mana.GetLevel(), 1);
    EXPECT_EQ(Text("mana_price"), "8");
    EXPECT_TRUE(Shown("mana_buy"));
    EXPECT_TRUE(Child("mana_buy")->IsEnabled());
    EXPECT_TRUE(Shown("mana_1"));
    EXPECT_FALSE(Shown("mana_2"));
    EXPECT_EQ(Caption("mana_text"), "buy_button");
    // Effect marks from their "level" on.
    EXPECT_FALSE(Shown("mana_sfx_1"));

    Click(kBuyX, RowY(MANA));
    EXPECT_EQ(m_profile.m_bonuses[2].level, 2);
    EXPECT_EQ(m_profile.m_coins, 492);
    EXPECT_EQ(Text("mana_price"), "20");
    EXPECT_EQ(Caption("mana_text"), "upgrade_button");
    EXPECT_TRUE(Shown("mana_2"));
    EXPECT_TRUE(Shown("mana_sfx_1"));
    EXPECT_FALSE(Shown("mana_sfx_2"));
    EXPECT_TRUE(Shown("mana_bought")) << "the purchase plays its glow";

    // At the granted level nothing more is offered.
    Click(kBuyX, RowY(MANA));
    EXPECT_EQ(m_profile.m_bonuses[2].level, 3);
    EXPECT_FALSE(Shown("mana_buy"));
    EXPECT_FALSE(Shown("mana_price"));
    EXPECT_EQ(Text("mana_price"), "");
    EXPECT_TRUE(Shown("mana_sfx_2"));
    Click(kBuyX, RowY(MANA));
    EXPECT_EQ(m_profile.m_coins, 472);

    // Unaffordable: shown, but not enabled.
    m_profile.m_bonuses[1] = { 2, 1 };
    m_profile.m_coins = 7;
    Row(CLOCK).Refresh();
    EXPECT_TRUE(Shown("clock_buy"));
    EXPECT_FALSE(Child("clock_buy")->IsEnabled());
    Frame();
    Click(kBuyX, RowY(CLOCK));
    EXPECT_EQ(m_profile.m_bonuses[1].level, 1);
    EXPECT_EQ(m_profile.m_coins, 7);
}

TEST_F(ShopTest, GrantStringsRaiseOnlyTheRowsTheyNameToTheirLastDigit)
{
    struct Case {
        const char* grant;
        int grantedBefore;
        std::vector<int> rows;
        int level;
    };
    const Case cases[] = {
        { "mana2", 0, { MANA }, 2 },
        { "mana4", 3, { MANA }, 4 },
        // Not higher than held: untouched.
        { "mana2", 2, {}, 0 },
        { "mana1", 3, {}, 0 },
        // The level comes from a digit from 1 to 4 alone.
        { "manaX", 0, {}, 0 },
        { "mana9", 0, {}, 0 },
        { "mana0", 0, {}, 0 },
        { "", 0, {}, 0 },
        // A name inside another goods name does not match it.
        { "totem_explosion2", 0, { TOTEM_EXPLOSION }, 2 },
        { "point_explosion3", 0, { POINT }, 3 },
    };
    PromptsSeen();
    for (const Case& c : cases) {
        for (auto& entry : m_profile.m_bonuses)
            entry = { c.grantedBefore, 0 };
        m_shop->Show();
        m_shop->GrantGoods(c.grant);
        std::vector<int> rows;
        for (const GoodsItem* row : m_shop->GetGranted()) {
            rows.push_back(m_shop->IndexOf(row));
            EXPECT_EQ(row->GetPendingLevel(), c.level) << c.grant;
        }
        EXPECT_EQ(rows, c.rows) << c.grant;
        RunGrants();
        if (!c.rows.empty()) {
            EXPECT_EQ(Row(c.rows[0]).GetEntry()->granted, c.level) << c.grant;
            EXPECT_EQ(Row(c.rows[0]).GetEntry()->level, 1) << c.grant;
        }
    }
}

TEST_F(ShopTest, GrantsAreShownOneAfterAnotherAndAFirstGrantOpensItsHelpCard)
{
    PromptsSeen();
    m_profile.m_bonuses[1] = { 1, 1 };
    Open();
    EXPECT_TRUE(m_shop->HasOffers()) << "a row shows a level";
    m_profile.m_bonuses[1] = { 0, 0 };
    Open();
    EXPECT_FALSE(m_shop->HasOffers());

    m_shop->GrantGoods("clock2");
    m_shop->GrantGoods("mana2");
    EXPECT_TRUE(m_shop->HasOffers());
    Frames(2);
    ASSERT_TRUE(Row(CLOCK).IsBusy());
    EXPECT_FALSE(Row(MANA).IsBusy());
    EXPECT_TRUE(Shown("clock_grant"));
    EXPECT_FALSE(m_shop->GetBackButton()->IsEnabled());
    EXPECT_FALSE(m_shop->GetPlayButton()->IsEnabled());
    EXPECT_EQ(m_profile.m_bonuses[1], (GoodsLevel { 2, 1 }));

    // While the glow plays the row ignores its help and buy buttons.
    const int coins = m_profile.m_coins;
    Click(kBuyX, RowY(CLOCK));
    Click(kHelpX, RowY(CLOCK));
    EXPECT_EQ(m_profile.m_coins, coins);
    EXPECT_FALSE(m_shop->GetHelp()->IsVisible());

    for (int frame = 0; frame < 300 && !m_shop->GetHelp()->IsVisible(); ++frame)
        Frame();
    ASSERT_TRUE(m_shop->GetHelp()->IsVisible());
    EXPECT_EQ(m_shop->GetHelp()->GetProperty("goods_type"), "clock");
    EXPECT_FALSE(Row(CLOCK).IsBusy());
    Frames(20);
    EXPECT_FALSE(Row(MANA).IsBusy()) << "nothing runs under the card";
    EXPECT_FALSE(m_shop->GetPlayButton()->IsEnabled());

    Click(512.0f, 190.0f);
    Frames(3);
    EXPECT_FALSE(m_shop->GetHelp()->IsVisible());
    for (int frame = 0; frame < 300 && !m_shop->GetHelp()->IsVisible(); ++frame)
        Frame();
    EXPECT_EQ(m_shop->GetHelp()->GetProperty("goods_type"), "mana");
    m_shop->GetHelp()->Hide();
    Frames(3);
    EXPECT_TRUE(m_shop->GetGranted().empty());
    EXPECT_TRUE(m_shop->GetBackButton()->IsEnabled());
    EXPECT_TRUE(m_shop->GetPlayButton()->IsEnabled());

    // A later grant of goods held before opens no card.
    m_shop->GrantGoods("mana3");
    for (int frame = 0; frame < 300 && !m_shop->GetGranted().empty(); ++frame)
        Frame();
    EXPECT_FALSE(m_shop->GetHelp()->IsVisible());
}

TEST_F(ShopTest, TwoPurchasesCountTheCoinsDownOverTwoSecondsFromTheFirst)
{
    PromptsSeen();
    m_profile.m_coins = 1000;
    m_profile.m_bonuses[2] = { 4, 1 };
    Open();
    EXPECT_EQ(Text("coins_number"), "1000");
    Click(kBuyX, RowY(MANA));
    Click(kBuyX, RowY(MANA));
    ASSERT_EQ(m_profile.m_coins, 1000 - 8 - 20);
    EXPECT_GE(std::stoi(Text("coins_number")), 998);
    // Half of the two seconds gone: half of both prices counted.
    Seconds(0.9f);
    const int shownHalf = std::stoi(Text("coins_number"));
    EXPECT_GT(shownHalf, 982);
    EXPECT_LT(shownHalf, 990);
    Seconds(1.2f);
    EXPECT_EQ(Text("coins_number"), "972");
}

TEST_F(ShopTest, TheScrollOpensOneSlotPerLevelAboveOne)
{
    PromptsSeen();
    for (int level = 0; level <= 4; ++level) {
        m_profile.m_bonuses[3] = { 4, level };
        m_shop->Show();
        for (int slot = 0; slot < 3; ++slot) {
            const bool open = slot < level - 1;
            EXPECT_EQ(m_shop->GetSlot(slot).IsOpen(), open) << level << " " << slot;
            EXPECT_EQ(Icon(slot), open ? OrvalescaShopSlot::kEmptyIcon : OrvalescaShopSlot::kLockedIcon);
            // Empty after a Show: no button to take anything out.
            EXPECT_FALSE(m_shop->GetSlot(slot).GetButton()->IsVisible());
        }
    }
}

TEST_F(ShopTest, PlacingRefusesBonusesDuplicatesAndAFullSet)
{
    PromptsSeen();
    m_profile.m_bonuses[3] = { 3, 3 };
    Open();
    for (int goods = 0; goods < 5; ++goods)
        EXPECT_FALSE(m_shop->PlaceGoods(goods, true)) << goods;
    EXPECT_FALSE(m_shop->PlaceGoods(13, false));
    EXPECT_TRUE(m_shop->PlaceGoods(TOTEM_BOMB, true));
    EXPECT_TRUE(m_profile.m_slot_totems.empty()) << "a test places nothing";
    ASSERT_TRUE(m_shop->PlaceGoods(TOTEM_BOMB, false));
    EXPECT_FALSE(m_shop->PlaceGoods(TOTEM_BOMB, false));
    ASSERT_TRUE(m_shop->PlaceGoods(LINEAR, false));
    EXPECT_FALSE(m_shop->PlaceGoods(TOTEM_TIME, false)) << "both open slots are taken";
    EXPECT_EQ(m_profile.m_slot_totems, std::vector<std::int32_t> { 2 });
    EXPECT_EQ(m_profile.m_slot_upgrades, std::vector<std::int32_t> { 0 });
    // The last open empty slot is taken first.
    EXPECT_EQ(m_shop->GetSlot(1).GetGoods(), TOTEM_BOMB);
    EXPECT_EQ(m_shop->GetSlot(0).GetGoods(), LINEAR);
    EXPECT_EQ(m_shop->GetSlot(2).GetGoods(), OrvalescaShopSlot::kNoGoods);
}

TEST_F(ShopTest, ShowPutsTheProfilesTotemsAndUpgradesBackWithTheirIcons)
{
    PromptsSeen();
    m_profile.m_bonuses[3] = { 4, 4 };
    // Discard (goods 10) and swap (goods 8) totems, the point explosion upgrade (goods 6).
    m_profile.m_slot_totems = { 0, 3 };
    m_profile.m_slot_upgrades = { 1 };
    Open();
    EXPECT_EQ(m_shop->GetSlot(2).GetGoods(), TOTEM_TIME);
    EXPECT_EQ(m_shop->GetSlot(1).GetGoods(), TOTEM_DISCARD);
    EXPECT_EQ(m_shop->GetSlot(0).GetGoods(), POINT);
    EXPECT_EQ(Icon(2), 3);
    EXPECT_EQ(Icon(1), 0);
    // Upgrades have cells of their own, not the discard totem's picture.
    EXPECT_EQ(Icon(0), 9);
    // Restored totems sit in their slots at once; upgrades fly in from their rows.
    EXPECT_EQ(m_shop->GetSlot(0).GetPhase(), OrvalescaShopSlot::FADING_IN);
    for (int slot = 1; slot < 3; ++slot) {
        GUIWindow* icon = m_shop->GetSlot(slot).GetIcon();
        EXPECT_FLOAT_EQ(icon->GetAlpha(), 1.0f) << slot;
        EXPECT_FLOAT_EQ(icon->GetLocalMatrix()(3, 0), 0.0f) << slot;
        EXPECT_FLOAT_EQ(icon->GetLocalMatrix()(3, 1), 0.0f) << slot;
    }

    // Shown again, the slots hold the same.
    m_shop->Show();
    EXPECT_EQ(m_shop->GetSlot(2).GetGoods(), TOTEM_TIME);
    EXPECT_EQ(m_shop->GetSlot(0).GetGoods(), POINT);
    EXPECT_EQ(m_profile.m_slot_upgrades, std::vector<std::int32_t> { 1 });

    const std::pair<int, int> icons[] = { { LINEAR, 8 }, { POINT, 9 }, { 7, 10 }, { TOTEM_TIME, 3 },
        { TOTEM_SHUFFLE, 4 }, { TOTEM_DISCARD, 0 }, { TOTEM_EXPLOSION, 1 }, { TOTEM_BOMB, 2 }, { CRYSTALS, 0 } };
    for (const auto& [goods, icon] : icons)
        EXPECT_EQ(OrvalescaShop::GoodsIcon(goods), icon) << goods;
}

TEST_F(ShopTest, APlacedTotemFadesInAtItsRowFliesToTheSlotAndLeavesOnAClick)
{
    PromptsSeen();
    m_profile.m_bonuses[3] = { 2, 2 };
    m_profile.m_totems[2] = { 2, 2 };
    Open();
    MoveTo(kAwayX, kAwayY);
    Frames(30);
    const std::vector<std::uint32_t> before = m_screen;
    Click(kMainX, RowY(TOTEM_BOMB));
    ASSERT_EQ(m_shop->GetSlot(0).GetGoods(), TOTEM_BOMB);
    EXPECT_EQ(m_profile.m_slot_totems, std::vector<std::int32_t> { 2 });
    EXPECT_EQ(m_shop->GetSlot(0).GetPhase(), OrvalescaShopSlot::FADING_IN);

    // In flight a click on the slot does nothing.
    ClickSlot(0);
    EXPECT_EQ(m_shop->GetSlot(0).GetGoods(), TOTEM_BOMB);

    MoveTo(kAwayX, kAwayY);
    // Fading in over the row.
    Seconds(0.2f);
    GUIWindow* icon = m_shop->GetSlot(0).GetIcon();
    EXPECT_GT(icon->GetAlpha(), 0.2f);
    EXPECT_LT(icon->GetAlpha(), 0.9f);
    const float rowY = RowY(TOTEM_BOMB);
    EXPECT_GT(ChangedWithin(before, kMainX - 40, rowY - 15, kMainX + 40, rowY + 15), 500);
    // Half way.
    Seconds(0.8f);
    ASSERT_EQ(m_shop->GetSlot(0).GetPhase(), OrvalescaShopSlot::FLYING);
    const float midX = (kMainX + kSlotX0) * 0.5f;
    const float midY = (rowY + kSlotIconY) * 0.5f;
    EXPECT_GT(ChangedWithin(before, midX - 30, midY - 30, midX + 30, midY + 30), 1000);
    // Home.
    Seconds(0.8f);
    ASSERT_EQ(m_shop->GetSlot(0).GetPhase(), OrvalescaShopSlot::STILL);
    EXPECT_EQ(ChangedWithin(before, kMainX - 40, rowY - 15, kMainX + 40, rowY + 15), 0);
    EXPECT_EQ(ChangedWithin(before, midX - 30, midY - 30, midX + 30, midY + 30), 0);
    EXPECT_GT(ChangedWithin(before, kSlotX0 - 40, kSlotIconY - 40, kSlotX0 + 40, kSlotIconY + 40), 2000)
        << "its own cell instead of the empty slot's";
    EXPECT_EQ(Icon(0), 2);

    ClickSlot(0);
    EXPECT_EQ(m_shop->GetSlot(0).GetGoods(), OrvalescaShopSlot::kNoGoods);
    EXPECT_EQ(Icon(0), OrvalescaShopSlot::kEmptyIcon);
    EXPECT_FALSE(m_shop->GetSlot(0).GetButton()->IsVisible());
    EXPECT_TRUE(m_profile.m_slot_totems.empty());
}

TEST_F(ShopTest, PlayAsksFirstWhenAnOwnedTotemIsLeftOutAndThereIsRoom)
{
    PromptsSeen();
    m_profile.m_bonuses[3] = { 2, 2 };
    m_profile.m_totems[1] = { 2, 2 };
    Open();
    Click(kPlayX, kBottomY);
    Frames(3);
    ASSERT_TRUE(GameFramework::IsMessageBoxVisible());
    EXPECT_EQ(m_flow.GetState(), 4);
    TextTable* texts = GUISystem::Instance()->GetTextTable();
    EXPECT_EQ(GameFramework::GetYesNoBox()->FindChild("title_text_0")->GetProperty("text"),
        ToUtf8(texts->GetText("hint_18_title")));
    // "no" stays in the shop.
    Click(622.0f, 290.0f);
    Frames(3);
    EXPECT_FALSE(GameFramework::IsMessageBoxVisible());
    EXPECT_EQ(m_flow.GetState(), 4);

    Click(kPlayX, kBottomY);
    Frames(3);
    ASSERT_TRUE(GameFramework::IsMessageBoxVisible());
    Click(402.0f, 290.0f);
    EXPECT_EQ(m_flow.GetState(), OrvalescaShop::kFadeToPlayState);
    EXPECT_EQ(User()->GetChildren().back(), m_shop);

    // With the totem placed play goes straight on; back goes to the stage map.
    m_flow.SetState(4);
    m_shop->PlaceGoods(TOTEM_EXPLOSION, false);
    Frames(3);
    Click(kPlayX, kBottomY);
    EXPECT_EQ(m_flow.GetState(), OrvalescaShop::kFadeToPlayState);
    m_flow.SetState(4);
    Click(kBackX, kBottomY);
    EXPECT_EQ(m_flow.GetState(), OrvalescaShop::kStageMapState);
}

TEST_F(ShopTest, ThePromptsComeOnceEachInTheirOrder)
{
    m_profile.m_coins = 1000;
    m_profile.m_bonuses[3] = { 2, 1 };
    m_profile.m_totems[3] = { 2, 1 };
    m_profile.m_totems[2] = { 2, 2 };
    Open();
    auto waitFor = [this](std::size_t count) {
        for (int frame = 0; frame < 60 && m_flow.m_prompts.size() < count; ++frame)
            Frame();
        return m_flow.m_prompts.size() == count;
    };
    // The scroll first: everything but its buy button off, the shop-prompt state.
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(m_flow.m_prompts.back(), 14);
    EXPECT_EQ(m_flow.GetState(), OrvalescaShop::kShopPromptState);
    EXPECT_FALSE(m_shop->GetPlayButton()->IsEnabled());
    EXPECT_FALSE(Child("mana_help")->IsEnabled());
    EXPECT_TRUE(Child("scroll_buy")->IsEnabled());
    Click(kBuyX, RowY(SCROLL));
    EXPECT_EQ(m_flow.GetState(), 4) << "the click closed the prompt";
    EXPECT_EQ(m_profile.m_bonuses[3].level, 2);
    EXPECT_TRUE(m_shop->GetPlayButton()->IsEnabled());

    // A totem to buy, then a help button: no state change, the flow closes them.
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(m_flow.m_prompts.back(), 12);
    EXPECT_EQ(m_flow.GetState(), 4);
    m_flow.CloseOverlays();
    ASSERT_TRUE(waitFor(3));
    EXPECT_EQ(m_flow.m_prompts.back(), 17);
    m_flow.CloseOverlays();

    // Buying the totem: only its buy button stays on.
    ASSERT_TRUE(waitFor(4));
    EXPECT_EQ(m_flow.m_prompts.back(), 13);
    EXPECT_EQ(m_flow.GetState(), OrvalescaShop::kShopPromptState);
    EXPECT_TRUE(Child("totem_time_buy")->IsEnabled());
    EXPECT_FALSE(Child("scroll_help")->IsEnabled());
    Click(kBuyX, RowY(TOTEM_TIME));
    EXPECT_EQ(m_profile.m_totems[3].level, 2);

    // Placing it, state 29 again.
    ASSERT_TRUE(waitFor(5));
    EXPECT_EQ(m_flow.m_prompts.back(), 16);
    EXPECT_EQ(m_flow.GetState(), OrvalescaShop::kShopPromptState);
    m_flow.CloseOverlays();
    Frames(2);
    Click(kMainX, RowY(TOTEM_TIME));
    EXPECT_EQ(m_shop->GetSlot(0).GetGoods(), TOTEM_TIME);

    // Two owned totems, one slot: the hint about the scroll's slots.
    ASSERT_TRUE(waitFor(6));
    EXPECT_EQ(m_flow.m_prompts.back(), 26);
    m_flow.CloseOverlays();
    Frames(120);
    EXPECT_EQ(m_flow.m_prompts, (std::vector<int> { 14, 12, 17, 13, 16, 26 }));
    for (const int kind : { 12, 13, 14, 16, 17, 26 })
        EXPECT_TRUE(m_profile.m_hints_shown[static_cast<std::size_t>(kind)]) << kind;

    // Shown again, none comes back.
    m_shop->Show();
    Frames(30);
    EXPECT_EQ(m_flow.m_prompts.size(), 6u);
}

TEST_F(ShopTest, NothingRunsBeforeTheShopDialogueOrUnderAnOverlay)
{
    m_profile.m_dialogs_shown.clear();
    PromptsSeen();
    Open();
    m_shop->GrantGoods("mana2");
    Frames(10);
    EXPECT_FALSE(Row(MANA).IsBusy());
    m_profile.m_dialogs_shown["dialog_shop"] = true;
    m_flow.m_overlay = true;
    Frames(10);
    EXPECT_FALSE(Row(MANA).IsBusy());
    m_flow.m_overlay = false;
    Frames(2);
    EXPECT_TRUE(Row(MANA).IsBusy());
}

TEST_F(ShopTest, TheSelectorLightsOnHoverAndFadesOutAfterwards)
{
    PromptsSeen();
    m_profile.m_totems[0] = { 2, 2 };
    Open();
    auto* button = dynamic_cast<ShopButton*>(Child("totem_discard"));
    ASSERT_NE(button, nullptr);
    GUIWindow* selector = Child("totem_discard_select");
    ASSERT_EQ(button->GetSelector(), selector);
    MoveTo(kAwayX, kAwayY);
    Frames(30);
    EXPECT_FALSE(selector->IsVisible());

    MoveTo(kMainX, RowY(TOTEM_DISCARD));
    Frame();
    EXPECT_TRUE(selector->IsVisible());
    EXPECT_FLOAT_EQ(selector->GetAlpha(), 1.0f);
    EXPECT_EQ(button->GetState(), 0) << "the model keeps its normal frame";

    MoveTo(kAwayX, kAwayY);
    Frames(8);
    EXPECT_TRUE(selector->IsVisible());
    EXPECT_GT(selector->GetAlpha(), 0.0f);
    EXPECT_LT(selector->GetAlpha(), 1.0f);
    Frames(10);
    EXPECT_FALSE(selector->IsVisible());
    EXPECT_FLOAT_EQ(selector->GetAlpha(), 0.0f);

    // The level marks stand in with the name button's box.
    GUIWindow* mark = Child("totem_discard_2");
    ASSERT_TRUE(mark->IsVisible());
    EXPECT_EQ(dynamic_cast<ShopButton*>(mark)->GetHitWindow(), button);
    MoveTo(kMainX, RowY(TOTEM_DISCARD));
    EXPECT_TRUE(mark->HitTest(GUISystem::Instance()->GetPickRay()));
    MoveTo(kAwayX, kAwayY);
    EXPECT_FALSE(mark->HitTest(GUISystem::Instance()->GetPickRay()));

    // A name no sibling has clears the link.
    button->SetProperty("selector", "nothing");
    EXPECT_EQ(button->GetSelector(), nullptr);
}

TEST_F(ShopTest, AWaitingShopButtonIgnoresClicks)
{
    PromptsSeen();
    m_profile.m_bonuses[3] = { 2, 2 };
    m_profile.m_totems[0] = { 2, 2 };
    Open();
    Child("totem_discard")->SetProperty("wait", "true");
    Click(kMainX, RowY(TOTEM_DISCARD));
    EXPECT_EQ(m_shop->GetSlot(0).GetGoods(), OrvalescaShopSlot::kNoGoods);
    Child("totem_discard")->SetProperty("wait", "false");
    Click(kMainX, RowY(TOTEM_DISCARD));
    EXPECT_EQ(m_shop->GetSlot(0).GetGoods(), TOTEM_DISCARD);
}

TEST_F(ShopTest, TheHelpCardShowsOnlyTheGoodsNamedLast)
{
    ShopHelp* help = m_shop->GetHelp();
    help->Show();
    EXPECT_FALSE(help->IsVisible()) << "no goods named";
    ASSERT_EQ(help->GetGoodsWindows().size(), 19u);

    m_shop->ShowGoodsHelp("totem_bomb");
    m_shop->ShowGoodsHelp("clock");
    Frames(3);
    ASSERT_TRUE(help->IsVisible());
    std::vector<std::string> shown;
    for (const GUIWindow* window : help->GetGoodsWindows()) {
        if (window->IsVisible())
            shown.push_back(window->GetName());
    }
    EXPECT_EQ(shown, std::vector<std::string> { "clock" }) << "clock has no badge";
    TextTable* texts = GUISystem::Instance()->GetTextTable();
    EXPECT_EQ(
        help->FindChild("title_text")->GetProperty("text"), ToUtf8(texts->GetSectionText("shop_help", "clock_title")));
    EXPECT_EQ(help->FindChild("text")->GetProperty("text"), ToUtf8(texts->GetSectionText("shop_help", "clock")));
    EXPECT_EQ(User()->GetChildren().back(), help);

    m_shop->ShowGoodsHelp("scroll");
    shown.clear();
    for (const GUIWindow* window : help->GetGoodsWindows()) {
        if (window->IsVisible())
            shown.push_back(window->GetName());
    }
    EXPECT_EQ(shown, (std::vector<std::string> { "scroll", "scroll_icon" }));

    // A goods without a picture still gets its card.
    m_shop->ShowGoodsHelp("unknown_goods");
    EXPECT_TRUE(help->IsVisible());
    EXPECT_TRUE(std::none_of(help->GetGoodsWindows().begin(), help->GetGoodsWindows().end(),
        [](const GUIWindow* window) { return window->IsVisible(); }));
}

TEST_F(ShopTest, DeletingTheShopTakesItsCardAndPopupOnceWhicheverGoesFirst)
{
    GUIWindow* user = User();
    ShopHelp* help = m_shop->GetHelp();
    GUIWindow* popup = m_shop->GetHintPopup();
    auto holds = [user](const GUIWindow* window) {
        return std::find(user->GetChildren().begin(), user->GetChildren().end(), window) != user->GetChildren().end();
    };
    ASSERT_TRUE(holds(help));
    ASSERT_TRUE(holds(popup));
    delete m_shop;
    EXPECT_FALSE(holds(help));
    EXPECT_FALSE(holds(popup));

    // The card gone first, as when the tree is deleted in its order.
    m_shop = new OrvalescaShop(&m_flow);
    delete m_shop->GetHelp();
    delete m_shop;
    m_shop = nullptr;
}

TEST_F(ShopTest, TheTreeGoesDownWithTheShopAndItsCardUp)
{
    m_profile.m_bonuses[2] = { 1, 1 };
    Open();
    m_shop->ShowGoodsHelp("mana");
    Frames(3);
    ASSERT_TRUE(m_shop->GetHelp()->IsVisible());
    // The fixture deletes the window tree with both up.
}

TEST_F(ShopTest, ALevelsGrantsAreBoughtPlacedAndFoundInTheSavedProfile)
{
    using GameFramework::ProfileManager;
    const std::string folder = testsupport::MakeTempDir("shop_players");
    ProfileManager::Instance()->SetCreator(std::make_unique<GameProfileCreator>(folder));
    ASSERT_NE(ProfileManager::Instance()->GetProfiles()->Create(u"Ann"), nullptr);
    ASSERT_TRUE(ProfileManager::Instance()->GetProfiles()->Select(u"Ann"));
    Profile* ann = CurrentProfile;
    ASSERT_NE(ann, &m_profile);
    ann->m_coins = 300;
    ann->m_dialogs_shown["dialog_shop"] = true;
    std::fill(ann->m_hints_shown.begin(), ann->m_hints_shown.end(), true);
    // Bought in the stages before: the scroll to 2 (one slot) and the point explosion.
    ann->m_bonuses[3] = { 2, 2 };
    ann->m_upgrades[0] = { 2, 2 };

    // The stage flow's state 4 before the first level of the third stage.
    const std::vector<std::string> grants = GameLogicConfig::Instance()->m_stages.at(2).levels.at(0).goodsGrants;
    EXPECT_EQ(grants, (std::vector<std::string> { "mana2", "totem_time2", "scroll3" }));
    m_shop->Show();
    for (const std::string& grant : grants)
        m_shop->GrantGoods(grant);
    EXPECT_TRUE(m_shop->HasOffers());
    for (int frame = 0; frame < 120 && m_shop->GetState() != GameForm::WORKING; ++frame)
        Frame();
    RunGrants();
    EXPECT_EQ(ann->m_bonuses[2], (GoodsLevel { 2, 1 }));
    EXPECT_EQ(ann->m_totems[3], (GoodsLevel { 2, 1 }));
    EXPECT_EQ(ann->m_bonuses[3], (GoodsLevel { 3, 2 }));

    Click(kBuyX, RowY(SCROLL));
    Click(kBuyX, RowY(TOTEM_TIME));
    ASSERT_EQ(ann->m_bonuses[3].level, 3);
    ASSERT_EQ(ann->m_totems[3].level, 2);
    Frames(2);
    Click(kMainX, RowY(TOTEM_TIME));
    Click(kMainX, RowY(POINT));
    EXPECT_EQ(m_shop->GetSlot(1).GetGoods(), TOTEM_TIME);
    EXPECT_EQ(m_shop->GetSlot(0).GetGoods(), POINT);
    Click(kPlayX, kBottomY);
    EXPECT_FALSE(GameFramework::IsMessageBoxVisible());
    ASSERT_EQ(m_flow.GetState(), OrvalescaShop::kFadeToPlayState);

    // The saved profile, read back by a new manager.
    delete m_shop;
    m_shop = nullptr;
    delete ProfileManager::Instance();
    ProfileManager::Instance()->SetCreator(std::make_unique<GameProfileCreator>(folder));
    ASSERT_TRUE(ProfileManager::Instance()->GetProfiles()->Select(u"Ann"));
    const Profile& saved = *CurrentProfile;
    EXPECT_EQ(saved.m_coins, 300 - 25 - 10);
    EXPECT_EQ(saved.m_bonuses[3], (GoodsLevel { 3, 3 }));
    EXPECT_EQ(saved.m_bonuses[2], (GoodsLevel { 2, 1 }));
    EXPECT_EQ(saved.m_totems[3], (GoodsLevel { 2, 2 }));
    EXPECT_EQ(saved.m_slot_totems, std::vector<std::int32_t> { 3 });
    EXPECT_EQ(saved.m_slot_upgrades, std::vector<std::int32_t> { 1 });
    delete GameLogicConfig::Instance();
}

} // namespace
