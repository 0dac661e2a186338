/*
 * Checks how a static turns text, font, link and helper properties into a drawn text. Setting a
 * property changes the text or marks a rebuild as pending; Update then builds the glyphs and
 * places them, and the tests look at both stages apart. Most tests use a font with equal character
 * widths so that line breaks and extents can be worked out by hand. The others draw real frames
 * and examine the pixels, the last one with the game's own fonts and languages.
 */
#include "engine/gui/GUIStatic.h"

#include "engine/gui/FontTable.h"
#include "engine/gui/GUIFactory.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/GUITextResource.h"
#include "engine/gui/GUIWindowManager.h"
#include "engine/gui/TextTable.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderObject.h"
#include "engine/render/cShaderResource.h"
#include "engine/render/cTextureResource.h"
#include "engine/resources/cResourceGroup.h"
#include "tests/engine/gui/FontFixture.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Every character of the test font is 5 units wide at size 10, the blank too.
constexpr int kMono = 20;
// An id with no font behind it. One test adds the font later; another uses the id for a static
// that must not wrap what it receives.
constexpr int kNoFont = 99;

// The text list and the font share the name "test" and are told apart by their type.
const char* const kTexts = R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <resource name="test" type="text"><section name="common"><text id="hello" text="hello"/></section></resource>
  <resource name="test" type="font" fnt="test\mono" size="10" space="0.5"/>
</resources>
)";

class GUIStaticTest : public FontFixture
{
protected:
    // The files have to be there before the resources open, and the GUI has to exist before its
    // font and text tables can be filled.
    void SetUp() override
    {
        FontFixture::SetUp();
        AddFile("test/mono.fnt", MonoFontFile());
        AddFile("test/lists.resource", kTexts);
        OpenResources();
        InitGui();
        GUISystem::Instance()->GetFontTable()->SetFont(kMono, MakeFont("test"));
        cResourcePtr<GUITextResource> texts("test");
        GUISystem::Instance()->GetTextTable()->SetResource(texts);
    }

    GUIWindow* User() const { return GUIWindowManager::Instance()->GetWindow("user"); }

    // Sets font and link before returning, so a text set by the caller is wrapped under the right
    // conditions from the start. Without a parent the static goes under the user window.
    GUIStatic* MakeStatic(const std::string& name, int fontId = kMono, bool link = false, GUIWindow* parent = nullptr)
    {
        auto* made = static_cast<GUIStatic*>(GUIFactory::Instance()->Create("static", name, parent ? parent : User()));
        // An ASSERT would not compile here, because it can only be used in functions that return
        // void.
        EXPECT_NE(made, nullptr);
        made->SetProperty("font_id", std::to_string(fontId));
        made->SetProperty("link", link ? "true" : "false");
        return made;
    }

    // A helper published as a scene's model, with a box (and, when asked, a mesh box) of its own.
    RenderObject* MakeHelper(const std::string& name, const Vector3& min, const Vector3& max)
    {
        auto* mesh = new Mesh("helper", 4, 6, 0);
        // The mesh has a box apart from the object's own. A static takes its width from the mesh's
        // box without scaling and from the object's box with scaling, so both are filled.
        mesh->GetBoundingBox().Set(min, max);
        m_helpers.push_back(std::make_unique<RenderObject>(cResourceObjectPtr<Mesh>(mesh)));
        RenderObject* helper = m_helpers.back().get();
        helper->m_box.Set(min, max);
        helper->m_box.SetTransform(Matrix4::Identity);
        // The GUI gets a plain pointer; the object stays owned by m_helpers.
        GUISystem::Instance()->AddModel(name, helper);
        return helper;
    }

    void TearDown() override
    {
        // The GUI goes first because its model table and the statics still point to the helpers
        // freed next.
        guitest::TearDownGui();
        m_helpers.clear();
        FontFixture::TearDown();
    }

    // Owns the helpers. Each is allocated on its own, so the pointers handed out stay valid when
    // the vector grows.
    std::vector<std::unique_ptr<RenderObject>> m_helpers;
};

