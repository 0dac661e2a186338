/*
 * Checks how a text window breaks, wraps, aligns and justifies its text inside an area measured
 * from a model, and how it maps the result onto that model. The fixture builds a small scene of
 * generated quads and a font of fixed width, so expected positions can be worked out by hand. A
 * test makes a window with MakeText, sets its properties as strings and calls Update, which does
 * the layout; the pieces, the text matrix or the mesh are then read back. Properties set after an
 * Update show up in the results only after the next one. The last test draws real frames and looks
 * at the pixels.
 */
#include "engine/gui/GUIText.h"

#include "engine/gui/FontTable.h"
#include "engine/gui/GUIFactory.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/GUIWindowManager.h"
#include "engine/gui/SceneResource.h"
#include "engine/gui/TextModel.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderObject.h"
#include "tests/engine/gui/FontFixture.h"
#include "tests/engine/gui/GuiTestSupport.h"
#include "tools/ModelSynth.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kMono = 20;
// An id that SetUp puts no font under; it must stay unused for the waiting case to work.
constexpr int kNoFont = 99;

// The scene "test": a still box of 100 x 100 (the layout area of most cases), one that grows
// from half to full 100 x 60 over four frames, and a flat one of no width.
const char* const kScene = R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <resource name="test" type="font" fnt="test\mono" size="10" space="0.5"/>
  <resource name="test" type="scene">
    <models>
      <model name="box"/>
      <model name="grow"><state name="appear" frames="0 3"/></model>
      <model name="flat"/>
    </models>
  </resource>
</resources>
)";

using Pieces = std::vector<std::pair<float, std::string>>;

// Gives each test a fresh GUI, the mono font under kMono and the scene "test" loaded, so that
// models can be named as "test\\box", "test\\grow" and "test\\flat".
class GUITextTest : public FontFixture
{
protected:
    void SetUp() override
    {
        FontFixture::SetUp();
        AddFile("test/mono.fnt", MonoFontFile());
        AddFile("test/lists.resource", kScene);
        // Centred on (500, 400), so the model covers x 450 to 550 and y 350 to 450; the matrix and
        // drawing tests rely on a place away from the origin.
        AddFile("test/box.mlf",
            modelgen::WriteModel(modelgen::ShapeModel(modelgen::Shape::Quad, Vector3(500, 400, 0), 100, 100)));
        // Four frames scaled from 0.5 to 1.0: the first is 50 x 30 and the last 100 x 60, so
        // measuring just one early frame would give too small an area.
        AddFile("test/grow.mlf",
            modelgen::WriteModel(
                modelgen::ShapeModel(modelgen::Shape::Quad, Vector3(300, 300, 0), 100, 60, 4, 0.5f, 1.0f)));
        AddFile("test/flat.mlf",
            modelgen::WriteModel(modelgen::ShapeModel(modelgen::Shape::Quad, Vector3(300, 300, 0), 0, 50)));
        OpenResources();
        InitGui();
        // The font table belongs to the GUI system, so this has to follow InitGui.
        GUISystem::Instance()->GetFontTable()->SetFont(kMono, MakeFont("test"));
        m_scene.Load("test");
        ASSERT_FALSE(m_scene.IsEmpty());
    }

    void TearDown() override
    {
        // The windows go first, while m_scene still holds the models they were given; the scene is
        // released next and the base fixture last.
        guitest::TearDownGui();
        m_scene.Reset();
        FontFixture::TearDown();
    }

    // Creates the window through the factory under "user", as a layout would, and does not call
    // Update, so the caller can set more properties first. An empty model name leaves the property
    // unset, which gives a window without a layout area. The caller need not delete the result.
    GUIText* MakeText(const std::string& model = "test\\box", int fontId = kMono)
    {
        GUIWindow* user = GUIWindowManager::Instance()->GetWindow("user");
        auto* text = static_cast<GUIText*>(GUIFactory::Instance()->Create("text", "text", user));
        EXPECT_NE(text, nullptr);
        text->SetProperty("font_id", std::to_string(fontId));
        if (!model.empty()) {
            text->SetProperty("model", model);
        }
        return text;
    }

    // The pieces of the last layout as (y, text); x is checked where it matters.
    static Pieces Lines(const GUIText& text)
    {
        // A plain line is one piece, while a justified line gives one piece for each word, all
        // with the same y.
        Pieces lines;
        for (const GUIText::Piece& piece : text.GetPieces()) {
            lines.emplace_back(piece.y, ToUtf8(piece.text));
        }
        return lines;
    }

