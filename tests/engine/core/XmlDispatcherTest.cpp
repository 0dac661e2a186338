/*
 * Checks that XmlDispatcher passes elements to handlers chosen by tag name. Recorder supplies the
 * handler methods and logs each call as kind and name, so one list shows both which handler ran
 * and in what order. The second test also reads the delegate's reference count to see when the
 * dispatcher lets go of a replaced handler.
 */
#include "engine/core/XmlDispatcher.h"

#include "engine/core/XmlDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Recorder
{
public:
    void OnResource(XmlNode* element) { seen.push_back("resource:" + XmlGetString(element, "name", "")); }
    void OnGroup(XmlNode* element) { seen.push_back("group:" + XmlGetString(element, "name", "")); }

    std::vector<std::string> seen;
};

XmlNode* AddNamed(XmlNode& parent, const std::string& tag, const std::string& name)
{
    XmlNode* element = parent.AddChildByPath(tag);
    element->AddAttribute("name")->value = name;
    return element;
}

} // namespace

TEST(XmlDispatcherTest, ChildrenOfTheRootReachTheirHandlersInDocumentOrder)
{
    XmlDocument document("list");
    AddNamed(document.GetRoot(), "resource", "a");
    // No handler is set for this tag; the element is passed over without stopping the siblings
    // after it.
    AddNamed(document.GetRoot(), "unknown", "ignored");
    XmlNode* group = AddNamed(document.GetRoot(), "group", "g");
    AddNamed(*group, "resource", "nested");
    AddNamed(document.GetRoot(), "resource", "b");

    Recorder recorder;
    XmlDispatcher dispatcher;
    dispatcher.SetHandler("resource", MakeDelegate(&recorder, &Recorder::OnResource));
    dispatcher.SetHandler("group", MakeDelegate(&recorder, &Recorder::OnGroup));
    dispatcher.Dispatch(document);

    // Only the root's own children: nested elements are their handlers' business.
    EXPECT_EQ(recorder.seen, (std::vector<std::string> { "resource:a", "group:g", "resource:b" }));
}

TEST(XmlDispatcherTest, ReplacedHandlerIsReleasedAndAnEmptyOneIsSkipped)
{
    Recorder recorder;
    XmlDispatcher dispatcher;
    const XmlDispatcher::Handler first = MakeDelegate(&recorder, &Recorder::OnResource);
    dispatcher.SetHandler("resource", first);
    // One reference belongs to first and one to the dispatcher.
    EXPECT_EQ(first.GetCount(), 2);
    // OnGroup is bound to the resource tag on purpose: the entry group:x can then only come from
    // the replacement.
    dispatcher.SetHandler("resource", MakeDelegate(&recorder, &Recorder::OnGroup));
    EXPECT_EQ(first.GetCount(), 1);

    XmlNode element("resource");
    element.AddAttribute("name")->value = "x";
    dispatcher.DispatchElement(&element);
    EXPECT_EQ(recorder.seen, (std::vector<std::string> { "group:x" }));

    dispatcher.SetHandler("resource", XmlDispatcher::Handler());
    dispatcher.DispatchElement(&element);
    EXPECT_EQ(recorder.seen.size(), 1u);
}
