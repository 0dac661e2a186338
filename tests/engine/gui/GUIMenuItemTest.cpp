// Menu items hovered and clicked with pushed mouse events: selection among siblings, fonts,
// localized texts and the selected background, read back from their text models and pixels.

#include "engine/gui/GUIMenuItem.h"

#include "engine/gui/GUISystem.h"
#include "engine/gui/GUITextResource.h"
#include "engine/gui/TextTable.h"
#include "engine/render/RenderObject.h"
#include "tests/engine/gui/ControlFixture.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Counts the clicks of one item. The handler is bound to this object's address, so the log must
// stay in place while the item can still raise events.
struct ClickLog {
    void On(GUIWindow*) { ++count; }
    GUIWindow::Handler Handler() { return MakeDelegate(this, &ClickLog::On); }
    int count { 0 };
};

// Three items at x 96, one line of 32 units each at y 400, 300 and 200; the last never selects.
const char* const kMenu = R"(<layout><window name="menu">
    <menuitem name="a" text="alpha" font_id="3" select_font_id="4" matrix="1 0 0 0 1 0 0 0 1 96 400 0"/>
    <menuitem name="b" text="beta" font_id="3" select_font_id="4" matrix="1 0 0 0 1 0 0 0 1 96 300 0"/>
    <menuitem name="c" text="gamma" font_id="3" select_font_id="4" never_select="true" matrix="1 0 0 0 1 0 0 0 1 96 200 0"/>
</window></layout>)";

// There is no SetUp here: the tests load their layout themselves, since one sets the text table
// first and another uses a layout of its own.
class GUIMenuItemTest : public ControlFixture
{
protected:
    void LoadMenu()
    {
        Load(kMenu);
        for (const char* name : { "a", "b", "c" }) {
            auto* item = dynamic_cast<GUIMenuItem*>(Find(std::string("menu/") + name));
            ASSERT_NE(item, nullptr);
            // The letter of the name picks the log, so "c" gets index 2, the same index its item
            // has in m_items.
            item->SetEvent("on_click", m_clicks[item->GetName()[0] - 'a'].Handler());
            m_items.push_back(item);
        }
        // The first frame builds the texts; until then there is no drawn width to measure.
        Frame();
    }

    // The width of the item's drawn text.
    static float TextWidth(const GUIMenuItem* item)
    {
        // The box belongs to the glyphs last built, so after a change of text or font a frame has
        // to be drawn before measuring.
        const BoundingBox& box = item->GetTextModel()->m_box;
        return box.GetWorldMax().x - box.GetWorldMin().x;
    }

    std::vector<GUIMenuItem*> m_items;
    ClickLog m_clicks[3];
};

TEST_F(GUIMenuItemTest, AClickSelectsOneItemAndDeselectsTheOthers)
{
    LoadMenu();
    GUIMenuItem* a = m_items[0];
    GUIMenuItem* b = m_items[1];
    // Four letters of 16 units each; the select font doubles that to 128.
    EXPECT_FLOAT_EQ(TextWidth(b), 64.0f);
    Click(112, 312);
    EXPECT_EQ(m_clicks[1].count, 1);
    EXPECT_TRUE(b->IsSelected());
    // Hovering shows the select font too, so the cursor has to leave before the font can tell
    // anything about selection.
    MoveTo(600, 600);
    EXPECT_EQ(b->GetCurrentFontId(), kBigFont) << "a selected item keeps the select font";
    EXPECT_FLOAT_EQ(TextWidth(b), 128.0f);

    Click(112, 412);
    EXPECT_TRUE(a->IsSelected());
    EXPECT_FALSE(b->IsSelected());
    // Checked while the cursor is still on the other item: the font goes back with the deselecting
    // click and not at a later mouse move.
    EXPECT_EQ(b->GetCurrentFontId(), kFont);
    MoveTo(600, 600);
    EXPECT_FLOAT_EQ(TextWidth(b), 64.0f);
    EXPECT_EQ(m_clicks[0].count, 1);
}

TEST_F(GUIMenuItemTest, ANeverSelectItemClicksWithoutBecomingSelected)
{
    LoadMenu();
    // The point lies 16 units right of and 12 above the corner of "c" at (96, 200).
    Click(112, 212);
    EXPECT_EQ(m_clicks[2].count, 1);
    EXPECT_FALSE(m_items[2]->IsSelected());
    // Off the item, only a selection could keep the select font.
    MoveTo(600, 600);
    EXPECT_EQ(m_items[2]->GetCurrentFontId(), kFont);
    EXPECT_EQ(m_items[2]->GetProperty("never_select"), "true");
}

