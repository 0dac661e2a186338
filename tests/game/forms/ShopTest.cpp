// The shop driven by pushed SDL mouse events after a first drawn frame: goods rows, grants,
// purchases and the coin count-down, the totem slots, play and back, the prompts, and a
// level's grants through to the saved profile.

#include "game/flow/GameLogicConfig.h"
#include "game/flow/GameProfileCreator.h"
#include "game/framework/GameYesNoBox.h"
#include "game/framework/MessageBoxes.h"
#include "game/framework/ProfileList.h"
#include "game/framework/ProfileManager.h"
#include "game/screens/OrvalescaShop.h"
#include "tests/game/forms/ShopFixture.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <iterator>

using namespace shoptest;

namespace {

// The entry pairs are {granted, level}, so { 3, 1 } lets mana rise twice. Each purchase raises the
// level by one at the displayed price and leaves the granted level alone. The effect marks trail
// the level by one: mark 1 shows at level 2 and mark 2 at level 3.
TEST_F(ShopTest, ARowOffersTheNextLevelUpToItsGrant)
{
    PromptsSeen();
    // Prices of the build's configuration: mana 8, 20 and 40 for its levels 1 to 3.
    m_profile.m_bonuses[2] = { 3, 1 };
    // The entry is written before Open because Show is where the row takes up the profile. Open
    // also draws frames, without which the later clicks would have no placed hit boxes to land on.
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

    // The first purchase costs 8, so 500 coins become 492, and the price text moves on to 20 for
    // the step from level 2 to 3.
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
    // Level 3 equals the grant, so the configured price of 40 for a further step is not offered.
    // The price text is emptied as well as hidden.
    EXPECT_EQ(m_profile.m_bonuses[2].level, 3);
    EXPECT_FALSE(Shown("mana_buy"));
    EXPECT_FALSE(Shown("mana_price"));
    EXPECT_EQ(Text("mana_price"), "");
    EXPECT_TRUE(Shown("mana_sfx_2"));
    // The button is hidden now, so this click must change nothing: 492 - 20 = 472 still holds
    // after it.
    Click(kBuyX, RowY(MANA));
    EXPECT_EQ(m_profile.m_coins, 472);

    // Unaffordable: shown, but not enabled.
    m_profile.m_bonuses[1] = { 2, 1 };
    m_profile.m_coins = 7;
    // The entry and the coins were changed behind the shop's back, so the row has to be refreshed
    // by hand. A purchase made by a click needs no such call.
    Row(CLOCK).Refresh();
    EXPECT_TRUE(Shown("clock_buy"));
    EXPECT_FALSE(Child("clock_buy")->IsEnabled());
    // The row's buttons may have just changed, and hit boxes are placed by drawing, so a frame has
    // to pass before the click means anything.
    Frame();
    Click(kBuyX, RowY(CLOCK));
    EXPECT_EQ(m_profile.m_bonuses[1].level, 1);
    EXPECT_EQ(m_profile.m_coins, 7);
}

// Each case queues one grant string, checks the queue, then lets it run out. The name in front of
// the digit has to match whole goods names, and the digit becomes the pending level if it is
// higher than what is already granted.
TEST_F(ShopTest, GrantStringsRaiseOnlyTheRowsTheyNameToTheirLastDigit)
{
    // An empty rows list means the string must queue nothing. The level is then never compared,
    // which is why those cases carry 0.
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
        // All bonus entries are rewritten on each pass, so a grant from an earlier case cannot
        // decide a later one. Totem and upgrade entries are not reset; the two cases that touch
        // them each use a row of their own.
        for (auto& entry : m_profile.m_bonuses)
            entry = { c.grantedBefore, 0 };
        m_shop->Show();
        m_shop->GrantGoods(c.grant);
        std::vector<int> rows;
        // The rows are collected in queue order and compared as a whole list, so a second row
        // matched by mistake fails as surely as a missing one.
        for (const GoodsItem* row : m_shop->GetGranted()) {
            rows.push_back(m_shop->IndexOf(row));
            EXPECT_EQ(row->GetPendingLevel(), c.level) << c.grant;
        }
        EXPECT_EQ(rows, c.rows) << c.grant;
        // The queue has to be empty before the next case, or its leftover rows would be counted
        // there. First grants open help cards that hold the queue up, and RunGrants closes them on
        // the way.
        RunGrants();
        if (!c.rows.empty()) {
            // Once shown, the pending level has become the granted one, while the level itself
            // only goes from 0 to 1. For "mana4" over { 3, 0 } the entry ends as { 4, 1 }: the
            // rest has to be bought.
            EXPECT_EQ(Row(c.rows[0]).GetEntry()->granted, c.level) << c.grant;
            EXPECT_EQ(Row(c.rows[0]).GetEntry()->level, 1) << c.grant;
        }
    }
}

