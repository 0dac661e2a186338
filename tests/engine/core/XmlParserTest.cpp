/*
 * Feeds short texts to XmlDocument::Parse and compares the node tree and the parser's standard
 * output with what is expected. A text travels through MakeText into a memory stream, ParseInto
 * captures the output around the parse, and ChildNames and AttributeTexts flatten the sibling
 * chains into vectors that compare in one step. Malformed text gives false, a message and an empty
 * root, while text that merely stops early still counts as parsed. Because the parser does not
 * deliver the last token, several inputs end in a line break that takes that place.
 */
#include "engine/core/XmlDocument.h"
#include "engine/core/cMemoryStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ParseOutcome {
    bool parsed { false };
    std::string output;
};

cMemoryStream MakeText(const std::string& text)
{
    cMemoryStream stream;
    stream.Write(text.data(), static_cast<std::uint32_t>(text.size()));
    // Writing leaves the position at the end, and Parse reads from the current position, so
    // without this rewind it would find no text.
    stream.Seek(0, SEEK_FROM_START);
    return stream;
}

ParseOutcome ParseInto(XmlDocument& document, const std::string& text)
{
    cMemoryStream stream = MakeText(text);
    // The capture has to be open before Parse runs and be closed by GetCapturedStdout, since
    // googletest allows one standard output capture at a time.
    testing::internal::CaptureStdout();
    const bool parsed = document.Parse(stream);
    return { parsed, testing::internal::GetCapturedStdout() };
}

std::vector<std::string> ChildNames(const XmlNode& element)
{
    std::vector<std::string> names;
    for (const XmlNode* child = element.FirstChild(); child != nullptr; child = child->NextSibling()) {
        names.push_back(child->name);
    }
    return names;
}

// Attributes hang in a sibling chain of their own, apart from the children, and come out in
// document order as "name=value".
std::vector<std::string> AttributeTexts(const XmlNode& element)
{
    std::vector<std::string> texts;
    for (const XmlNode* attribute = element.FirstAttribute(); attribute != nullptr;
         attribute = attribute->NextSibling()) {
        texts.push_back(attribute->name + "=" + attribute->value);
    }
    return texts;
}

using Names = std::vector<std::string>;

} // namespace

TEST(XmlParserTest, ElementsAttributesAndTexts)
{
    XmlDocument document;
    const ParseOutcome outcome = ParseInto(document, "<a x=\"1\" y = \"2\"><b/><c>text</c></a>");

    ASSERT_TRUE(outcome.parsed);
    EXPECT_EQ(outcome.output, "");
    const XmlNode& root = document.GetRoot();
    EXPECT_EQ(root.name, "a");
    EXPECT_EQ(AttributeTexts(root), (Names { "x=1", "y=2" }));
    EXPECT_EQ(ChildNames(root), (Names { "b", "c" }));
    EXPECT_EQ(root.FindChild("b")->value, "");
    EXPECT_EQ(root.FindChild("c")->value, "text");
    EXPECT_EQ(root.FindChild("c")->Parent(), &root);
    EXPECT_EQ(root.FindAttribute("y")->Parent(), &root);
}

TEST(XmlParserTest, TextIsTrimmedOfControlsAndSpacesOnly)
{
    XmlDocument document;
    // The line breaks, tab and spaces at the ends go, while the space between the two words stays.
    ASSERT_TRUE(ParseInto(document, "<a>\n\t  hello world \n</a>").parsed);
    EXPECT_EQ(document.GetRoot().value, "hello world");

    // Bytes of 128 and above belong to the text, also at its ends.
    ASSERT_TRUE(ParseInto(document, "<a> \xA0x y\xC3\xA9\r\n</a>").parsed);
    // The first space and the closing "\r\n" are trimmed, but 0xA0 and the pair 0xC3 0xA9 stay.
    // Where char is signed these bytes are negative, so a trim that compared plain chars with ' '
    // would strip them too.
    EXPECT_EQ(document.GetRoot().value, "\xA0x y\xC3\xA9");
}