TEST_F(GUIStaticTest, TheSameTextSetsNoRebuildAndTextIdsComeFromTheTable)
{
    GUIStatic* label = MakeStatic("label");
    EXPECT_EQ(label->GetTypeName(), std::string("static"));
    // The property holds a backslash and an n as two characters, as markup would; the setter turns
    // them into one line feed, and the getter returns that line feed.
    label->SetProperty("text", "one\\ntwo");
    EXPECT_EQ(label->GetText(), u"one\ntwo");
    EXPECT_EQ(label->GetProperty("text"), "one\ntwo");
    EXPECT_TRUE(label->IsRebuildPending());
    EXPECT_TRUE(label->Update());
    EXPECT_FALSE(label->IsRebuildPending());
    label->SetProperty("text", "one\\ntwo");
    EXPECT_FALSE(label->IsRebuildPending());

    // The table's id is "hello" in small letters, so this also shows that the lookup ignores case.
    label->SetProperty("text_id", "HELLO");
    EXPECT_EQ(label->GetText(), u"hello");
    // The id cannot be read back from a static; only the text found for it is kept visible.
    EXPECT_EQ(label->GetProperty("text_id"), "");
    label->Update();
    label->SetProperty("text_id", "hello"); // fetched again: a rebuild for the same text
    EXPECT_TRUE(label->IsRebuildPending());
    label->SetProperty("text_id", "no_such_text");
    EXPECT_EQ(label->GetText(), u"");
    // An unknown id empties the text, and that also cancels the rebuild still pending from the
    // step before.
    EXPECT_FALSE(label->IsRebuildPending());
    label->SetProperty("text_id", "");
    EXPECT_EQ(label->GetText(), u"");

    EXPECT_EQ(label->GetProperty("font_id"), std::to_string(kMono));
    label->Update();
    label->SetProperty("font_id", std::to_string(kMono));
    EXPECT_FALSE(label->IsRebuildPending());
    label->SetProperty("font_id", "0");
    // A new font id asks for a rebuild even though the text is empty at this point.
    EXPECT_TRUE(label->IsRebuildPending());
}

TEST_F(GUIStaticTest, AMissingFontFailsEveryUpdateUntilItArrives)
{
    GUIStatic* label = MakeStatic("label", kNoFont);
    label->SetProperty("text", "abc");
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(label->Update()) << frame;
        // A failed update leaves the rebuild pending, which is what makes the next frame try
        // again.
        EXPECT_TRUE(label->IsRebuildPending());
    }
    GUISystem::Instance()->GetFontTable()->SetFont(kNoFont, MakeFont("test"));
    // Nothing on the label was touched in between; finding the font in the table is enough.
    EXPECT_TRUE(label->Update());
    EXPECT_FALSE(label->IsRebuildPending());
    // Three characters of 5 units give 15, and one line at size 10 gives the height.
    EXPECT_FLOAT_EQ(label->GetTextExtents().x, 15.0f);
    EXPECT_FLOAT_EQ(label->GetTextExtents().y, 10.0f);
    // Two triangles for each of the three characters.
    EXPECT_EQ(label->GetTextModel()->GetPrimitiveCount(), 6u);
}

