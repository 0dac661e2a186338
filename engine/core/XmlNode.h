#pragma once

#include "engine/core/NoCopy.h"
#include "engine/core/Vector2.h"

#include <string>
#include <string_view>

// One element of an XML tree, or one attribute of an element: attributes are nodes too, with a
// name and a value, whose parent is their element.
//
// An element owns its children and attributes and deletes them with itself; a node is deleted
// only by its parent or once it has none. The links are shallow: a const node still hands out
// its children for change, as a pointer tree does, so that loaders given a const document can
// pass elements to handlers. Names are compared exactly; duplicate names are allowed and every
// look-up returns the first in order.
class XmlNode : private NoCopy
{
public:
    explicit XmlNode(const std::string& name);
    virtual ~XmlNode();

    // Moves the node from its current parent's children (if any) to the end of this element's.
    void AddChild(XmlNode* node);
    // A new attribute with an empty value, appended; the caller sets the value.
    XmlNode* AddAttribute(const std::string& name);
    // "a\b\c": finds (or creates) "a" and then "b" as the first children of those names, and
    // always appends a new "c". Returns the new last element.
    XmlNode* AddChildByPath(const std::string& path);

    // Descends by backslash-separated names, taking the first child of each name (a later
    // child of the same name is never tried). An empty path gives the first child. Null when a
    // name is missing.
    XmlNode* FindChild(const std::string& path) const;
    XmlNode* FindAttribute(const std::string& name) const;

    // True exactly for the values "1" and "true". Called on attribute nodes.
    void GetBool(bool& out) const;

    // Deletes the children and then the attributes; the name and value stay.
    void Clear();
    // Exchanges names, values, children and attributes; each node keeps its own place in its
    // parent's list.
    void Swap(XmlNode& other);

    XmlNode* Parent() const { return m_parent; }
    XmlNode* NextSibling() const { return m_next; }
    XmlNode* PrevSibling() const { return m_prev; }
    XmlNode* FirstChild() const { return m_children.first; }
    XmlNode* FirstAttribute() const { return m_attributes.first; }

    std::string name;
    // The element's text, or the attribute's value.
    std::string value;

private:
    // One of the two lists a node holds; the last entry is kept so appends do not walk.
    struct List {
        XmlNode* first { nullptr };
        XmlNode* last { nullptr };
    };

    static XmlNode* FindNamed(XmlNode* first, std::string_view name);
    void Append(List& list, XmlNode* node);
    void Unlink(List& list, XmlNode* node);
    static void DeleteAll(List& list);
    void Adopt(List& list);

    XmlNode* m_parent { nullptr };
    XmlNode* m_next { nullptr };
    XmlNode* m_prev { nullptr };
    List m_children;
    List m_attributes;
};

// Attribute readers for loaders; node may be null. A present attribute counts even when its
// value is empty: the string is then empty and the float 0, not the default.

// The value as written, untrimmed.
std::string XmlGetString(const XmlNode* node, const std::string& name, const std::string& defaultValue);
// The value read as atof reads it, in the C locale; text that is no number gives 0.
float XmlGetFloat(const XmlNode* node, const std::string& name, const float& defaultValue);
// Two numbers separated by white space, in the C locale; a component the value does not supply
// keeps the default's.
Vector2 XmlGetVec2(const XmlNode* node, const std::string& name, const Vector2& defaultValue);