TEST(XmlParserTest, MalformedTextIsReportedOnStandardOutputAndLeavesAnEmptyRoot)
{
    struct Case {
        const char* text;
        const char* message;
    };
    // Text is accepted straight after a start tag but not after a child: in the first case "x"
    // passes and "y", which follows <b/>, is the token reported.
    const Case cases[] = {
        { "<a>x<b/>y</a>", "XmlError::Open tag waiting, but found :y\n" },
        { "stray<a/>", "XmlError::Open tag waiting, but found :stray\n" },
        { "<a><c></b></a>", "Xml::Looking for name c but found\n" },
        { "<a/x></a>", "Xml::Missed close branch in node a\n" },
        { "<a b></a>", "Xml::Expected '=' but found >\n" },
        { "<a b c=\"1\"/>", "Xml::Expected '=' but found c\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        XmlDocument document;
        // Content from an earlier read must not survive the failed one.
        ASSERT_TRUE(ParseInto(document, "<old k=\"v\"><child/></old>").parsed);

        const ParseOutcome outcome = ParseInto(document, c.text);

        EXPECT_FALSE(outcome.parsed);
        EXPECT_EQ(outcome.output, c.message);
        EXPECT_EQ(document.GetRoot().FirstChild(), nullptr);
        EXPECT_EQ(document.GetRoot().FirstAttribute(), nullptr);
    }
}

TEST(XmlParserTest, EndTagWithNoOpenElementIsAParseError)
{
    // The element may be closed by "/>", closed by its own end tag or not opened at all; the
    // message is the same. The line break at the end matters: "<a/></a>" without it parses, as the
    // next test shows.
    for (const char* text : { "<a/></a>\n", "<a></a></a>\n", "</a>\n" }) {
        SCOPED_TRACE(text);
        XmlDocument document;
        const ParseOutcome outcome = ParseInto(document, text);
        EXPECT_FALSE(outcome.parsed);
        EXPECT_EQ(outcome.output, "Xml::End tag a closes no open element\n");
        EXPECT_EQ(document.GetRoot().FirstChild(), nullptr);
    }
}

TEST(XmlParserTest, TheLastTokenOfATextIsNeverDelivered)
{
    XmlDocument document;
    // The final ">" of a document goes unseen, so the document still reads completely.
    ParseOutcome outcome = ParseInto(document, "<a><b/></a>");
    ASSERT_TRUE(outcome.parsed);
    EXPECT_EQ(document.GetRoot().name, "a");
    EXPECT_EQ(ChildNames(document.GetRoot()), (Names { "b" }));

    // An error in the last token goes unnoticed with it.
    outcome = ParseInto(document, "<a b>");
    ASSERT_TRUE(outcome.parsed);
    // With "</a>" after it the same start tag fails with "Expected '=' but found >", so it is the
    // position at the end of the text that hides the error.
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(document.GetRoot().name, "a");
    EXPECT_EQ(document.GetRoot().FirstAttribute(), nullptr);

    // The stray end tag's name is the last token here, so nothing is wrong yet.
    outcome = ParseInto(document, "<a/></a>");
    EXPECT_TRUE(outcome.parsed);
    EXPECT_EQ(outcome.output, "");
}

TEST(XmlParserTest, SpaceBetweenSlashAndAngleBracketIsSkipped)
{
    XmlDocument spaced;
    XmlDocument plain;
    // A space is tolerated here, but another word is not: "<a/x>" is the "Missed close branch"
    // case above.
    ASSERT_TRUE(ParseInto(spaced, "<r><a/ ></r>").parsed);
    ASSERT_TRUE(ParseInto(plain, "<r><a/></r>").parsed);
    EXPECT_EQ(ChildNames(spaced.GetRoot()), ChildNames(plain.GetRoot()));
    EXPECT_EQ(ChildNames(spaced.GetRoot()), (Names { "a" }));
}

TEST(XmlParserTest, ByteOrderMarkDeclarationAndCommentAreSkipped)
{
    XmlDocument document;
    const ParseOutcome outcome
        = ParseInto(document, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- note -->\n<root/>");
    ASSERT_TRUE(outcome.parsed);
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(document.GetRoot().name, "root");
    EXPECT_EQ(document.GetRoot().FirstChild(), nullptr);
    // The version and encoding of the declaration must not end up as attributes of the root.
    EXPECT_EQ(document.GetRoot().FirstAttribute(), nullptr);
}

TEST(XmlParserTest, CommentWithoutSpacesIsReadAsAnElement)
{
    XmlDocument document;
    ASSERT_TRUE(ParseInto(document, "<!--note--><a/>").parsed);
    // With no space after "<!--" the word runs on to ">" and becomes an element name. Nothing
    // closes that element, so <a/> is read as its child.
    EXPECT_EQ(document.GetRoot().name, "!--note--");
    EXPECT_EQ(ChildNames(document.GetRoot()), (Names { "a" }));
}

TEST(XmlParserTest, TextsWithoutAnElementGiveAnEmptyRoot)
{
    for (const char* text : { "", "   \n", "<?xml version=\"1.0\"?>\n", "<!-- one -->\n<!-- two -->\n" }) {
        SCOPED_TRACE(text);
        XmlDocument document("before");
        const ParseOutcome outcome = ParseInto(document, text);
        // A text without elements is no error, so a caller learns from the empty root name, not
        // from the result, that nothing was there.
        EXPECT_TRUE(outcome.parsed);
        EXPECT_EQ(outcome.output, "");
        EXPECT_EQ(document.GetRoot().name, "");
        EXPECT_EQ(document.GetRoot().FirstChild(), nullptr);
    }
}

TEST(XmlParserTest, TruncatedTextKeepsWhatWasRead)
{
    XmlDocument document;
    // No end tags are needed. The line break keeps the ">" of <c> from being the undelivered last
    // token.
    const ParseOutcome outcome = ParseInto(document, "<a><b x=\"1\"><c>\n");
    ASSERT_TRUE(outcome.parsed);
    EXPECT_EQ(outcome.output, "");
    const XmlNode* b = document.GetRoot().FindChild("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(XmlGetString(b, "x", ""), "1");
    // A backslash in the argument of FindChild separates levels, so this looks for c inside b.
    EXPECT_NE(document.GetRoot().FindChild("b\\c"), nullptr);
}

TEST(XmlParserTest, SecondTopLevelElementMergesIntoTheRoot)
{
    XmlDocument document;
    ASSERT_TRUE(ParseInto(document, "<a x=\"1\"><b/></a>\n<c y=\"2\"><d/></c>\n").parsed);
    // The second element reuses the root: its name replaces "a", while its attributes and children
    // are appended to those already there.
    EXPECT_EQ(document.GetRoot().name, "c");
    EXPECT_EQ(AttributeTexts(document.GetRoot()), (Names { "x=1", "y=2" }));
    EXPECT_EQ(ChildNames(document.GetRoot()), (Names { "b", "d" }));
}

TEST(XmlParserTest, QuotedValuesAreRawAndWordsRunToTheNextDelimiter)
{
    XmlDocument document;
    ASSERT_TRUE(ParseInto(document, "<a v=\"x &amp; y' <z/>\nsecond line\" w=\"\"/>\n<a\n/>\n").parsed);
    // A line break right after a name is part of the name.
    EXPECT_EQ(document.GetRoot().name, "a\n");
    // These attributes come from the first element and the name above from the second, through the
    // same merging. Inside double quotes entities stay undecoded, and a single quote, a tag or a
    // line break does not end the value.
    EXPECT_EQ(AttributeTexts(document.GetRoot()), (Names { "v=x &amp; y' <z/>\nsecond line", "w=" }));
}

TEST(XmlParserTest, ParsingStartsAtTheStreamPosition)
{
    cMemoryStream stream = MakeText("junk<a><b/></a>\n");
    // Skips the four bytes of "junk", which would otherwise be refused as text before an open tag.
    stream.Seek(4, SEEK_FROM_START);
    XmlDocument document;
    ASSERT_TRUE(document.Parse(stream));
    EXPECT_EQ(document.GetRoot().name, "a");
    EXPECT_EQ(ChildNames(document.GetRoot()), (Names { "b" }));
}

TEST(XmlParserTest, LongMessagesAreCut)
{
    XmlDocument document;
    const std::string word(5000, 'y');
    const ParseOutcome outcome = ParseInto(document, "<a>x<b/>" + word + "</a>");
    EXPECT_FALSE(outcome.parsed);
    const std::string expected = "XmlError::Open tag waiting, but found :" + word;
    // The prefix has 39 characters, so 4056 of the 5000 letters fit into the 4095, and the line
    // break that normally ends a message is cut off as well.
    EXPECT_EQ(outcome.output, expected.substr(0, 4095));
}

TEST(XmlParserTest, DeeplyNestedTextIsReadAndFreedWithoutRecursion)
{
    std::string text;
    // Deep enough that one call per level, in reading or in the destructor at the end of the test,
    // would be likely to exhaust the stack.
    constexpr int depth = 200000;
    for (int level = 0; level < depth; ++level) {
        text += "<e>";
    }
    text += "\n";
    XmlDocument document;
    ASSERT_TRUE(ParseInto(document, text).parsed);
    int levels = 0;
    // The root is itself the first <e>, so counting from it gives exactly the depth.
    for (const XmlNode* element = &document.GetRoot(); element != nullptr; element = element->FirstChild()) {
        ++levels;
    }
    EXPECT_EQ(levels, depth);
}