// Two first grants are queued together and followed through glow, help card and release of the
// buttons. One row is busy at a time, and an open card holds back the next row even though the
// first has finished.
TEST_F(ShopTest, GrantsAreShownOneAfterAnotherAndAFirstGrantOpensItsHelpCard)
{
    PromptsSeen();
    m_profile.m_bonuses[1] = { 1, 1 };
    Open();
    EXPECT_TRUE(m_shop->HasOffers()) << "a row shows a level";
    // Both entries the shop could offer from must be back at nothing, and a new Show is needed for
    // the rows to notice.
    m_profile.m_bonuses[1] = { 0, 0 };
    Open();
    EXPECT_FALSE(m_shop->HasOffers());

    m_shop->GrantGoods("clock2");
    m_shop->GrantGoods("mana2");
    EXPECT_TRUE(m_shop->HasOffers());
    Frames(2);
    // Two frames are enough to start the first grant in queue order. The profile already holds {
    // 2, 1 } at this point, so the entry is written when the glow starts and not when it ends.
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

    // The loop is bounded so that a card that never opens fails the assertion below instead of
    // hanging the test.
    for (int frame = 0; frame < 300 && !m_shop->GetHelp()->IsVisible(); ++frame)
        Frame();
    ASSERT_TRUE(m_shop->GetHelp()->IsVisible());
    EXPECT_EQ(m_shop->GetHelp()->GetProperty("goods_type"), "clock");
    EXPECT_FALSE(Row(CLOCK).IsBusy());
    // Twenty frames would be ample for the mana row to start if the card did not hold it; the
    // other grant started within two.
    Frames(20);
    EXPECT_FALSE(Row(MANA).IsBusy()) << "nothing runs under the card";
    EXPECT_FALSE(m_shop->GetPlayButton()->IsEnabled());

    Click(512.0f, 190.0f);
    Frames(3);
    EXPECT_FALSE(m_shop->GetHelp()->IsVisible());
    for (int frame = 0; frame < 300 && !m_shop->GetHelp()->IsVisible(); ++frame)
        Frame();
    EXPECT_EQ(m_shop->GetHelp()->GetProperty("goods_type"), "mana");
    // The card is closed directly here, without the mouse. The queue must go on from either way of
    // closing, and the buttons come back once it is empty.
    m_shop->GetHelp()->Hide();
    Frames(3);
    EXPECT_TRUE(m_shop->GetGranted().empty());
    EXPECT_TRUE(m_shop->GetBackButton()->IsEnabled());
    EXPECT_TRUE(m_shop->GetPlayButton()->IsEnabled());

    // A later grant of goods held before opens no card.
    m_shop->GrantGoods("mana3");
    // Mana stands at { 2, 1 } from the grant before, so "mana3" raises goods already held. The
    // loop ends on the empty queue, since waiting for a card would run to the limit.
    for (int frame = 0; frame < 300 && !m_shop->GetGranted().empty(); ++frame)
        Frame();
    EXPECT_FALSE(m_shop->GetHelp()->IsVisible());
}

