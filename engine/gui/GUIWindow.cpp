// Windows form one tree under "root". A window owns its children and deletes them; the list
// order of a parent's children is the order of input and of drawing. The tree is changed
// from inside its own recursions (a button's handler closes a screen, a screen deletes a
// sibling), so every loop over a child list watches the children-changed flag and stops as
// soon as the list it walks has changed under it.

#include "engine/gui/GUIWindow.h"

#include "engine/core/StringUtils.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/GUIFactory.h"
#include "engine/gui/KeyCurve.h"
#include "engine/render/CameraManager.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderObject.h"

#include <algorithm>

namespace {

// The camera that window drawing activated last, shared by every window: a child's camera is
// activated only when it differs from this one.
CameraHandle* g_last_camera = nullptr;

using NoBoolGetter = cSharedPtr<cDelegate<bool&>>;
using NoTextGetter = cSharedPtr<cDelegate<std::string&>>;

} // namespace

// The visual gets the property map first and binds its own names there; those bound below under
// the same name take over.
GUIWindow::GUIWindow(const std::string& name, GUIWindow* parent)
    : m_visual(m_properties)
    , m_name(name)
{
    // The window joins the tree before a derived constructor has run. That works because AddChild
    // only compares and stores the pointer.
    if (parent != nullptr) {
        m_parent = parent;
        parent->AddChild(this);
    }
    m_properties.BindFunctions<bool>("visible", NoBoolGetter(), MakeDelegate(this, &GUIWindow::SetVisible));
    m_properties.BindFunctions<std::string>("matrix", NoTextGetter(), MakeDelegate(this, &GUIWindow::OnMatrix));
    m_properties.BindFunctions<std::string>("size", NoTextGetter(), MakeDelegate(this, &GUIWindow::OnSize));
    m_properties.BindFunctions<bool>("move_to_front", NoBoolGetter(), MakeDelegate(this, &GUIWindow::SetMoveToFront));
    // Replaces the visual's binding; the visual's white is handed to this setter.
    m_properties.BindFunctions<std::string>("color", NoTextGetter(), MakeDelegate(this, &GUIWindow::OnColor));
    m_properties.BindFunctions<bool>("enable", NoBoolGetter(), MakeDelegate(this, &GUIWindow::SetEnable));
    m_properties.BindFunctions<std::string>("alignment", NoTextGetter(), MakeDelegate(this, &GUIWindow::SetAlignment));
    m_properties.BindFunctions<std::string>("alpha", NoTextGetter(), MakeDelegate(this, &GUIWindow::AddFadeKey));
}

// Leaves the parent first, which also gives up a capture and tells a loop running over the
// siblings that its list has changed. The children go afterwards, while this list still exists for
// their destructors to use.
GUIWindow::~GUIWindow()
{
    if (m_parent != nullptr) {
        m_parent->RemoveChild(this);
        m_parent = nullptr;
    }
    // Each child's destructor takes it out of this list.
    while (!m_children.empty())
        delete m_children.front();
}

// The list must not name a window together with one of its descendants: deleting the upper one
// deletes the lower one as well.
void DeleteWindows(std::vector<GUIWindow*>& windows)
{
    for (GUIWindow* window : windows)
        delete window;
    windows.clear();
}

// --- Tree ---

void GUIWindow::AddChild(GUIWindow* child)
{
    // A window already in the list keeps its place and the flag is not raised. The child's own
    // parent pointer is the caller's task, as in the constructor and SetParent.
    if (std::find(m_children.begin(), m_children.end(), child) != m_children.end())
        return;
    m_children.push_back(child);
    m_children_changed = true;
}

void GUIWindow::RemoveChild(GUIWindow* child)
{
    // The capture is released on the way up before the child goes, otherwise HandleInput would
    // still pass input to a window that may be about to be deleted.
    if (child != nullptr && child == m_captured_child) {
        m_captured_child = nullptr;
        if (m_parent != nullptr)
            m_parent->SetCapture(nullptr);
    }
    const auto found = std::find(m_children.begin(), m_children.end(), child);
    if (found == m_children.end())
        return;
    m_children.erase(found);
    m_children_changed = true;
}

