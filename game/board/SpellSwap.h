#pragma once

#include "game/board/Spell.h"

#include <string>
#include <vector>

// The swap totem: two chips the player picks change places along a straight line, whether or
// not a match follows. Below the top level it refuses tough chips, and at the lowest also
// chips with a key.
class SpellSwap final : public Spell
{
public:
    explicit SpellSwap(Selector* selector);

    void OnWorking() override;
    void Apply() override;
    // Two different cells are chosen.
    bool CanCast() override;
    void Activate() override;
    bool OnClick(Cell* cell) override;
    void Start() override;
    void Update() override;

    Cell* GetFirstCell() const { return m_first_cell; }
    Cell* GetSecondCell() const { return m_second_cell; }

private:
    // Windows whose appear animation has ended go on with their working one.
    static void ContinueMarkers(
        const std::vector<GUIWindow*>& windows, const std::string& appear, const std::string& working);
    static void ShowWindows(const std::vector<GUIWindow*>& windows, bool shown);

    std::vector<GUIWindow*> m_chip1;
    std::vector<GUIWindow*> m_chip2;
    std::vector<GUIWindow*> m_fireball1;
    std::vector<GUIWindow*> m_fireball2;
    cResourcePtr<cSoundResource> m_select_sound;
    Cell* m_first_cell { nullptr };
    Cell* m_second_cell { nullptr };
    bool m_flying { false };
    std::vector<Vector3> m_fireball1_starts;
    std::vector<Vector3> m_fireball2_starts;
    Vector3 m_target1;
    Vector3 m_target2;
};