// Linked statics share one width, the screen's, here set to 50 units: ten characters.
TEST_F(GUIStaticTest, LinkedStaticsPassWhatDoesNotFitToTheNextLinkedSibling)
{
    // Must be set before any text, as wrapping happens while the text property is being set.
    GUISystem::Instance()->SetScreenSize(50.0f, 768.0f);
    struct Case {
        const char* what;
        const char* text;
        WString first;
        WString second;
    };
    // The second static has no font: it keeps whatever reaches it whole.
    const Case cases[] = {
        { "a line exactly as wide as the limit breaks", "aaaa bbbb cccc", u"aaaa bbbb", u"cccc" },
        { "a first word wider than the width passes all on", "aaaaaaaaaaaa  bb", u"", u"aaaaaaaaaaaa  bb" },
        { "blanks that fit end the line", "aaaaaaa  bb cc", u"aaaaaaa  ", u"bb cc" },
        { "blanks at the break start no line", "aaaaaaaaa     bb", u"aaaaaaaaa", u"bb" },
        { "a line feed ends the line and reaches nobody", "ab\ncd ef", u"ab", u"cd ef" },
        { "a text that fits passes nothing on", "ab cd", u"ab cd", u"old" },
    };
    // The break falls where a line would reach 50 units. "aaaa bbbb" is 45 and the blank behind it
    // makes 50, so "cccc" moves on without that blank. In "aaaaaaa  bb cc" seven letters and two
    // blanks make 45 and still fit, so the blanks stay in the first text and "bb" opens the
    // second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new parent, so "second" is the only sibling that can take the overflow.
        auto* column = new GUIWindow("column", User());
        GUIStatic* first = MakeStatic("first", kMono, true, column);
        GUIStatic* second = MakeStatic("second", kNoFont, true, column);
        // A marker: if it is still there afterwards, nothing was passed on.
        second->SetProperty("text", "old");
        first->SetProperty("text", c.text);
        EXPECT_EQ(first->GetText(), c.first);
        EXPECT_EQ(second->GetText(), c.second);
        // "last" names the static in which the text ended, which is the first one itself when
        // everything fitted.
        EXPECT_EQ(first->GetProperty("last"), c.second == u"old" ? "first" : "second");
        delete column;
    }
}

TEST_F(GUIStaticTest, OverflowRunsDownTheColumnAndLastNamesWhereItEnded)
{
    GUISystem::Instance()->SetScreenSize(50.0f, 768.0f);
    auto* column = new GUIWindow("column", User());
    // Stands before "first" and is linked, to show that overflow goes only to later siblings and
    // does not start again at the top.
    GUIStatic* early = MakeStatic("early", kMono, true, column);
    early->SetProperty("text", "early");
    GUIStatic* first = MakeStatic("first", kMono, true, column);
    GUIStatic* unlinked = MakeStatic("unlinked", kMono, false, column);
    unlinked->SetProperty("text", "unlinked");
    auto* plain = new GUIWindow("plain", column);
    plain->SetProperty("link", "1"); // not exactly "true"
    GUIStatic* second = MakeStatic("second", kMono, true, column);
    GUIStatic* third = MakeStatic("third", kMono, true, column);
    third->SetProperty("text", "kept");

    first->SetProperty("text", "aaaa bbbb cccc");
    EXPECT_EQ(first->GetText(), u"aaaa bbbb");
    // The unlinked static and the plain window lie between the two and are stepped over.
    EXPECT_EQ(second->GetText(), u"cccc");
    // A static that no overflow reaches keeps its own text and is not cleared.
    EXPECT_EQ(third->GetText(), u"kept");
    EXPECT_EQ(first->GetProperty("last"), "second");
    EXPECT_EQ(early->GetText(), u"early");
    EXPECT_EQ(unlinked->GetText(), u"unlinked");
    EXPECT_EQ(plain->GetProperty("text"), "");

    // Three lines reach the third; the same paragraph again wraps again.
    first->SetProperty("text", "aaaa bbbb cccc dddd eeee ffff");
    // Two words fill a line. "second" receives four, keeps two and passes the other two on by the
    // same rule.
    EXPECT_EQ(second->GetText(), u"cccc dddd");
    EXPECT_EQ(third->GetText(), u"eeee ffff");
    EXPECT_EQ(first->GetProperty("last"), "third");

    // The last linked static drops what it cannot show; its "last" is its own name.
    third->SetProperty("text", "gggg hhhh iiii");
    // "iiii" has no later linked sibling to go to and is lost.
    EXPECT_EQ(third->GetText(), u"gggg hhhh");
    EXPECT_EQ(third->GetProperty("last"), "third");
}