// The window goes to the end of the new parent's list, even if that is the parent it had. With
// null it stands alone, and no parent will delete it.
void GUIWindow::SetParent(GUIWindow* parent)
{
    if (m_parent != nullptr)
        m_parent->RemoveChild(this);
    m_parent = parent;
    if (m_parent != nullptr)
        m_parent->AddChild(this);
}

GUIWindow* GUIWindow::FindChild(const std::string& name) const
{
    const auto found = std::find_if(
        m_children.begin(), m_children.end(), [&](const GUIWindow* child) { return child->m_name == name; });
    return found != m_children.end() ? *found : nullptr;
}

// The front is the start of the list: first at input and, in drawing, before its siblings, which
// then cover it. Of A, B, C, moving C to the front gives C, A, B; false for A gives B, C, A. The
// others keep their order.
void GUIWindow::SetMoveToFront(const bool& front)
{
    if (m_parent == nullptr)
        return;
    std::vector<GUIWindow*>& siblings = m_parent->m_children;
    const auto found = std::find(siblings.begin(), siblings.end(), this);
    if (found == siblings.end())
        return;
    if (front) {
        if (found == siblings.begin())
            return;
        std::rotate(siblings.begin(), found, found + 1);
    } else {
        if (found + 1 == siblings.end())
            return;
        std::rotate(found, found + 1, siblings.end());
    }
    // The parent's flag stops a walk over the siblings; the window's own flag also ends a walk it
    // is making over its children.
    m_children_changed = true;
    m_parent->m_children_changed = true;
}

// --- Properties and events ---

void GUIWindow::SetProperty(const std::string& name, const std::string& value)
{
    m_properties.SetText(name, value);
}

const std::string& GUIWindow::GetProperty(const std::string& name)
{
    return m_properties.GetText(name);
}

void GUIWindow::SetEvent(const std::string& event, const Handler& handler)
{
    // Replaces handlers only for names already in the map; an unknown event is ignored.
    const auto found = m_events.find(event);
    if (found != m_events.end())
        found->second = handler;
}

void GUIWindow::OnMatrix(const std::string& text)
{
    // Missing numbers read as 0.
    float values[12] = {};
    StringToFloats(text, values, 12);
    Matrix4 matrix;
    // The text gives four rows of three numbers, and the last column is filled in as 0, 0, 0, 1.
    // Numbers ten to twelve form the last row, the translation.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column)
            matrix(row, column) = values[3 * row + column];
        matrix(row, 3) = row == 3 ? 1.0f : 0.0f;
    }
    SetLocalMatrix(matrix);
}

void GUIWindow::OnSize(const std::string& text)
{
    float values[3] = {};
    StringToFloats(text, values, 3);
    SetSize(Vector3 { values[0], values[1], values[2] });
}

void GUIWindow::OnColor(const std::string& text)
{
    // Missing numbers stay 0 here too, so a colour given with three numbers has alpha 0.
    float rgba[4] = {};
    StringToFloats(text, rgba, 4);
    SetColor(Color { rgba[0], rgba[1], rgba[2], rgba[3] }, true);
}

// The value is a percentage: "10,50" adds the key 0.5 at time 10. Without a comma the whole text
// is the time and the value is 0.
void GUIWindow::AddFadeKey(const std::string& text)
{
    const std::size_t comma = text.find(',');
    const float time = static_cast<float>(StringToDouble(text.substr(0, comma)));
    const float value
        = comma != std::string::npos ? static_cast<float>(StringToDouble(text.substr(comma + 1))) * 0.01f : 0.0f;
    if (!m_fade_curve)
        m_fade_curve = std::make_unique<KeyCurve>(this);
    m_fade_curve->AddKey(time, value);
}

// --- Animations ---

