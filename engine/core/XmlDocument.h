#pragma once

#include "engine/core/NoCopy.h"
#include "engine/core/XmlNode.h"

#include <string>

class cMemoryStream;
class cStream;

// An XML document: the root element itself (the configuration file's root is "config"), not
// a node above it. Reading replaces the root's content; a text that fails to parse leaves the
// root without children or attributes.
class XmlDocument : private NoCopy
{
public:
    // The root is named "default".
    XmlDocument();
    explicit XmlDocument(const std::string& rootName);
    // Loads the whole source; a source that cannot be read or parsed gives an empty root with
    // an empty name, and loaders find the elements they need missing.
    explicit XmlDocument(cStream& source);
    virtual ~XmlDocument() = default;

    // The whole source, from its start.
    bool Load(cStream& source);
    // From the stream's position; the stream is left where reading stopped. An empty text, or
    // one with only a declaration and comments, succeeds with an empty root with an empty name.
    bool Parse(cMemoryStream& text);
    // Empties the target and writes the declaration and the tree from its start. Nothing is
    // escaped. False when the target could not be emptied or took fewer bytes than written.
    bool Save(cStream& target) const;

    XmlNode& GetRoot() { return m_root; }
    const XmlNode& GetRoot() const { return m_root; }

private:
    XmlNode m_root;
};
