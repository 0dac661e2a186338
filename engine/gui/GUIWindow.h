#pragma once

#include "engine/core/Color.h"
#include "engine/core/Matrix4.h"
#include "engine/core/PropertyMap.h"
#include "engine/core/Vector3.h"
#include "engine/core/cDelegate.h"
#include "engine/core/cSharedPtr.h"
#include "engine/gui/GUIWindowVisual.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class KeyCurve;
class XmlNode;

// Alignment codes: horizontal in bits 0 to 3, vertical in bits 4 to 7.
constexpr std::uint32_t ALIGN_LEFT = 0x1;
constexpr std::uint32_t ALIGN_HCENTER = 0x2;
constexpr std::uint32_t ALIGN_RIGHT = 0x3;
constexpr std::uint32_t ALIGN_TOP = 0x10;
constexpr std::uint32_t ALIGN_VCENTER = 0x20;
constexpr std::uint32_t ALIGN_BOTTOM = 0x30;

// The base of every GUI element: a node of the window tree (one parent, an ordered list of
// owned children), with a visual that draws it, named properties through which layouts and
// game code configure it by text, and named events through which controls report.
//
// Each frame the GUI system runs four recursions from "root": HandleInput, Update, then in the
// render step UpdateTransform and Render. Invisible windows are skipped by all of them. List
// order is input and drawing order: the first child is offered input first and drawn first.
// Coordinates are the GUI camera's: x to the right, y up, from the bottom-left corner.
class GUIWindow
{
public:
    using Handler = cSharedPtr<cDelegate<GUIWindow*>>;

    // Joins the parent's child list when there is one.
    GUIWindow(const std::string& name, GUIWindow* parent);
    GUIWindow(const GUIWindow&) = delete;
    GUIWindow& operator=(const GUIWindow&) = delete;

    // The extent alignment is computed against: the parent's size, or the own one without
    // a parent.
    virtual Vector3 GetReferenceSize() const;
    // Creates and configures the children from the element's child elements first, then
    // applies the element's own attributes as properties. Unknown tags skip their subtree.
    virtual void Load(const XmlNode& element);
    virtual const char* GetTypeName() const { return "window"; }
    // Leaves the parent and deletes the subtree.
    virtual ~GUIWindow();
    // False when a visible child's update was false.
    virtual bool Update();
    // True when the input was consumed.
    virtual bool HandleInput();
    // False when a visible child's drawing was false.
    virtual bool Render();
    // Hands the render system the world matrix scaled by the size in x and y.
    virtual void SetWorldTransform();
    virtual void SetEnable(const bool& enabled) { m_enabled = enabled; }
    // With store the colour becomes the window's own. Children get, per channel, the smaller
    // of their own colour and this one, so none is brighter or more opaque than its parent.
    virtual void SetColor(const Color& color, bool store);
    // The segment (start, then the vector to its end) meets the main model's box.
    virtual bool HitTest(const float ray[6]);
    // On the own visual and every descendant; true when any of them knew the animation.
    virtual bool PlayAnimation(const std::string& name);

    void AddChild(GUIWindow* child);
    // Releases the capture chain when the child held it.
    void RemoveChild(GUIWindow* child);
    void SetParent(GUIWindow* parent);
    // The first direct child of that exact name, or null.
    GUIWindow* FindChild(const std::string& name) const;

    // An entry without a binding keeps the text for whoever reads it back.
    void SetProperty(const std::string& name, const std::string& value);
    // Empty for a name never set, which then exists as an empty entry.
    const std::string& GetProperty(const std::string& name);
    // Replaces the handler of an event the window has; other names are ignored.
    void SetEvent(const std::string& event, const Handler& handler);

