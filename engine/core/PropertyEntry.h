#pragma once

#include "engine/core/PropertyValue.h"
#include "engine/core/cSharedPtr.h"

#include <string>

// One named property: its value object (none until the name is first set or bound) and the
// text last read from it.
class PropertyEntry
{
public:
    // Gives the text to the value object, making a plain store first when there is none.
    void SetText(const std::string& text);

    // Refreshes the cached text from the value object and returns it.
    const std::string& GetText();

    // Installs a new value object and hands it the current value as text, so that whatever
    // was set or bound before reaches the new binding. Nothing is handed over when the entry
    // had no value object yet: the bound variable keeps its own value as the default.
    void Bind(const cSharedPtr<PropertyValue>& value);

    const cSharedPtr<PropertyValue>& GetValue() const { return m_value; }

private:
    cSharedPtr<PropertyValue> m_value;
    std::string m_text;
};
