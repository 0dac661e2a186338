#include "engine/core/XmlDispatcher.h"

#include "engine/core/XmlDocument.h"

void XmlDispatcher::SetHandler(const std::string& elementName, const Handler& handler)
{
    m_handlers[elementName] = handler;
}

void XmlDispatcher::DispatchElement(XmlNode* element)
{
    const auto found = m_handlers.find(element->name);
    if (found != m_handlers.end() && !found->second.IsEmpty()) {
        // A copy, so a handler that replaces its own registration runs to its end.
        Handler handler = found->second;
        handler->Invoke(element);
    }
}

void XmlDispatcher::Dispatch(const XmlDocument& document)
{
    // The next sibling is taken first, so a handler may move the element it is given.
    for (XmlNode* child = document.GetRoot().FirstChild(); child != nullptr;) {
        XmlNode* next = child->NextSibling();
        DispatchElement(child);
        child = next;
    }
}
