/*
 * Holds a scene's description (models with their states, shader descriptors and object entries)
 * and turns it into render objects that other code finds by name. The description arrives either
 * from markup through ReadXml or from the bytes Save wrote, which Load reads; both ways end by
 * binding each model to the shader entry of its name. BuildObjects then makes one object per model
 * and appends it to m_objects, and Unload withdraws and deletes those objects. Save and ReadBinary
 * must agree field by field, since the stream carries no field names.
 */
#include "engine/gui/SceneResource.h"

#include "engine/core/StringUtils.h"
#include "engine/core/XmlNode.h"
#include "engine/core/cLog.h"
#include "engine/core/cMemoryStream.h"
#include "engine/gui/GUISystem.h"
#include "engine/render/RenderObject.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/cShaderResource.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// The fewest bytes each record of the binary form takes: a model (name, state count, speed,
// order, item and group names, shader image size), a state (name, first, last, loop,
// duration), a shader entry (key, name, image size), an object entry (pair count) and a pair.
constexpr std::uint32_t kMinModelBytes = 28;
// An empty string still takes 4 bytes for its length, so a state is 4 + 4 + 4 + 1 + 4 = 17.
// ReadCount needs these minimums to refuse a damaged count early; adding a field to a record means
// raising its minimum too.
constexpr std::uint32_t kMinStateBytes = 17;
constexpr std::uint32_t kMinShaderBytes = 12;
constexpr std::uint32_t kMinEntryBytes = 4;
constexpr std::uint32_t kMinPairBytes = 8;

// An absent attribute reads as false.
bool BoolAttribute(const XmlNode* element, const char* name)
{
    bool value = false;
    if (const XmlNode* attribute = element->FindAttribute(name)) {
        attribute->GetBool(value);
    }
    return value;
}

// An absent attribute reads as 0.
int IntAttribute(const XmlNode* element, const char* name)
{
    const XmlNode* attribute = element->FindAttribute(name);
    return attribute != nullptr ? StringToInt(attribute->value) : 0;
}

// The image goes through a stream of its own because its size has to be written before its bytes.
// Without a descriptor the record is just a size of 0.
void WriteShaderImage(cStream& out, const ShaderDescriptor* descriptor)
{
    cMemoryStream image;
    if (descriptor != nullptr) {
        descriptor->Save(image, "", "");
    }
    WriteValue(out, image.GetSize());
    out.Write(image.GetData(), image.GetSize());
}

// The image's size, checked against what the stream still holds, and its bytes.
bool ReadShaderImage(cStream& in, cMemoryStream& image)
{
    std::uint32_t size = 0;
    // The size is checked before the buffer grows, so a damaged one cannot ask for more memory
    // than the input could fill.
    if (!ReadValue(in, size) || size > in.GetBytesLeft()) {
        return false;
    }
    image.SetSize(size);
    if (size > 0 && in.Read(image.GetData(), size) != size) {
        return false;
    }
    // The descriptor built from the image reads it from its first byte.
    image.Seek(0, SEEK_FROM_START);
    return true;
}

// Stable, so models of equal order keep the sequence they were written in, and with it their build
// order.
void SortByOrder(std::vector<SceneModel>& models)
{
    std::stable_sort(
        models.begin(), models.end(), [](const SceneModel& a, const SceneModel& b) { return a.m_order < b.m_order; });
}

} // namespace

SceneResource::SceneResource(const std::string& name, const cResourceDataSource& source)
    : cTypedResource(name, source)
{}

SceneResource::~SceneResource()
{
    // Not virtual here: a form's own part needs no unloading.
    SceneResource::Unload();
}

// For a scene "menu" and the value "chip_red" this gives "menu\chip_red". The model lookup, the
// registry and the "model" attributes of object entries all go through here, which is what makes
// their names match.
std::string SceneResource::OwnName(const std::string& value) const
{
    return GetNameString() + "\\" + value;
}

// --- Markup ---

void SceneResource::ReadXml(XmlNode* element)
{
    // The sections may come in any order and may repeat: a further one adds to what is already
    // there. Other elements are skipped.
    for (const XmlNode* child = element->FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (child->name == "models") {
            ReadModels(child);
        } else if (child->name == "shaders") {
            ReadShaders(child);
        } else if (child->name == "objects") {
            ReadObjects(child);
        }
    }
    // Here, not as models are read, so that shaders written before their models still bind.
    for (SceneModel& model : m_models) {
        // The model shares the entry's descriptor rather than copying it. Without an entry the
        // pointer is empty, and BuildObjects then sets no shader.
        const auto found = m_shaders.find(model.m_name);
        model.m_shader = found != m_shaders.end() ? found->second.m_descriptor : cSharedPtr<ShaderDescriptor>();
    }
}