// The displayed number runs behind the profile, which is charged at once. Both purchases share one
// count-down: 28 coins over two seconds, or about 14 a second, ending at 972.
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
    // The clicks take only a few frames, so hardly anything may have been counted yet. A jump
    // straight to the new total would show 972 here.
    EXPECT_GE(std::stoi(Text("coins_number")), 998);
    // Half of the two seconds gone: half of both prices counted.
    Seconds(0.9f);
    // Together with the frames of the clicks about one second has passed, so about 14 of the 28
    // coins are gone and the text is near 986. The bounds leave four coins on either side for the
    // frames the clicks take.
    const int shownHalf = std::stoi(Text("coins_number"));
    EXPECT_GT(shownHalf, 982);
    EXPECT_LT(shownHalf, 990);
    // In all 2.1 seconds and the click frames have now passed, which is beyond the end of the
    // count-down.
    Seconds(1.2f);
    EXPECT_EQ(Text("coins_number"), "972");
    EXPECT_EQ(m_shop->GetState(), GameForm::WORKING) << "the looping hall keeps the shop up";
}

// Slots open from index 0 upwards: level 3 opens slots 0 and 1, and level 4 opens all three.
// Levels 0 and 1 both open none, as slot < level - 1 is then false even for slot 0.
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

// The second argument of PlaceGoods asks whether placing would work without doing it. Scroll level
// 3 gives two open slots, so the third different goods are the first to be refused for lack of
// room.
TEST_F(ShopTest, PlacingRefusesBonusesDuplicatesAndAFullSet)
{
    PromptsSeen();
    m_profile.m_bonuses[3] = { 3, 3 };
    Open();
    // Goods 0 to 4 are crystals and bonuses and have no place in a slot. The number 13 tried after
    // them lies just past the last goods, TOTEM_BOMB at 12.
    for (int goods = 0; goods < 5; ++goods)
        EXPECT_FALSE(m_shop->PlaceGoods(goods, true)) << goods;
    EXPECT_FALSE(m_shop->PlaceGoods(13, false));
    EXPECT_TRUE(m_shop->PlaceGoods(TOTEM_BOMB, true));
    EXPECT_TRUE(m_profile.m_slot_totems.empty()) << "a test places nothing";
    ASSERT_TRUE(m_shop->PlaceGoods(TOTEM_BOMB, false));
    EXPECT_FALSE(m_shop->PlaceGoods(TOTEM_BOMB, false));
    ASSERT_TRUE(m_shop->PlaceGoods(LINEAR, false));
    EXPECT_FALSE(m_shop->PlaceGoods(TOTEM_TIME, false)) << "both open slots are taken";
    // The profile keeps two lists with their own numbering, not goods numbers: the bomb is totem 2
    // and the linear goods are upgrade 0. Saving a goods number here would restore the wrong
    // thing.
    EXPECT_EQ(m_profile.m_slot_totems, std::vector<std::int32_t> { 2 });
    EXPECT_EQ(m_profile.m_slot_upgrades, std::vector<std::int32_t> { 0 });
    // The last open empty slot is taken first.
    EXPECT_EQ(m_shop->GetSlot(1).GetGoods(), TOTEM_BOMB);
    EXPECT_EQ(m_shop->GetSlot(0).GetGoods(), LINEAR);
    EXPECT_EQ(m_shop->GetSlot(2).GetGoods(), OrvalescaShopSlot::kNoGoods);
}

// Restoring goes through the same filling from the last open slot down. Totems come before
// upgrades, so the upgrade gets slot 0, and the last totem in the list, 3, gets slot 2.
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
    // Alpha 1 and a zero translation mean the icon is fully drawn at its home place, with no
    // flight left to run.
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
    // A second Show fills the slots from these same lists, so it must not append to them while
    // doing so. The list would otherwise grow with each visit.
    EXPECT_EQ(m_profile.m_slot_upgrades, std::vector<std::int32_t> { 1 });

    // Upgrades take cells 8 to 10 and totems cells 0 to 4. Crystals cannot be placed and answer 0,
    // the same number as the discard totem's cell, so 0 alone does not tell that goods are
    // placeable.
    const std::pair<int, int> icons[] = { { LINEAR, 8 }, { POINT, 9 }, { 7, 10 }, { TOTEM_TIME, 3 },
        { TOTEM_SHUFFLE, 4 }, { TOTEM_DISCARD, 0 }, { TOTEM_EXPLOSION, 1 }, { TOTEM_BOMB, 2 }, { CRYSTALS, 0 } };
    for (const auto& [goods, icon] : icons)
        EXPECT_EQ(OrvalescaShop::GoodsIcon(goods), icon) << goods;
}

