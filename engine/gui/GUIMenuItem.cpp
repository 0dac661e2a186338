/*
 * Runs a text menu item: property setters and input change the text, font or selection and set
 * m_rebuild, and SetWorldTransform later rewrites the text model. Input picks the font from hover
 * and selection, plays the sounds and fires the click. SetWorldTransform also computes
 * m_text_matrix, which Render uses when there is a background, so it has to run before Render.
 */
#include "engine/gui/GUIMenuItem.h"

#include "engine/gui/FontTable.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIMouseButton.h"
#include "engine/gui/GUISoundManager.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/KeyCurve.h"
#include "engine/gui/TextModel.h"
#include "engine/gui/TextTable.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderObject.h"

namespace {

using NoTextGetter = cSharedPtr<cDelegate<std::string&>>;
using NoIntGetter = cSharedPtr<cDelegate<int&>>;
using NoBoolGetter = cSharedPtr<cDelegate<bool&>>;

constexpr int kHoverSound = GUI_SOUND_BUTTON_SELECT;
constexpr int kPressSound = GUI_SOUND_BUTTON_CLICK;

} // namespace

GUIMenuItem::GUIMenuItem(const std::string& name, GUIWindow* parent)
    : GUIWindow(name, parent)
    , m_background(GetProperties())
    , m_text_model(CreateTextModel())
{
    m_events["on_click"] = Handler();
    // The visual gets a plain pointer; the item keeps ownership through m_text_model.
    GetVisual().SetModelObject(m_text_model.get());
    PropertyMap& properties = GetProperties();
    properties.BindFunctions<std::string>("text", NoTextGetter(), MakeDelegate(this, &GUIMenuItem::OnText));
    properties.BindFunctions<std::string>("text_id", NoTextGetter(), MakeDelegate(this, &GUIMenuItem::OnTextId));
    properties.BindFunctions<int>("font_id", NoIntGetter(), MakeDelegate(this, &GUIMenuItem::OnFontId));
    properties.BindFunctions<int>("select_font_id", NoIntGetter(), MakeDelegate(this, &GUIMenuItem::OnSelectFontId));
    properties.BindFunctions<bool>("menu_select", NoBoolGetter(), MakeDelegate(this, &GUIMenuItem::SetMenuSelect));
    // Bound after m_background has bound its own "model", so that the name passes through
    // SetModel, which also copies the animation.
    properties.BindFunctions<std::string>("model", NoTextGetter(), MakeDelegate(this, &GUIMenuItem::OnModel));
    properties.BindValue<bool>("never_select", &m_never_select);
}

// Defined where RenderObject is a complete type, which unique_ptr needs to delete the model.
GUIMenuItem::~GUIMenuItem() = default;

void GUIMenuItem::OnText(const std::string& text)
{
    const WString wide = ToWide(text);
    if (wide != m_text) {
        // While a text_id is set, the next rebuild replaces this text with the localized one.
        m_text = wide;
        m_rebuild = true;
    }
}

void GUIMenuItem::OnTextId(const std::string& id)
{
    if (id != m_text_id) {
        m_text_id = id;
        m_rebuild = true;
    }
}

void GUIMenuItem::OnFontId(const int& id)
{
    if (id == m_font_id)
        return;
    m_font_id = id;
    m_rebuild = true;
    // Hover is not considered here; the next HandleInput puts the select font back if the cursor
    // is inside.
    m_current_font_id = m_selected ? m_select_font_id : m_font_id;
}

void GUIMenuItem::OnSelectFontId(const int& id)
{
    if (id == m_select_font_id)
        return;
    m_select_font_id = id;
    m_rebuild = true;
    m_current_font_id = m_selected ? m_select_font_id : m_font_id;
}

void GUIMenuItem::SetModel(const std::string& name)
{
    m_background.SetModel(name);
    // The text model takes over the background's animation state, and Update then advances the
    // text model's copy.
    if (const RenderObject* background = m_background.GetModel())
        m_text_model->m_animation = background->m_animation;
}

