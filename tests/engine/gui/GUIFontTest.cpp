/*
 * Checks how fonts measure text, turn it into quads, cut what does not fit and log what they lack,
 * and whether the drawn pixels match the atlas. GUIFontTest writes a small glyph file and a
 * resource list in SetUp; its tests open them and make fonts by name, so widths and corners can be
 * worked out by hand from the glyph table. Models are read back through their vertex buffer, and
 * refusals through the captured log. FontTable is tried alone with fonts that have no resource.
 * The pixel test opens the generated fonts instead and draws them to the screen.
 */
#include "engine/gui/GUIFont.h"

#include "engine/core/Matrix4.h"
#include "engine/gui/FontTable.h"
#include "engine/gui/TextModel.h"
#include "engine/render/Image.h"
#include "engine/render/RenderObject.h"
#include "engine/render/Vertex.h"
#include "tests/engine/gui/FontFixture.h"
#include "tools/FontSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using fontgen::GlyphRecord;

// A font file of a few glyphs, each a different advance, and fonts over it.
const std::vector<GlyphRecord> kGlyphs = {
    { u'A', 0.0f, 0.0f, 0.25f, 0.5f, 0.5f },
    { u'B', 0.25f, 0.0f, 0.25f, 0.5f, 0.75f },
    { u'a', 0.5f, 0.0f, 0.25f, 0.5f, 0.25f },
    { u'Я', 0.75f, 0.0f, 0.25f, 0.5f, 1.0f },
    { u'\t', 0.0f, 0.5f, 0.25f, 0.5f, 2.0f },
};

// The first three entries share one glyph file and differ in size, capitals and shift, so a
// difference between their fonts comes from these attributes. The last names a file that is not
// written.
const char* const kList = R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <resource name="test\plain" type="font" fnt="test\glyphs" size="20" space="0.5"/>
  <resource name="test\upper" type="font" fnt="test\glyphs" size="10" space="0.5" upper_case="true"/>
  <resource name="test\shifted" type="font" fnt="test\glyphs" size="10" space="0.5" shift="2"/>
  <resource name="test\none" type="font" fnt="test\missing" size="10" space="0.5"/>
</resources>
)";

class GUIFontTest : public FontFixture
{
protected:
    // The base class goes first because AddFile writes into the folder it prepares. Opening the
    // resources is left to the tests, after both files exist.
    void SetUp() override
    {
        FontFixture::SetUp();
        AddFile("test/glyphs.fnt", fontgen::EncodeFontFile(kGlyphs));
        AddFile("test/fonts.resource", kList);
    }

    // Copies the vertices out, because the locked pointer must not be used after Unlock. A glyph
    // has six indices and four vertices, so 18 indices give 18 / 6 * 4 = 12 vertices.
    static std::vector<Vertex> Quads(RenderObject& model)
    {
        const std::uint32_t count = model.GetMesh()->GetIndexCount() / 6 * 4;
        auto* first = static_cast<Vertex*>(model.GetVertexBuffer()->Lock(0, count));
        std::vector<Vertex> out(first, first + count);
        model.GetVertexBuffer()->Unlock();
        return out;
    }
};

TEST_F(GUIFontTest, WidthsCountAdvancesShiftAndTheSpaceOfMissingCharacters)
{
    OpenResources(false);
    const cSharedPtr<GUIFont> plain = MakeFont("test\\plain");
    EXPECT_FLOAT_EQ(plain->MeasureWidth(u"   "), 30.0f) << "three blanks the font lacks";
    EXPECT_FLOAT_EQ(plain->MeasureWidth(u""), 0.0f);
    EXPECT_FLOAT_EQ(plain->MeasureWidth(u"AB"), 20.0f * 1.25f);
    // The second argument stands in for the font's size of 20: 8 * (0.5 + 0.75) = 10.
    EXPECT_FLOAT_EQ(plain->MeasureWidth(u"AB", 8.0f), 8.0f * 1.25f);
    // "z" has no glyph and counts as the space of 0.5, so the width is 20 * 2 = 40.
    const Vector3 measured = plain->MeasureText(u"AЯz");
    EXPECT_FLOAT_EQ(measured.x, 20.0f * (0.5f + 1.0f + 0.5f));
    EXPECT_FLOAT_EQ(measured.y, 20.0f);
    EXPECT_FLOAT_EQ(measured.z, 1.0f);
    // The shift of 2 stretches the advance of "A" but not the space of the missing blank: 10 + 5 =
    // 15.
    EXPECT_FLOAT_EQ(MakeFont("test\\shifted")->MeasureWidth(u"A "), 10.0f * 0.5f * 2.0f + 10.0f * 0.5f);
    // A font file that is not there leaves a font of no glyphs: everything advances by the space.
    const cSharedPtr<GUIFont> none = MakeFont("test\\none");
    EXPECT_TRUE(none->GetGlyphs().empty());
    EXPECT_FLOAT_EQ(none->MeasureWidth(u"AB"), 10.0f);
    // No resource at all: size, space and shift 1.
    const GUIFont empty { cResourcePtr<GUIFontResource>() };
    EXPECT_FLOAT_EQ(empty.MeasureWidth(u"abc"), 3.0f);
}

