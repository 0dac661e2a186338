#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class XmlNode;
class cStream;

// The description of one window of a form and of its subtree: what the window factory makes
// of it (type and name) and the properties it is given, in ascending name order.
class GUIFormElement
{
public:
    // Deeper descriptions are refused: reading and building recurse once per level.
    static constexpr std::uint32_t kMaxDepth = 64;

    // Type = the tag, "name" = the name, other attributes = properties; those that name models
    // ("model", "helper", ...) get the form's name and a backslash before their value.
    // Subtrees deeper than kMaxDepth are left out.
    static GUIFormElement FromXml(const XmlNode& element, const std::string& formName, std::uint32_t depth = 0);

    void Save(cStream& out) const;
    // False when the bytes end early or a count promises more than is left; the element is
    // then left empty.
    bool Read(cStream& in, std::uint32_t depth = 0);

    bool operator==(const GUIFormElement&) const = default;

    std::vector<GUIFormElement> m_children;
    std::map<std::string, std::string> m_properties;
    std::string m_name;
    std::string m_type;
};