void GUIMenuItem::SetMenuSelect(const bool& selected)
{
    if (selected == m_selected)
        return;
    // With never_select this stays false, so each further request to select passes the test above
    // and clears the siblings again.
    m_selected = selected && !m_never_select;
    // A never_select item asked to select shows the select font without being selected.
    m_current_font_id = selected ? m_select_font_id : m_font_id;
    m_rebuild = true;
    // Unselecting stops here. That ends the recursion, since siblings are only ever sent "false".
    if (!selected || GetParent() == nullptr)
        return;
    // Copied: a sibling's "menu_select" may be any game type's setter.
    const std::vector<GUIWindow*> siblings = GetParent()->GetChildren();
    for (GUIWindow* sibling : siblings) {
        if (sibling != this)
            sibling->SetProperty("menu_select", "false");
    }
}

Vector3 GUIMenuItem::GetReferenceSize() const
{
    if (const RenderObject* background = m_background.GetModel())
        return background->m_box.GetWorldMax() - background->m_box.GetWorldMin();
    return m_text_extents;
}

bool GUIMenuItem::Update()
{
    m_text_model->m_animation.Update();
    return GUIWindow::Update();
}

bool GUIMenuItem::HandleInput()
{
    if (GUIWindow::HandleInput())
        return true;
    // Kept for the comparison at the end, so that a rebuild is marked only when the font really
    // changes.
    const std::int32_t old_font = m_current_font_id;
    const bool inside = GetVisual().ContainsPoint(GUISystem::Instance()->GetCursorPosition());
    if (inside) {
        if (guimouse::LeftWentDown())
            GUISoundManager::Instance()->Play(kPressSound);
        m_current_font_id = m_select_font_id;
    } else {
        m_current_font_id = m_selected ? m_select_font_id : m_font_id;
    }
    bool result = false;
    // No press is remembered: a release over the item counts wherever the button went down.
    // Selection comes before the event, so a handler already sees the new state.
    if (inside && guimouse::LeftWentUp()) {
        SetMenuSelect(true);
        FireEvent("on_click");
        result = true;
    }
    // m_hovered still holds the previous pass's value, so the sound plays once per entry and not
    // on every pass.
    if (inside && !m_hovered)
        GUISoundManager::Instance()->Play(kHoverSound);
    m_hovered = inside;
    // A mark set earlier in this pass (a text or a selection change) is kept.
    if (m_current_font_id != old_font)
        m_rebuild = true;
    return result;
}

void GUIMenuItem::SetWorldTransform()
{
    if (m_rebuild) {
        m_rebuild = false;
        // Without the font the old glyphs stay, placed as usual, until the mark is set again.
        if (const GUIFont* font = FindFont(m_current_font_id)) {
            if (!m_text_id.empty())
                m_text = LocalizedText(m_text_id);
            // An empty text leaves the old glyphs in the model; Render tests m_text and does not
            // draw them.
            if (!m_text.empty()) {
                m_text_extents = font->MeasureText(m_text);
                font->SetText(*m_text_model, GetVisual().GetColor(), m_text);
                m_text_model->UpdateBounds(GetWorldMatrix());
            }
        }
    }
    // Runs on every pass, not just after a rebuild, and after the extents may have changed.
    UpdateAlignment(m_text_extents);
    RenderObject* background = m_background.GetModel();
    if (background == nullptr) {
        GUIWindow::SetWorldTransform();
        return;
    }
    // Under the identity transform the box's world corner is its own corner. The text starts
    // there: with a corner at (5, 2, 0) its origin is moved by that much, combined with the item's
    // world matrix.
    background->m_box.SetTransform(Matrix4::Identity);
    Matrix4 origin;
    origin.MakeTranslation(background->m_box.GetWorldMin());
    origin.Multiply(m_text_matrix, GetWorldMatrix());
    m_text_model->m_box.SetTransform(m_text_matrix);
}

bool GUIMenuItem::Render()
{
    if (const KeyCurve* fade = GetFadeCurve()) {
        GetVisual().SetColor(fade->GetColor());
        m_background.SetColor(fade->GetColor());
    }
    if (m_background.GetModel() != nullptr) {
        RenderSystem* system = RenderManager::Instance()->GetRenderSystem();
        if (m_selected) {
            // The background is drawn with the identity, matching the transform its box was given;
            // the text then needs its own matrix set again.
            system->SetWorldTransform(Matrix4::Identity);
            m_background.Render();
        }
        system->SetWorldTransform(m_text_matrix);
    }
    return m_text.empty() ? true : GUIWindow::Render();
}
