/*
 * Keeps an ownership tree in which a node sits in a doubly linked list of children or of
 * attributes, with a pointer back to its owner. Adding goes through Append, moving takes the node
 * out with Unlink first, and freeing goes through DeleteAll, so these three hold the rules for the
 * links. Path look-ups walk one list per segment, and the free functions at the end read
 * attributes with a fallback for a missing node or name.
 */
#include "engine/core/XmlNode.h"

#include "engine/core/StringUtils.h"

#include <cassert>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr char PATH_SEPARATOR = '\\';

} // namespace

XmlNode* XmlNode::FindNamed(XmlNode* first, std::string_view name)
{
    while (first != nullptr && first->name != name) {
        first = first->m_next;
    }
    return first;
}

XmlNode::XmlNode(const std::string& name)
    : name(name)
{}

XmlNode::~XmlNode()
{
    // Deleting a node that is still linked would leave its parent and siblings pointing at freed
    // memory.
    assert(m_parent == nullptr && "a node is freed by its parent, or after leaving it");
    Clear();
}

void XmlNode::AddChild(XmlNode* node)
{
    assert(node != nullptr);
#ifndef NDEBUG
    // Only a node with children can be an ancestor; the parser's fresh nodes skip the walk,
    // which deep documents would make quadratic.
    if (node->m_children.first != nullptr || node == this) {
        for (const XmlNode* ancestor = this; ancestor != nullptr; ancestor = ancestor->m_parent) {
            assert(ancestor != node && "an element cannot become its own descendant");
        }
    }
#endif
    // The sibling links live in the node itself, so it must leave its old list before Append
    // overwrites them. Re-adding a present child therefore moves it to the end. The node must be a
    // child, not an attribute, since Unlink is given the old parent's child list.
    if (node->m_parent != nullptr) {
        node->m_parent->Unlink(node->m_parent->m_children, node);
    }
    Append(m_children, node);
}

XmlNode* XmlNode::AddAttribute(const std::string& name)
{
    auto* attribute = new XmlNode(name);
    Append(m_attributes, attribute);
    return attribute;
}

XmlNode* XmlNode::AddChildByPath(const std::string& path)
{
    XmlNode* element = this;
    std::size_t start = 0;
    // In "a\b\c" the separators are at 1 and 3, so start moves from 0 to 2 to 4 and the rest, "c",
    // is left for the append below. A trailing separator gives the new element an empty name.
    for (std::size_t separator = path.find(PATH_SEPARATOR); separator != std::string::npos;
         separator = path.find(PATH_SEPARATOR, start)) {
        const std::string_view segment = std::string_view(path).substr(start, separator - start);
        XmlNode* next = FindNamed(element->m_children.first, segment);
        if (next == nullptr) {
            next = new XmlNode(std::string(segment));
            element->Append(element->m_children, next);
        }
        element = next;
        start = separator + 1;
    }
    auto* last = new XmlNode(path.substr(start));
    element->Append(element->m_children, last);
    return last;
}

XmlNode* XmlNode::FindChild(const std::string& path) const
{
    const XmlNode* element = this;
    std::size_t start = 0;
    while (start != path.size()) {
        const std::size_t separator = path.find(PATH_SEPARATOR, start);
        // On the last segment separator is npos; the subtraction then gives a count past the end,
        // which substr cuts to the rest of the path.
        const std::string_view segment = std::string_view(path).substr(start, separator - start);
        XmlNode* match = FindNamed(element->m_children.first, segment);
        if (match == nullptr || separator == std::string::npos) {
            return match;
        }
        element = match;
        start = separator + 1;
    }
    // An empty path, or the empty rest after a trailing separator.
    return element->m_children.first;
}

XmlNode* XmlNode::FindAttribute(const std::string& name) const
{
    return FindNamed(m_attributes.first, name);
}

void XmlNode::GetBool(bool& out) const
{
    // Any other value, such as "TRUE" or an empty one, sets false rather than keeping what the
    // caller had in out.
    out = value == "1" || value == "true";
}

void XmlNode::Clear()
{
    DeleteAll(m_children);
    DeleteAll(m_attributes);
}

void XmlNode::Swap(XmlNode& other)
{
    std::swap(name, other.name);
    std::swap(value, other.value);
    std::swap(m_children, other.m_children);
    std::swap(m_attributes, other.m_attributes);
    // The lists changed owner but their nodes still name the old one; Parent and Unlink depend on
    // this being put right.
    Adopt(m_children);
    Adopt(m_attributes);
    other.Adopt(other.m_children);
    other.Adopt(other.m_attributes);
}

void XmlNode::Append(List& list, XmlNode* node)
{
    node->m_parent = this;
    node->m_prev = list.last;
    node->m_next = nullptr;
    // An empty list has neither first nor last, so its first node becomes both.
    if (list.last != nullptr) {
        list.last->m_next = node;
    } else {
        list.first = node;
    }
    list.last = node;
}

void XmlNode::Unlink(List& list, XmlNode* node)
{
    assert(node->m_parent == this);
    if (node->m_prev != nullptr) {
        node->m_prev->m_next = node->m_next;
    } else {
        list.first = node->m_next;
    }
    if (node->m_next != nullptr) {
        node->m_next->m_prev = node->m_prev;
    } else {
        list.last = node->m_prev;
    }
    node->m_parent = nullptr;
    node->m_next = nullptr;
    node->m_prev = nullptr;
}

void XmlNode::DeleteAll(List& list)
{
    // Without recursion: a document nested a million levels deep is only bad data, and must
    // not exhaust the stack when it is freed. Each node's lists are emptied before its delete,
    // so its destructor finds nothing left to free.
    std::vector<XmlNode*> pending;
    for (XmlNode* node = std::exchange(list, List {}).first; node != nullptr; node = node->m_next) {
        pending.push_back(node);
    }
    // An index, since pushing can reallocate the vector. Entries go in behind the current one, so
    // a parent is deleted before its descendants, after its lists have been read.
    for (std::size_t index = 0; index < pending.size(); ++index) {
        XmlNode* node = pending[index];
        // Cleared to satisfy the destructor's assertion.
        node->m_parent = nullptr;
        for (List* inner : { &node->m_children, &node->m_attributes }) {
            for (XmlNode* entry = std::exchange(*inner, List {}).first; entry != nullptr; entry = entry->m_next) {
                pending.push_back(entry);
            }
        }
        delete node;
    }
}

void XmlNode::Adopt(List& list)
{
    for (XmlNode* node = list.first; node != nullptr; node = node->m_next) {
        node->m_parent = this;
    }
}

std::string XmlGetString(const XmlNode* node, const std::string& name, const std::string& defaultValue)
{
    const XmlNode* attribute = node != nullptr ? node->FindAttribute(name) : nullptr;
    return attribute != nullptr ? attribute->value : defaultValue;
}

float XmlGetFloat(const XmlNode* node, const std::string& name, const float& defaultValue)
{
    const XmlNode* attribute = node != nullptr ? node->FindAttribute(name) : nullptr;
    return attribute != nullptr ? static_cast<float>(StringToDouble(attribute->value)) : defaultValue;
}

Vector2 XmlGetVec2(const XmlNode* node, const std::string& name, const Vector2& defaultValue)
{
    const XmlNode* attribute = node != nullptr ? node->FindAttribute(name) : nullptr;
    if (attribute == nullptr) {
        return defaultValue;
    }
    // Seeded with the default, so "5" with a default of (1, 2) yields (5, 2).
    float values[2] = { defaultValue.x, defaultValue.y };
    StringToFloats(attribute->value, values, 2);
    return Vector2 { values[0], values[1] };
}
