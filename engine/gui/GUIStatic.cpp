/*
 * Lays out one line of text, places it and draws it as a model the static owns. SetText decides
 * which words are kept and marks the glyphs as out of date; Update does the rewriting, so several
 * changes between two frames cost one rebuild. Update also places the text at the helper's box and
 * aligns it on each frame, since that box can move without the text changing. Wrapping happens
 * only inside SetText, so the link, font and helper have to be set before the text.
 */
#include "engine/gui/GUIStatic.h"

#include "engine/gui/FontTable.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/KeyCurve.h"
#include "engine/gui/TextModel.h"
#include "engine/gui/TextTable.h"
#include "engine/render/CameraHandle.h"
#include "engine/render/RenderObject.h"

#include <algorithm>

namespace {

using NoTextGetter = cSharedPtr<cDelegate<std::string&>>;
using NoBoolGetter = cSharedPtr<cDelegate<bool&>>;

Vector3 Max(const Vector3& a, const Vector3& b)
{
    return Vector3(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

} // namespace

GUIStatic::GUIStatic(const std::string& name, GUIWindow* parent)
    : GUIWindow(name, parent)
    , m_text_model(CreateTextModel())
{
    // The visual is handed a plain pointer; m_text_model keeps the ownership.
    GetVisual().SetModelObject(m_text_model.get());
    PropertyMap& properties = GetProperties();
    properties.BindFunctions<std::string>(
        "text", MakeDelegate(this, &GUIStatic::GetTextText), MakeDelegate(this, &GUIStatic::OnText));
    properties.BindFunctions<std::string>(
        "text_id", MakeDelegate(this, &GUIStatic::GetTextId), MakeDelegate(this, &GUIStatic::OnTextId));
    properties.BindFunctions<std::string>("animation", NoTextGetter(), MakeDelegate(this, &GUIStatic::OnAnimation));
    properties.BindFunctions<int>(
        "font_id", MakeDelegate(this, &GUIStatic::GetFontId), MakeDelegate(this, &GUIStatic::OnFontId));
    properties.BindFunctions<std::string>("helper", NoTextGetter(), MakeDelegate(this, &GUIStatic::OnHelper));
    // On a static "model" names the helper too; it never replaces the text model.
    properties.BindFunctions<std::string>("model", NoTextGetter(), MakeDelegate(this, &GUIStatic::OnHelper));
    properties.BindFunctions<bool>("scaling", NoBoolGetter(), MakeDelegate(this, &GUIStatic::SetScaling));
    properties.BindValue<bool>("link", &m_link);
}

// Defined here, where RenderObject is complete: the header only declares it, and the unique_ptr
// needs the full type to delete it.
GUIStatic::~GUIStatic() = default;

Vector3 GUIStatic::GetReferenceSize() const
{
    if (m_helper == nullptr) {
        const CameraHandle* camera = GUISystem::Exists() ? GUISystem::Instance()->GetCamera() : nullptr;
        return camera != nullptr ? Vector3((*camera)->m_width, (*camera)->m_height, 0.0f) : Vector3();
    }
    if (m_scaling) {
        return m_helper->m_box.GetWorldMax() - m_helper->m_box.GetWorldMin();
    }
    const Mesh* mesh = m_helper->GetMesh().Get();
    return mesh != nullptr ? mesh->GetBoundingBox().GetLocalMax() - mesh->GetBoundingBox().GetLocalMin() : Vector3();
}

void GUIStatic::SetText(const WString& text)
{
    if (text == m_text) {
        return;
    }
    if (m_link) {
        WrapText(text);
    } else {
        // One line: a line feed in it is no break, the font skips it.
        m_text = text;
    }
    m_rebuild = true;
}

// `rest` must not be empty. At least one character is taken on each call, so the caller's loop
// ends. "  big cat" comes apart as two blanks, "big", one blank and "cat".
WString GUIStatic::NextToken(WString& rest)
{
    std::size_t length = 1;
    if (rest[0] == u' ') {
        length = rest.find_first_not_of(u' ');
    } else if (rest[0] != u'\n') {
        length = rest.find_first_of(u" \n");
    }
    // A search that finds nothing gives npos, which this cuts to the remaining length.
    length = std::min(length, rest.size());
    WString token = rest.substr(0, length);
    rest.erase(0, length);
    return token;
}

void GUIStatic::WrapText(const WString& text)
{
    // Names this static for now; replaced below if the rest goes to a sibling.
    SetProperty("last", GetName());
    const GUIFont* font = FindFont(m_font_id);
    if (font == nullptr) {
        // Nothing to measure with: the text stays whole.
        m_text = text;
        return;
    }
    m_text.clear();
    const float limit = GetReferenceSize().x;
    WString rest = text;
    WString token;
    bool stopped = false;
    while (!rest.empty()) {
        token = NextToken(rest);
        // The whole line is measured anew with the token added, not the token alone.
        const float width = font->MeasureText(m_text + token).x;
        // A line exactly as wide as the limit does not fit. With a limit of 100 and "big", a blank
        // and "cat" measuring 40, 50 and 100 as the line grows, "big " is kept and "cat" moves on.
        // A limit of 0 keeps nothing.
        if (token == u"\n" || !(limit > width)) {
            stopped = true;
            break;
        }
        m_text += token;
    }
    if (!stopped) {
        return;
    }
    // A word that did not fit goes back to the front; a line feed is used up by the break.
    // "a\n\nb" therefore fills three linked statics with "a", nothing and "b".
    if (token != u"\n") {
        rest.insert(0, token);
    }
    // The next line starts with a word, not with the blanks at the break. If only blanks are left,
    // npos is cut to the size and all of them go.
    rest.erase(0, std::min(rest.find_first_not_of(u' '), rest.size()));

    GUIWindow* parent = GetParent();
    if (parent == nullptr) {
        return;
    }
    const std::vector<GUIWindow*>& siblings = parent->GetChildren();
    auto next = std::find(siblings.begin(), siblings.end(), this);
    for (next = next != siblings.end() ? next + 1 : next; next != siblings.end(); ++next) {
        // The sibling wraps the rest in turn and may pass on what it cannot hold, so when its
        // "text" has been set its "last" already names the end of the chain.
        if ((*next)->GetProperty("link") == "true") {
            (*next)->SetProperty("text", ToUtf8(rest));
            // Copied: the reference would point into the sibling's map.
            const std::string last = (*next)->GetProperty("last");
            SetProperty("last", last);
            return;
        }
    }
    // No linked sibling: the rest is dropped.
}

void GUIStatic::OnTextId(const std::string& id)
{
    if (id.empty()) {
        return;
    }
    SetText(LocalizedText(id));
    // Overrides the flag from SetText: a text that did not change is still rebuilt, and an empty
    // one leaves no rebuild waiting for a font.
    m_rebuild = !m_text.empty();
}

void GUIStatic::OnFontId(const int& id)
{
    if (id != m_font_id) {
        m_rebuild = true;
    }
    m_font_id = id;
}

void GUIStatic::OnHelper(const std::string& name)
{
    // Resolved once, here: a model published later under this name is not picked up until the
    // property is set again. An unknown name removes the helper.
    m_helper = GUISystem::Exists() ? GUISystem::Instance()->FindModel(name) : nullptr;
}

bool GUIStatic::Update()
{
    bool result = GUIWindow::Update();
    if (m_helper != nullptr) {
        m_helper->Update();
        if (KeyCurve* fade = FindFadeCurve()) {
            // The fade follows the helper's animation, not the text model's.
            fade->Apply(static_cast<float>(m_helper->m_animation.m_current_first) + m_helper->m_animation.m_position);
        }
        Matrix4 place;
        Vector3 scale(1.0f, 1.0f, 1.0f);
        if (m_scaling) {
            // Half extents of 5 against a reference of 20 draw the text at a quarter of its size.
            const Vector3& half = m_helper->m_box.GetHalfExtents();
            const Vector3& reference = m_reference_half_extents;
            // A flat reference on x or y gives no ratio: that axis is not scaled.
            scale.x = reference.x > 0.0f ? half.x / reference.x : 1.0f;
            scale.y = reference.y > 0.0f ? half.y / reference.y : 1.0f;
            scale.z = reference.z > 0.0f ? half.z / reference.z : 0.0f;
        }
        // The text's origin is the box's minimum corner.
        place.MakeScaleTranslation(m_helper->m_box.GetWorldMin(), scale);
        Matrix4 world = place;
        if (GUIWindow* parent = GetParent()) {
            place.Multiply(world, parent->GetWorldMatrix());
        }
        SetWorldMatrix(world);
    }
    // Comes after the placement because the new bounds are computed with the world matrix set
    // above.
    if (m_rebuild) {
        GUIFont* font = FindFont(m_font_id);
        if (font == nullptr) {
            // The flag stays set, so the next Update tries again.
            return false;
        }
        if (!m_text.empty() && GetVisual().GetModel() != nullptr) {
            m_text_extents = font->MeasureText(m_text);
            font->SetText(*m_text_model, GetVisual().GetColor(), m_text);
            m_text_model->UpdateBounds(GetWorldMatrix());
        }
        // An empty text leaves the old glyphs, which Render never draws.
        m_rebuild = false;
    }
    UpdateAlignment(m_text_extents);
    return result;
}

bool GUIStatic::Render()
{
    return m_text.empty() ? true : GUIWindow::Render();
}

void GUIStatic::SetAnimation(const std::string& name)
{
    // Without a helper, or for a name it has no range for, the old reference size stays.
    if (m_helper == nullptr || m_helper->m_animation.m_ranges.count(name) == 0) {
        return;
    }
    // Saved because the two Update calls below place the static again while the helper stands at
    // its first and last pose.
    const Matrix4 saved = GetWorldMatrix();
    SetWorldMatrix(Matrix4::Identity);
    AnimationController& animation = m_helper->m_animation;
    // Only measured here: nothing moves by the frame time.
    animation.SetAnimation(name);
    animation.m_position = 0.0f;
    m_helper->Update(AnimationStep::None);
    Update();
    const Vector3 start = m_helper->m_box.GetHalfExtents();
    // The end of the range, where the helper is measured a second time.
    animation.m_position = animation.m_speed * animation.m_duration;
    m_helper->Update(AnimationStep::None);
    Update();
    // The larger pose on each axis becomes full size. Growing from (5, 2, 0) to (20, 8, 0) gives
    // (20, 8, 0), so the scale on x and y runs from 0.25 to 1.
    m_reference_half_extents = Max(start, m_helper->m_box.GetHalfExtents());
    animation.m_position = 0.0f;
    animation.Play();
    SetWorldMatrix(saved);
}

void GUIStatic::SetScaling(const bool& scaling)
{
    if (scaling && !m_scaling) {
        // Needs the helper to be set already; without one the reference stays unmeasured. The flag
        // is still off here, so the measuring runs unscaled.
        SetAnimation("appear");
    }
    m_scaling = scaling;
}

bool GUIStatic::PlayAnimation(const std::string& name)
{
    SetAnimation(name);
    return GUIWindow::PlayAnimation(name);
}