TEST_F(GUIFontTest, UpperCaseFontsDrawOnlyMissingSmallLettersWithTheCapitals)
{
    OpenResources(false);
    const cSharedPtr<GUIFont> upper = MakeFont("test\\upper");
    EXPECT_TRUE(upper->HasCharacter(u'b'));
    // The file has no "b", so the font uses the glyph of "B", which starts at u 0.25.
    EXPECT_EQ(upper->GetGlyphs().at(u'b').u, 0.25f);
    EXPECT_EQ(upper->GetGlyphs().at(u'a').advance, 0.25f) << "its own small a stays";
    EXPECT_EQ(upper->GetGlyphs().at(u'я').advance, 1.0f);
    // Two entries are added, for "b" and "я". The small "a" has its own glyph and needs none.
    EXPECT_EQ(upper->GetGlyphs().size(), kGlyphs.size() + 2);
    const cSharedPtr<GUIFont> plain = MakeFont("test\\plain");
    // Both fonts come from the same glyph file, so the borrowed letters must belong to the upper
    // case font and not leak into the plain one.
    EXPECT_FALSE(plain->HasCharacter(u'b'));
}

TEST_F(GUIFontTest, QuadsAndAppendsContinuePenAndBuffer)
{
    OpenResources(false);
    const cSharedPtr<GUIFont> font = MakeFont("test\\plain");
    const std::unique_ptr<RenderObject> model = CreateTextModel();
    EXPECT_EQ(model->GetPrimitiveCount(), 0u);
    font->BeginText(*model, Color { 1.0f, 0.5f, 0.25f, 1.0f });
    EXPECT_EQ(model->m_color.g, 0.5f);
    Vector2 pen(10.0f, 5.0f);
    // A blank and a tab only move the pen (the tab is in the table, the blank is not); a line
    // feed the font lacks moves it by the space.
    font->AppendText(pen, *model, u"A \t");
    EXPECT_FLOAT_EQ(pen.x, 10.0f + 20.0f * (0.5f + 0.5f + 2.0f));
    EXPECT_FLOAT_EQ(pen.y, 5.0f);
    font->AppendText(pen, *model, u"B\nЯ");
    // "A", "B" and "Я" make three quads; the blank, the tab and the line feed add none.
    EXPECT_EQ(model->GetMesh()->GetIndexCount(), 3u * 6u);
    EXPECT_EQ(model->GetPrimitiveCount(), 6u);
    const std::vector<Vertex> quads = Quads(*model);
    ASSERT_EQ(quads.size(), 12u);
    // A at (10, 5): top-left, bottom-left, top-right, bottom-right.
    const float s = 20.0f;
    // Each row is x, y, u, v. The y axis points up, so the corner at y 25 is the top one, and it
    // carries the larger v.
    const float expected[4][4] = { { 10, 5 + s, 0.0f, 0.5f }, { 10, 5, 0.0f, 0.0f },
        { 10 + s * 0.5f, 5 + s, 0.25f, 0.5f }, { 10 + s * 0.5f, 5, 0.25f, 0.0f } };
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(quads[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(quads[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(quads[i].u, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(quads[i].v, expected[i][3]) << i;
        EXPECT_EQ(quads[i].z, 0.0f);
    }
    // The second text's B starts where the first text ended.
    EXPECT_FLOAT_EQ(quads[4].x, 10.0f + s * 3.0f);
    // From 70 the pen moves by 15 for "B" and by 10 for the line feed, so "Я" starts at 95.
    EXPECT_FLOAT_EQ(quads[8].x, 10.0f + s * (3.0f + 0.75f + 0.5f));
    EXPECT_FLOAT_EQ(quads[11].u, 1.0f);
    // Starting a new text empties the model, so old quads are not drawn along with the new ones.
    font->BeginText(*model, Color {});
    EXPECT_EQ(model->GetPrimitiveCount(), 0u);
}

TEST_F(GUIFontTest, LongTextsAreCutToTheModelNeverWrittenPastIt)
{
    OpenResources(false);
    const cSharedPtr<GUIFont> font = MakeFont("test\\plain");
    const std::unique_ptr<RenderObject> model = CreateTextModel();
    const Color white { 1.0f, 1.0f, 1.0f, 1.0f };
    std::string log = CaptureLog([&] { font->SetText(*model, white, WString(1023, u'A')); });
    EXPECT_EQ(log, "");
    EXPECT_EQ(model->GetMesh()->GetIndexCount(), 1023u * 6u);

    // One character more than SetText takes: the text is cut to 1023 and the error is logged once,
    // not per character lost.
    log = CaptureLog([&] { font->SetText(*model, white, WString(1024, u'B')); });
    EXPECT_EQ(CountOf(log, "Font: characters buffer is overflowed"), 1u) << log;
    EXPECT_EQ(CountOf(log, "Error"), 1u) << log;
    EXPECT_EQ(model->GetMesh()->GetIndexCount(), 1023u * 6u);
    // The last vertex is on the right edge of the 1023rd "B", which shows that the letters kept
    // are the first ones.
    EXPECT_FLOAT_EQ(Quads(*model).back().x, 20.0f * 0.75f * 1023.0f);

    // Appends stop at the model's 1024 quads, whatever they are asked to add.
    font->BeginText(*model, white);
    Vector2 pen;
    font->AppendText(pen, *model, WString(1000, u'A'));
    // 1000 quads are there already, so 24 of these 100 fit. The pen stops with them at 1024 * 10 =
    // 10240 and does not run on for the letters dropped.
    log = CaptureLog([&] { font->AppendText(pen, *model, WString(100, u'A')); });
    EXPECT_EQ(CountOf(log, "Error"), 1u) << log;
    EXPECT_EQ(model->GetMesh()->GetIndexCount(), kTextModelGlyphs * 6u);
    EXPECT_FLOAT_EQ(pen.x, 20.0f * 0.5f * 1024.0f);
    // An append to a full model logs its own error and leaves the quads as they are.
    log = CaptureLog([&] { font->AppendText(pen, *model, u"A"); });
    EXPECT_EQ(CountOf(log, "Error"), 1u) << log;
    EXPECT_EQ(model->GetMesh()->GetIndexCount(), kTextModelGlyphs * 6u);
}

TEST_F(GUIFontTest, UnknownCharactersAreLoggedEvenInTheCLocale)
{
    OpenResources(false);
    const cSharedPtr<GUIFont> font = MakeFont("test\\plain");
    Vertex quad[4];
    bool wrote = true;
    const std::string log = CaptureLog([&] { wrote = font->AddCharacter(quad, Vector2(), u'Ж'); });
    EXPECT_FALSE(wrote);
    EXPECT_EQ(CountOf(log, "GUIFont::AddCharacter: unknown character \"Ж\" (code: 1046 )"), 1u) << log;
    // Blanks return false as well, but without a log line. This holds for the tab too, although
    // the file has a glyph for it.
    for (const char16_t blank : { u' ', u'\n', u'\t', u'\r' }) {
        EXPECT_EQ(CaptureLog([&] { EXPECT_FALSE(font->AddCharacter(quad, Vector2(), blank)); }), "");
    }
    EXPECT_TRUE(font->AddCharacter(quad, Vector2(), u'Я'));
}

TEST_F(GUIFontTest, FontResourcesRoundTripTheirBinaryForm)
{
    OpenResources(false);
    GUIFontResource* written = cResourceManager::GetTypeMap<GUIFontResource>()["test\\upper"];
    ASSERT_NE(written, nullptr);
    cMemoryStream bytes;
    written->Save(bytes);
    AddFile("font.bin", Bytes(bytes));
    // Takes the name of the listed resource but reads the bytes just saved, so the values below
    // come from the binary form and not from the list.
    GUIFontResource read("test\\upper", cResourceDataSource::FromFile(m_folder + "/font.bin"));
    read.Load();
    EXPECT_EQ(read.GetFontFileName(), "test\\glyphs");
    EXPECT_EQ(read.GetDiffuseName(), "");
    EXPECT_EQ(read.GetSize(), 10.0f);
    EXPECT_EQ(read.GetSpace(), 0.5f);
    // The list gives this entry no shift, so the default of 1 has to survive the round trip.
    EXPECT_EQ(read.GetShift(), 1.0f);
    EXPECT_TRUE(read.IsUpperCase());
    EXPECT_EQ(read.GetGlyphs().size(), kGlyphs.size());
    EXPECT_FALSE(read.GetShader().IsEmpty());
    read.Unload();
    EXPECT_TRUE(read.GetShader().IsEmpty());
    EXPECT_EQ(read.GetGlyphs().size(), kGlyphs.size()) << "the table stays";
}

TEST(FontTableTest, IdsFromDataAboveTheLimitAreRefused)
{
    FontTable table;
    const cSharedPtr<GUIFont> first(new GUIFont(cResourcePtr<GUIFontResource>()));
    const cSharedPtr<GUIFont> second(new GUIFont(cResourcePtr<GUIFontResource>()));
    EXPECT_EQ(table.GetFont(0), nullptr);
    // Setting id 3 in an empty table also makes room for the ids below it, which stay null.
    table.SetFont(3, first);
    EXPECT_EQ(table.GetFont(3), first.Get());
    EXPECT_EQ(table.GetFont(2), nullptr) << "an entry never set";
    EXPECT_EQ(table.GetFont(4), nullptr) << "beyond the table";
    table.SetFont(3, second);
    EXPECT_EQ(table.GetFont(3), second.Get());
    // 255 is the highest id accepted; 256 below is the first one refused.
    table.SetFont(255, first);
    EXPECT_EQ(table.GetFont(255), first.Get());
    // The larger value is the greatest 32-bit unsigned number. Adding one to it wraps to 0, so a
    // size computed as id + 1 could not be used to detect it.
    for (const unsigned id : { 256u, 4294967295u }) {
        const std::string log = CaptureLog([&] { table.SetFont(id, first); });
        EXPECT_EQ(CountOf(log, "Error"), 1u) << log;
        EXPECT_EQ(table.GetFont(id), nullptr);
    }
}

// Pixels of the generated fonts drawn through the GUI camera, compared with the atlas they
// come from.
class GeneratedFontPixelTest : public FontFixture
{
protected:
    void SetUp() override
    {
        FontFixture::SetUp();
        OpenResources();
        // The atlas is kept for Compare, which checks the screen against it, so it must be the one
        // the fonts below draw from.
        LoadAtlas("regular");
    }
};

TEST_F(GeneratedFontPixelTest, LatinAndCyrillicGlyphsReadBackUprightInPlace)
{
    struct Case {
        const char* font;
        WString text;
        float x, y;
    };
    const Case cases[] = {
        { "fonts\\regular_48", u"T", 200.0f, 400.0f },
        { "fonts\\regular_48", u"Привет", 300.0f, 150.0f },
        { "fonts\\regular_32", u"Жёлтый", 40.0f, 600.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        const cSharedPtr<GUIFont> font = MakeFont(c.font);
        const std::unique_ptr<RenderObject> model = CreateTextModel();
        std::string log = CaptureLog([&] { font->SetText(*model, Color { 1.0f, 1.0f, 1.0f, 1.0f }, c.text); });
        // The opacity name only turns blending on; its lookup misses.
        EXPECT_EQ(CountOf(log, "Error"), 0u) << log;
        // Two triangles for each character. None of the texts has a blank, so "Привет" must give 6
        // quads and 12 triangles.
        ASSERT_EQ(model->GetPrimitiveCount(), 2u * c.text.size());
        const std::vector<std::uint32_t> screen = DrawAndRead(*model, c.x, c.y);
        const Agreement a = Compare(*font, c.text, screen, c.x, c.y);
        // Guards the ratio below: with next to no pixels compared, an agreement of 95 percent
        // would prove nothing.
        ASSERT_GT(a.compared, 20);
        EXPECT_GT(a.upright, a.compared * 95 / 100) << a.upright << " of " << a.compared;
        EXPECT_EQ(a.upright + a.flipped, a.compared);
        const float width = font->MeasureWidth(c.text);
        // The text must stay inside its measured width and one font size of height, which ties the
        // drawing to MeasureWidth. The 1.5 is the margin allowed around that box.
        EXPECT_EQ(InkOutside(screen, c.x, c.y, c.x + width, c.y + font->GetSize(), 1.5f), 0);
    }
}

} // namespace
