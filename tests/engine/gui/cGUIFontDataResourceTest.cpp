/*
 * Checks that font files load into glyph tables, that damaged ones are refused with a single log
 * entry, and that the fonts the build generates hold the expected characters. Most inputs are
 * encoded in memory by EncodeFontFile(), sometimes patched with WithU32(), and written to a
 * temporary file that FromBytes() wraps in a resource. The last test reads the finished files from
 * the build folder instead.
 */
#include "engine/gui/cGUIFontDataResource.h"

#include "tests/support/ResourceTestTypes.h"
#include "tests/support/TestEnvironment.h"
#include "tools/FontSynth.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using fontgen::EncodeFontFile;
using fontgen::GlyphRecord;

class cGUIFontDataResourceTest : public testing::Test
{
protected:
    void SetUp() override { m_folder = testsupport::MakeTempDir("font_files" + std::to_string(++s_folders)); }

    // The resource lives on the heap and m_owned holds its pointer, so the returned reference
    // stays good when later calls make the vector grow.
    cGUIFontDataResource& FromBytes(const std::string& bytes)
    {
        const std::string path = m_folder + "/file" + std::to_string(++m_files) + ".fnt";
        testsupport::WriteFile(path, bytes);
        m_owned.push_back(std::make_unique<cGUIFontDataResource>("fonts\\test", cResourceDataSource::FromFile(path)));
        return *m_owned.back();
    }

    std::string m_folder;
    std::vector<std::unique_ptr<cGUIFontDataResource>> m_owned;
    int m_files { 0 };
    static inline int s_folders { 0 };
};

// Takes the bytes by value, so the caller's good file can be patched again for the next case.
std::string WithU32(std::string bytes, std::size_t at, std::uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
}

const std::vector<GlyphRecord> kTwo
    = { { u'A', 0.1f, 0.2f, 0.3f, 0.4f, 0.5f }, { u'Я', 0.5f, 0.25f, 0.125f, 0.5f, 0.75f } };

TEST_F(cGUIFontDataResourceTest, RecordsLoadInFileOrderAndARepeatKeepsTheFirst)
{
    std::vector<GlyphRecord> records = kTwo;
    records.push_back({ u'A', 0.9f, 0.9f, 0.9f, 0.9f, 0.9f });
    cGUIFontDataResource& font = FromBytes(EncodeFontFile(records));
    const std::string log = CaptureLog([&] { EXPECT_TRUE(font.Load()); });
    // The repeated u'A' is dropped silently; a repeat is not an error.
    EXPECT_EQ(log, "");
    ASSERT_EQ(font.GetGlyphs().size(), 2u);
    const Glyph& a = font.GetGlyphs().at(u'A');
    // Exact comparison is right here: the floats are stored and read back without any arithmetic.
    EXPECT_EQ(a.u, 0.1f);
    EXPECT_EQ(a.v, 0.2f);
    EXPECT_EQ(a.width, 0.3f);
    EXPECT_EQ(a.height, 0.4f);
    EXPECT_EQ(a.advance, 0.5f);
    EXPECT_EQ(font.GetGlyphs().at(u'Я').advance, 0.75f);

    // A file with no records is valid and gives an empty table, which is different from a refusal.
    cGUIFontDataResource& empty = FromBytes(EncodeFontFile({}));
    EXPECT_TRUE(empty.Load());
    EXPECT_TRUE(empty.GetGlyphs().empty());
}

TEST_F(cGUIFontDataResourceTest, DamagedFilesAreRefusedWithTheirEntry)
{
    const std::string good = EncodeFontFile(kTwo);
    std::string badMagic = good;
    badMagic[8] = 'X';
    const std::string format = "Incorrect \"fonts\\test\" file format";
    struct Case {
        const char* what;
        std::string bytes;
        std::string entry;
    };
    const Case cases[] = {
        { "wrong magic", badMagic, format },
        { "stored size one more", WithU32(good, 0, static_cast<std::uint32_t>(good.size() + 1)), format },
        { "stored size one less", WithU32(good, 0, static_cast<std::uint32_t>(good.size() - 1)), format },
        { "version 200", EncodeFontFile(kTwo, 200), "Incorrect \"fonts\\test\" version, current is 201" },
        // The stored size agrees with the file, but the count asks for a third record.
        { "count beyond the data", WithU32(good, 13, 3), format },
        { "huge count", WithU32(good, 13, 0xFFFFFFFF), format },
        { "cut inside the header", good.substr(0, 7), format },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cGUIFontDataResource& font = FromBytes(c.bytes);
        const std::string log = CaptureLog([&] { EXPECT_FALSE(font.Load()); });
        EXPECT_EQ(CountOf(log, c.entry), 1u) << log;
        // The expected entry must be the sole error, with no second complaint from a later reading
        // step.
        EXPECT_EQ(CountOf(log, "Error"), 1u) << log;
        EXPECT_TRUE(font.GetGlyphs().empty());
    }
}

