#pragma once

#include "engine/core/PropertyValue.h"
#include "engine/core/cDelegate.h"

#include <string>
#include <type_traits>

// Forwards a property to an owner's getter and setter (T = std::string, int or bool). Either
// delegate may be empty: without a setter a new value is dropped, without a getter a read
// leaves the text as it was.
template <class T>
class PropertyFunctions final : public PropertyValue
{
    static_assert(std::is_same_v<T, std::string> || std::is_same_v<T, int> || std::is_same_v<T, bool>);

public:
    using Getter = cSharedPtr<cDelegate<T&>>;
    using Setter = cSharedPtr<cDelegate<T const&>>;

    PropertyFunctions(const Getter& getter, const Setter& setter)
        : m_getter(getter)
        , m_setter(setter)
    {}

    ~PropertyFunctions() override
    {
        m_setter.Release();
        m_getter.Release();
    }

    void Set(const std::string& text) override
    {
        T value {};
        PropertyFromText(text, value);
        if (m_setter) {
            m_setter->Invoke(value);
        }
    }

    void Get(std::string& text) override
    {
        if (!m_getter) {
            return;
        }
        if constexpr (std::is_same_v<T, std::string>) {
            m_getter->Invoke(text);
        } else {
            T value {};
            m_getter->Invoke(value);
            PropertyToText(value, text);
        }
    }

private:
    Getter m_getter;
    Setter m_setter;
};