TEST_F(GUIMenuItemTest, HoverShowsTheSelectFontAndLeavingRestoresIt)
{
    LoadMenu();
    GUIMenuItem* a = m_items[0];
    MoveTo(112, 412);
    EXPECT_EQ(a->GetCurrentFontId(), kBigFont);
    EXPECT_FLOAT_EQ(TextWidth(a), 160.0f);
    // Grown, the text still holds the cursor.
    MoveTo(240, 440);
    // In the normal font the box ends at x 176 (96 + 80) and y 432, so only the grown box can
    // contain (240, 440). Testing against the old box would make the font flicker.
    EXPECT_EQ(a->GetCurrentFontId(), kBigFont);
    MoveTo(600, 600);
    EXPECT_EQ(a->GetCurrentFontId(), kFont);
    EXPECT_FLOAT_EQ(TextWidth(a), 80.0f);
    EXPECT_FALSE(a->IsSelected());
}

TEST_F(GUIMenuItemTest, ASelectFontChangeActsAtOnceWhileSelected)
{
    LoadMenu();
    GUIMenuItem* b = m_items[1];
    b->SetProperty("menu_select", "true");
    Frame();
    // The frame has used up the rebuild that selecting may have caused, so a pending one below can
    // only come from the font id.
    EXPECT_FALSE(b->IsRebuildPending());
    b->SetProperty("select_font_id", std::to_string(kBigFont));
    EXPECT_FALSE(b->IsRebuildPending()) << "the same id does nothing";
    b->SetProperty("select_font_id", std::to_string(kFont));
    // No frame has run since the property was set; the current font follows at once and only the
    // glyphs wait for Render.
    EXPECT_EQ(b->GetCurrentFontId(), kFont);
    Render();
    EXPECT_FLOAT_EQ(TextWidth(b), 64.0f);
}

TEST_F(GUIMenuItemTest, ATextIdIsReadAgainAtAHover)
{
    cResourcePtr<GUITextResource> first("test\\first");
    cResourcePtr<GUITextResource> second("test\\second");
    Gui()->GetTextTable()->SetResource(first);
    LoadMenu();
    GUIMenuItem* a = m_items[0];
    a->SetProperty("text_id", "greeting");
    Frame();
    EXPECT_EQ(ToUtf8(a->GetText()), "hello");
    // Swapping the table does not notify the item, which keeps the string it has already looked
    // up.
    Gui()->GetTextTable()->SetResource(second);
    Frame();
    EXPECT_EQ(ToUtf8(a->GetText()), "hello") << "no rebuild, no new lookup";
    MoveTo(112, 412);
    // The hover switches the font, and the rebuild this brings looks the id up in the table now
    // set.
    EXPECT_EQ(ToUtf8(a->GetText()), "howdy");
}

// A text set by an earlier sibling during the input pass reaches the glyphs even when the
// item's font stays as it was.
TEST_F(GUIMenuItemTest, ATextChangedEarlierInTheInputPassIsDrawn)
{
    guitest::RegisterProbe();
    LoadMenu();
    GUIMenuItem* b = m_items[1];
    auto* probe = new guitest::ProbeWindow("probe", User()->FindChild("menu"));
    // Puts the probe ahead of the items, so that its handler runs before "b" has its turn in the
    // same input pass.
    probe->SetMoveToFront(true);
    probe->m_on_input = [b, probe] {
        b->SetProperty("text", "delta");
        // Makes the handler fire once, or each later frame would set the text again.
        probe->m_on_input = nullptr;
    };
    Frame();
    EXPECT_EQ(ToUtf8(b->GetText()), "delta");
    EXPECT_FALSE(b->IsRebuildPending());
    // "delta" has five letters, 5 x 16 = 80, where "beta" had 64, so the width proves that the
    // glyphs themselves were rebuilt.
    EXPECT_FLOAT_EQ(TextWidth(b), 80.0f);
}

TEST_F(GUIMenuItemTest, AnEmptyItemDrawsOnlyItsSelectedBackground)
{
    Load(R"(<layout><window name="menu">
        <menuitem name="empty" model="test\back" font_id="3" select_font_id="4">
            <window name="child" shader="test\frames" uv="0.25 0.25" matrix="64 0 0 0 64 0 0 0 1 600 600 0"/>
        </menuitem>
    </window></layout>)");
    auto* item = dynamic_cast<GUIMenuItem*>(Find("menu/empty"));
    ASSERT_NE(item, nullptr);
    EXPECT_FLOAT_EQ(item->GetReferenceSize().x, 320.0f) << "the background's box";
    Frame();
    EXPECT_EQ(FrameAt(200, 128), -1);
    // The point is the middle of the child's 64-unit square at (600, 600).
    EXPECT_EQ(FrameAt(632, 632), -1) << "no child under an empty text";
    item->SetProperty("menu_select", "true");
    Frame();
    EXPECT_NE(FrameAt(200, 128), -1) << "the background over the frames";
    // Selecting brings the background but still not the children, which depend on the text.
    EXPECT_EQ(FrameAt(632, 632), -1);
}

} // namespace
