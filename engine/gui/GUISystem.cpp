/*
 * Owns the GUI's camera, text table and font table, and drives the window tree from its root. The
 * constructor registers the resource types; Init then creates the camera, the tables and the
 * "user" and "cursor" windows under the root. Each frame Update handles input before windows
 * update, and Render refreshes transforms before drawing. Scenes publish models here by name for
 * windows to look up.
 */
#include "engine/gui/GUISystem.h"

#include "engine/gui/FontTable.h"
#include "engine/gui/GUICursor.h"
#include "engine/gui/GUIFontResource.h"
#include "engine/gui/GUIFormResource.h"
#include "engine/gui/GUITextResource.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowManager.h"
#include "engine/gui/SceneResource.h"
#include "engine/gui/TextTable.h"
#include "engine/render/CameraHandle.h"
#include "engine/render/CameraManager.h"
#include "engine/render/RenderManager.h"
#include "engine/resources/cResourceManager.h"

GUISystem::GUISystem()
{
    cResourceManager* resources = cResourceManager::Instance();
    RegisterFontResourceTypes(resources);
    RegisterFormResourceType(resources);
    RegisterTextResourceType(resources);
    RegisterSceneResourceType(resources);
}

GUISystem::~GUISystem()
{
    m_text_table.reset();
    m_font_table.reset();
    // The render manager is older and so goes first at exit; its teardown has freed every
    // camera then, and its manager must not be reached again.
    if (m_camera != nullptr && RenderManager::Exists())
        RenderManager::Instance()->GetCameraManager()->DestroyCamera(m_camera);
    m_camera = nullptr;
    m_models.clear();
}

void GUISystem::Init()
{
    // A second call would create another camera and another pair of windows.
    if (m_initialized)
        return;
    m_initialized = true;
    m_camera = RenderManager::Instance()->GetCameraManager()->CreateCamera(1);
    (*m_camera)->m_near = 1000.0f;
    (*m_camera)->m_far = -1000.0f;
    m_text_table = std::make_unique<TextTable>();
    m_font_table = std::make_unique<FontTable>();

    GUIWindowManager* windows = GUIWindowManager::Instance();
    // Fetched first because both windows below are made as its children.
    m_root = windows->GetWindow("root");
    GUIWindow* user = new GUIWindow("user", m_root);
    windows->AddWindow(user->GetName(), user);
    m_cursor = new GUICursor("cursor", m_root);
    windows->AddWindow(m_cursor->GetName(), m_cursor);
}

void GUISystem::SetScreenSize(float width, float height)
{
    // A size given before Init is dropped, so it has to be set after it.
    if (m_camera == nullptr)
        return;
    (*m_camera)->m_width = width;
    (*m_camera)->m_height = height;
}

Vector2 GUISystem::GetCursorPosition() const
{
    return m_cursor != nullptr ? m_cursor->GetPosition() : Vector2 {};
}

void GUISystem::Update()
{
    // Init sets the root and the cursor together, so this test covers both.
    if (m_root == nullptr)
        return;
    // Called directly: the cursor window is invisible, so its parent skips it.
    m_cursor->Update();
    // Read after the cursor's update and stored before HandleInput, so picking uses this frame's
    // position.
    const Vector2 cursor = m_cursor->GetPosition();
    m_pick_ray[0] = cursor.x;
    m_pick_ray[1] = cursor.y;
    m_root->HandleInput();
    m_root->Update();
}

void GUISystem::Render()
{
    if (m_root == nullptr)
        return;
    m_root->UpdateTransform();
    m_root->Render();
}

void GUISystem::AddModel(const std::string& name, RenderObject* model)
{
    // A later model under the same name replaces the earlier one.
    m_models[name] = model;
}

void GUISystem::RemoveModel(RenderObject* model)
{
    // Without this test, a model removed after the system is gone would reach for the instance
    // again.
    if (!Exists())
        return;
    auto& models = Instance()->m_models;
    for (auto it = models.begin(); it != models.end(); ++it) {
        // Matched by pointer, so a name that another model has since taken over stays. The loop
        // ends at the first match, as erasing invalidates the iterator.
        if (it->second == model) {
            models.erase(it);
            return;
        }
    }
}

RenderObject* GUISystem::FindModel(const std::string& name) const
{
    const auto found = m_models.find(name);
    return found != m_models.end() ? found->second : nullptr;
}