TEST_F(GUIStaticTest, AnEmptyStaticDrawsNoneOfItsChildren)
{
    GUIStatic* parent = MakeStatic("parent", kRegular48);
    GUIStatic* child = MakeStatic("child", kRegular48, false, parent);
    child->SetProperty("text", "Tt");
    child->SetProperty("matrix", "1 0 0 0 1 0 0 0 1 100 100 0");
    // The child has a text and a font of its own, so the dark screen is due to the parent's empty
    // text alone.
    EXPECT_EQ(LitPixels(RunGuiFrame()), 0);
    parent->SetProperty("text", "T");
    const std::vector<std::uint32_t> screen = RunGuiFrame();
    EXPECT_GT(LitPixels(screen), 100);
    // Both drawn: the parent's T at the origin and the child's text beside it.
    EXPECT_EQ(InkOutside(screen, 0.0f, 0.0f, 100.0f + 48.0f, 148.0f, 2.0f), 0);
}

TEST_F(GUIStaticTest, AHelperPlacesTheTextEveryFrameAndGivesItsWidth)
{
    RenderObject* helper = MakeHelper("scene\\box", Vector3(10.0f, 20.0f, 0.0f), Vector3(60.0f, 40.0f, 0.0f));
    GUIStatic* label = MakeStatic("label");
    // A name that no model has leaves the helper null and does not fail.
    label->SetProperty("helper", "scene\\none");
    EXPECT_EQ(label->GetHelper(), nullptr);
    // On a static "model" picks the helper, just as "helper" does.
    label->SetProperty("model", "scene\\box");
    ASSERT_EQ(label->GetHelper(), helper);
    EXPECT_EQ(label->GetVisual().GetModel(), label->GetTextModel()) << "the text model stays the visual's";
    // Without scaling the width is the mesh's box.
    EXPECT_FLOAT_EQ(label->GetReferenceSize().x, 50.0f);

    label->SetProperty("text", "ab");
    label->Update();
    // The text's origin is the lower corner of the helper's box, (10, 20).
    EXPECT_FLOAT_EQ(label->GetWorldMatrix()(3, 0), 10.0f);
    EXPECT_FLOAT_EQ(label->GetWorldMatrix()(3, 1), 20.0f);
    Matrix4 moved;
    moved.MakeTranslation(Vector3(100.0f, 5.0f, 0.0f));
    // Only the helper moves and no property of the label is set. The next Update reads the box
    // again: 10 + 100 = 110 and 20 + 5 = 25.
    helper->m_box.SetTransform(moved);
    label->Update();
    EXPECT_FLOAT_EQ(label->GetWorldMatrix()(3, 0), 110.0f);
    EXPECT_FLOAT_EQ(label->GetWorldMatrix()(3, 1), 25.0f);
}

TEST_F(GUIStaticTest, ScalingFollowsTheHelperAndAFlatReferenceScalesNothingOnItsAxis)
{
    // Flat in y and z: half extents (20, 0, 0).
    RenderObject* helper = MakeHelper("scene\\bar", Vector3(0.0f, 10.0f, 0.0f), Vector3(40.0f, 10.0f, 0.0f));
    // The animation has to exist before scaling is switched on, since that step is expected to
    // start it.
    helper->m_animation.AddAnimation("appear", AnimationRange { 1.0f, false, 0, 10 });
    GUIStatic* label = MakeStatic("label");
    label->SetProperty("helper", "scene\\bar");
    label->SetProperty("text", "ab");
    label->SetProperty("scaling", "true");
    // Switching scaling on records half the helper's present size, 40 / 2 = 20, as the reference
    // for later updates.
    EXPECT_FLOAT_EQ(label->GetReferenceHalfExtents().x, 20.0f);
    EXPECT_FLOAT_EQ(label->GetReferenceHalfExtents().y, 0.0f);
    EXPECT_EQ(helper->m_animation.m_current_name, "appear");
    EXPECT_EQ(helper->m_animation.m_playing, 1);

    // The helper's box doubles in x: so does the text; y is not scaled, z flattened.
    helper->m_box.Set(Vector3(0.0f, 10.0f, 0.0f), Vector3(80.0f, 10.0f, 0.0f));
    helper->m_box.SetTransform(Matrix4::Identity);
    label->Update();
    const Matrix4& world = label->GetWorldMatrix();
    // The half extent is now 40 against a reference of 20, which gives 2.
    EXPECT_FLOAT_EQ(world(0, 0), 2.0f);
    // The reference is 0 in y, so there is nothing to divide by and the factor stays 1.
    EXPECT_FLOAT_EQ(world(1, 1), 1.0f);
    EXPECT_FLOAT_EQ(world(2, 2), 0.0f);
    EXPECT_FLOAT_EQ(world(3, 1), 10.0f);
    // With scaling on the width is the helper's current box.
    EXPECT_FLOAT_EQ(label->GetReferenceSize().x, 80.0f);

    // An animation the helper lacks changes nothing.
    label->SetAnimation("vanish");
    EXPECT_EQ(helper->m_animation.m_current_name, "appear");
}