    static std::vector<float> Xs(const GUIText& text)
    {
        std::vector<float> xs;
        for (const GUIText::Piece& piece : text.GetPieces()) {
            xs.push_back(piece.x);
        }
        return xs;
    }

    cResourcePtr<SceneResource> m_scene;
};

// Each line lies 10 below the one before. A backslash followed by "n" breaks like a real newline,
// and a mixed pair of \r and \n counts as one break, but two equal characters are two. An empty
// line makes no piece yet still takes its height: "one\n\ntwo" goes from 90 to 70. Nine letters, a
// blank and nine letters are 95 wide and stay together, whereas the 24-letter word is 120 wide and
// is kept whole.
TEST_F(GUITextTest, BreaksAndWrappingMakeTheLines)
{
    // Box 100 x 100, font size 10, every character 5 wide; top alignment starts at 90.
    const struct {
        const char* text;
        Pieces lines;
    } cases[] = {
        { "one\\ntwo", { { 90.0f, "one" }, { 80.0f, "two" } } },
        { "one\ntwo", { { 90.0f, "one" }, { 80.0f, "two" } } },
        { "one\r\ntwo", { { 90.0f, "one" }, { 80.0f, "two" } } },
        { "one\n\rtwo", { { 90.0f, "one" }, { 80.0f, "two" } } },
        { "one\n\ntwo", { { 90.0f, "one" }, { 70.0f, "two" } } },
        { "one\r\rtwo", { { 90.0f, "one" }, { 70.0f, "two" } } },
        // 50 + 5 + 45 is exactly the width: the last word goes on.
        { "aaaaaaaaaa aaaaaaaaa", { { 90.0f, "aaaaaaaaaa" }, { 80.0f, "aaaaaaaaa" } } },
        { "aaaaaaaaa aaaaaaaaa", { { 90.0f, "aaaaaaaaa aaaaaaaaa" } } },
        // A word wider than the box has a line of its own; the blank at the break is dropped.
        { "ab aaaaaaaaaaaaaaaaaaaaaaaa  cd",
            { { 90.0f, "ab" }, { 80.0f, "aaaaaaaaaaaaaaaaaaaaaaaa" }, { 70.0f, "cd" } } },
        { "  lead and trail  ", { { 90.0f, "lead and trail" } } },
    };
    // One window serves all cases, so each Update must also replace the pieces of the case before.
    GUIText* text = MakeText();
    for (const auto& c : cases) {
        text->SetProperty("text", c.text);
        EXPECT_TRUE(text->Update());
        EXPECT_EQ(Lines(*text), c.lines) << c.text;
    }
}

TEST_F(GUITextTest, AlignmentPlacesTheLines)
{
    // Three lines are 30 high. Centred, the 70 left over is halved and the lowest line sits at 35;
    // at the top the first sits at 90, and at the bottom the lowest sits at 10. A single letter is
    // 5 wide, so x is (100 - 5) / 2 = 47.5 when centred and 100 - 5 = 95 at the right.
    const struct {
        const char* alignment;
        std::uint32_t flags;
        std::vector<float> ys;
        float x;
    } cases[] = {
        { "cc", ALIGN_HCENTER | ALIGN_VCENTER, { 55.0f, 45.0f, 35.0f }, 47.5f },
        { "cb", ALIGN_HCENTER | ALIGN_BOTTOM, { 30.0f, 20.0f, 10.0f }, 47.5f },
        { "rt", ALIGN_RIGHT | ALIGN_TOP, { 90.0f, 80.0f, 70.0f }, 95.0f },
        // A missing letter is left or top.
        { "c", ALIGN_HCENTER | ALIGN_TOP, { 90.0f, 80.0f, 70.0f }, 47.5f },
        { "", ALIGN_LEFT | ALIGN_TOP, { 90.0f, 80.0f, 70.0f }, 0.0f },
    };
    GUIText* text = MakeText();
    EXPECT_EQ(text->GetAlignmentFlags(), ALIGN_LEFT | ALIGN_TOP);
    text->SetProperty("text", "a\nb\nc");
    for (const auto& c : cases) {
        text->SetProperty("alignment", c.alignment);
        EXPECT_EQ(text->GetAlignmentFlags(), c.flags) << c.alignment;
        ASSERT_TRUE(text->Update());
        std::vector<float> ys;
        for (const GUIText::Piece& piece : text->GetPieces()) {
            ys.push_back(piece.y);
            EXPECT_FLOAT_EQ(piece.x, c.x) << c.alignment;
        }
        EXPECT_EQ(ys, c.ys) << c.alignment;
        // The window itself is not moved by its alignment.
        EXPECT_EQ(text->GetAlignmentOffset().x, 0.0f);
        // Here the letters place the lines inside the window, unlike in a plain GUIWindow, where
        // they shift the window within its parent.
        EXPECT_EQ(text->GetAlignmentOffset().y, 0.0f);
    }
}

