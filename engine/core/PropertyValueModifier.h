#pragma once

#include "engine/core/PropertyValue.h"

#include <cassert>
#include <type_traits>

// Reads and writes one variable of its owner (T = bool, int or float). The variable is not
// owned and must outlive the value.
template <class T>
class PropertyValueModifier final : public PropertyValue
{
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float>);

public:
    explicit PropertyValueModifier(T* variable)
        : m_variable(variable)
    {
        assert(variable != nullptr);
    }

    void Set(const std::string& text) override { PropertyFromText(text, *m_variable); }
    void Get(std::string& text) override { PropertyToText(*m_variable, text); }

private:
    T* m_variable { nullptr };
};
