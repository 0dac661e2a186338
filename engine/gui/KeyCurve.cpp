/*
 * Keeps fade keys sorted by time and interpolates between them, sending the result to a window or
 * model as the alpha of a white colour. Evaluate's forward search depends on the order AddKey
 * maintains.
 */
#include "engine/gui/KeyCurve.h"

#include "engine/gui/GUIWindow.h"
#include "engine/render/RenderObject.h"

#include <algorithm>
#include <cassert>

KeyCurve::KeyCurve(GUIWindow* window)
    : m_window(window)
{}

KeyCurve::KeyCurve(RenderObject* model)
    : m_model(model)
{}

void KeyCurve::AddKey(float time, float value)
{
    const auto at
        = std::upper_bound(m_keys.begin(), m_keys.end(), time, [](float t, const Key& key) { return t < key.time; });
    m_keys.insert(at, Key { time, value });
}

float KeyCurve::Evaluate(float time) const
{
    assert(!m_keys.empty());
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        const Key& key = m_keys[i];
        if (time > key.time)
            continue;
        if (i == 0)
            return key.value;
        const Key& previous = m_keys[i - 1];
        const float span = key.time - previous.time;
        // With keys (10, 0) and (20, 1), time 15 gives f = 0.5 and a value of 0.5.
        const float f = span > 0.0f ? std::clamp((time - previous.time) / span, 0.0f, 1.0f) : 1.0f;
        return previous.value + f * (key.value - previous.value);
    }
    return m_keys.back().value;
}

void KeyCurve::Apply(float time)
{
    if (m_keys.empty())
        return;
    // A range starting at frame 30 with a position of 4 is evaluated at 34, whatever time was
    // passed.
    if (m_model != nullptr)
        time = static_cast<float>(m_model->m_animation.m_current_first) + m_model->m_animation.m_position;
    m_color = Color { 1.0f, 1.0f, 1.0f, Evaluate(time) };
    if (m_window != nullptr)
        m_window->SetColor(m_color, true);
    else if (m_model != nullptr)
        m_model->m_color = m_color;
}
