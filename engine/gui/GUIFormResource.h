#pragma once

#include "engine/gui/GUIFormElement.h"
#include "engine/gui/SceneResource.h"

class GUIWindow;
class cResourceManager;

// "form": the layout of a screen or a board object, a scene (its models and shaders) and the
// description of a window tree that CreateWindows builds under a parent as often as asked. A
// form is a scene too: it is found by name among scenes as well as among forms.
class GUIFormResource final : public SceneResource
{
public:
    static cResource* Create(const std::string& name, const cResourceDataSource& source)
    {
        return new GUIFormResource(name, source);
    }

    GUIFormResource(const std::string& name, const cResourceDataSource& source);

    void Register() override;
    void Unregister() override;
    void Save(cStream& out) override;
    // The scene's children, then every "form" child's windows, appended in document order.
    void ReadXml(XmlNode* element) override;
    const char* GetTypeName() const override { return "form"; }

    // Each child of the root becomes a window under the parent, with its subtree, before the
    // next one; a window is given its properties, in name order, once all its siblings exist.
    // An unknown type gives no window and skips its subtree.
    void CreateWindows(GUIWindow* parent) const;

    const GUIFormElement& GetRoot() const { return m_root; }

protected:
    // The window description behind the scene part; a damaged one is dropped whole and the
    // scene stays.
    bool ReadBehindScene(cStream& in) override;

private:
    static void CreateChildren(GUIWindow* parent, const GUIFormElement& element);

    GUIFormElement m_root;
};

// The type "form", which has no extension.
void RegisterFormResourceType(cResourceManager* manager);
