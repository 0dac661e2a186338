#pragma once

#include "engine/core/cSharedPtr.h"
#include "engine/gui/SceneModel.h"
#include "engine/resources/cTypedResource.h"

#include <map>
#include <string>
#include <vector>

class RenderObject;
class ShaderDescriptor;
class XmlNode;
class cResourceManager;

// "scene": a named set of models for the GUI and the game. Each model names a "model" resource
// of the scene's folder, its named frame ranges and its shader; loading builds one prototype
// object per model, in ascending order, and publishes it in the GUI system's model registry
// under the scene's name, a backslash and the model's name, where windows and game objects find
// it. The scene also carries object entries: property lists ("model", repeated "alpha", ...)
// that game code reads beside the prototypes.
//
// A scene from a resource list keeps its description across unloads; one from a pack reads its
// bytes again on every load, and a damaged one builds nothing.
class SceneResource : public cTypedResource<SceneResource>
{
public:
    struct ShaderEntry {
        std::string m_name;
        cSharedPtr<ShaderDescriptor> m_descriptor;
    };
    // One object entry: its attributes in document order, a name repeated as often as written.
    using ObjectEntry = std::multimap<std::string, std::string>;

    SceneResource(const std::string& name, const cResourceDataSource& source);
    ~SceneResource() override;

    // False, logged once, for damaged bytes; a damaged scene part builds nothing.
    bool Load() override;
    bool Unload() override;
    void Save(cStream& out) override;
    void ReadXml(XmlNode* element) override;
    bool CanCompress() override { return true; }
    const char* GetTypeName() const override { return "scene"; }

    const std::vector<SceneModel>& GetModels() const { return m_models; }
    const std::map<std::string, ShaderEntry>& GetShaders() const { return m_shaders; }
    // The objects the last load built, in build order; the scene owns them.
    const std::vector<RenderObject*>& GetPrototypes() const { return m_objects; }
    const std::vector<ObjectEntry>& GetObjectEntries() const { return m_object_entries; }

protected:
    // The resource's name, a backslash and the value: how names of the scene's own models are
    // written in its markup and published.
    std::string OwnName(const std::string& value) const;
    // What a type stores behind the scene part, read once the scene part was read whole. False
    // for damaged bytes, which the reader leaves no trace of and the load logs.
    virtual bool ReadBehindScene(cStream& in);

private:
    void ReadModels(const XmlNode* element);
    void ReadShaders(const XmlNode* element);
    void ReadObjects(const XmlNode* element);
    // All or nothing: on false the description is as it was.
    bool ReadBinary(cStream& in);
    void BuildObjects();

    std::vector<SceneModel> m_models;
    std::map<std::string, ShaderEntry> m_shaders;
    std::vector<RenderObject*> m_objects;
    std::vector<ObjectEntry> m_object_entries;
};

// The type "scene", which has no extension: its resources come from resource lists and packs.
void RegisterSceneResourceType(cResourceManager* manager);
