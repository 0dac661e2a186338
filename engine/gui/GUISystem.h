#pragma once

#include "engine/core/Singletone.h"
#include "engine/core/Vector2.h"

#include <map>
#include <memory>
#include <string>

class CameraHandle;
class FontTable;
class GUICursor;
class GUIWindow;
class RenderObject;
class TextTable;

// The top of the GUI: the orthographic camera every window is drawn in, the text and font
// tables, the registry of named models that scene resources publish, the top windows "root",
// "user" and "cursor", and the per-frame entry. Each frame the cursor follows the mouse, the
// pick ray is rebuilt from it, input runs through the tree and then windows animate (Update);
// in the render step world matrices are settled and every layer drawn (Render).
//
// The window tree belongs to GUIWindowManager, which is created during Init and so deleted
// after this system at exit.
class GUISystem final : public Singletone<GUISystem>
{
public:
    GUISystem();
    ~GUISystem() override;

    // Once: the camera, the tables and the windows "user" and "cursor" under "root". Later
    // calls do nothing.
    void Init();
    // The view of the GUI camera; the game sets 1024 by 768.
    void SetScreenSize(float width, float height);
    Vector2 GetCursorPosition() const;

    void Update();
    void Render();

    // Replaces an entry of the same name; the registry owns nothing.
    void AddModel(const std::string& name, RenderObject* model);
    // The first entry (in name order) of that model goes. Scene resources unload at exit after
    // this system may be gone: then nothing happens, and no new system is made.
    static void RemoveModel(RenderObject* model);
    RenderObject* FindModel(const std::string& name) const;

    CameraHandle* GetCamera() const { return m_camera; }
    TextTable* GetTextTable() const { return m_text_table.get(); }
    FontTable* GetFontTable() const { return m_font_table.get(); }
    GUIWindow* GetRoot() const { return m_root; }
    GUICursor* GetCursor() const { return m_cursor; }
    // Origin (x, y, z), then the vector to the end point.
    const float* GetPickRay() const { return m_pick_ray; }

private:
    CameraHandle* m_camera { nullptr };
    std::unique_ptr<TextTable> m_text_table;
    std::unique_ptr<FontTable> m_font_table;
    bool m_initialized { false };
    std::map<std::string, RenderObject*> m_models;
    GUIWindow* m_root { nullptr };
    GUICursor* m_cursor { nullptr };
    float m_pick_ray[6] { 0.0f, 0.0f, -100.0f, 0.0f, 0.0f, 1100.0f };
};
