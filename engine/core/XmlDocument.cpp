/*
 * Turns a stream's text into an element tree and writes a tree back as text. Reading goes through
 * a memory stream so the parser can work on the bytes in place; its result is then swapped into
 * the root, which stays the same node throughout. Writing walks the tree depth first, and a helper
 * gathers the outcome of the separate writes into one answer.
 */
#include "engine/core/XmlDocument.h"

#include "engine/core/XmlParser.h"
#include "engine/core/cMemoryStream.h"

#include <string_view>

namespace {

// Writes one piece of the document with one Write, and remembers a short write.
class XmlWriter final
{
public:
    explicit XmlWriter(cStream& target)
        : m_target(target)
    {}

    void Put(const std::string& piece)
    {
        const auto size = static_cast<std::uint32_t>(piece.size());
        // A short write does not stop the output; later pieces are still tried, and the flag stays
        // false from then on.
        if (m_target.Write(piece.data(), size) != size) {
            m_complete = false;
        }
    }

    // Recursive: only documents the program builds itself are saved, and they are shallow.
    void PutElement(const XmlNode& element, const std::string& indentation)
    {
        Put(indentation + "<" + element.name);
        for (const XmlNode* attribute = element.FirstAttribute(); attribute != nullptr;
             attribute = attribute->NextSibling()) {
            Put(" " + attribute->name + "=\"" + attribute->value + "\"");
        }
        const XmlNode* child = element.FirstChild();
        if (child == nullptr && element.value.empty()) {
            Put("/>");
            return;
        }
        // Text goes straight after the start tag and children on lines of their own; the reader
        // trims the added line breaks and tabs off the text again.
        Put(">" + element.value);
        for (; child != nullptr; child = child->NextSibling()) {
            Put("\n");
            PutElement(*child, indentation + "\t");
        }
        if (element.FirstChild() != nullptr) {
            Put("\n" + indentation + "</" + element.name + ">");
        } else {
            Put("</" + element.name + ">");
        }
    }

    bool IsComplete() const { return m_complete; }

private:
    cStream& m_target;
    bool m_complete { true };
};

} // namespace

XmlDocument::XmlDocument()
    : m_root("default")
{}

XmlDocument::XmlDocument(const std::string& rootName)
    : m_root(rootName)
{}

XmlDocument::XmlDocument(cStream& source)
    : m_root(std::string())
{
    Load(source);
}

bool XmlDocument::Load(cStream& source)
{
    cMemoryStream text(source);
    return Parse(text);
}

bool XmlDocument::Parse(cMemoryStream& text)
{
    // Cleared before parsing, so a failure leaves no old content; the name survives it, as Clear
    // does not touch names.
    m_root.Clear();
    const std::uint32_t start = text.Seek(0, SEEK_FROM_CURRENT);
    const std::string_view bytes(reinterpret_cast<const char*>(text.GetData()) + start, text.GetSize() - start);
    XmlParser parser(bytes);
    std::unique_ptr<XmlNode> result = parser.Parse();
    // The parser counts from its own view, so the start is added: 10 skipped plus 25 consumed
    // leaves the stream at 35, on failure too.
    text.Seek(static_cast<std::int32_t>(start + parser.GetPosition()), SEEK_FROM_START);
    if (result == nullptr) {
        return false;
    }
    m_root.Swap(*result);
    return true;
}

bool XmlDocument::Save(cStream& target) const
{
    // Emptied first, so a shorter document leaves no tail of the old one.
    bool complete = target.SetSize(0);
    target.Seek(0, SEEK_FROM_START);
    XmlWriter writer(target);
    writer.Put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    writer.PutElement(m_root, std::string());
    return complete && writer.IsComplete();
}