void SceneResource::ReadModels(const XmlNode* element)
{
    for (const XmlNode* node = element->FirstChild(); node != nullptr; node = node->NextSibling()) {
        if (node->name != "model") {
            continue;
        }
        const std::string name = XmlGetString(node, "name", "");
        // The first model of a name wins. Names have to be unique because the shader binding and
        // the published name both depend on them.
        if (std::any_of(
                m_models.begin(), m_models.end(), [&](const SceneModel& model) { return model.m_name == name; })) {
            continue;
        }
        SceneModel model(name);
        model.m_order = IntAttribute(node, "order");
        model.m_speed = XmlGetFloat(node, "speed", 1.0f);
        for (const XmlNode* state = node->FirstChild(); state != nullptr; state = state->NextSibling()) {
            if (state->name != "state") {
                continue;
            }
            SceneModelState range;
            range.name = XmlGetString(state, "name", "");
            const std::string frames = XmlGetString(state, "frames", "");
            // "12 40" gives first 12 and last 40. A number that is missing leaves its field at 0,
            // so "12" alone gives the range 12 to 0.
            std::sscanf(frames.c_str(), "%d %d", &range.first, &range.last);
            range.loop = BoolAttribute(state, "loop");
            // The attribute is called "speed" but holds the seconds the range lasts, so a larger
            // value plays slower. A state without one takes the model's: with a model speed of 2,
            // frames 10 to 40 run at 30 / 2 = 15 frames per second.
            range.duration = XmlGetFloat(state, "speed", model.m_speed);
            model.m_states.push_back(range);
        }
        m_models.push_back(std::move(model));
    }
    SortByOrder(m_models);
}

void SceneResource::ReadShaders(const XmlNode* element)
{
    for (const XmlNode* node = element->FirstChild(); node != nullptr; node = node->NextSibling()) {
        if (node->name != "shader") {
            continue;
        }
        const std::string name = XmlGetString(node, "name", "");
        // As with models, the first shader of a name wins.
        if (m_shaders.count(name) != 0) {
            continue;
        }
        const std::string diffuse = XmlGetString(node, "diffuse", "");
        const std::string opacity = XmlGetString(node, "opacity", "");
        const bool mipmap = BoolAttribute(node, "mipmap");
        const bool clamp = BoolAttribute(node, "clamp");
        ShaderDescriptor* descriptor = nullptr;
        // The mere presence of "sanim" selects the animated form, whatever its value. The two
        // constructors take mipmap and clamp in different positions, and swapped flags would still
        // compile.
        if (const XmlNode* animation = node->FindAttribute("sanim")) {
            descriptor = new ShaderDescriptor(mipmap, ShaderAnimationTypeOf(animation->value),
                static_cast<std::uint32_t>(IntAttribute(node, "swidth")),
                static_cast<std::uint32_t>(IntAttribute(node, "sheight")),
                static_cast<std::uint32_t>(IntAttribute(node, "sfcount")), XmlGetFloat(node, "sspeed", 0.0f), diffuse,
                opacity, clamp);
        } else {
            descriptor = new ShaderDescriptor(diffuse, opacity, clamp, mipmap);
        }
        m_shaders[name] = ShaderEntry { name, cSharedPtr<ShaderDescriptor>(descriptor) };
    }
}

void SceneResource::ReadObjects(const XmlNode* element)
{
    for (const XmlNode* node = element->FirstChild(); node != nullptr; node = node->NextSibling()) {
        if (node->name != "object") {
            continue;
        }
        ObjectEntry entry;
        // The multimap keeps equal names in the order they are inserted, so repeated attributes
        // stay in document order.
        for (const XmlNode* attribute = node->FirstAttribute(); attribute != nullptr;
             attribute = attribute->NextSibling()) {
            // A "model" names one of the scene's own, as its prototype's mesh is named.
            entry.emplace(attribute->name, attribute->name == "model" ? OwnName(attribute->value) : attribute->value);
        }
        m_object_entries.push_back(std::move(entry));
    }
}

