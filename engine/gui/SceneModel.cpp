/*
 * Splits a model name at its first underscore: "door_left_01" gives group "door" and item
 * "left_01".
 */
#include "engine/gui/SceneModel.h"

SceneModel::SceneModel(const std::string& name)
    : m_name(name)
{
    const std::size_t underscore = name.find('_');
    if (underscore == std::string::npos) {
        m_item_name = name;
    } else {
        m_group_name = name.substr(0, underscore);
        m_item_name = name.substr(underscore + 1);
    }
}
