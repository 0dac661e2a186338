/*
 * Turns window descriptions from XML into a tree of elements, and stores and restores that tree in
 * binary form. Read takes the fields in exactly the order Save writes them, so the two have to
 * change together. FromXml and Read both count their depth against kMaxDepth.
 */
#include "engine/gui/GUIFormElement.h"

#include "engine/core/XmlNode.h"
#include "engine/core/cStream.h"

namespace {

// Child count, property count, name and type: four lengths.
constexpr std::uint32_t kMinElementBytes = 16;
// The lengths of the name and of the value, four bytes each.
constexpr std::uint32_t kMinPropertyBytes = 8;

bool NamesModel(const std::string& attribute)
{
    return attribute == "model" || attribute == "helper" || attribute == "toddler_model" || attribute == "inc_model"
        || attribute == "dec_model";
}

} // namespace

GUIFormElement GUIFormElement::FromXml(const XmlNode& element, const std::string& formName, std::uint32_t depth)
{
    GUIFormElement result;
    result.m_type = element.name;
    for (const XmlNode* attribute = element.FirstAttribute(); attribute != nullptr;
         attribute = attribute->NextSibling()) {
        if (attribute->name == "name") {
            result.m_name = attribute->value;
        } else {
            // In a form named "menu", model="back" is stored as "menu\back", while other
            // attributes keep their value as written.
            result.m_properties.emplace(
                attribute->name, NamesModel(attribute->name) ? formName + "\\" + attribute->value : attribute->value);
        }
    }
    // Elements at depth 63 are kept without children, so a tree built from depth 0 is never too
    // deep for Read.
    if (depth + 1 < kMaxDepth) {
        for (const XmlNode* child = element.FirstChild(); child != nullptr; child = child->NextSibling()) {
            result.m_children.push_back(FromXml(*child, formName, depth + 1));
        }
    }
    return result;
}

void GUIFormElement::Save(cStream& out) const
{
    // Children go first, each with its whole subtree; the element's own name and type come last.
    WriteValue(out, static_cast<std::uint32_t>(m_children.size()));
    for (const GUIFormElement& child : m_children) {
        child.Save(out);
    }
    WriteValue(out, static_cast<std::uint32_t>(m_properties.size()));
    for (const auto& [name, value] : m_properties) {
        WriteString(out, name);
        WriteString(out, value);
    }
    WriteString(out, m_name);
    WriteString(out, m_type);
}

bool GUIFormElement::Read(cStream& in, std::uint32_t depth)
{
    *this = GUIFormElement();
    std::uint32_t count = 0;
    // The minimum size lets a count be checked against the bytes left before resize allocates for
    // it.
    bool complete = depth < kMaxDepth && ReadCount(in, count, kMinElementBytes);
    if (complete) {
        m_children.resize(count);
    }
    for (std::uint32_t i = 0; complete && i < count; ++i) {
        complete = m_children[i].Read(in, depth + 1);
    }
    complete = complete && ReadCount(in, count, kMinPropertyBytes);
    for (std::uint32_t i = 0; complete && i < count; ++i) {
        std::string name;
        std::string value;
        complete = ReadString(in, name) && ReadString(in, value);
        // A name that repeats keeps its first value.
        m_properties.emplace(std::move(name), std::move(value));
    }
    complete = complete && ReadString(in, m_name) && ReadString(in, m_type);
    // A failure in one child fails its parents in turn, so the whole tree ends up empty rather
    // than half read.
    if (!complete) {
        *this = GUIFormElement();
    }
    return complete;
}