// Fonts sharing one file load and release it in turn: a table once read is kept, while a
// refused file is read again on the next load.
TEST_F(cGUIFontDataResourceTest, ATableOnceReadIsKeptAndARefusedFileIsReadAgain)
{
    const std::string path = m_folder + "/shared.fnt";
    testsupport::WriteFile(path, EncodeFontFile(kTwo));
    cGUIFontDataResource font("fonts\\shared", cResourceDataSource::FromFile(path));
    EXPECT_TRUE(font.Load());
    // The file now holds u'B' alone. Had the second Load() read it, the table would have one glyph
    // rather than the two from before.
    testsupport::WriteFile(path, EncodeFontFile({ { u'B', 0.9f, 0.9f, 0.9f, 0.9f, 0.9f } }));
    EXPECT_TRUE(font.Load());
    ASSERT_EQ(font.GetGlyphs().size(), 2u);
    EXPECT_EQ(font.GetGlyphs().at(u'A').advance, 0.5f);

    const std::string refusedPath = m_folder + "/refused.fnt";
    testsupport::WriteFile(refusedPath, EncodeFontFile(kTwo, 200));
    cGUIFontDataResource refused("fonts\\refused", cResourceDataSource::FromFile(refusedPath));
    CaptureLog([&] { EXPECT_FALSE(refused.Load()); });
    // The same resource is used after the file is replaced by a valid one, so success shows that
    // the earlier refusal was not remembered.
    testsupport::WriteFile(refusedPath, EncodeFontFile(kTwo));
    EXPECT_TRUE(refused.Load());
    EXPECT_EQ(refused.GetGlyphs().size(), 2u);
}

// The tool's output, read as the game reads it: FreeType's output differs by version, so the
// metrics are compared with a tolerance.
TEST_F(cGUIFontDataResourceTest, GeneratedFontsHoldEveryCharacterOfTheirRanges)
{
    // Expected advances as fractions of the line height: for the regular M, 0.86 em over a line of
    // 1.16 em is about 0.74.
    struct Face {
        const char* name;
        float m, i, blank;
    };
    // A line is about 1.16 em: in the regular face M is about 0.86 em wide, i 0.28 em and a
    // blank 0.32 em; the bold face is wider.
    for (const Face f : { Face { "regular", 0.74f, 0.24f, 0.26f }, Face { "bold", 0.84f, 0.29f, 0.29f } }) {
        const char* face = f.name;
        SCOPED_TRACE(face);
        const std::string path = std::string(ORV_BIN_DIR) + "/data/fonts/" + face + ".fnt";
        cGUIFontDataResource font(std::string("fonts\\") + face, cResourceDataSource::FromFile(path));
        ASSERT_TRUE(font.Load());
        const GlyphTable& glyphs = font.GetGlyphs();
        // U+0020 to U+007E is 95 characters, U+00A0 to U+00FF is 96 and U+0400 to U+045F is 96,
        // together 287.
        EXPECT_EQ(glyphs.size(), 95u + 96u + 96u);
        // The first and last character of each range, and one from the middle of the Cyrillic one.
        // The two checks after the loop look just past a range's end.
        for (const char16_t c : { u' ', u'~', u'\u00A0', u'ÿ', u'Ѐ', u'џ', u'Ж' }) {
            EXPECT_EQ(glyphs.count(c), 1u) << int(c);
        }
        EXPECT_EQ(glyphs.count(u'\u007F'), 0u);
        EXPECT_EQ(glyphs.count(u'\u0460'), 0u);
        float height = glyphs.at(u'M').height;
        for (const auto& [c, g] : glyphs) {
            EXPECT_GE(g.u, 0.0f);
            EXPECT_GE(g.v, 0.0f);
            // A cell is given in fractions of the texture, so its far edges may not pass 1.
            EXPECT_LE(g.u + g.width, 1.0f);
            EXPECT_LE(g.v + g.height, 1.0f);
            EXPECT_EQ(g.height, height) << "one line height for every cell";
            EXPECT_GE(g.advance, 0.0f);
            EXPECT_LT(g.advance, 1.5f);
        }
        EXPECT_NEAR(glyphs.at(u'M').advance, f.m, 0.05f);
        EXPECT_NEAR(glyphs.at(u'i').advance, f.i, 0.05f);
        EXPECT_NEAR(glyphs.at(u' ').advance, f.blank, 0.05f);
        EXPECT_GT(glyphs.at(u'Ж').advance, glyphs.at(u'ж').advance);
    }
}

} // namespace