bool GUIWindow::PlayAnimation(const std::string& name)
{
    bool known = m_visual.PlayAnimation(name);
    // The first frame shows at once.
    m_visual.Update();
    // The child is called before `known` is looked at; the other way round, || would skip the
    // remaining children after the first success.
    for (GUIWindow* child : m_children)
        known = child->PlayAnimation(name) || known;
    return known;
}

void GUIWindow::StopAnimation(const std::string& name)
{
    // The name only decides whether to stop: if it is playing, the visual stops all its
    // animations.
    if (m_visual.IsAnimationPlaying(name))
        m_visual.StopAnimations();
    for (GUIWindow* child : m_children)
        child->StopAnimation(name);
}

void GUIWindow::StopAnimations()
{
    m_visual.StopAnimations();
    for (GUIWindow* child : m_children)
        child->StopAnimations();
}

void GUIWindow::SetAnimationLoop(const std::string& name, bool loop)
{
    m_visual.SetAnimationLoop(name, loop);
    for (GUIWindow* child : m_children)
        child->SetAnimationLoop(name, loop);
}

bool GUIWindow::IsAnimationPlaying(const std::string& name) const
{
    // A hidden window answers for its whole subtree, so an animation below it does not count as
    // playing.
    if (!m_visible)
        return false;
    if (m_visual.IsAnimationPlaying(name))
        return true;
    return std::any_of(
        m_children.begin(), m_children.end(), [&](const GUIWindow* child) { return child->IsAnimationPlaying(name); });
}

bool GUIWindow::IsAnyAnimationPlaying() const
{
    if (m_visual.IsAnyAnimationPlaying())
        return true;
    // Unlike the query by name, this one tests the visibility of the children but not that of the
    // window it is called on.
    return std::any_of(m_children.begin(), m_children.end(),
        [](const GUIWindow* child) { return child->m_visible && child->IsAnyAnimationPlaying(); });
}

// --- Layouts ---

void GUIWindow::Load(const XmlNode& element)
{
    GUIFactory* factory = GUIFactory::Instance();
    // Children are made before this window's attributes are set, so a setter that passes its value
    // down, such as SetColor, reaches them. An element for which the factory gives no window is
    // skipped with everything below it.
    for (const XmlNode* child = element.FirstChild(); child != nullptr; child = child->NextSibling()) {
        const std::string name = XmlGetString(child, "name", "default");
        if (GUIWindow* window = factory->Create(child->name, name, this))
            window->Load(*child);
    }
    for (const XmlNode* attribute = element.FirstAttribute(); attribute != nullptr;
         attribute = attribute->NextSibling())
        SetProperty(attribute->name, attribute->value);
}

// --- Placement ---

Vector3 GUIWindow::GetReferenceSize() const
{
    return m_parent != nullptr ? m_parent->m_size : m_size;
}

void GUIWindow::SetAlignment(const std::string& letters)
{
    // A missing letter matches neither test and so means right or bottom: "c" is centred at the
    // bottom.
    const char horizontal = letters.size() > 0 ? letters[0] : '\0';
    const char vertical = letters.size() > 1 ? letters[1] : '\0';
    m_alignment_flags = (horizontal == 'l'          ? ALIGN_LEFT
                                : horizontal == 'c' ? ALIGN_HCENTER
                                                    : ALIGN_RIGHT)
        | (vertical == 't'        ? ALIGN_TOP
                : vertical == 'c' ? ALIGN_VCENTER
                                  : ALIGN_BOTTOM);
    UpdateAlignment(m_size);
}

void GUIWindow::SetSize(const Vector3& size)
{
    // The z given by the caller is dropped and held at 1. The new size moves this window's own
    // offset; the children's offsets are not worked out again here.
    m_size = Vector3 { size.x, size.y, 1.0f };
    UpdateAlignment(m_size);
}