TEST_F(GUITextTest, JustifiedLinesSpanTheWidthButEachParagraphsLast)
{
    GUIText* text = MakeText();
    text->SetProperty("border_fix", "true");
    // Words 20 wide; a justified blank counts 3, so four words fit (89) and a fifth does not.
    text->SetProperty("text", "aaaa bbbb cccc dddd eeee ffff gggg\nhhhh iiii");
    ASSERT_TRUE(text->Update());
    // Four words need 4 * 20 + 3 * 3 = 89; a fifth would make 112. The stretched line is split
    // into words because each needs its own x, while the last line of a paragraph stays one piece
    // with ordinary blanks.
    const Pieces expected = { { 90.0f, "aaaa" }, { 90.0f, "bbbb" }, { 90.0f, "cccc" }, { 90.0f, "dddd" },
        { 80.0f, "eeee ffff gggg" }, { 70.0f, "hhhh iiii" } };
    EXPECT_EQ(Lines(*text), expected);
    const std::vector<float> xs = Xs(*text);
    // The four words take 80 of the 100, and the remaining 20 is shared by three gaps.
    const float gap = 20.0f / 3.0f;
    EXPECT_FLOAT_EQ(xs[0], 0.0f);
    EXPECT_FLOAT_EQ(xs[1], 20.0f + gap);
    EXPECT_FLOAT_EQ(xs[2], 40.0f + 2.0f * gap);
    EXPECT_FLOAT_EQ(xs[3] + 20.0f, 100.0f);
    EXPECT_FLOAT_EQ(xs[4], 0.0f);
    EXPECT_FLOAT_EQ(xs[5], 0.0f);
}

TEST_F(GUITextTest, SetModelMeasuresEveryFrameAndPutsTheAnimationBack)
{
    RenderObject* grow = GUISystem::Instance()->FindModel("test\\grow");
    ASSERT_NE(grow, nullptr);
    grow->m_animation.SetAnimation("appear");
    // Values that differ from a fresh animation, so that what measuring does to them can be seen.
    grow->m_animation.m_position = 1.5f;
    grow->m_animation.m_base_frame = 2;
    // Setting the model measures it at once; no Update is needed before the box is read.
    GUIText* text = MakeText("test\\grow");
    // The largest frame, centred on the origin.
    EXPECT_FLOAT_EQ(text->GetLayoutBox().GetWorldMin().x, -50.0f);
    EXPECT_FLOAT_EQ(text->GetLayoutBox().GetWorldMin().y, -30.0f);
    EXPECT_FLOAT_EQ(text->GetLayoutBox().GetWorldMax().x, 50.0f);
    EXPECT_FLOAT_EQ(text->GetLayoutBox().GetWorldMax().y, 30.0f);
    EXPECT_FLOAT_EQ(text->GetReferenceSize().x, 100.0f);
    EXPECT_FLOAT_EQ(text->GetReferenceSize().y, 60.0f);
    EXPECT_EQ(grow->m_animation.m_base_frame, 2u);
    // The base frame and the animation's name survive the measuring, but the position is 0
    // afterwards, not the 1.5 set above.
    EXPECT_EQ(grow->m_animation.m_position, 0.0f);
    EXPECT_EQ(grow->m_animation.m_current_name, "appear");
}

