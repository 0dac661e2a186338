#pragma once

#include "engine/core/Vector3.h"
#include "engine/resources/cResourcePtr.h"
#include "engine/sound/cSoundResource.h"

#include <string>
#include <vector>

class Cell;
class GUIWindow;
class Selector;
class SpellForm;

// A totem spell: chosen on the panel, it takes its target from the player's clicks, plays its
// form (appear, a working that plays once, disappear) while its windows fly to the target, and
// lands its effect on the board as the form starts to disappear. Its strength is the level of
// its totem in the current profile.
class Spell
{
public:
    // The hint ids the turn controller passes on to the play screen's prompts.
    static constexpr int kNoHint = 28;
    static constexpr int kBombRefusedHint = 6;
    static constexpr int kSwapRefusedHint = 11;

    // The layout is "spells\gods\" + the form name.
    Spell(const std::string& formName, const std::string& castSound, int index, Selector* selector);
    virtual void OnAppearing();
    virtual void OnWorking();
    virtual void Apply();
    virtual ~Spell();
    Spell(const Spell&) = delete;
    Spell& operator=(const Spell&) = delete;
    // True once the form works.
    virtual bool CanCast();
    virtual void Activate();
    virtual void Deactivate();
    // True when the click was taken.
    virtual bool OnClick(Cell* cell);
    virtual void Start();
    // Once a frame while casting.
    virtual void Update();

    // The level of the spell's totem in the current profile (2 to 4 can be cast), 0 without one.
    int GetLevel() const;
    // Level minus 2.
    int GetGrade() const { return GetLevel() - 2; }
    int GetIndex() const { return m_index; }
    int GetHintKind() const { return m_hint_kind; }
    bool IsCasting() const { return m_casting; }
    bool IsDone() const { return m_done; }
    SpellForm* GetForm() const { return m_form; }

protected:
    // Each window's world matrix becomes the translation by the point.
    static void PlaceWindows(const std::vector<GUIWindow*>& windows, const Vector3& point);
    // Each window moves from its start towards the target as far as the first window's
    // animation has run; a model without an animation to run is there at once.
    static void FlyWindows(
        const std::vector<GUIWindow*>& windows, const std::vector<Vector3>& starts, const Vector3& target);
    // The centres of the windows' models, the origin for a window without one.
    static std::vector<Vector3> StartPositions(const std::vector<GUIWindow*>& windows);
    // The form's direct children whose "object" is the value.
    std::vector<GUIWindow*> Collect(const std::string& object) const;

    Selector* m_selector { nullptr };
    SpellForm* m_form { nullptr };
    int m_index { 0 };
    cResourcePtr<cSoundResource> m_effect_sound;
    int m_last_form_state { 0 };
    int m_hint_kind { kNoHint };
    cResourcePtr<cSoundResource> m_cast_sound;
    bool m_casting { false };
    bool m_done { false };

private:
    // A form made without a parent is never taken along by the window tree.
    bool m_form_in_tree { false };
};
