#pragma once

#include "engine/core/Color.h"

#include <vector>

class GUIWindow;
class RenderObject;

// A piecewise-linear fade over animation frames: evaluated at a frame it gives an alpha and
// applies the colour (1, 1, 1, alpha) to its target, a window (with its subtree) or a model.
// Before the first key the curve holds the first value, after the last key the last one.
// The target is not owned.
class KeyCurve
{
public:
    explicit KeyCurve(GUIWindow* window);
    explicit KeyCurve(RenderObject* model);
    KeyCurve(const KeyCurve&) = default;
    KeyCurve& operator=(const KeyCurve&) = default;

    // Keys of equal time stay in the order they were added, so the first one added is the
    // one a time equal to it reaches.
    void AddKey(float time, float value);
    // Points a copied curve at another model.
    void SetTarget(RenderObject* model)
    {
        m_window = nullptr;
        m_model = model;
    }
    // A model curve reads the model's own absolute frame instead of `time`. Needs a key.
    void Apply(float time);
    const Color& GetColor() const { return m_color; }

private:
    float Evaluate(float time) const;

    struct Key {
        float time { 0.0f };
        float value { 0.0f };
    };

    GUIWindow* m_window { nullptr };
    RenderObject* m_model { nullptr };
    Color m_color { 1.0f, 1.0f, 1.0f, 1.0f };
    std::vector<Key> m_keys;
};
