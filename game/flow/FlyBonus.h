#pragma once

#include "engine/core/BoundingBox.h"
#include "engine/core/Vector3.h"

class GUIStatic;
class GUIWindow;

// One floating "+N" over the board: it waits until the match's lightning has faded, fades in,
// rises and fades out. Scores that land near it while it has not started to rise join it.
class FlyBonus
{
public:
    enum State : int { WAITING = 0, FADING_IN = 1, RISING = 2, FADING_OUT = 3, FINISHED = 4 };

    FlyBonus(GUIWindow* parent, const Vector3& position, int value);
    FlyBonus(const FlyBonus&) = delete;
    FlyBonus& operator=(const FlyBonus&) = delete;
    virtual ~FlyBonus();

    // From the surface of the sphere around every position merged so far; 0 inside it.
    float DistanceTo(const Vector3& point) const;
    void Add(const Vector3& point, int points);
    // True once finished.
    bool Update(float dt);

    int GetValue() const { return m_value; }
    int GetState() const { return m_state; }
    GUIStatic* GetCaption() const { return m_caption; }

private:
    void ShowValue();

    int m_value { 0 };
    BoundingBox m_area;
    Vector3 m_text_position;
    int m_state { WAITING };
    float m_countdown { 0.0f };
    GUIStatic* m_caption { nullptr };
};