void GUIWindow::UpdateAlignment(const Vector3& size)
{
    // Cleared first, so a window without a parent or without flags ends up with no offset. Left
    // and bottom also keep the 0.
    m_alignment_offset = Vector3 {};
    if (m_parent == nullptr || m_alignment_flags == 0)
        return;
    const Vector3 reference = GetReferenceSize();
    switch (m_alignment_flags & 0x0F) {
    case ALIGN_HCENTER:
        // A window 200 wide in a parent of 1024 gets 412 when centred and 824 at the right.
        m_alignment_offset.x = (reference.x - size.x) * 0.5f;
        break;
    case ALIGN_RIGHT:
        m_alignment_offset.x = reference.x - size.x;
        break;
    default:
        break;
    }
    // y points up: the top is the far end.
    switch (m_alignment_flags & 0xF0) {
    case ALIGN_TOP:
        m_alignment_offset.y = reference.y - size.y;
        break;
    case ALIGN_VCENTER:
        m_alignment_offset.y = (reference.y - size.y) * 0.5f;
        break;
    default:
        break;
    }
}

void GUIWindow::SetWorldMatrix(const Matrix4& matrix)
{
    m_world_matrix = matrix;
    if (m_parent == nullptr) {
        m_local_matrix = matrix;
        return;
    }
    // UpdateTransform multiplies the local matrix by the parent's world matrix, so the inverse is
    // taken out here. The parent's matrix must be up to date at this point.
    Matrix4 inverse = m_parent->m_world_matrix;
    inverse.Invert();
    matrix.Multiply(m_local_matrix, inverse);
}

// Works from the top down: a child reads its parent's world matrix, which therefore has to be
// finished before the children are visited.
void GUIWindow::UpdateTransform()
{
    Matrix4 world = m_local_matrix;
    if (m_parent != nullptr)
        m_local_matrix.Multiply(world, m_parent->m_world_matrix);
    // The alignment offset comes first, as a translation: of the product only the last row
    // differs from `world`, so it is worked out alone.
    m_world_matrix = world;
    // The offset is measured in the window's own axes and so is turned and scaled with them: an x
    // offset of 5 under a scale of 2 and a translation of 10 ends at 5 * 2 + 10 = 20.
    const Vector3& o = m_alignment_offset;
    for (int column = 0; column < 4; ++column)
        m_world_matrix(3, column)
            = o.x * world(0, column) + o.y * world(1, column) + o.z * world(2, column) + world(3, column);
    // The box is placed without the size: "size" scales the drawing only.
    if (RenderObject* model = m_visual.GetModel())
        model->m_box.SetTransform(m_world_matrix);
    // Hidden children are passed over and keep their old matrices until a pass finds them visible.
    for (GUIWindow* child : m_children)
        if (child->m_visible)
            child->UpdateTransform();
}

void GUIWindow::SetWorldTransform()
{
    // Scaling the first two rows of a copy stretches the model along its own x and y and leaves
    // the translation alone. m_world_matrix stays unscaled, so the size is not handed on to the
    // children.
    Matrix4 scaled = m_world_matrix;
    for (int column = 0; column < 3; ++column) {
        scaled(0, column) *= m_size.x;
        scaled(1, column) *= m_size.y;
    }
    RenderManager::Instance()->GetRenderSystem()->SetWorldTransform(scaled);
}

void GUIWindow::FireEvent(const std::string& event)
{
    const auto found = m_events.find(event);
    if (found == m_events.end())
        return;
    // Held here: the handler may replace itself or delete this window.
    const Handler handler = found->second;
    // Nothing of this window may be touched after the call, since the handler may have deleted it.
    if (handler)
        handler->Invoke(this);
}

// --- Colour ---

void GUIWindow::SetColor(const Color& color, bool store)
{
    // m_color holds the colour the window was given itself; colours that come down from a parent
    // are shown but not stored.
    if (store)
        m_color = color;
    m_visual.SetColor(color);
    for (GUIWindow* child : m_children) {
        // Each channel is the lower of the child's own and the one passed down. A child with alpha
        // 0.8 shows 0.5 under a parent of 0.5 and returns to 0.8 when the parent goes back to 1,
        // because its own value was kept.
        const Color& own = child->m_color;
        child->SetColor(Color { std::min(own.r, color.r), std::min(own.g, color.g), std::min(own.b, color.b),
                            std::min(own.a, color.a) },
            false);
    }
}