// --- Binary form ---

void SceneResource::Save(cStream& out)
{
    // ReadBinary reads these fields back in exactly this order and width. A change here needs the
    // same change there, and scenes already saved would no longer read correctly.
    WriteValue(out, static_cast<std::uint32_t>(m_models.size()));
    for (const SceneModel& model : m_models) {
        WriteString(out, model.m_name);
        WriteValue(out, static_cast<std::uint32_t>(model.m_states.size()));
        for (const SceneModelState& state : model.m_states) {
            WriteString(out, state.name);
            WriteValue(out, state.first);
            WriteValue(out, state.last);
            // Written as one byte, so the format does not depend on the size of bool.
            WriteValue(out, static_cast<std::uint8_t>(state.loop ? 1 : 0));
            WriteValue(out, state.duration);
        }
        WriteValue(out, model.m_speed);
        WriteValue(out, model.m_order);
        WriteString(out, model.m_item_name);
        WriteString(out, model.m_group_name);
        // The reader takes the model's shader from the shader entries below, but it still steps
        // over this image, so the image has to be written.
        WriteShaderImage(out, model.m_shader.Get());
    }
    WriteValue(out, static_cast<std::uint32_t>(m_shaders.size()));
    // The map is walked in key order, so the same description gives the same sequence of entries
    // whatever order the markup had.
    for (const auto& [key, entry] : m_shaders) {
        WriteString(out, key);
        WriteString(out, entry.m_name);
        WriteShaderImage(out, entry.m_descriptor.Get());
    }
    WriteValue(out, static_cast<std::uint32_t>(m_object_entries.size()));
    for (const ObjectEntry& entry : m_object_entries) {
        WriteValue(out, static_cast<std::uint32_t>(entry.size()));
        for (const auto& [name, value] : entry) {
            WriteString(out, name);
            WriteString(out, value);
        }
    }
}

bool SceneResource::ReadBinary(cStream& in)
{
    // Everything is read into locals and moved into the members at the very end, so each early
    // return leaves the present description untouched.
    std::vector<SceneModel> models;
    std::uint32_t count = 0;
    if (!ReadCount(in, count, kMinModelBytes)) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        SceneModel model;
        std::uint32_t states = 0;
        if (!ReadString(in, model.m_name) || !ReadCount(in, states, kMinStateBytes)) {
            return false;
        }
        for (std::uint32_t s = 0; s < states; ++s) {
            SceneModelState state;
            std::uint8_t loop = 0;
            // The fields are read one after another by short-circuit evaluation: the order of the
            // conditions is the order in the stream.
            if (!ReadString(in, state.name) || !ReadValue(in, state.first) || !ReadValue(in, state.last)
                || !ReadValue(in, loop) || !ReadValue(in, state.duration)) {
                return false;
            }
            state.loop = loop != 0;
            model.m_states.push_back(std::move(state));
        }
        // The model's own image is not kept: the entry of its name gives its shader.
        cMemoryStream image;
        // The image is read only to bring the stream to the next model.
        if (!ReadValue(in, model.m_speed) || !ReadValue(in, model.m_order) || !ReadString(in, model.m_item_name)
            || !ReadString(in, model.m_group_name) || !ReadShaderImage(in, image)) {
            return false;
        }
        models.push_back(std::move(model));
    }
    std::map<std::string, ShaderEntry> shaders;
    if (!ReadCount(in, count, kMinShaderBytes)) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string key;
        ShaderEntry entry;
        cMemoryStream image;
        if (!ReadString(in, key) || !ReadString(in, entry.m_name) || !ReadShaderImage(in, image)) {
            return false;
        }
        entry.m_descriptor = cSharedPtr<ShaderDescriptor>(new ShaderDescriptor(key, image));
        // A key that occurs twice keeps its last entry here, whereas markup keeps the first.
        shaders[key] = std::move(entry);
    }
    std::vector<ObjectEntry> entries;
    if (!ReadCount(in, count, kMinEntryBytes)) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t pairs = 0;
        if (!ReadCount(in, pairs, kMinPairBytes)) {
            return false;
        }
        ObjectEntry entry;
        for (std::uint32_t p = 0; p < pairs; ++p) {
            std::string name;
            std::string value;
            if (!ReadString(in, name) || !ReadString(in, value)) {
                return false;
            }
            // Values of "model" were saved with the scene's name already in front, so they are
            // taken as they stand; going through OwnName again would double the prefix.
            entry.emplace(std::move(name), std::move(value));
        }
        entries.push_back(std::move(entry));
    }
    // Binding waits until now because the shader entries follow the models in the stream.
    for (SceneModel& model : models) {
        const auto found = shaders.find(model.m_name);
        model.m_shader = found != shaders.end() ? found->second.m_descriptor : cSharedPtr<ShaderDescriptor>();
    }
    m_models = std::move(models);
    m_shaders = std::move(shaders);
    m_object_entries = std::move(entries);
    return true;
}