// The icon's path is checked by comparing pixels with a frame taken before the click, once over
// the row, once at the midpoint and once at the slot. The profile is updated at the click, well
// before the icon arrives.
TEST_F(ShopTest, APlacedTotemFadesInAtItsRowFliesToTheSlotAndLeavesOnAClick)
{
    PromptsSeen();
    m_profile.m_bonuses[3] = { 2, 2 };
    m_profile.m_totems[2] = { 2, 2 };
    Open();
    // The pointer rests at the same spot for the reference frame and for the later ones, so
    // nothing it changes on the screen is counted as part of the icon.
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
    // The bomb's row is at 720 - 46 * 12 = 168, so the midpoint of the flight is x = (150 + 700) /
    // 2 = 425 and y = (168 + 480) / 2 = 324. It is reached about one second after the click.
    const float midX = (kMainX + kSlotX0) * 0.5f;
    const float midY = (rowY + kSlotIconY) * 0.5f;
    EXPECT_GT(ChangedWithin(before, midX - 30, midY - 30, midX + 30, midY + 30), 1000);
    // Home.
    Seconds(0.8f);
    ASSERT_EQ(m_shop->GetSlot(0).GetPhase(), OrvalescaShopSlot::STILL);
    // Zero differing pixels over the row and the midpoint prove that the icon leaves no trace
    // behind and is not drawn twice.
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

// Scroll level 2 gives one slot, which is empty, and the explosion totem is owned at level 2. Both
// conditions are needed for the question: with the totem placed later on, the same click goes
// straight to the fade.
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
    // The box is recognised by its title, compared with the text table and not with a literal, so
    // rewording the English text does not break the test.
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
    // The shop went to the front, and the flow's fade then above it.
    const auto& children = User()->GetChildren();
    // The last child is drawn on top. The order matters: with the fade under the shop, the screen
    // would not darken over it.
    ASSERT_GE(children.size(), 2u);
    EXPECT_EQ(children.back(), m_flow.GetFadeForm());
    EXPECT_EQ(*std::prev(children.end(), 2), m_shop);

    // With the totem placed play goes straight on; back goes to the stage map.
    m_flow.SetState(4);
    // Play left the flow in the fade state, so state 4 was set again first. Placing the totem both
    // fills the only slot and leaves no owned totem out.
    m_shop->PlaceGoods(TOTEM_EXPLOSION, false);
    Frames(3);
    Click(kPlayX, kBottomY);
    EXPECT_EQ(m_flow.GetState(), OrvalescaShop::kFadeToPlayState);
    m_flow.SetState(4);
    Click(kBackX, kBottomY);
    EXPECT_EQ(m_flow.GetState(), OrvalescaShop::kStageMapState);
}

// The profile is set up so that each step makes the next prompt possible: the scroll can be bought
// to open a slot, one totem can be bought, and a second is already owned for the last hint about
// too few slots.
TEST_F(ShopTest, ThePromptsComeOnceEachInTheirOrder)
{
    m_profile.m_coins = 1000;
    m_profile.m_bonuses[3] = { 2, 1 };
    m_profile.m_totems[3] = { 2, 1 };
    m_profile.m_totems[2] = { 2, 2 };
    Open();
    // The count is compared for equality at the end, so two prompts arriving together fail just
    // like one that never comes within 60 frames.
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
    // One click does two things: it closes the prompt, which brings the flow back to the state
    // remembered before it, and it buys the scroll's level 2.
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
    // Here the prompt is closed through the flow before the row is clicked, unlike the two
    // purchase prompts, which the click on the buy button closes itself.
    m_flow.CloseOverlays();
    Frames(2);
    Click(kMainX, RowY(TOTEM_TIME));
    EXPECT_EQ(m_shop->GetSlot(0).GetGoods(), TOTEM_TIME);

    // Two owned totems, one slot: the hint about the scroll's slots.
    ASSERT_TRUE(waitFor(6));
    EXPECT_EQ(m_flow.m_prompts.back(), 26);
    m_flow.CloseOverlays();
    // Two seconds' worth of frames leave room for an unexpected seventh prompt before the whole
    // order is compared.
    Frames(120);
    EXPECT_EQ(m_flow.m_prompts, (std::vector<int> { 14, 12, 17, 13, 16, 26 }));
    for (const int kind : { 12, 13, 14, 16, 17, 26 })
        EXPECT_TRUE(m_profile.m_hints_shown[static_cast<std::size_t>(kind)]) << kind;

    // Shown again, none comes back.
    m_shop->Show();
    Frames(30);
    EXPECT_EQ(m_flow.m_prompts.size(), 6u);
}

