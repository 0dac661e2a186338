/*
 * Checks the XmlNode tree: building and searching it by backslash-separated paths, moving nodes
 * between parents, swapping and clearing content, and reading attributes as text, numbers and
 * vectors. The top nodes live on the stack, while nodes made with new are handed to a parent and
 * not deleted by the tests. Children walks the forward links only, so tests that relink nodes
 * check PrevSibling and Parent separately.
 */
#include "engine/core/XmlNode.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/CommaLocale.h"
#include "tests/support/TestEnvironment.h"

namespace {

std::vector<XmlNode*> Children(const XmlNode& element)
{
    std::vector<XmlNode*> children;
    for (XmlNode* child = element.FirstChild(); child != nullptr; child = child->NextSibling()) {
        children.push_back(child);
    }
    return children;
}

XmlNode* AddNamedChild(XmlNode& parent, const std::string& name)
{
    auto* child = new XmlNode(name);
    parent.AddChild(child);
    return child;
}

void AddAttribute(XmlNode& element, const std::string& name, const std::string& value)
{
    element.AddAttribute(name)->value = value;
}

} // namespace

TEST(XmlNodeTest, AddChildByPathReusesAllButTheLastSegment)
{
    XmlNode root("root");
    XmlNode* first = root.AddChildByPath("x\\y");
    // The second call goes into the existing x but adds another y, because the last segment is
    // created each time.
    XmlNode* second = root.AddChildByPath("x\\y");

    ASSERT_EQ(Children(root).size(), 1u);
    XmlNode* x = root.FirstChild();
    EXPECT_EQ(x->name, "x");
    EXPECT_EQ(Children(*x), (std::vector<XmlNode*> { first, second }));
    EXPECT_EQ(first->name, "y");
    EXPECT_EQ(second->Parent(), x);
    EXPECT_EQ(second->PrevSibling(), first);
}

TEST(XmlNodeTest, FindChildTakesTheFirstMatchAtEachLevel)
{
    XmlNode root("root");
    root.AddChildByPath("a");
    XmlNode* laterB = root.AddChildByPath("a\\b");
    // AddChildByPath went into the first "a"; build a second "a" that has a "b" by hand.
    XmlNode* secondA = AddNamedChild(root, "a");
    AddNamedChild(*secondA, "c");
    // Both a elements now have a c; deep is the one in the first a, where the search has to end.
    XmlNode* deep = AddNamedChild(*root.FirstChild(), "c");

    EXPECT_EQ(root.FindChild("a"), root.FirstChild());
    EXPECT_EQ(root.FindChild("a\\b"), laterB);
    EXPECT_EQ(root.FindChild("a\\c"), deep);
    EXPECT_EQ(root.FindChild("a\\d"), nullptr);
    EXPECT_EQ(root.FindChild("A"), nullptr);
    // An empty path gives the first child whatever its name, and null on an element without
    // children.
    EXPECT_EQ(root.FindChild(""), root.FirstChild());
    EXPECT_EQ(XmlNode("empty").FindChild(""), nullptr);

    // The first "a" lacks "x" and the search never tries the later "a" that has it.
    AddNamedChild(*secondA, "x");
    EXPECT_EQ(root.FindChild("a\\x"), nullptr);
}

TEST(XmlNodeTest, FindAttributeReturnsTheFirstOfDuplicates)
{
    XmlNode element("e");
    AddAttribute(element, "k", "first");
    // AddAttribute appends a second k instead of overwriting the first, which is how the duplicate
    // comes about.
    AddAttribute(element, "k", "second");
    AddAttribute(element, "K", "other case");

    ASSERT_NE(element.FindAttribute("k"), nullptr);
    EXPECT_EQ(element.FindAttribute("k")->value, "first");
    EXPECT_EQ(element.FindAttribute("K")->value, "other case");
    EXPECT_EQ(element.FindAttribute("missing"), nullptr);
    EXPECT_EQ(element.FindAttribute("k")->Parent(), &element);
    // Attributes are no children.
    EXPECT_EQ(element.FirstChild(), nullptr);
}

TEST(XmlNodeTest, GetBoolIsTrueOnlyForOneAndTrue)
{
    const std::pair<const char*, bool> cases[] = {
        { "1", true },
        { "true", true },
        { "True", false },
        { "TRUE", false },
        { "yes", false },
        { " 1", false },
        { "true ", false },
        { "0", false },
        { "", false },
        { "10", false },
    };
    for (const auto& [text, expected] : cases) {
        XmlNode attribute("flag");
        attribute.value = text;
        // Starts as the opposite of the expected value, so the check fails if GetBool leaves it
        // untouched.
        bool out = !expected;
        attribute.GetBool(out);
        EXPECT_EQ(out, expected) << '"' << text << '"';
    }
}

