/*
 * Checks how XmlDocument is written to and read from streams: the exact bytes of the output, round
 * trips through memory and files, and what happens with an absent, malformed or read-only source
 * or target. Saved turns a document into text through a memory stream, and AddItem builds the
 * small elements used as content. Whole outputs are compared, so indentation and attribute order
 * are fixed by these tests too.
 */
#include "engine/core/XmlDocument.h"
#include "engine/core/cFileStream.h"
#include "engine/core/cMemoryStream.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TestEnvironment.h"

namespace {

// The line break belongs to the declaration; nothing follows the closing tag of the root in the
// expected texts.
const std::string DECLARATION = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

std::string Saved(const XmlDocument& document)
{
    cMemoryStream stream;
    EXPECT_TRUE(document.Save(stream));
    return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

void AddItem(XmlNode& parent, const std::string& id, const std::string& value)
{
    XmlNode* item = parent.AddChildByPath("item");
    item->AddAttribute("id")->value = id;
    item->AddAttribute("value")->value = value;
}

} // namespace

TEST(XmlDocumentTest, RootNames)
{
    EXPECT_EQ(XmlDocument().GetRoot().name, "default");
    EXPECT_EQ(XmlDocument("config").GetRoot().name, "config");
}

TEST(XmlDocumentTest, WriterOutputByteForByte)
{
    XmlDocument single("r");
    single.GetRoot().AddAttribute("k")->value = "v";
    EXPECT_EQ(Saved(single), DECLARATION + "<r k=\"v\"/>");

    XmlDocument config("config");
    // The root has the same name as the child, yet the path is resolved below the root, so a
    // nested config appears.
    XmlNode* inner = config.GetRoot().AddChildByPath("config");
    AddItem(*inner, "music_volume", "0.500000");
    AddItem(*inner, "fullscreen", "true");
    EXPECT_EQ(Saved(config),
        DECLARATION
            + "<config>\n"
              "\t<config>\n"
              "\t\t<item id=\"music_volume\" value=\"0.500000\"/>\n"
              "\t\t<item id=\"fullscreen\" value=\"true\"/>\n"
              "\t</config>\n"
              "</config>");

    // An element without text or children is written as a self-closing tag.
    XmlDocument empty("config");
    empty.GetRoot().AddChildByPath("config");
    EXPECT_EQ(Saved(empty), DECLARATION + "<config>\n\t<config/>\n</config>");

    // Texts stand right after the start tag; nothing is escaped.
    XmlDocument texts("a");
    texts.GetRoot().value = "x & <y>";
    texts.GetRoot().AddChildByPath("b")->value = "inner";
    texts.GetRoot().AddChildByPath("c");
    EXPECT_EQ(Saved(texts), DECLARATION + "<a>x & <y>\n\t<b>inner</b>\n\t<c/>\n</a>");
}

TEST(XmlDocumentTest, SaveReplacesWhateverTheTargetHeld)
{
    // The old content is far longer than the new document and the position stands at 100, so the
    // result is right only if Save starts at the front and also drops the old tail.
    const std::string old(500, 'o');
    cMemoryStream stream;
    stream.Write(old.data(), static_cast<std::uint32_t>(old.size()));
    stream.Seek(100, SEEK_FROM_START);

    XmlDocument document("r");
    ASSERT_TRUE(document.Save(stream));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize()), DECLARATION + "<r/>");
}

TEST(XmlDocumentTest, SavedDocumentReadsBackTheSame)
{
    XmlDocument document("config");
    XmlNode* inner = document.GetRoot().AddChildByPath("config");
    // The trailing blank and the empty value of the next item are what a trimming reader would
    // lose.
    AddItem(*inner, "a", "spaced value ");
    AddItem(*inner, "b", "");
    document.GetRoot().AddChildByPath("note")->value = "some text";
    const std::string text = Saved(document);

    cMemoryStream stream;
    stream.Write(text.data(), static_cast<std::uint32_t>(text.size()));
    XmlDocument loaded;
    ASSERT_TRUE(loaded.Load(stream));
    EXPECT_EQ(Saved(loaded), text);
    // The path starts below the root, so config names the inner element, and the first item in it
    // is a.
    EXPECT_EQ(XmlGetString(loaded.GetRoot().FindChild("config\\item"), "value", "?"), "spaced value ");
}

TEST(XmlDocumentTest, FileRoundTripThroughFileStreams)
{
    const std::string path = testsupport::MakeTempDir("xml_file") + "/settings.xml";
    XmlDocument document("config");
    AddItem(*document.GetRoot().AddChildByPath("config"), "k", "v");
    {
        // The stream has its own block so that it is gone before the path is read back.
        cFileStream file(path, FILE_OPEN_ALWAYS, FILE_ACCESS_READ_WRITE, FILE_SHARED_READ);
        ASSERT_TRUE(file.IsOpen());
        ASSERT_TRUE(document.Save(file));
    }
    EXPECT_EQ(testsupport::ReadFile(path), Saved(document));

    // The file is read from its start, wherever its pointer stood.
    cFileStream file(path, FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARED_READ);
    file.Seek(10, SEEK_FROM_START);
    const XmlDocument loaded(file);
    EXPECT_EQ(loaded.GetRoot().name, "config");
    EXPECT_EQ(XmlGetString(loaded.GetRoot().FindChild("config\\item"), "id", ""), "k");
}

TEST(XmlDocumentTest, UnreadableSourceGivesAnEmptyRootWithAnEmptyName)
{
    const std::string path = testsupport::MakeTempDir("xml_missing") + "/absent.xml";
    cFileStream missing(path, FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARED_READ);
    const XmlDocument document(missing);
    // The name is empty, not "default" as in a fresh document, so a failed load can be told from
    // one.
    EXPECT_EQ(document.GetRoot().name, "");
    EXPECT_EQ(document.GetRoot().FirstChild(), nullptr);

    cMemoryStream malformed;
    const std::string text = "<a><b></a>\n";
    malformed.Write(text.data(), static_cast<std::uint32_t>(text.size()));
    // The parser reports its error on stdout. Capturing starts right before the constructor, which
    // does the parsing; b is still open when </a> arrives, so b is the name in the message.
    testing::internal::CaptureStdout();
    const XmlDocument broken(malformed);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Xml::Looking for name b but found\n");
    EXPECT_EQ(broken.GetRoot().name, "");
    // What was parsed before the error is dropped as well: neither a nor b remains.
    EXPECT_EQ(broken.GetRoot().FirstChild(), nullptr);
}

TEST(XmlDocumentTest, SaveReportsATargetThatRefusesTheBytes)
{
    const std::string path = testsupport::MakeTempDir("xml_readonly") + "/kept.xml";
    testsupport::WriteFile(path, "previous");
    // Opening succeeds, but with read access only, so the failure appears when Save writes.
    cFileStream readOnly(path, FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARED_READ);
    ASSERT_TRUE(readOnly.IsOpen());

    EXPECT_FALSE(XmlDocument("r").Save(readOnly));
    // Save normally discards the old content of its target; when the target refuses, that content
    // has to survive.
    EXPECT_EQ(testsupport::ReadFile(path), "previous");
}