// --- Per-frame recursions ---

bool GUIWindow::Update()
{
    // Runs before the fade curve, which then reads the frame reached in this update.
    m_visual.Update();
    if (m_fade_curve) {
        // The curve's time base is the main model's absolute frame; without a model it is 0.
        float frame = 0.0f;
        if (const RenderObject* model = m_visual.GetModel())
            frame = static_cast<float>(model->m_animation.m_current_first) + model->m_animation.m_position;
        m_fade_curve->Apply(frame);
    }
    bool result = true;
    m_children_changed = false;
    // Walks by index because a child added during the walk may move the vector's storage.
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        GUIWindow* child = m_children[i];
        if (child->m_visible && !child->Update())
            result = false;
        // The pointer and index may no longer fit the list, so the remaining children wait for the
        // next Update. The flag is read after the child has run, so a child's Update must not
        // delete this window.
        if (m_children_changed)
            break;
    }
    return result;
}

bool GUIWindow::HandleInput()
{
    // A captured child that is visible and enabled gets the input alone, and its siblings see
    // none. The test against `this` prevents an endless recursion.
    if (m_captured_child != nullptr && m_captured_child != this && m_captured_child->m_visible
        && m_captured_child->m_enabled)
        return m_captured_child->HandleInput();
    m_children_changed = false;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        GUIWindow* child = m_children[i];
        if (!child->m_enabled || !child->m_visible)
            continue;
        // The first child that handles the input ends the walk. No member is read after that, so
        // its handler may have deleted this window; with false this window must still exist.
        if (child->HandleInput())
            return true;
        if (m_children_changed)
            return false;
    }
    return false;
}

bool GUIWindow::Render()
{
    // Drawn with the transform the parent's loop has set just before, and ahead of the children,
    // which therefore come on top.
    m_visual.Render();
    bool result = true;
    CameraManager* cameras = nullptr;
    // This loop does not watch the flag, so a child's Render must not add or remove siblings.
    for (GUIWindow* child : m_children) {
        if (!child->m_visible)
            continue;
        CameraHandle* camera = child->m_visual.GetCamera();
        // The remembered camera outlives the frame, so the top window activates one for each
        // visible child without comparing. Further down only a change of camera costs a call.
        if (m_parent == nullptr || camera != g_last_camera) {
            if (cameras == nullptr)
                cameras = RenderManager::Instance()->GetCameraManager();
            cameras->SetActiveCamera(camera, false);
            g_last_camera = camera;
        }
        child->SetWorldTransform();
        if (!child->Render())
            result = false;
    }
    return result;
}

bool GUIWindow::HitTest(const float ray[6])
{
    // Without a model there is nothing to hit. The box is where the last UpdateTransform put it,
    // so that must have run first.
    const RenderObject* model = m_visual.GetModel();
    return model != nullptr && model->m_box.IntersectsSegment(ray);
}

// --- Capture ---

void GUIWindow::SetCapture(GUIWindow* child)
{
    // Marks the whole path from the top: in root, A, B, a call B.SetCapture(C) makes B point to C,
    // A to B and root to A. HandleInput then follows these pointers straight down.
    if (child != nullptr) {
        m_captured_child = child;
        for (GUIWindow* window = this; window->m_parent != nullptr; window = window->m_parent)
            window->m_parent->m_captured_child = window;
        return;
    }
    // Releases upward from this window and stops at the first one that holds no capture. Pointers
    // held by windows below are left as they are.
    for (GUIWindow* window = this; window != nullptr && window->m_captured_child != nullptr; window = window->m_parent)
        window->m_captured_child = nullptr;
}