TEST(XmlNodeTest, AddChildMovesANodeAndRelinksItsOldNeighbours)
{
    XmlNode from("from");
    XmlNode* a = AddNamedChild(from, "a");
    XmlNode* b = AddNamedChild(from, "b");
    XmlNode* c = AddNamedChild(from, "c");
    XmlNode to("to");
    XmlNode* existing = AddNamedChild(to, "existing");

    // b is the middle child: taking it out must join a and c in both directions, and b must drop
    // its old link to c.
    to.AddChild(b);
    EXPECT_EQ(Children(from), (std::vector<XmlNode*> { a, c }));
    EXPECT_EQ(c->PrevSibling(), a);
    EXPECT_EQ(Children(to), (std::vector<XmlNode*> { existing, b }));
    EXPECT_EQ(b->Parent(), &to);
    EXPECT_EQ(b->PrevSibling(), existing);
    EXPECT_EQ(b->NextSibling(), nullptr);

    // Moving the first and the last keeps both ends of the old list right.
    to.AddChild(a);
    to.AddChild(c);
    EXPECT_EQ(from.FirstChild(), nullptr);
    EXPECT_EQ(Children(to), (std::vector<XmlNode*> { existing, b, a, c }));
    // If the emptied parent still held c as its last child, the new node would be linked behind c
    // in the other tree and would not be found here.
    AddNamedChild(from, "fresh");
    EXPECT_EQ(Children(from).size(), 1u);
}

TEST(XmlNodeTest, SwapExchangesContentButNotPlaces)
{
    XmlNode parent("parent");
    XmlNode* left = AddNamedChild(parent, "left");
    XmlNode* right = AddNamedChild(parent, "right");
    // Only left gets a text and an attribute, so the exchange shows on both sides: they must
    // appear on right and be gone from left.
    left->value = "left text";
    AddAttribute(*left, "side", "l");
    XmlNode* leftChild = AddNamedChild(*left, "lc");
    XmlNode* rightChild = AddNamedChild(*right, "rc");

    left->Swap(*right);

    // The node objects keep their addresses and positions under the parent; name, text, attributes
    // and children change hands.
    EXPECT_EQ(Children(parent), (std::vector<XmlNode*> { left, right }));
    EXPECT_EQ(left->name, "right");
    EXPECT_EQ(left->value, "");
    EXPECT_EQ(right->name, "left");
    EXPECT_EQ(right->value, "left text");
    EXPECT_EQ(Children(*left), (std::vector<XmlNode*> { rightChild }));
    EXPECT_EQ(Children(*right), (std::vector<XmlNode*> { leftChild }));
    // Being in the new owner's list is not enough: the parent link of each moved child and
    // attribute has to follow.
    EXPECT_EQ(rightChild->Parent(), left);
    EXPECT_EQ(leftChild->Parent(), right);
    EXPECT_EQ(left->FirstAttribute(), nullptr);
    ASSERT_NE(right->FindAttribute("side"), nullptr);
    EXPECT_EQ(right->FindAttribute("side")->Parent(), right);

    // The lists moved whole: appending after the swap lands at the new owner's end.
    XmlNode* appended = AddNamedChild(*right, "more");
    EXPECT_EQ(Children(*right), (std::vector<XmlNode*> { leftChild, appended }));
}

TEST(XmlNodeTest, ClearKeepsNameAndValue)
{
    XmlNode element("e");
    element.value = "text";
    element.AddChildByPath("a\\b\\c");
    AddAttribute(element, "k", "v");

    element.Clear();

    EXPECT_EQ(element.name, "e");
    EXPECT_EQ(element.value, "text");
    EXPECT_EQ(element.FirstChild(), nullptr);
    EXPECT_EQ(element.FirstAttribute(), nullptr);
    // Adding a child after Clear shows that the list starts anew, with no link left to the removed
    // nodes.
    XmlNode* again = element.AddChildByPath("again");
    EXPECT_EQ(Children(element), (std::vector<XmlNode*> { again }));
}

