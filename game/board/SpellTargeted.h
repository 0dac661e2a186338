#pragma once

#include "game/board/Spell.h"

class Chip;

// The spells that strike one cell (bomb, discard, explosion): the target comes from a press on
// the board, the fireballs fly to it while the form works, and the spell windows stand on it.
class SpellTargeted : public Spell
{
public:
    SpellTargeted(const std::string& formName, const std::string& castSound, const std::string& effectSound, int index,
        Selector* selector);

    void OnWorking() override;
    // Any target the widest allowance finds.
    bool CanCast() override;
    void Start() override;
    void Update() override;

    Cell* GetTarget() const { return m_target; }

protected:
    // Flying stops and the screen shakes; the chip of the target, or null when it is gone.
    Chip* Land();

    Cell* m_target { nullptr };
    std::vector<GUIWindow*> m_fireballs;
    std::vector<GUIWindow*> m_spell_windows;
    std::vector<Vector3> m_fireball_starts;
    Vector3 m_target_position;
    bool m_flying { false };
};