TEST_F(GUITextTest, TheTextMatrixMapsTheLayoutBoxOntoTheModelsBox)
{
    GUIText* text = MakeText();
    text->SetProperty("text", "abc");
    ASSERT_TRUE(text->Update());
    const BoundingBox& box = GUISystem::Instance()->FindModel("test\\box")->m_box;
    // The layout box is centred on the origin, so its low corner is (-50, -50) and must land on
    // the model's (450, 350).
    const Vector3 low = text->GetLayoutBox().GetWorldMin();
    Vector3 at;
    TransformPoint(at, low, text->GetTextMatrix());
    EXPECT_NEAR(at.x, box.GetWorldMin().x, 1e-3f);
    EXPECT_NEAR(at.y, box.GetWorldMin().y, 1e-3f);
    TransformPoint(at, text->GetLayoutBox().GetWorldMax(), text->GetTextMatrix());
    EXPECT_NEAR(at.x, box.GetWorldMax().x, 1e-3f);
    EXPECT_NEAR(at.y, box.GetWorldMax().y, 1e-3f);

    // A quarter turn about the minimum corner: the layout's x axis runs up the box's left edge.
    text->SetProperty("angle_z", "90");
    ASSERT_TRUE(text->Update());
    TransformPoint(at, low, text->GetTextMatrix());
    EXPECT_NEAR(at.x, box.GetWorldMin().x, 1e-3f);
    EXPECT_NEAR(at.y, box.GetWorldMin().y, 1e-3f);
    // The far end of the bottom edge, (50, -50), lands on (450, 450): the x of the corner is kept
    // and the length of 100 now runs along y.
    TransformPoint(at, low + Vector3(100.0f, 0.0f, 0.0f), text->GetTextMatrix());
    EXPECT_NEAR(at.x, box.GetWorldMin().x, 1e-3f);
    EXPECT_NEAR(at.y, box.GetWorldMin().y + 100.0f, 1e-3f);
}

TEST_F(GUITextTest, WithoutAnAreaOrAFontNothingIsLaidOut)
{
    // No model, and a model of no width: no layout and the matrix stays as it was.
    for (const char* model : { "", "test\\flat" }) {
        GUIText* text = MakeText(model);
        text->SetProperty("text", "abc");
        // Having no area is not a failure: Update returns true and simply produces nothing.
        EXPECT_TRUE(text->Update()) << model;
        EXPECT_TRUE(text->GetPieces().empty()) << model;
        EXPECT_EQ(text->GetTextModel()->GetMesh()->GetIndexCount(), 0u) << model;
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(text->GetTextMatrix().m[i], Matrix4::Identity.m[i]) << model;
        }
        // Removed before the next round makes another window named "text" under the same parent.
        delete text;
    }

    // A font id without font: false each frame, and the layout waits for the font.
    GUIText* text = MakeText("test\\box", kNoFont);
    text->SetProperty("text", "abc");
    EXPECT_FALSE(text->Update());
    EXPECT_FALSE(text->Update());
    // A failed Update keeps the request pending, so once a font is set the text appears without
    // being set again.
    EXPECT_TRUE(text->IsRebuildPending());
    text->SetProperty("font_id", std::to_string(kMono));
    EXPECT_TRUE(text->Update());
    EXPECT_FALSE(text->IsRebuildPending());
    EXPECT_EQ(Lines(*text), (Pieces { { 90.0f, "abc" } }));
}

TEST_F(GUITextTest, ALongPageStopsAtTheTextModelsCapacity)
{
    GUIText* text = MakeText();
    std::string page;
    while (page.size() < 2000) {
        page += "abcd ";
    }
    // The Update with no text runs inside the capture too, so a warning from it would also be
    // counted.
    const std::string log = CaptureLog([&] {
        EXPECT_TRUE(text->Update());
        text->SetProperty("text", page);
        EXPECT_TRUE(text->Update());
    });
    // Six indices make the two triangles of one glyph, so the mesh is filled exactly to its limit.
    // The text runs far below the box before that, which shows that the box's height does not cut
    // it off.
    EXPECT_EQ(text->GetTextModel()->GetMesh()->GetIndexCount(), 6 * kTextModelGlyphs);
    EXPECT_EQ(CountOf(log, "the rest of the text is dropped"), 1u) << log;
}

TEST_F(GUITextTest, OnlyTheTextIsDrawnAndAnEmptyTextDrawsNothing)
{
    // Uses font id 0 in place of the mono font.
    GUIText* text = MakeText("test\\box", 0);
    // Drawn only where the text is: the model itself is not drawn.
    std::vector<std::uint32_t> screen = RunGuiFrame();
    EXPECT_EQ(LitPixels(screen), 0);
    // An empty text still counts as rendered successfully.
    EXPECT_TRUE(text->Render());

    text->SetProperty("text", "ab ab ab");
    screen = RunGuiFrame();
    EXPECT_GT(LitPixels(screen), 20);
    // The limits are the box model's own edges, with 2 pixels of tolerance.
    EXPECT_EQ(InkOutside(screen, 450.0f, 350.0f, 550.0f, 450.0f, 2.0f), 0);

    // Emptying a text that was already drawn must also remove its old glyphs from the screen.
    text->SetProperty("text", "");
    screen = RunGuiFrame();
    EXPECT_EQ(LitPixels(screen), 0);
}

} // namespace