    void SetVisible(const bool& visible) { m_visible = visible; }
    // True to the first place of the parent's list, false to the last.
    void SetMoveToFront(const bool& front);
    void SetAlignment(const std::string& letters);
    void SetSize(const Vector3& size);
    void SetLocalMatrix(const Matrix4& matrix) { m_local_matrix = matrix; }
    // Places the window by a world matrix: the local matrix becomes what reproduces it.
    void SetWorldMatrix(const Matrix4& matrix);
    // Recomputes the world matrices of the visible subtree and places the main models' boxes.
    void UpdateTransform();
    // With a child, the chain from the root to it takes all input; null releases the chain
    // from here upwards.
    void SetCapture(GUIWindow* child);
    // A "time,percent" key of the fade curve; the first one creates the curve.
    void AddFadeKey(const std::string& text);

    void StopAnimation(const std::string& name);
    void StopAnimations();
    void SetAnimationLoop(const std::string& name, bool loop);
    // False for an invisible window.
    bool IsAnimationPlaying(const std::string& name) const;
    bool IsAnyAnimationPlaying() const;

    const std::string& GetName() const { return m_name; }
    GUIWindow* GetParent() const { return m_parent; }
    GUIWindow* GetCapturedChild() const { return m_captured_child; }
    GUIWindowVisual& GetVisual() { return m_visual; }
    const GUIWindowVisual& GetVisual() const { return m_visual; }
    const std::vector<GUIWindow*>& GetChildren() const { return m_children; }
    const Vector3& GetSize() const { return m_size; }
    const Vector3& GetAlignmentOffset() const { return m_alignment_offset; }
    std::uint32_t GetAlignmentFlags() const { return m_alignment_flags; }
    const Matrix4& GetLocalMatrix() const { return m_local_matrix; }
    const Matrix4& GetWorldMatrix() const { return m_world_matrix; }
    const Color& GetColor() const { return m_color; }
    float GetAlpha() const { return m_color.a; }
    const KeyCurve* GetFadeCurve() const { return m_fade_curve.get(); }
    bool IsVisible() const { return m_visible; }
    bool IsEnabled() const { return m_enabled; }
    bool AreChildrenChanged() const { return m_children_changed; }

protected:
    // Controls bind their own properties here in their constructors.
    PropertyMap& GetProperties() { return m_properties; }
    // The offset that aligns an extent of `size` within GetReferenceSize(); controls whose
    // extent is not their size recompute it with their own.
    void UpdateAlignment(const Vector3& size);
    // The flags alone, for controls that read the letters their own way.
    void SetAlignmentFlags(std::uint32_t flags) { m_alignment_flags = flags; }
    KeyCurve* FindFadeCurve() { return m_fade_curve.get(); }
    // Invokes the handler of the control's event, when one is set, with this window.
    void FireEvent(const std::string& event);

    // Controls create their events here, with an empty handler, in their constructors.
    std::map<std::string, Handler> m_events;

private:
    void OnMatrix(const std::string& text);
    void OnSize(const std::string& text);
    void OnColor(const std::string& text);

    Matrix4 m_world_matrix;
    Matrix4 m_local_matrix;
    Vector3 m_alignment_offset;
    GUIWindow* m_parent { nullptr };
    GUIWindow* m_captured_child { nullptr };
    Color m_color { 1.0f, 1.0f, 1.0f, 1.0f };
    // Declared before the visual, which binds its properties in it.
    PropertyMap m_properties;
    GUIWindowVisual m_visual;
    std::vector<GUIWindow*> m_children;
    std::string m_name;
    Vector3 m_size { 1.0f, 1.0f, 1.0f };
    std::uint32_t m_alignment_flags { 0 };
    std::unique_ptr<KeyCurve> m_fade_curve;
    bool m_visible { true };
    bool m_enabled { true };
    // Set whenever the child list changes, so that a loop over it stops when a child's call
    // changed it.
    bool m_children_changed { false };
};

// Deletes every window of the list (each leaves its parent) and empties the list.
void DeleteWindows(std::vector<GUIWindow*>& windows);