TEST(XmlNodeTest, AttributeReadersFallBackOnlyWhenTheAttributeIsMissing)
{
    XmlNode element("e");
    AddAttribute(element, "text", "  spaced  ");
    AddAttribute(element, "empty", "");
    AddAttribute(element, "number", "2.5");
    AddAttribute(element, "word", "abc");
    AddAttribute(element, "lead", "  -3.25e1xyz");

    EXPECT_EQ(XmlGetString(&element, "text", "d"), "  spaced  ");
    // An attribute that is present but empty counts as a value, so the default is not used.
    EXPECT_EQ(XmlGetString(&element, "empty", "d"), "");
    EXPECT_EQ(XmlGetString(&element, "missing", "d"), "d");
    // A null element is treated like one without the attribute, so the result of a failed
    // FindChild can be passed straight in.
    EXPECT_EQ(XmlGetString(nullptr, "text", "d"), "d");

    EXPECT_EQ(XmlGetFloat(&element, "number", 7.0f), 2.5f);
    EXPECT_EQ(XmlGetFloat(&element, "empty", 7.0f), 0.0f);
    // Text that holds no number reads as 0, not as the default of 7; the default stands for a
    // missing attribute alone.
    EXPECT_EQ(XmlGetFloat(&element, "word", 7.0f), 0.0f);
    // The blanks are skipped, xyz ends the number, and -3.25e1 is -32.5.
    EXPECT_EQ(XmlGetFloat(&element, "lead", 7.0f), -32.5f);
    EXPECT_EQ(XmlGetFloat(&element, "missing", 7.0f), 7.0f);
    EXPECT_EQ(XmlGetFloat(nullptr, "number", 7.0f), 7.0f);
}

TEST(XmlNodeTest, Vec2ReadsTwoNumbersAndKeepsTheDefaultForWhatIsMissing)
{
    struct Case {
        const char* text;
        float x;
        float y;
    };
    // The two defaults differ from each other and from all numbers in the table, so a result shows
    // which component was not read.
    const Vector2 fallback(8.0f, 9.0f);
    // Components are filled from left to right until something is no number, and the rest keep
    // their defaults, unlike XmlGetFloat, which gives 0 for unreadable text. A comma does not
    // separate: 3,4 sets x to 3 and leaves y at 9. In "x 4" the first component already fails, so
    // the 4 is not used, and a third number such as the 7 is ignored.
    const Case cases[] = {
        { "3 4", 3.0f, 4.0f },
        { "  1.5\t-2\n", 1.5f, -2.0f },
        { "3", 3.0f, 9.0f },
        { "3,4", 3.0f, 9.0f },
        { "", 8.0f, 9.0f },
        { "x 4", 8.0f, 9.0f },
        { "1e2 .5 7", 100.0f, 0.5f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        XmlNode element("e");
        AddAttribute(element, "v", c.text);
        const Vector2 read = XmlGetVec2(&element, "v", fallback);
        EXPECT_EQ(read.x, c.x);
        EXPECT_EQ(read.y, c.y);
    }
    XmlNode element("e");
    EXPECT_EQ(XmlGetVec2(&element, "missing", fallback).x, 8.0f);
    EXPECT_EQ(XmlGetVec2(nullptr, "v", fallback).y, 9.0f);
}

TEST(XmlNodeTest, NumbersAreReadWithAPointWhateverTheLocale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because the text returned by setlocale may be overwritten by the next call.
    const std::string saved = previous != nullptr ? previous : "C";
    if (!testsupport::SelectCommaLocale()) {
        GTEST_SKIP() << "no locale with a decimal comma can be selected";
    }
    // strtof follows the locale: it reads 0,5 as 0.5 only while the comma is in force, and would
    // otherwise stop at the comma and return 0.
    const float comma = std::strtof("0,5", nullptr);
    XmlNode element("e");
    AddAttribute(element, "f", "2.5");
    AddAttribute(element, "v", "0.5 1.25");
    const float read = XmlGetFloat(&element, "f", 0.0f);
    const Vector2 pair = XmlGetVec2(&element, "v", Vector2());
    // The readings are taken above and checked below, so a failed assertion cannot leave the comma
    // locale to other tests.
    std::setlocale(LC_ALL, saved.c_str());

    ASSERT_EQ(comma, 0.5f) << "the locale did not take effect";
    EXPECT_EQ(read, 2.5f);
    EXPECT_EQ(pair.x, 0.5f);
    EXPECT_EQ(pair.y, 1.25f);
}