// A prompt whose target button is missing must neither show nor be used up. If it did show, the
// shop would be left with everything else disabled and nothing to click.
TEST_F(ShopTest, TheScrollPromptWaitsWhileTheScrollCannotBeBought)
{
    std::fill(m_profile.m_hints_shown.begin(), m_profile.m_hints_shown.end(), true);
    m_profile.m_hints_shown[14] = false;
    // At its granted level: no buy button to point at.
    m_profile.m_bonuses[3] = { 1, 1 };
    Open();
    Frames(10);
    EXPECT_TRUE(m_flow.m_prompts.empty());
    EXPECT_EQ(m_flow.GetState(), 4);
    EXPECT_TRUE(m_shop->GetPlayButton()->IsEnabled());
    EXPECT_TRUE(m_shop->GetBackButton()->IsEnabled());

    // Granted further, it can be bought: the prompt comes.
    m_shop->GrantGoods("scroll2");
    // The grant raises the scroll to { 2, 1 }, which brings the buy button back. The prompt then
    // follows without another Show.
    RunGrants();
    Frames(2);
    EXPECT_EQ(m_flow.m_prompts, std::vector<int> { 14 });
    EXPECT_EQ(m_flow.GetState(), OrvalescaShop::kShopPromptState);
}

// The same grant is held back twice, first by the missing dialogue flag and then by an overlay. It
// stays queued through both and starts within two frames once neither applies.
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

// The whole way is taken with a profile made and stored by the profile manager instead of the
// fixture's plain one. The shop reaches it through CurrentProfile, so selecting it before Show is
// what makes the shop work on it.
TEST_F(ShopTest, ALevelsGrantsAreBoughtPlacedAndFoundInTheSavedProfile)
{
    using GameFramework::ProfileManager;
    const std::string folder = testsupport::MakeTempDir("shop_players");
    ProfileManager::Instance()->SetCreator(std::make_unique<GameProfileCreator>(folder));
    ASSERT_NE(ProfileManager::Instance()->GetProfiles()->Create(u"Ann"), nullptr);
    ASSERT_TRUE(ProfileManager::Instance()->GetProfiles()->Select(u"Ann"));
    Profile* ann = CurrentProfile;
    // Without this check the test could go on filling the fixture's profile and learn nothing
    // about saving.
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
    // Only the waiting part of Open is repeated here, because Show has to come before the grants
    // and must not be called again after them.
    for (int frame = 0; frame < 120 && m_shop->GetState() != GameForm::WORKING; ++frame)
        Frame();
    RunGrants();
    EXPECT_EQ(ann->m_bonuses[2], (GoodsLevel { 2, 1 }));
    EXPECT_EQ(ann->m_totems[3], (GoodsLevel { 2, 1 }));
    EXPECT_EQ(ann->m_bonuses[3], (GoodsLevel { 3, 2 }));

    // The scroll comes first, as its level 3 opens the second slot that the totem and the upgrade
    // need together. The totem is then placed first and takes slot 1, the higher one.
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
    // With the old manager gone, the next Instance call makes a new one over the same folder. The
    // values compared below therefore come from the files and not from memory.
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