// As the game sets the GUI up: fonts by id and the language's texts, here from the build's
// folders and from packs written from them, with "EXIT_TITLE" shown in a static and read back.
TEST_F(GUIStaticTest, ExitTitleShowsInBothLanguagesFromFoldersAndPacks)
{
    const std::string bin = ORV_BIN_DIR;
    const std::string packs = testsupport::MakeTempDir("gui_packs");
    // The packs are written from the folder groups while the first resource manager still exists;
    // the loop below replaces it on each pass.
    for (const char* group : { "data", "localization" }) {
        cResourceManager::Instance()->AddGroup(bin + "/" + group);
        ASSERT_TRUE(cResourceManager::Instance()->WritePackFile(
            bin + "/" + group, packs + "/" + group, ARCHIVE_DEFAULT_METHOD));
    }
    LoadAtlas("regular");
    for (const bool fromPacks : { false, true }) {
        SCOPED_TRACE(fromPacks ? "packs" : "folders");
        // A fresh start over the groups: the GUI, then the resources.
        guitest::TearDownGui();
        // The old manager takes its groups with it. The new one starts empty, so the texture and
        // shader types must be registered again before InitGui can load anything.
        delete cResourceManager::Instance();
        cResourceManager* resources = cResourceManager::CreateInstance();
        RegisterTextureResourceType(resources);
        RegisterShaderResourceType(resources);
        GUISystem::CreateInstance();
        for (const char* group : { "data", "localization" }) {
            resources->AddGroup((fromPacks ? packs : bin) + "/" + group);
        }
        // Makes sure this pass really reads from the intended kind of group; otherwise both passes
        // could test the folders.
        ASSERT_EQ(resources->FindGroup((fromPacks ? packs : bin) + "/data")->IsPack(), fromPacks);
        InitGui();
        for (const char* language : { "en", "ru" }) {
            SCOPED_TRACE(language);
            cResourcePtr<GUITextResource> texts(language);
            // The table must hold the language before text_id is set, because the id is looked up
            // at that moment.
            GUISystem::Instance()->GetTextTable()->SetResource(texts);
            GUIStatic* title = MakeStatic("title", kRegular48);
            title->SetProperty("matrix", "1 0 0 0 1 0 0 0 1 40 500 0");
            title->SetProperty("text_id", "EXIT_TITLE");
            const WString expected = language == std::string("en") ? u"Leave Orvalesca?" : u"Покинуть Орвалеску?";
            EXPECT_EQ(title->GetText(), expected);
            const std::vector<std::uint32_t> screen = RunGuiFrame();
            const GUIFont& font = *GUISystem::Instance()->GetFontTable()->GetFont(kRegular48);
            const Agreement a = Compare(font, expected, screen, 40.0f, 500.0f);
            // Guards the percentage that follows: a share of very few pixels would say little, and
            // with none compared there would be nothing to judge.
            ASSERT_GT(a.compared, 200);
            // Whole-number arithmetic: of 300 compared pixels more than 285 must agree.
            EXPECT_GT(a.upright, a.compared * 95 / 100) << a.upright << " of " << a.compared;
            // The frame allowed for ink starts at the title's position and is as wide as the
            // measured text and 48 units high, with a margin of 1.5.
            EXPECT_EQ(InkOutside(screen, 40.0f, 500.0f, 40.0f + font.MeasureWidth(expected), 548.0f, 1.5f), 0);
            // Removes the title so that the next language draws on an empty screen and can use the
            // name again.
            delete title;
        }
    }
}

} // namespace