// --- Loading ---

bool SceneResource::ReadBehindScene(cStream&)
{
    // A plain scene has nothing behind its object entries. An override goes on reading where
    // ReadBinary stopped.
    return true;
}

bool SceneResource::Load()
{
    // Stays true when nothing is read, be it because the scene already has models or because its
    // source gives no bytes.
    bool intact = true;
    cMemoryStream bytes;
    // Part of a scene would publish some models and leave the rest missing: a damaged one
    // builds nothing.
    if (m_models.empty() && m_source.Load(bytes) && bytes.GetSize() > 0) {
        // ReadBehindScene runs only after a whole scene part. If it fails, the models are already
        // in place and are still built below, although the result is false.
        intact = ReadBinary(bytes) && ReadBehindScene(bytes);
        if (!intact) {
            LOG_ERROR("Incorrect \"%s\" file format", GetName());
        }
    }
    SortByOrder(m_models);
    BuildObjects();
    return intact;
}

void SceneResource::BuildObjects()
{
    // Without a GUI system the objects are still built and can be reached through GetPrototypes;
    // they are just not published.
    GUISystem* gui = GUISystem::Exists() ? GUISystem::Instance() : nullptr;
    for (SceneModel& model : m_models) {
        const std::string name = OwnName(model.m_name);
        model.m_model_resource.Load(name);
        // A missing model was logged by the lookup; its object has no mesh and draws nothing.
        auto* object = new RenderObject(cResourceObjectPtr<Mesh>(model.m_model_resource), 0);
        // The prototype starts with its mesh's box, which windows measure and pick with; the
        // controllers of an animated mesh move it frame by frame.
        if (const Mesh* mesh = object->GetMesh().Get()) {
            object->SetBoundingBox(&mesh->GetBoundingBox());
        }
        // The new shader owns the descriptor it is given, so it gets a copy. The shared one stays
        // with the scene for Save and for the next build.
        if (!model.m_shader.IsEmpty()) {
            object->SetShader(
                cResourceObjectPtr<Shader>(new Shader(std::make_unique<ShaderDescriptor>(*model.m_shader))));
        }
        for (const SceneModelState& state : model.m_states) {
            // Negative frame numbers become 0 before the cast, which would otherwise turn them
            // into huge unsigned ones: -5 to 10 plays as 0 to 10. Of two states with the same name
            // the first stays.
            object->m_animation.AddAnimation(state.name,
                AnimationRange { state.duration, state.loop, static_cast<std::uint32_t>(std::max(state.first, 0)),
                    static_cast<std::uint32_t>(std::max(state.last, 0)) });
        }
        // The scene owns the object from here on; the registry only gets the pointer, which Unload
        // takes back before deleting.
        m_objects.push_back(object);
        if (gui != nullptr) {
            gui->AddModel(name, object);
        }
    }
}

bool SceneResource::Unload()
{
    // Clearing the models is what lets the next Load read the source again, since it skips the
    // read while any are held. A scene with neither a pack entry nor a file has its description
    // only in memory.
    if (m_source.IsPackEntry() || !m_source.GetFilePath().empty()) {
        // Read again by the next load.
        m_models.clear();
        m_shaders.clear();
        m_object_entries.clear();
    }
    // A description from markup stays whole, shader entries included: a pack written after
    // an unload must still give each model its shader.
    while (!m_objects.empty()) {
        RenderObject* object = m_objects.front();
        // Withdrawn before it is deleted, so the registry never holds a pointer to a freed object.
        GUISystem::RemoveModel(object);
        delete object;
        m_objects.erase(m_objects.begin());
    }
    return true;
}

void RegisterSceneResourceType(cResourceManager* manager)
{
    // The same string as GetTypeName returns; the two have to stay equal.
    manager->RegisterType("scene", &SceneResource::Create);
}
