#pragma once

#include "engine/core/cDelegate.h"
#include "engine/core/cSharedPtr.h"

#include <map>
#include <string>

class XmlDocument;
class XmlNode;

// Hands elements to the handler registered for their name; the resource lists are read with
// one for "resource". Elements nobody handles are passed over without a word.
class XmlDispatcher final
{
public:
    using Handler = cSharedPtr<cDelegate<XmlNode*>>;

    XmlDispatcher() = default;

    // Replaces (and releases) an earlier handler of the name.
    void SetHandler(const std::string& elementName, const Handler& handler);
    void DispatchElement(XmlNode* element);
    // Every child of the root, in document order.
    void Dispatch(const XmlDocument& document);

private:
    std::map<std::string, Handler> m_handlers;
};
