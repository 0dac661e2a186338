/*
 * Shows one cell of a texture grid through properties bound to the window. The constructor ties
 * each property name to a getter and a setter, and the setters either keep the grid size in the
 * object or pass values on to the shader instance of the visual's model. Because the grid size is
 * kept here, ApplyGrid can push it again whenever the model or a dimension changes; the cell lives
 * only in the shader.
 */
#include "game/flow/IconObject.h"

#include "engine/render/RenderObject.h"

#include <algorithm>
#include <cmath>

IconObject::IconObject(const std::string& name, GUIWindow* parent)
    : GUIWindow(name, parent)
{
    PropertyMap& properties = GetProperties();
    properties.BindFunctions<std::string>(
        "model", MakeDelegate(this, &IconObject::GetModelName), MakeDelegate(this, &IconObject::OnModel));
    properties.BindFunctions<int>(
        "icon_width", MakeDelegate(this, &IconObject::GetIconWidthValue), MakeDelegate(this, &IconObject::OnIconWidth));
    properties.BindFunctions<int>("icon_height", MakeDelegate(this, &IconObject::GetIconHeightValue),
        MakeDelegate(this, &IconObject::OnIconHeight));
    properties.BindFunctions<int>(
        "icon", MakeDelegate(this, &IconObject::GetIcon), MakeDelegate(this, &IconObject::OnIcon));
}

IconObject::~IconObject() = default;

void IconObject::GetModelName(std::string& name)
{
    name = GetVisual().GetModelName();
}

void IconObject::OnModel(const std::string& name)
{
    // The model is set first, since ApplyGrid writes to the shader instance of whatever model the
    // visual holds by then.
    GetVisual().SetModel(name);
    ApplyGrid();
}

// A grid of no columns or rows would divide by zero in the texture step.
void IconObject::OnIconWidth(const int& value)
{
    m_icon_width = std::max(value, 1);
    ApplyGrid();
}

void IconObject::OnIconHeight(const int& value)
{
    m_icon_height = std::max(value, 1);
    ApplyGrid();
}

void IconObject::GetIcon(int& value)
{
    RenderObject* model = GetVisual().GetModel();
    // The shader keeps the cell as a float, so it is rounded: 2.9999 reads back as 3, where a
    // plain cast would give 2.
    value = model != nullptr ? static_cast<int>(std::lround(model->GetShaderInstance().GetPosition(0))) : 0;
}

void IconObject::OnIcon(const int& value)
{
    if (RenderObject* model = GetVisual().GetModel())
        model->GetShaderInstance().SetPosition(0, static_cast<float>(value));
}

void IconObject::ApplyGrid()
{
    if (RenderObject* model = GetVisual().GetModel())
        model->GetShaderInstance().SetNetAnimation(
            static_cast<std::uint32_t>(m_icon_width), static_cast<std::uint32_t>(m_icon_height));
}

GUIWindow* CreateIconWindow(const std::string& name, GUIWindow* parent)
{
    return new IconObject(name, parent);
}
