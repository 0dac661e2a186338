#pragma once

#include "engine/gui/GUIFormResource.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/cResourcePtr.h"

#include <string>
#include <vector>

namespace GameFramework {

class GameState;

// A screen, menu, dialog or popup: the window tree of one form resource, run through four
// phases, each with the tree's animation of that name: appearing ("appear"), working
// ("working"), disappearing ("disappear") and hidden. Input reaches the tree only while
// working. A bound game state shows and hides the form; the form asks for the next state by
// storing it as its request.
class GameForm : public GUIWindow
{
public:
    enum State : int { NONE = 0, HIDDEN = 1, APPEARING = 2, WORKING = 3, DISAPPEARING = 4 };

    // Without a parent the form joins "user".
    GameForm(const std::string& name, GUIWindow* parent);
    // The layout goes before the window tree that was built from it.
    ~GameForm() override;

    // The phase's step runs from the second update after the phase was entered.
    bool Update() override;
    bool HandleInput() override;

    // Each is done (true) when the phase may end.
    virtual bool AppearStep(float dt);
    virtual bool DisappearStep(float dt);
    virtual bool WorkingStep(float dt);
    virtual bool QueryFlag() { return false; }
    virtual void SetState(int state);
    // Clears the request and appears.
    virtual void Show();
    virtual void Hide();
    // The form takes its parent's input.
    virtual void SetModal();

    // Builds the tree of the first layout given; the form is hidden afterwards in any case.
    void SetLayout(const cResourcePtr<GUIFormResource>& layout);
    void SetLayout(const std::string& name);
    // Nothing when the direct child is missing.
    void SetChildEvent(const std::string& child, const std::string& event, const Handler& handler);
    // prefix_n, prefix_(n+1), ... up to the first missing name.
    void CollectNumberedChildren(const std::string& prefix, std::vector<GUIWindow*>& windows, int first) const;
    // The direct children whose "object" is the value, in child order.
    void CollectChildrenByObject(std::vector<GUIWindow*>& windows, const std::string& value) const;

    int GetState() const { return m_state; }
    GameState* GetRequestedState() const { return m_requested_state; }
    void SetRequestedState(GameState* state) { m_requested_state = state; }
    // The form's own Hide, as a button handler.
    void OnClose(GUIWindow* window);

protected:
    // A direct child the layout must have: a missing one is logged once per form and name.
    GUIWindow* RequireChild(const std::string& name);
    // Starts the phase's animation and runs one update when the tree has it.
    void StartPhaseAnimation(const char* name);

    cResourcePtr<GUIFormResource> m_layout;
    int m_state { NONE };
    bool m_phase_animation { false };
    bool m_entered_this_frame { false };
    bool m_skip_working_animation { false };
    GameState* m_requested_state { nullptr };

private:
    std::vector<std::string> m_missing_reported;
};

} // namespace GameFramework
