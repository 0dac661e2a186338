#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/resources/cResourceObjectPtr.h"

#include <string>
#include <vector>

class CameraHandle;
class PropertyMap;
class RenderObject;
class Shader;
class ShaderInstance;

// The part of a window that draws it: a main model, either a model published in the GUI
// system's registry (shared with every window that names it, never owned here) or a unit quad
// built here over a shader (owned), plus extra models drawn, animated and coloured with it
// (owned by whoever added them, who removes them before deleting them).
class GUIWindowVisual
{
public:
    // Binds "model", "shader", "color" and "uv" on the owning window's properties.
    explicit GUIWindowVisual(PropertyMap& properties);
    GUIWindowVisual(const GUIWindowVisual&) = delete;
    GUIWindowVisual& operator=(const GUIWindowVisual&) = delete;
    virtual ~GUIWindowVisual();

    // A name the registry does not hold changes nothing but the stored name.
    void SetModel(const std::string& name);
    void SetModelObject(RenderObject* model);
    void SetShaderByName(const std::string& name);
    // Replaces a quad of its own; an empty shader leaves a registry model showing.
    void SetShader(const cResourceObjectPtr<Shader>& shader);
    // Rewrites the first four vertices of the main model as the unit quad showing the texture
    // from 0 to u and 0 to v.
    void SetUV(float u, float v);
    void SetColor(const Color& color);
    const Color& GetColor() const { return m_color; }

    RenderObject* GetModel() const { return m_model; }
    const std::string& GetModelName() const { return m_model_name; }
    // Null unless the visual shows a shader quad of its own.
    ShaderInstance* GetShaderInstance() const;
    CameraHandle* GetCamera() const { return m_camera; }

    void AddModel(RenderObject* model);
    void RemoveModel(RenderObject* model);
    const std::vector<RenderObject*>& GetExtraModels() const { return m_extra_models; }

    void Update();
    void Render();

    bool PlayAnimation(const std::string& name);
    void StopAnimations();
    void SetAnimationLoop(const std::string& name, bool loop);
    bool IsAnimationPlaying(const std::string& name) const;
    bool IsAnyAnimationPlaying() const;

    // Strictly inside the x and y extent of the main model's world box: a point on its edge
    // is outside.
    bool ContainsPoint(const Vector2& point) const;

private:
    void OnModel(const std::string& name) { SetModel(name); }
    void GetModelText(std::string& text) { text = m_model_name; }
    void OnShader(const std::string& name) { SetShaderByName(name); }
    void OnColor(const std::string& text);
    void GetColorText(std::string& text);
    void OnUV(const std::string& text);
    void DropOwnModel();

    std::vector<RenderObject*> m_extra_models;
    RenderObject* m_model { nullptr };
    cResourceObjectPtr<Shader> m_shader;
    Color m_color { 1.0f, 1.0f, 1.0f, 1.0f };
    std::string m_model_name;
    CameraHandle* m_camera { nullptr };
    bool m_owns_model { false };
};
