// The shop's own controls: the price table of a row, the "button_shop" selector, stand-in and
// wait switch, the goods help card, and deleting the shop with its card and popup.

#include "engine/core/XmlDocument.h"
#include "engine/core/cMemoryStream.h"
#include "game/screens/GoodsItem.h"
#include "game/screens/ShopButton.h"
#include "game/screens/ShopHelp.h"
#include "tests/game/forms/ShopFixture.h"

#include <gtest/gtest.h>

using namespace shoptest;

namespace {

// Checks the shop's controls from the price table up to the deletion of its windows. The price
// test parses a small document by itself; the others use the fixture's shop, fill the profile
// before Open, and then move the mouse and let frames pass before looking at the windows. The card
// and the popup hang under the user window beside the shop but go with it, which the last two
// tests rely on.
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
    // Back to the start, so that parsing begins at the first byte of the text just written.
    text.Seek(0, SEEK_FROM_START);
    ASSERT_TRUE(document.Parse(text));
    const XmlNode* root = &document.GetRoot();
    struct Case {
        const char* name;
        int levels;
        std::vector<int> prices;
    };
    // The result is indexed by level id and reaches up to the highest id accepted, with 0 in the
    // gaps. For "clock" the element without an id puts 7 at 0, the one without a price puts 100 at
    // 2, and 1 stays 0. An id equal to the level count is still accepted: "scroll" with two levels
    // keeps id 2.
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
    // Enough frames for any earlier fade to finish, so the light seen next comes from this hover.
    Frames(30);
    EXPECT_FALSE(selector->IsVisible());

    MoveTo(kMainX, RowY(TOTEM_DISCARD));
    Frame();
    EXPECT_TRUE(selector->IsVisible());
    EXPECT_FLOAT_EQ(selector->GetAlpha(), 1.0f);
    EXPECT_EQ(button->GetState(), 0) << "the model keeps its normal frame";

    MoveTo(kAwayX, kAwayY);
    // The two waits bracket the fade: after 8 frames it is still under way, after 18 it is over
    // and the window is hidden as well as transparent.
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
    // The pointer is over the name button and not over the mark, so a hit shows that the mark
    // tests the button's box.
    EXPECT_TRUE(mark->HitTest(GUISystem::Instance()->GetPickRay()));
    MoveTo(kAwayX, kAwayY);
    EXPECT_FALSE(mark->HitTest(GUISystem::Instance()->GetPickRay()));

    // A name no sibling has clears the link.
    button->SetProperty("selector", "nothing");
    EXPECT_EQ(button->GetSelector(), nullptr);
}

// The same click is made twice at the same place. The second one fills the slot, which proves that
// the first was stopped by the switch and did not simply miss.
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
    // No frame passes between the two requests, so the first name must leave nothing behind when
    // the card appears.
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
    // The card has to be the last child of the user window, even though other windows were added
    // there too.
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
    // Only addresses are compared and the window is not followed, so the check also works after
    // the window has been deleted.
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
    // The shop must notice that its card is gone; otherwise its own deletion would delete the card
    // a second time.
    delete m_shop->GetHelp();
    delete m_shop;
    // Cleared so that the fixture is not left with a pointer to the deleted shop.
    m_shop = nullptr;
}

// The check lies in the teardown after the body: shop and card are deleted as part of the tree
// while both are open, and neither may be deleted twice.
TEST_F(ShopTest, TheTreeGoesDownWithTheShopAndItsCardUp)
{
    m_profile.m_bonuses[2] = { 1, 1 };
    Open();
    m_shop->ShowGoodsHelp("mana");
    Frames(3);
    ASSERT_TRUE(m_shop->GetHelp()->IsVisible());
    // The fixture deletes the window tree with both up.
}

} // namespace
