#pragma once

#include "engine/core/cSharedPtr.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/cModelResource.h"
#include "engine/resources/cResourcePtr.h"

#include <cstdint>
#include <string>
#include <vector>

// A named frame range of a scene model: first and last inclusive, played over `duration`
// seconds.
struct SceneModelState {
    std::string name;
    std::int32_t first { 0 };
    std::int32_t last { 0 };
    bool loop { false };
    float duration { 0.0f };

    bool operator==(const SceneModelState&) const = default;
};

// One model of a scene: the "model" resource it is built over (the scene's name, a backslash
// and this name), its states and its shader. Names split at the first underscore into a group
// ("chip" of chip_red_big) and an item (red_big); a name without one is all item.
class SceneModel
{
public:
    SceneModel() = default;
    explicit SceneModel(const std::string& name);
    virtual ~SceneModel() = default;

    std::string m_item_name;
    std::string m_group_name;
    std::string m_name;
    std::vector<SceneModelState> m_states;
    float m_speed { 1.0f };
    std::int32_t m_order { 0 };
    // Shared with the scene's shader entry of the same name; may be empty.
    cSharedPtr<ShaderDescriptor> m_shader;
    // Taken by the scene's load, kept until the next one or the model's end.
    cResourcePtr<cModelResource> m_model_resource;
};
