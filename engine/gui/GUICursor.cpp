/*
 * Manages named pointer images and converts the mouse position into GUI coordinates. AddCursor
 * fills the map, which owns the images, and SetCursor passes one of them to the application, which
 * keeps using it; the destructor therefore withdraws it before freeing the map's entries. Update
 * computes the position from the client size and the GUI camera's view, and Render places the
 * window there.
 */
#include "engine/gui/GUICursor.h"

#include "engine/core/InputManager.h"
#include "engine/core/cApplication.h"
#include "engine/gui/GUISystem.h"
#include "engine/render/CameraHandle.h"
#include "platform/Cursor.h"

GUICursor::GUICursor(const std::string& name, GUIWindow* parent)
    : GUIWindow(name, parent)
{
    SetVisible(false);
}

GUICursor::~GUICursor()
{
    // The window must not go on showing a cursor freed here.
    if (cApplication::Exists() && cApplication::Instance()->GetCursor() != nullptr) {
        for (const auto& entry : m_cursors)
            if (entry.second == cApplication::Instance()->GetCursor())
                cApplication::Instance()->SetCursor(nullptr);
    }
    for (const auto& entry : m_cursors)
        platform::DestroyCursorImage(entry.second);
    m_cursors.clear();
    m_current = nullptr;
}

void GUICursor::AddCursor(std::uint16_t id, const std::string& name)
{
    if (m_cursors.count(name) != 0)
        return;
    m_cursors[name] = platform::CreateBuiltInCursor(id);
}

void GUICursor::SetCursor(const std::string& name)
{
    m_current = m_cursors[name];
    cApplication::Instance()->SetCursor(m_current);
}

platform::Cursor* GUICursor::FindCursor(const std::string& name) const
{
    const auto found = m_cursors.find(name);
    return found != m_cursors.end() ? found->second : nullptr;
}

bool GUICursor::Update()
{
    const cApplication* app = cApplication::Instance();
    const float W = static_cast<float>(app->GetClientWidth());
    const float H = static_cast<float>(app->GetClientHeight());
    const CameraHandle* camera = GUISystem::Instance()->GetCamera();
    // Leaves before the divisions by W and H below.
    if (H <= 0.0f || W <= 0.0f || camera == nullptr)
        return true;
    const float viewWidth = (*camera)->m_width;
    const float viewHeight = (*camera)->m_height;
    const Vector2 mouse = InputManager::Instance()->GetMousePosition();
    // A window wider than 3:2 shows the GUI's 4:3 area between two bars.
    const float bar = W / H > 1.5f ? (W - H * 4.0f / 3.0f) * 0.5f : 0.0f;
    // Mouse rows count from the top, GUI rows from the bottom: with H = 900, row 899 gives 0 and
    // row 0 gives 899/900 of the view height.
    m_position.y = viewHeight * ((H - mouse.y - 1.0f) / H);
    // At 1600 by 900 the bars are (1600 - 1200) / 2 = 200 wide, so mouse x 200 maps to 0 and 1400
    // to the full view width. Over the left bar the result is negative.
    m_position.x = viewWidth * ((mouse.x - bar) / (W - 2.0f * bar));
    return true;
}

bool GUICursor::Render()
{
    Matrix4 place;
    place.MakeTranslation(Vector3 { m_position.x, m_position.y, 0.0f });
    SetWorldMatrix(place);
    return GUIWindow::Render();
}
